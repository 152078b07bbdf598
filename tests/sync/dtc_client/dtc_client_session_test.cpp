// The DTC session end to end over loopback: command line, logon frame, heartbeats, reconnection, stop.
#include "engine_harness.h"

#include "dtc/message_types/historical_price_data_request.h"
#include "dtc/message_types/market_data_request.h"
#include "dtc/message_types/trade_accounts_request.h"
#include "lib/logging.h"
#include "lib/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <set>

namespace engine_test {
namespace {

using dtc_client::DTCClient;
using dtc_test::Scenario;
using dtc_test::Server;

// Compares whole messages, not parts of them, so a caller has to spell out the full log text,
// including any prefix or url.
bool has_message(const lib::ScopedLogCapture& capture, const std::string& text) {
    const auto messages = capture.messages();
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

// Used where a line must appear an exact number of times, such as one restart or two openings.
std::size_t count_message(const lib::ScopedLogCapture& capture, const std::string& text) {
    const auto messages = capture.messages();
    return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), text));
}

// ---------------------------------------------------------------- command line

struct ParseFailureCase {
    const char* name;
    std::vector<std::string> argv;
    // The process exit status the exception must carry: 2 for a command line that cannot be used,
    // 0 for a request for help.
    int status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ParseFailureCase& c, std::ostream* os) { *os << c.name; }

class CommandLineEndsProcess : public testing::TestWithParam<ParseFailureCase> {};

// The constructor reports a bad command line by throwing lib::ProcessExit, so the test can read
// the status while its own process lives on.
TEST_P(CommandLineEndsProcess, with_its_status_after_logging) {
    lib::ScopedLogCapture capture;
    try {
        DTCClient client(GetParam().argv, nullptr);
        // FAIL returns from the test body, so the log checks below run only when the constructor
        // has thrown.
        FAIL() << "the command line was accepted";
    } catch (const lib::ProcessExit& exit) {
        EXPECT_EQ(exit.status, GetParam().status);
    }
    const auto records = capture.records();
    // Without this check the loop below would pass on an empty log. The help case goes through it
    // too, so its text is also expected at ERROR level although its status is 0.
    ASSERT_FALSE(records.empty());
    for (const auto& record : records) EXPECT_EQ(record.level, lib::LogLevel::ERROR) << record.message;
}

// The first two rows each leave out one required option, -n and then -q. The help row leaves out
// all of them and still expects 0, so help has to win over the check for required options.
const std::array<ParseFailureCase, 5> PARSE_FAILURES{{
    {"missing_host", {"dtc_client", "-p", "11099", "-q", "11098", "-s"}, 2},
    {"missing_history_port", {"dtc_client", "-n", "127.0.0.1", "-p", "11099", "-s"}, 2},
    {"unknown_option", {"dtc_client", "-n", "h", "-p", "1", "-q", "2", "-s", "--bogus"}, 2},
    {"rest_port_not_integer", {"dtc_client", "-n", "h", "-p", "1", "-q", "2", "-s", "-r", "abc"}, 2},
    {"help", {"dtc_client", "-h"}, 0},
}};
// The lambda supplies the last part of each test name. GoogleTest needs these to be unique within
// the suite and free of spaces and punctuation, so a new row needs a name in that form.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineEndsProcess, testing::ValuesIn(PARSE_FAILURES),
                         [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
    const char* name;
    std::vector<std::string> extra;
    const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class TradingModeIsChecked : public testing::TestWithParam<ModeCase> {};

TEST_P(TradingModeIsChecked, raising_invalid_arguments) {
    try {
        // client_argv fills in the host and both ports, which leaves the mode as the only thing
        // wrong. A lib::ProcessExit here would not match the catch below and would fail the test.
        DTCClient client(client_argv(11099, GetParam().extra), nullptr);
        FAIL() << "the mode was accepted";
    } catch (const lib::InvalidArgumentsError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// The empty list in the second row matters: it replaces the default {"-s"} of client_argv, which
// would otherwise select a mode.
const std::array<ModeCase, 2> MODE_CASES{{
    {"both", {"-l", "-s"}, "Select live or simulated mode but not both"},
    {"neither", {}, "Select live or simulated mode"},
}};
INSTANTIATE_TEST_SUITE_P(Cases, TradingModeIsChecked, testing::ValuesIn(MODE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct SettingsCase {
    const char* name;
    std::vector<std::string> extra;
    const char* log_data_env;  // null: unset
    // The same number goes out as TradeMode in the logon frame: 2 for -s and 3 for -l.
    int trade_mode;
    int rest_port;
    bool log_data;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsFollowCommandLine : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFollowCommandLine, and_environment) {
    const auto& c = GetParam();
    // The environment belongs to the whole process, so a null entry must actively unset the
    // variable. Otherwise a LOG_DATA inherited from the shell would decide the result.
    if (c.log_data_env)
        setenv("LOG_DATA", c.log_data_env, 1);
    else
        unsetenv("LOG_DATA");
    DTCClient client(client_argv(4242, c.extra), nullptr);
    // Cleared before the checks so that a failure leaves nothing behind for later tests. It also
    // means the row with "1" passes only if the client read the variable during construction.
    unsetenv("LOG_DATA");
    EXPECT_EQ(client.url(), "ws://127.0.0.1:4242");
    EXPECT_EQ(client.trade_mode(), c.trade_mode);
    EXPECT_EQ(client.rest_port(), c.rest_port);
    EXPECT_EQ(client.log_data(), c.log_data);
    EXPECT_FALSE(client.is_logon());
    EXPECT_EQ(client.args().historyport, "11098");
}

// Two rows mark the edges: a REST port of 0 counts as not given and yields 8080, and LOG_DATA
// switches logging on for "1" but not for "yes".
const std::array<SettingsCase, 6> SETTINGS_CASES{{
    {"simulated_default_port", {"-s"}, nullptr, 2, 8080, false},
    {"live", {"-l"}, nullptr, 3, 8080, false},
    {"rest_port_zero_is_default", {"-s", "-r", "0"}, nullptr, 2, 8080, false},
    {"rest_port_given", {"-s", "-r", "9000"}, nullptr, 2, 9000, false},
    {"log_data_one", {"-s"}, "1", 2, 8080, true},
    {"log_data_other_text", {"-s"}, "yes", 2, 8080, false},
}};
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFollowCommandLine, testing::ValuesIn(SETTINGS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The comparison covers the complete text, so a user name or password added to the printed form
// would break it.
TEST(ClientText, names_the_url_and_no_credentials) {
    DTCClient client(client_argv(4242, {"-l", "-u", "alice", "-x", "s3cret"}), nullptr);
    EXPECT_EQ(lib::sformat("dtc_client: %s", client), "dtc_client: <DTCClient ws://127.0.0.1:4242>");
}

// No server is needed, because both outcomes are decided by the missing logon. Callers must handle
// the two forms separately: an empty optional for historical prices, an exception for the trade
// accounts request.
TEST(RequestBeforeLogon, historical_price_data_gives_nothing_and_others_raise_logon_error) {
    DTCClient client(client_argv(4242), nullptr);
    EXPECT_FALSE(client.request_response(1, dtc::HistoricalPriceDataRequest({.request_id = 1})).has_value());
    EXPECT_THROW(client.request_response(2, dtc::TradeAccountsRequest({.request_id = 2})), lib::LogonError);
}

// Unlike request_response, send reports the missing connection and not the missing logon, so the
// exception type differs.
TEST(SendWithoutConnection, raises_connection_closed) {
    DTCClient client(client_argv(4242), nullptr);
    EXPECT_THROW(client.send(dtc::TradeAccountsRequest({.request_id = 2})), dtc_client::ConnectionClosedError);
}

// ---------------------------------------------------------------- logon

struct LogonCase {
    const char* name;
    std::vector<std::string> extra;
    // The JSON text alone; the test appends the terminating zero byte that ends the message on the
    // wire.
    std::string frame;
    std::string log_line;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LogonCase& c, std::ostream* os) { *os << c.name; }

class LogonOnOpen : public testing::TestWithParam<LogonCase> {};

TEST_P(LogonOnOpen, sends_the_exact_frame_and_masks_the_log_line) {
    // Captures from DEBUG upwards so that the password search at the end covers debug lines as
    // well.
    lib::ScopedLogCapture capture(lib::LogLevel::DEBUG);
    Server server;
    server.start();
    DTCClient client(client_argv(server.port(), GetParam().extra), nullptr);
    // Declared after the server and the client, so it is destroyed first. An ASSERT that returns
    // early therefore still stops and joins the connection thread before the objects it uses go
    // away.
    RunningClient running(client);

    const auto logon = server.wait_for_type(1, 10s);
    ASSERT_TRUE(logon);
    EXPECT_EQ(logon->seq, 1u) << "the logon is the first frame";
    // The zero byte is built with a count because appending the literal "\0" would add nothing: it
    // reads as an empty C string.
    EXPECT_EQ(logon->payload, GetParam().frame + std::string(1, '\0'));
    EXPECT_EQ(logon->problem, dtc_test::FrameProblem::none);
    // The server holds the logon frame before the client has handled the reply, so the logon state
    // needs a wait of its own.
    ASSERT_TRUE(wait_until([&] { return client.is_logon(); }));
    running.stop();

    EXPECT_TRUE(has_message(capture, "On open"));
    EXPECT_TRUE(has_message(capture, GetParam().log_line));
    for (const auto& message : capture.messages())
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << "a log line shows the password: " << message;
}

// Keys are expected in alphabetical order, and Password and Username are absent when not given.
// The log line holds the same fields indented by four spaces, with the password replaced by eight
// asterisks whatever its length.
const std::array<LogonCase, 2> LOGON_CASES{{
    {"without_credentials",
     {"-s"},
     R"({"ClientName": "DTC Client", "HeartbeatIntervalInSeconds": 120, "ProtocolVersion": 8, "TradeMode": 2, "Type": 1})",
     "Sending LogonRequest:\n{\n    \"ClientName\": \"DTC Client\",\n    \"HeartbeatIntervalInSeconds\": 120,\n"
     "    \"ProtocolVersion\": 8,\n    \"TradeMode\": 2,\n    \"Type\": 1\n}"},
    {"with_credentials",
     {"-l", "-u", "alice", "-x", "s3cret"},
     R"({"ClientName": "DTC Client", "HeartbeatIntervalInSeconds": 120, "Password": "s3cret", "ProtocolVersion": 8, )"
     R"("TradeMode": 3, "Type": 1, "Username": "alice"})",
     "Sending LogonRequest:\n{\n    \"ClientName\": \"DTC Client\",\n    \"HeartbeatIntervalInSeconds\": 120,\n"
     "    \"Password\": \"********\",\n    \"ProtocolVersion\": 8,\n    \"TradeMode\": 3,\n    \"Type\": 1,\n"
     "    \"Username\": \"alice\"\n}"},
}};
INSTANTIATE_TEST_SUITE_P(Cases, LogonOnOpen, testing::ValuesIn(LOGON_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogonRefused, logs_logon_error_and_starts_nothing) {
    lib::ScopedLogCapture capture;
    Scenario scenario;
    scenario.logon.result = 2;
    Server server(scenario);
    server.start();
    // Atomic because the callback does not run on the test's thread, and declared before the
    // client because the callback refers to it.
    std::atomic<int> post_logons{0};
    DTCClient client(client_argv(server.port()), nullptr, [&] { ++post_logons; });
    RunningClient running(client);

    // Waiting for the log line comes first: is_logon is also false before any reply has arrived,
    // so checking it straight away would prove nothing.
    ASSERT_TRUE(wait_until([&] { return has_message(capture, "Error Logon Error"); }));
    EXPECT_FALSE(client.is_logon());
    EXPECT_THROW(client.request_response(1, dtc::TradeAccountsRequest({.request_id = 1})), lib::LogonError);
    running.stop();
    EXPECT_EQ(post_logons.load(), 0);
}

// ---------------------------------------------------------------- heartbeats and routing errors

TEST(ServerHeartbeat, is_answered_once_each_and_never_handed_off) {
    Scenario scenario;
    scenario.accounts = {"A1"};
    Server server(scenario);
    server.start();
    MessageSink sink;
    DTCClient client(client_argv(server.port()), sink.handler());
    RunningClient running(client);
    ASSERT_TRUE(wait_until([&] { return client.is_logon(); }));

    for (int i = 0; i < 3; ++i) server.push(R"({"Type": 3, "NumDroppedMessages": 0, "CurrentDateTime": 1700000000})");
    ASSERT_TRUE(wait_until([&] { return frames_of_type(server, 3).size() == 3; }));
    // A round trip after the heartbeats: every earlier text has been routed.
    ASSERT_TRUE(client.request_response(7, dtc::TradeAccountsRequest({.request_id = 7})));

    // The wait above ends as soon as the third reply arrives. Reading the frames again after the
    // round trip lets a surplus reply show up as a fourth.
    const auto replies = frames_of_type(server, 3);
    ASSERT_EQ(replies.size(), 3u);
    for (const auto& reply : replies) {
        ASSERT_TRUE(reply.message.contains("CurrentDateTime"));
        // The pushed heartbeat carries an integer time, while the reply must carry a
        // floating-point number, so echoing the received value would fail.
        EXPECT_TRUE(reply.message["CurrentDateTime"].is_number_float());
        EXPECT_EQ(reply.message.size(), 2u) << reply.payload;  // "CurrentDateTime" and "Type"
    }
    // The order matters: the connection thread is ended first so it can hand off nothing more,
    // then the workers are joined, and only then are the sink's counts final.
    running.stop();
    client.join_workers();
    EXPECT_EQ(sink.count_of_type(3), 0u);
    EXPECT_EQ(sink.count_of_type(2), 0u);
}

TEST(ReceivedTextThatCannotBeRouted, is_dropped_with_an_error_line_and_the_session_goes_on) {
    lib::ScopedLogCapture capture;
    Scenario scenario;
    scenario.accounts = {"A1"};
    Server server(scenario);
    server.start();
    MessageSink sink;
    DTCClient client(client_argv(server.port()), sink.handler());
    RunningClient running(client);
    ASSERT_TRUE(wait_until([&] { return client.is_logon(); }));

    // Three different failures: an object that has a Type, text that is not JSON at all, and JSON
    // without a Type. Each must produce one error line.
    server.push(R"({"Type": 143, "SymbolID": 1})");
    server.push("not json");
    server.push(R"({"NoType": 1})");
    ASSERT_TRUE(wait_until([&] {
        const auto records = capture.records();
        return std::count_if(records.begin(), records.end(), [](const lib::LogRecord& r) {
                   return r.level == lib::LogLevel::ERROR && r.message.starts_with("Error ");
               }) == 3;
    }));
    const auto answer = client.request_response(8, dtc::TradeAccountsRequest({.request_id = 8}));
    ASSERT_TRUE(answer);
    // One entry for the single account "A1" in the scenario, which shows that the answer belongs
    // to this request.
    EXPECT_EQ(answer->size(), 1u);
    // Still the first connection, so the bad texts did not cause a reconnect.
    EXPECT_EQ(server.stats().connections, 1u);
    running.stop();
    client.join_workers();
    // The sink stays empty even though a request was answered: the answer went to the waiting
    // caller and not to the handler.
    EXPECT_TRUE(sink.messages().empty());
}

// ---------------------------------------------------------------- concurrent senders

TEST(ConcurrentSenders, each_message_arrives_whole_and_unmixed) {
    Server server;
    server.start();
    DTCClient client(client_argv(server.port()), nullptr);
    RunningClient running(client);
    ASSERT_TRUE(wait_until([&] { return client.is_logon(); }));

    constexpr int threads = 6;
    constexpr int per_thread = 50;
    // Symbols such as "3-17-xxx..." are unique by thread and index, so each sent message can be
    // told apart on arrival.
    std::set<std::string> sent;
    std::mutex sent_mutex;
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i) {
                // Longer than Beast's write buffer, so a fragmenting stream would split it.
                std::string symbol = std::to_string(t) + "-" + std::to_string(i) + "-" + std::string(6000, 'x');
                // Sent without holding sent_mutex, so the six threads really do overlap inside
                // send. The lock below guards only the set.
                client.send(dtc::MarketDataRequest({.request_action = 3, .symbol = symbol}));
                std::lock_guard lock(sent_mutex);
                sent.insert(std::move(symbol));
            }
        });
    }
    for (auto& s : senders) s.join();
    ASSERT_TRUE(wait_until([&] { return frames_of_type(server, 101).size() == threads * per_thread; }));
    std::set<std::string> received;
    for (const auto& frame : frames_of_type(server, 101)) received.insert(frame.message["Symbol"].get<std::string>());
    // The wait saw 6 * 50 = 300 frames and the set holds 300 distinct symbols, so equality means
    // each message arrived exactly once and unaltered.
    EXPECT_EQ(received, sent);
    EXPECT_EQ(server.stats().frame_violations, 0u);
    EXPECT_EQ(server.stats().parse_errors, 0u);
}

// ---------------------------------------------------------------- reconnection and the post-logon thread

TEST(ConnectionLoss, reconnects_after_the_pause_and_keeps_one_post_logon_thread) {
    lib::ScopedLogCapture capture;
    Server server;
    server.start();
    const std::string url = "ws://127.0.0.1:" + std::to_string(server.port());

    std::mutex gate_mutex;
    std::condition_variable gate;
    // Guarded by gate_mutex and never reset, so the first post-logon routine waits at the gate
    // while the second one passes straight through.
    bool released = false;
    std::atomic<int> post_logons{0};
    DTCClient client(client_argv(server.port()), nullptr, [&] {
        ++post_logons;
        std::unique_lock lock(gate_mutex);
        gate.wait(lock, [&] { return released || client.stopping(); });
    });
    RunningClient running(client);
    // The routine must be running before the server goes away, since the test depends on it
    // outliving the first connection.
    ASSERT_TRUE(wait_until([&] { return post_logons.load() == 1; }));

    // The server goes away: the loss is reported and the loop keeps trying.
    server.stop();
    ASSERT_TRUE(wait_until([&] { return has_message(capture, "Connection " + url + " stopped. Restarting..."); }));
    EXPECT_TRUE(has_message(capture, "On close"));
    EXPECT_TRUE(client.is_logon()) << "the logon state outlives the connection";

    // Back again: a new connection with a logon of its own, while the first
    // post-logon routine still runs, so no second one starts.
    server.start();
    // The server's record of frames spans the restart, so the old logon and the new one make two.
    // The longer limit leaves room for the pause before reconnecting.
    ASSERT_TRUE(wait_until([&] { return frames_of_type(server, 1).size() == 2; }, 20s));
    EXPECT_EQ(frames_of_type(server, 1).back().connection, 2u);
    ASSERT_TRUE(wait_until([&] { return count_message(capture, "On open") == 2; }));
    // Answered after the logon response of the second connection, so that
    // response has been routed.
    ASSERT_TRUE(wait_until([&] { return answers_a_request(client); }));
    EXPECT_EQ(post_logons.load(), 1);

    // Once it has returned, the next logon starts a new one.
    {
        // The flag changes under the mutex so that the waiting routine cannot test it, miss the
        // notification and then sleep on.
        std::lock_guard lock(gate_mutex);
        released = true;
    }
    gate.notify_all();
    server.disconnect_all(dtc_test::DisconnectMode::drop);
    ASSERT_TRUE(wait_until([&] { return post_logons.load() == 2; }, 20s));
    running.stop();
}

// A client that gives a silent connection up after `limit`.
class QuickToGiveUp : public DTCClient {
public:
    QuickToGiveUp(std::vector<std::string> argv, std::chrono::milliseconds limit) : DTCClient(std::move(argv), nullptr) {
        // Set during construction, before start can run, so the first connection is already under
        // the short limit.
        set_silence_limit(limit);
    }
};

TEST(SilentConnection, is_closed_after_two_heartbeat_intervals_and_opened_again) {
    lib::ScopedLogCapture capture;
    dtc_test::Scenario scenario;
    // A heartbeat every 50 ms fits about six times into the 300 ms limit used below, so a healthy
    // connection stays well clear of being given up.
    scenario.heartbeat_interval_ms = 50;
    scenario.disconnect.after_frames = 1;  // the logon, answered first
    scenario.disconnect.mode = dtc_test::DisconnectMode::stall;
    Server server(scenario);
    server.start();
    // The default limit is checked on a temporary client that is never started; the rest of the
    // test replaces it with 300 ms.
    EXPECT_EQ(DTCClient(client_argv(server.port()), nullptr).silence_limit(), std::chrono::seconds(2 * dtc_client::HEARTBEAT))
        << "the interval the logon asks for";

    QuickToGiveUp client(client_argv(server.port()), 300ms);
    RunningClient running(client);
    // Half a frame, then nothing: the read never ends by itself.
    ASSERT_TRUE(wait_until([&] { return frames_of_type(server, 1).size() == 2; }, 20s));
    EXPECT_EQ(frames_of_type(server, 1).back().connection, 2u) << "a fresh logon on a new connection";
    // The limit is logged in seconds, so 300 ms appears as 0.3.
    EXPECT_TRUE(has_message(capture, "Error nothing received from the server for 0.3 s: the connection is closed"));
    EXPECT_EQ(count_message(capture, "Connection ws://127.0.0.1:" + std::to_string(server.port()) +
                                         " stopped. Restarting..."),
              1u);
    // The new connection's heartbeats keep it alive.
    ASSERT_TRUE(wait_until([&] { return answers_a_request(client); }));
    // A third connection would mean that the healthy second one had been given up too.
    EXPECT_EQ(server.stats().connections, 2u);
    running.stop();
}

// A stop is remembered even when nothing is running yet. If start ignored it, the call would not
// return and the test would hang, so reaching the end is the result.
TEST(Stop, before_start_makes_start_return_at_once) {
    DTCClient client(client_argv(4242), nullptr);
    client.stop();
    client.start();
    SUCCEED();
}

TEST(Stop, cuts_short_a_pause_taken_through_the_client) {
    DTCClient client(client_argv(4242), nullptr);
    EXPECT_TRUE(client.sleep_unless_stopped(1ms));
    // Starts as true so that only a false returned by the interrupted pause can satisfy the check.
    std::atomic<bool> whole_pause{true};
    std::thread pausing([&] { whole_pause = client.sleep_unless_stopped(60s); });
    // This may land before the other thread has begun its pause or in the middle of it; both must
    // give false.
    client.stop();
    pausing.join();
    EXPECT_FALSE(whole_pause.load());
    // A stopped client stays stopped: a pause begun afterwards is refused as well.
    EXPECT_FALSE(client.sleep_unless_stopped(60s));
}

TEST(TerminationSignal, ends_the_connection_loop) {
    lib::ScopedLogCapture capture;
    Server server;
    server.start();
    DTCClient client(client_argv(server.port()), nullptr);
    std::atomic<bool> returned{false};
    // A plain thread instead of RunningClient, whose stop would end the loop by itself and hide
    // whether the signal did.
    std::thread loop([&] {
        client.start();
        returned = true;
    });
    // The signal must wait until start is under way, because the default action of SIGTERM would
    // end the whole test process.
    ASSERT_TRUE(wait_until([&] { return client.is_logon(); }));
    std::raise(SIGTERM);
    EXPECT_TRUE(wait_until([&] { return returned.load(); }));
    // If the signal had no effect, this ends the loop so that the join below cannot hang and the
    // failure is reported.
    if (!returned) client.stop();
    loop.join();
    EXPECT_TRUE(client.stopping());
    EXPECT_TRUE(has_message(capture, "On close"));
    // A requested end closes the connection without the restart line, which is kept for
    // connections that are lost.
    EXPECT_FALSE(has_message(capture, "Connection ws://127.0.0.1:" + std::to_string(server.port()) +
                                          " stopped. Restarting..."));
}

}  // namespace
}  // namespace engine_test
