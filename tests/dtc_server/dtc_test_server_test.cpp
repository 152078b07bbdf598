// Checks of the stand-in DTC server itself, driven by a plain Beast WebSocket client.
#include <array>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include "dtc_server/message_layouts.h"
#include "dtc_server/received_frame.h"
#include "dtc_server/server.h"
#include "dtc_server/ws_client.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using namespace dtc_test;

// Bounded waits so that a broken server fails a test instead of hanging it; nothing is timed.
constexpr std::chrono::seconds patience{5};

// The first test compares the recorded payload with this text byte for byte, so its spacing and
// member order are part of what is checked.
const std::string logon_request =
    R"({"ClientName": "DTC Client", "HeartbeatIntervalInSeconds": 120, "ProtocolVersion": 8, "TradeMode": 3, "Type": 1})";

// A DTC client as the peer sees one: each frame is the JSON text and one NUL.
class RawClient {
public:
    // The TCP connect blocks and throws boost::system::system_error when nobody listens, which the
    // restart test relies on. The handshake runs as an asynchronous call so that run_for can bound
    // the wait for it, and its error is thrown here as well.
    explicit RawClient(std::uint16_t port) : ws_(ioc_) {
        ws_.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        // Turns off Nagle's algorithm, so that small requests sent one after another leave at once
        // instead of waiting for acknowledgements.
        ws_.next_layer().socket().set_option(tcp::no_delay(true));
        ws_.async_handshake("127.0.0.1:" + std::to_string(port), "/", [this](beast::error_code ec) { error_ = ec; });
        ioc_.run_for(patience);
        if (error_) throw beast::system_error(error_);
        // Each write must leave as one WebSocket frame, whatever its length, because the server's
        // checks and its after_frames script work frame by frame.
        ws_.auto_fragment(false);
    }

    // The NUL is built as a one-character string because a "\0" literal would be read as an empty
    // C string and add nothing.
    void send(const std::string& json) { send_payload(json + std::string(1, '\0')); }

    // Sends the bytes as they are, with no NUL added, so a test can break the framing on purpose.
    // The opcode is set on every call, so a binary frame does not make the following ones binary.
    void send_payload(const std::string& payload, bool binary = false) {
        ws_.binary(binary);
        ws_.write(net::buffer(payload));
    }

    // The next text frame, or nothing when the connection ends or nothing comes within the patience.
    std::optional<std::string> read() {
        beast::flat_buffer buffer;
        bool done = false;
        // The handler writes to locals of this call, so read() must not return before the handler
        // has run; the timeout branch below sees to that.
        ws_.async_read(buffer, [&](beast::error_code ec, std::size_t) {
            done = true;
            error_ = ec;
        });
        // An io_context that ran out of work counts as stopped, and run_for would return at once
        // without this restart.
        ioc_.restart();
        ioc_.run_for(patience);
        if (!done) {
            // Cancelling makes the pending read finish with an error, and the run() that follows
            // lets its handler finish while buffer and done still exist. error_ then holds that
            // error and not websocket::error::closed.
            ws_.next_layer().socket().cancel();
            ioc_.restart();
            ioc_.run();
            return std::nullopt;
        }
        // A close by the server ends up here too; last_error() then tells it from a timeout or a
        // broken connection.
        if (error_) return std::nullopt;
        return beast::buffers_to_string(buffer.data());
    }

    // The next frame whose Type is the one given, skipping others (heartbeats, for instance).
    std::optional<Json> read_type(int type) {
        // The patience starts anew for every frame, so skipped heartbeats prolong the wait.
        // Skipped frames are gone: a later read() does not return them. A message without a Type
        // counts as -1 and is skipped unless -1 is asked for.
        while (auto text = read()) {
            Json message = Json::parse(*text);
            if (message.value("Type", -1) == type) return message;
        }
        return std::nullopt;
    }

    // Returns void because ASSERT_TRUE needs it. A failure here is recorded and leaves this
    // method, but the calling test goes on. Afterwards the logon answer has been consumed, so the
    // next read() sees what follows it.
    void log_on() {
        send(logon_request);
        ASSERT_TRUE(read_type(2));
    }

    // Set by the handshake and then by each read that finishes. Tests compare it with
    // websocket::error::closed because read() returns nothing for a clean close and for a timeout
    // alike.
    beast::error_code last_error() const { return error_; }

private:
    // Declared before ws_, which is constructed on it and must be destroyed first.
    net::io_context ioc_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::error_code error_;
};

// Both accounts are listed but only ACC1 has data. The trade, balance and position leave out
// TradeAccount and RequestID, so finding these in the replies shows that the server filled them
// in.
Scenario account_scenario() {
    Scenario s;
    s.accounts = {"ACC1", "Sim2"};
    s.trades["ACC1"] = {Json::parse(R"({"Symbol":"ESZ5","EntryPrice":5800.25,"ExitPrice":5802.5,"ClosedProfitLoss":112.5})")};
    s.balances["ACC1"] = Json::parse(R"({"CashBalance":50000.0,"AccountCurrency":"USD"})");
    s.positions["ACC1"] = {Json::parse(R"({"Symbol":"ESZ5","Quantity":1,"AveragePrice":5801.0})")};
    return s;
}

TEST(DtcTestServer, answers_logon_and_then_sends_heartbeats) {
    Scenario s;
    // Short enough for a heartbeat to arrive well within the patience of read_type(3) below.
    s.heartbeat_interval_ms = 20;
    Server server(s);
    server.start();
    RawClient client(server.port());

    client.send(logon_request);
    // A plain read(), not read_type(2), so that a heartbeat sent ahead of the logon answer would
    // fail the test.
    const auto response = client.read();
    ASSERT_TRUE(response);
    EXPECT_NE(response->back(), '\0') << "the peer parses texts exactly as received";
    const Json logon = Json::parse(*response);
    EXPECT_EQ(logon["Type"], 2);
    EXPECT_EQ(logon["Result"], 1);

    const auto heartbeat = client.read_type(3);
    ASSERT_TRUE(heartbeat);
    EXPECT_TRUE((*heartbeat)["CurrentDateTime"].is_number_integer());

    // Looks at the server's side of the exchange: the recorded payload still has the NUL that the
    // client put at its end.
    const auto frame = server.wait_for_type(1, patience);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->payload, logon_request + std::string(1, '\0'));
    EXPECT_EQ(frame->problem, FrameProblem::none);
}

TEST(DtcTestServer, refused_logon_gets_the_scripted_result_and_no_heartbeat) {
    Scenario s;
    s.logon.result = 2;
    s.logon.result_text = "Bad password";
    s.logon.close_on_failure = true;
    // At one heartbeat per millisecond, one sent wrongly after the refusal would have every chance
    // to show up before the close.
    s.heartbeat_interval_ms = 1;
    Server server(s);
    server.start();
    RawClient client(server.port());

    client.send(logon_request);
    const auto response = client.read();
    ASSERT_TRUE(response);
    EXPECT_EQ(Json::parse(*response)["Result"], 2);
    EXPECT_FALSE(client.read()) << "the connection closes after the refusal, with no heartbeat before it";
    // Without this check a silent connection would pass as well, because read() also returns
    // nothing when the patience runs out.
    EXPECT_EQ(client.last_error(), websocket::error::closed);
}

// The expected texts are in order of arrival and are compared as strings, so member order and
// number format count: 50000.0 must not become 50000.
struct ReplyCase {
    const char* name;
    std::string request;
    ReplyForm form;
    std::vector<std::string> expected;
};

// Each request appears in both forms. Keyed replies leave out members the scenario does not give,
// while compact ones hold their place in "F" with null, since position is all that tells the
// values apart. In the compact trade, 9, "ESZ5" and "ACC1" are followed by two nulls before the
// entry price 5800.25. The account list numbers its messages, so the second of two accounts is
// [2,2,"Sim2",7].
const std::array<ReplyCase, 8> reply_cases{{
    {"trade_accounts_keyed", R"({"Type": 400, "RequestID": 7})", ReplyForm::keyed,
     {R"({"Type":401,"TotalNumberMessages":2,"MessageNumber":1,"TradeAccount":"ACC1","RequestID":7})",
      R"({"Type":401,"TotalNumberMessages":2,"MessageNumber":2,"TradeAccount":"Sim2","RequestID":7})"}},
    {"trade_accounts_compact", R"({"Type": 400, "RequestID": 7})", ReplyForm::compact,
     {R"({"Type":401,"F":[2,1,"ACC1",7]})", R"({"Type":401,"F":[2,2,"Sim2",7]})"}},
    {"historical_trades_keyed",
     R"({"Type": 10100, "RequestID": 9, "Symbol": "", "TradeAccount": "ACC1", "StartDateTime": 45720.22222222222})",
     ReplyForm::keyed,
     {R"({"Type":10102,"RequestID":9,"Symbol":"ESZ5","TradeAccount":"ACC1","EntryPrice":5800.25,"ExitPrice":5802.5,"ClosedProfitLoss":112.5})"}},
    {"historical_trades_compact",
     R"({"Type": 10100, "RequestID": 9, "Symbol": "", "TradeAccount": "ACC1", "StartDateTime": 45720.22222222222})",
     ReplyForm::compact,
     {R"({"Type":10102,"F":[9,"ESZ5","ACC1",null,null,5800.25,5802.5,null,null,null,null,112.5,null,null,null]})"}},
    {"account_balance_keyed", R"({"Type": 601, "RequestID": 11, "TradeAccount": "ACC1"})", ReplyForm::keyed,
     {R"({"Type":600,"RequestID":11,"CashBalance":50000.0,"AccountCurrency":"USD","TradeAccount":"ACC1","TotalNumberMessages":1,"MessageNumber":1})"}},
    {"account_balance_compact", R"({"Type": 601, "RequestID": 11, "TradeAccount": "ACC1"})", ReplyForm::compact,
     {R"({"Type":600,"F":[11,50000.0,null,"USD","ACC1",null,null,1,1,null,null,null,null,null,null]})"}},
    {"positions_keyed", R"({"Type": 305, "RequestID": 12, "Symbol": "", "TradeAccount": "ACC1"})", ReplyForm::keyed,
     {R"({"Type":306,"RequestID":12,"TotalNumberMessages":1,"MessageNumber":1,"Symbol":"ESZ5","Quantity":1,"AveragePrice":5801.0,"TradeAccount":"ACC1"})"}},
    {"positions_compact", R"({"Type": 305, "RequestID": 12, "Symbol": "", "TradeAccount": "ACC1"})",
     ReplyForm::compact, {R"({"Type":306,"F":[12,1,1,"ESZ5",null,1,5801.0,null,"ACC1",null,null,null,null]})"}},
}};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReplyCase; a failure then shows the case's name instead of its raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ScriptedReply : public testing::TestWithParam<ReplyCase> {};

TEST_P(ScriptedReply, answers_the_request_with_the_scripted_messages_in_the_chosen_form) {
    const ReplyCase& c = GetParam();
    Scenario s = account_scenario();
    // The policy is looked up by the request's own type, 400 for the account list, so the form
    // changes for that reply and the logon answer keeps the default.
    s.replies[Json::parse(c.request)["Type"].get<int>()].form = c.form;
    Server server(s);
    server.start();
    RawClient client(server.port());
    client.log_on();

    client.send(c.request);
    // A missing answer is an empty optional, which compares unequal to the expected text and fails
    // the case. Plain reads also mean that any extra frame in between fails it.
    for (const auto& expected : c.expected) EXPECT_EQ(client.read(), expected);
}

// The lambda turns the case name into the test name's suffix, so the names within one table must
// be unique.
INSTANTIATE_TEST_SUITE_P(DtcTestServer, ScriptedReply, testing::ValuesIn(reply_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DtcTestServer, withheld_duplicated_and_rejected_replies_follow_the_script) {
    Scenario s = account_scenario();
    s.replies[601].withhold = true;
    // One duplicate means one extra copy, so two accounts give four messages.
    s.replies[400].duplicates = 1;
    s.replies[10100].reject = "No trades";
    Server server(s);
    server.start();
    RawClient client(server.port());
    client.log_on();

    client.send(R"({"Type": 601, "RequestID": 3, "TradeAccount": "ACC1"})");
    client.send(R"({"Type": 10100, "RequestID": 4, "TradeAccount": "ACC1"})");
    // The balance was asked for first, so a reply to it would have arrived here in place of the
    // reject.
    EXPECT_EQ(client.read(), R"({"Type":10101,"RequestID":4,"RejectText":"No trades"})") << "601 is never answered";

    client.send(R"({"Type": 400, "RequestID": 5})");
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) texts.push_back(client.read().value_or(""));
    // The copy repeats the whole answer and not message by message: ACC1, Sim2, ACC1, Sim2, so 0
    // matches 2 and 1 matches 3.
    EXPECT_EQ(texts[0], texts[2]);
    EXPECT_EQ(texts[1], texts[3]);
    EXPECT_EQ(Json::parse(texts[1])["TradeAccount"], "Sim2");
}

// Trades are named T0, T1 and so on in the order they are scripted, which lets a test read the
// order of arrival from the symbols alone.
Scenario spread_history(int trades, int spread_ms) {
    Scenario s;
    s.accounts = {"ACC1"};
    for (int i = 0; i < trades; ++i) s.trades["ACC1"].push_back(Json{{"Symbol", "T" + std::to_string(i)}});
    s.replies[10100].spread_ms = spread_ms;
    return s;
}

TEST(DtcTestServer, a_spread_answer_comes_whole_and_in_order_no_sooner_than_its_spread) {
    Server server(spread_history(4, 300));
    server.start();
    RawClient client(server.port());
    client.log_on();

    // Taken before the request is sent, so the measured time cannot be shorter than the server's
    // own spread. Only a lower bound is checked, so a slow machine does not fail the test.
    const auto asked = std::chrono::steady_clock::now();
    client.send(R"({"Type": 10100, "RequestID": 7, "TradeAccount": "ACC1"})");
    std::vector<std::string> symbols;
    for (int i = 0; i < 4; ++i) {
        const auto trade = client.read_type(10102);
        ASSERT_TRUE(trade) << "trade " << i;
        EXPECT_EQ((*trade)["RequestID"], 7);
        symbols.push_back((*trade)["Symbol"]);
    }
    // The last one is due 300 ms after the first, which went out at once.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(300));
    EXPECT_EQ(symbols, (std::vector<std::string>{"T0", "T1", "T2", "T3"}));
}

TEST(DtcTestServer, a_close_in_the_middle_of_a_spread_answer_drops_the_rest) {
    // Five seconds of spread leave the later trades still waiting when the close comes.
    Scenario s = spread_history(3, 5000);
    s.disconnect.after_frames = 2;  // the logon and the history request
    Server server(s);
    server.start();
    RawClient client(server.port());
    client.log_on();

    client.send(R"({"Type": 10100, "RequestID": 7, "TradeAccount": "ACC1"})");
    const auto first = client.read();
    ASSERT_TRUE(first);
    EXPECT_EQ(Json::parse(*first)["Symbol"], "T0") << "the first trade goes out at once, before the close";
    EXPECT_FALSE(client.read());
    // The closed error shows that the connection was ended by the server; a read that merely ran
    // out of patience would leave another error.
    EXPECT_EQ(client.last_error(), websocket::error::closed);
}

TEST(DtcTestServer, only_the_first_answers_of_a_type_are_slow_when_the_script_says_so) {
    Scenario s = spread_history(1, 0);
    // Ten minutes is far beyond the patience, so a delayed answer cannot arrive during the test.
    // With slow_answers at 1 the delay applies to request 7 and no longer to request 8.
    s.replies[10100].delay_ms = 600000;
    s.replies[10100].slow_answers = 1;
    Server server(s);
    server.start();
    RawClient client(server.port());
    client.log_on();

    client.send(R"({"Type": 10100, "RequestID": 7, "TradeAccount": "ACC1"})");
    client.send(R"({"Type": 10100, "RequestID": 8, "TradeAccount": "ACC1"})");
    const auto trade = client.read_type(10102);
    ASSERT_TRUE(trade);
    EXPECT_EQ((*trade)["RequestID"], 8) << "the second answer goes out at once, the first ten minutes later";
}

// What a client that asks for the history and then the balance receives first: the symbols of the trades and
// "600" for the balance, `count` answers.
std::vector<std::string> first_answers(const Scenario& s, int count) {
    // Every call starts its own server and connection, so nothing from one script is left over for
    // the next.
    Server server(s);
    server.start();
    RawClient client(server.port());
    client.log_on();
    client.send(R"({"Type": 10100, "RequestID": 7, "TradeAccount": "ACC1"})");
    client.send(R"({"Type": 601, "RequestID": 8, "TradeAccount": "ACC1"})");
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
        const auto text = client.read();
        // Stops at the first missing answer; the shorter list then fails the caller's comparison
        // and shows how far the answers got.
        if (!text) break;
        const Json message = Json::parse(*text);
        // A trade is noted by its symbol, anything else by its type number as text, so an
        // unexpected reject would show up as "10101".
        seen.push_back(message["Type"] == 10102 ? message["Symbol"].get<std::string>() : message["Type"].dump());
    }
    return seen;
}

TEST(DtcTestServer, a_paused_answer_lets_later_answers_go_first_unless_answers_are_kept_in_order) {
    Scenario s = spread_history(3, 0);
    s.replies[10100].pause_after = 1;
    // Paused for a minute after its first trade: the balance asked meanwhile goes out first.
    s.replies[10100].pause_ms = 60000;
    // Two answers are enough to prove the order; asking for a third would run into the minute-long
    // pause and time out.
    EXPECT_EQ(first_answers(s, 2), (std::vector<std::string>{"T0", "600"}));
    // In order, the balance waits for the rest of the history, however long the pause.
    s.replies[10100].pause_ms = 300;
    // The pause was cut to 300 ms because all four answers are read this time, and T1 has to come
    // within the patience.
    s.in_order = true;
    EXPECT_EQ(first_answers(s, 4), (std::vector<std::string>{"T0", "T1", "T2", "600"}));
}

TEST(DtcTestServer, a_stalled_connection_sends_half_a_frame_and_then_nothing_but_still_reads) {
    Scenario s;
    s.accounts = {"ACC1"};
    // At 50 ms about a hundred heartbeats would fall due during the five seconds the last read
    // waits, so silence there means that sending has really stopped.
    s.heartbeat_interval_ms = 50;
    s.disconnect.after_frames = 1;  // the logon
    s.disconnect.mode = DisconnectMode::stall;
    Server server(s);
    server.start();
    RawClient client(server.port());
    client.send(logon_request);
    ASSERT_TRUE(client.read_type(2)) << "the logon answer goes out before the stall";

    client.send(R"({"Type": 400, "RequestID": 1})");
    EXPECT_TRUE(server.wait_for_type(400, patience)) << "the client's frames are still read";
    // Neither the account list nor a heartbeat: the frame begun never ends.
    EXPECT_FALSE(client.read());
    // A stall is not a close: the server still counts the connection as open, and the client gets
    // no end of stream to react to.
    EXPECT_EQ(server.stats().open_connections, 1u);
}

TEST(DtcTestServer, a_new_script_applies_to_the_next_request) {
    Server server(account_scenario());
    server.start();
    RawClient client(server.port());
    client.log_on();

    Scenario next;
    next.accounts = {"ACC9"};
    // The script is swapped under a live session, with no new logon. The single reply numbered 1
    // of 1 shows that the old two accounts are gone.
    server.set_scenario(next);
    client.send(R"({"Type": 400, "RequestID": 1})");
    EXPECT_EQ(client.read(), R"({"Type":401,"TotalNumberMessages":1,"MessageNumber":1,"TradeAccount":"ACC9","RequestID":1})");
}

TEST(DtcTestServer, market_data_streams_the_symbol_id_until_unsubscribed) {
    Scenario s = account_scenario();
    // The template has no SymbolID, so the 123456 checked below can only come from the
    // subscription.
    s.market_data = {Json::parse(R"({"Type":107,"AtBidOrAsk":1,"Price":5801.25,"Volume":2,"DateTime":1741100000})")};
    s.stream_interval_ms = 1;
    Server server(s);
    server.start();
    RawClient client(server.port());
    client.log_on();

    // RequestAction 1 starts the stream; the same request with 2 ends it further down.
    client.send(R"({"RequestAction": 1, "Symbol": "ESZ5", "SymbolID": 123456, "Type": 101})");
    const auto update = client.read_type(107);
    ASSERT_TRUE(update);
    EXPECT_EQ((*update)["SymbolID"], 123456);
    EXPECT_EQ((*update)["Price"], 5801.25);

    client.send(R"({"RequestAction": 2, "Symbol": "ESZ5", "SymbolID": 123456, "Type": 101})");
    client.send(R"({"Type": 400, "RequestID": 1})");
    // The scenario lists two accounts, so the answer is two messages and both must be taken off
    // the connection. read_type also drops any updates queued ahead of them.
    ASSERT_TRUE(client.read_type(401));
    ASSERT_TRUE(client.read_type(401));
    // Every update still queued went out before the answer above; after it the stream is silent.
    client.send(R"({"Type": 400, "RequestID": 2})");
    // A plain read(), so that an update still being streamed would be returned here and fail the
    // type check.
    const auto next = client.read();
    ASSERT_TRUE(next);
    EXPECT_EQ(Json::parse(*next)["Type"], 401);
}

// text is the opcode flag handed to check_frame, true for a text frame and false for a binary one.
struct FrameCase {
    const char* name;
    std::string payload;
    bool text;
    FrameProblem problem;
};

// The NUL is added as a character because a literal would be cut off at it. A NUL anywhere before
// the last byte counts as extra, which is how two messages in one frame are noticed. The binary
// case has a correct payload, so the opcode alone decides it.
const std::array<FrameCase, 5> frame_cases{{
    {"one_trailing_nul", std::string("{\"Type\": 3}") + '\0', true, FrameProblem::none},
    {"no_nul", "{\"Type\": 3}", true, FrameProblem::no_trailing_nul},
    {"two_trailing_nuls", std::string("{\"Type\": 3}") + '\0' + '\0', true, FrameProblem::extra_nul},
    {"two_messages_in_one_frame", std::string("{\"Type\": 3}") + '\0' + "{\"Type\": 3}" + '\0', true,
     FrameProblem::extra_nul},
    {"binary_opcode", std::string("{\"Type\": 3}") + '\0', false, FrameProblem::binary_frame},
}};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameCheckCase : public testing::TestWithParam<FrameCase> {};

// Calls check_frame directly, with no server or connection involved.
TEST_P(FrameCheckCase, names_what_is_wrong_with_the_frame) {
    EXPECT_EQ(check_frame(GetParam().payload, GetParam().text).problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(DtcTestServer, FrameCheckCase, testing::ValuesIn(frame_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DtcTestServer, a_frame_without_its_nul_is_counted_recorded_verbatim_and_still_answered) {
    Server server(account_scenario());
    server.start();
    RawClient client(server.port());
    client.log_on();

    // send_payload and not send, because send would add the NUL whose absence is being tested.
    client.send_payload(R"({"Type": 400, "RequestID": 1})");
    EXPECT_TRUE(client.read_type(401)) << "a missing NUL is flagged, not punished";
    // Exactly one: the logon before it was framed correctly and must not count.
    EXPECT_EQ(server.stats().frame_violations, 1u);
    const auto frame = server.wait_for_type(400, patience);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->payload, R"({"Type": 400, "RequestID": 1})");
    EXPECT_EQ(frame->problem, FrameProblem::no_trailing_nul);
    // seq is 2 because the logon was the connection's first frame. The payload is itself JSON, so
    // its quotes appear escaped inside the record's "text".
    EXPECT_EQ(record_line(*frame),
              R"({"connection":1,"opcode":"text","problem":"no trailing NUL","seq":2,"text":"{\"Type\": 400, \"RequestID\": 1}"})");
}

TEST(DtcTestServer, a_bare_tcp_probe_leaves_the_open_session_untouched) {
    Server server(account_scenario());
    server.start();
    RawClient client(server.port());
    client.log_on();
    {
        // The inner block closes the probe's socket before the wait below, without a single byte
        // having been sent.
        net::io_context ioc;
        tcp::socket probe(ioc);
        probe.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server.port()));
    }
    // The server notices the probe in its own time, so the count is waited for and not read once.
    ASSERT_TRUE(server.wait_for_stats([](const ServerStats& s) { return s.probes == 1; }, patience));

    client.send(R"({"Type": 400, "RequestID": 1})");
    EXPECT_TRUE(client.read_type(401));
    // A probe has a counter of its own and must not appear among the WebSocket connections.
    EXPECT_EQ(server.stats().connections, 1u);
    EXPECT_EQ(server.stats().open_connections, 1u);
}

TEST(DtcTestServer, scripted_disconnect_and_restart_on_the_same_port) {
    Scenario s;
    s.disconnect.after_frames = 1;
    Server server(s);
    server.start();
    const auto port = server.port();
    {
        // The block ends the first client before the server is stopped.
        RawClient client(port);
        client.send(logon_request);
        EXPECT_TRUE(client.read()) << "the logon answer goes out before the close";
        EXPECT_FALSE(client.read());
        EXPECT_EQ(client.last_error(), websocket::error::closed);
    }
    server.stop();
    // The braces matter: RawClient(port) as a statement would declare a variable named port
    // instead of connecting.
    EXPECT_THROW(RawClient{port}, boost::system::system_error);

    server.start();
    EXPECT_EQ(server.port(), port);
    RawClient again(port);
    again.send(logon_request);
    EXPECT_TRUE(again.read_type(2));
    again.send(R"({"Type": 400, "RequestID": 1})");
    EXPECT_TRUE(again.read_type(401)) << "the disconnect script applied to the first connection only";
    // The counters survive stop() and start(): the first client and this one make two, and the
    // refused attempt in between is not counted.
    EXPECT_EQ(server.stats().connections, 2u);
}

TEST(DtcTestServer, disconnect_all_closes_every_open_connection) {
    Server server;
    server.start();
    RawClient first(server.port());
    RawClient second(server.port());
    // A client's constructor returns when its own side of the handshake is done, so the server may
    // not have counted it yet. Without this wait disconnect_all could miss the second connection.
    ASSERT_TRUE(server.wait_for_stats([](const ServerStats& s) { return s.open_connections == 2; }, patience));
    server.disconnect_all();
    EXPECT_FALSE(first.read());
    EXPECT_FALSE(second.read());
    EXPECT_EQ(first.last_error(), websocket::error::closed);
    EXPECT_TRUE(server.wait_for_stats([](const ServerStats& s) { return s.open_connections == 0; }, patience));
}

TEST(DtcTestServer, scenario_file_members_are_checked_by_name) {
    const Json good = Json::parse(R"({"accounts": ["ACC1"], "replies": {"10100": {"form": "compact"}}})");
    const Scenario s = Scenario::from_json(good);
    EXPECT_EQ(s.policy(10100).form, ReplyForm::compact);
    // Compares the written forms: reading back what to_json wrote must give the same JSON again.
    EXPECT_EQ(Scenario::from_json(s.to_json()).to_json(), s.to_json());
    // A misspelt member must be refused, since ignoring it would leave a script that quietly does
    // nothing. In the next check the reply key has to be a number.
    EXPECT_THROW(Scenario::from_json(Json::parse(R"({"acounts": []})")), std::runtime_error);
    EXPECT_THROW(Scenario::from_json(Json::parse(R"({"replies": {"x": {}}})")), std::runtime_error);
}

TEST(DtcTestServer, client_mode_collects_the_text_frames_of_a_websocket_server) {
    EXPECT_EQ(parse_ws_url("ws://127.0.0.1:8080/api/v1/marketdata").target, "/api/v1/marketdata");
    EXPECT_EQ(parse_ws_url("ws://127.0.0.1:8080").target, "/");
    EXPECT_THROW(parse_ws_url("http://127.0.0.1:8080/"), std::invalid_argument);

    Server server(account_scenario());
    server.start();
    WsClient client;
    client.connect("ws://127.0.0.1:" + std::to_string(server.port()) + "/api/v1/marketdata");
    // The caller supplies the NUL here, unlike with RawClient::send.
    client.send(logon_request + std::string(1, '\0'));
    client.send(std::string(R"({"Type": 400, "RequestID": 1})") + '\0');
    // One logon answer and two account messages make three, so texts()[2] below is the account
    // list's second entry.
    ASSERT_TRUE(client.wait_for_texts(3, patience));
    EXPECT_EQ(Json::parse(client.texts()[0])["Type"], 2);
    EXPECT_EQ(client.texts()[2], R"({"Type":401,"TotalNumberMessages":2,"MessageNumber":2,"TradeAccount":"Sim2","RequestID":1})");
}

}  // namespace
