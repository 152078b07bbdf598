// The dtc_bridge program from outside: its command line, a GET route and a WebSocket subscription through real
// clients against the test DTC server, and its end on a signal.
#include "bridge_client.h"

#include "dtc_server/ws_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn so that the
// bridge inherits the environment of the test.
extern char** environ;

namespace {

using namespace bridge_test;
using namespace std::string_literals;

// One run of the program, its log (standard error) collected line by line as it comes.
class BridgeRun {
public:
    // Starts the program with its standard error on a pipe and then a thread that reads the other
    // end. The constructor throws when the pipe or the start fails, so an existing object has a
    // process to wait for.
    explicit BridgeRun(const std::vector<std::string>& arguments) {
        int fds[2];
        // Close-on-exec keeps both pipe ends out of child processes. A stray copy of the write end
        // would keep the log open after the program's end, and log_ended_ would come too late or
        // not at all.
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // The copy made by dup2 does not carry the close-on-exec flag, so standard error stays
        // open in the program while the original descriptor closes.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        std::vector<std::string> argv{DTC_BRIDGE_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        // The pointers refer to the strings inside argv, so argv must not change or go away before
        // posix_spawn returns.
        for (auto& argument : argv) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        // posix_spawn returns the error number and does not promise to set errno, so rc is what
        // the exception below carries.
        const int rc = ::posix_spawn(&pid_, DTC_BRIDGE_PROGRAM, &actions, nullptr, pointers.data(), environ);
        // After the spawn the parent also has to close its own write end. As long as that is open,
        // read() sees no end of file and the reader thread would never finish.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            throw std::system_error(rc, std::generic_category(), "cannot start " DTC_BRIDGE_PROGRAM);
        }
        // From here on the thread owns the read end and closes it when the log ends.
        reader_ = std::thread([this, fd = fds[0]] { read_log(fd); });
    }

    // Kills the program if it has not been reaped yet. Once it is reaped, its process number may
    // belong to another process, hence the check of status_.
    ~BridgeRun() {
        if (!status_) {
            ::kill(pid_, SIGKILL);
            reap();
        }
        // Must follow the end of the program: its death closes the write end, read() returns 0 and
        // the thread leaves its loop. Destroying a thread that is not joined would end the test
        // program.
        reader_.join();
    }

    // The reader thread holds a pointer to this object, so it must stay where it was built.
    // Deleting the copies rules out moves too, and the fixture therefore builds it in place with
    // emplace.
    BridgeRun(const BridgeRun&) = delete;
    BridgeRun& operator=(const BridgeRun&) = delete;

    // Waits until the log holds `line` exactly; false when the program ends first.
    bool wait_for_line(const std::string& line) {
        std::unique_lock lock(mutex_);
        // The wait also ends when the log does, to save the full timeout after an early exit. The
        // second search then tells the two reasons apart. Lines are kept, so one that came before
        // the call counts as well.
        return changed_.wait_for(lock, patience, [&] {
            return std::find(lines_.begin(), lines_.end(), line) != lines_.end() || log_ended_;
        }) && std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

    // Meant for a program that has not been reaped; after that the process number may be in use
    // elsewhere.
    void signal(int signal_number) const { ::kill(pid_, signal_number); }

    // The exit status (minus the signal number when a signal ended it); nothing when it does not end.
    std::optional<int> wait_for_exit() {
        {
            // The lock lives in its own block so that it is released before waitpid. On a timeout
            // status_ stays empty, and the destructor then kills the program.
            std::unique_lock lock(mutex_);
            // The program's end closes its log.
            if (!changed_.wait_for(lock, patience, [&] { return log_ended_; })) return std::nullopt;
        }
        // A process can be reaped once, so a second call returns the stored status.
        if (!status_) reap();
        return status_;
    }

    // Returns a copy made under the lock, because the reader thread may still be appending.
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    // Puts a newline after each line, so a last line that the program left unfinished looks
    // finished here.
    std::string log() const {
        std::string text;
        for (const auto& line : lines()) text += line + '\n';
        return text;
    }

private:
    void read_log(int fd) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            // A read returns whatever has arrived, which may be several lines or part of one. Zero
            // means that the last write end is closed; an error other than an interruption ends
            // the log too.
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            std::lock_guard lock(mutex_);
            // Moves complete lines out and keeps the rest for the next read. With "a\nb\nc"
            // pending, "a" and "b" are stored and "c" remains.
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                lines_.push_back(pending.substr(0, end));
            changed_.notify_all();
        }
        ::close(fd);
        std::lock_guard lock(mutex_);
        // A last line without a newline would otherwise be lost. It is added under the same lock
        // that sets log_ended_, so whoever sees the end also sees the whole log.
        if (!pending.empty()) lines_.push_back(pending);
        log_ended_ = true;
        changed_.notify_all();
    }

    void reap() {
        int raw = 0;
        // waitpid may be interrupted by a signal to the test program, and raw is not filled in
        // then, so the call is repeated.
        while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
        }
        // An exit with 3 gives 3, and an end by SIGKILL gives -9. Without options waitpid does not
        // report stopped processes, so these two cases are enough.
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    }

    pid_t pid_ = 0;
    // Used by the test's own thread alone, so unlike the log it needs no lock.
    std::optional<int> status_;
    // Guards lines_ and log_ended_, which the reader thread writes. It is mutable so that the
    // const lines() can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool log_ended_ = false;
    std::thread reader_;
};

// A complete command line in live mode with both ports given, so that neither the parser nor the
// mode check refuses it.
std::vector<std::string> arguments(std::uint16_t dtc_port, std::uint16_t rest_port) {
    return {"-n", "127.0.0.1", "-p", std::to_string(dtc_port), "-q", "0", "-l", "-r", std::to_string(rest_port)};
}

// ---- the command line ----

// What the parser logs after every refusal, and alone for "-h".
const std::string HELP =
    "ERROR:root:usage: dtc_bridge [-h] -n HOST -p PORT -q HISTORYPORT [-r RESTPORT] [-l] [-s]\n"
    "                  [-u USERNAME] [-x PASSWORD]\n"
    "\n"
    "DTC Client\n"
    "\n"
    "options:\n"
    "  -h, --help            show this help message and exit\n"
    "  -n HOST, --host HOST  Websocket Host\n"
    "  -p PORT, --port PORT  SC Listening Port\n"
    "  -q HISTORYPORT, --historyport HISTORYPORT\n"
    "                        SC Historical Data Port\n"
    "  -r RESTPORT, --restport RESTPORT\n"
    "                        Local REST Server Port\n"
    "  -l, --live            Live trading mode\n"
    "  -s, --simulated       Simulated trading mode\n"
    "  -u USERNAME, --username USERNAME\n"
    "                        Server Username\n"
    "  -x PASSWORD, --password PASSWORD\n"
    "                        Server Password\n";

struct CommandLineCase {
    std::string_view name;
    friend void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }
    std::vector<std::string> arguments;
    // 2 for a command line the parser refuses, 1 for a wrong choice of mode, 0 for help.
    int status;
    // The entire log. The two mode errors come without the usage text, since they arise after
    // parsing has succeeded.
    std::string log;
};

// Nothing listens on the DTC port 1: every case ends before the engine connects.
const std::array<CommandLineCase, 6> COMMAND_LINE_CASES{{
    {"unknown_option", {"-n", "127.0.0.1", "-p", "1", "-q", "0", "-l", "-z"}, 2,
     "ERROR:root:unrecognized arguments: -z\n" + HELP},
    {"missing_history_port", {"-n", "127.0.0.1", "-p", "1", "-l"}, 2,
     "ERROR:root:the following arguments are required: -q/--historyport\n" + HELP},
    {"rest_port_not_an_integer", {"-n", "127.0.0.1", "-p", "1", "-q", "0", "-l", "-r", "abc"}, 2,
     "ERROR:root:argument -r/--restport: invalid int value: 'abc'\n" + HELP},
    {"neither_live_nor_simulated", {"-n", "127.0.0.1", "-p", "1", "-q", "0"}, 1,
     "ERROR:root:Erreur: Select live or simulated mode\n"},
    {"both_live_and_simulated", {"-n", "127.0.0.1", "-p", "1", "-q", "0", "-l", "-s"}, 1,
     "ERROR:root:Erreur: Select live or simulated mode but not both\n"},
    {"help", {"-h"}, 0, HELP},
}};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, ends_with_its_status_and_log) {
    const CommandLineCase& c = GetParam();
    BridgeRun run(c.arguments);
    // A program that hangs gives no value, which differs from any status and fails here. After the
    // wait the log is complete, so the next line can compare all of it.
    EXPECT_EQ(run.wait_for_exit(), c.status) << run.log();
    EXPECT_EQ(run.log(), c.log);
}

INSTANTIATE_TEST_SUITE_P(DtcBridge, CommandLine, ::testing::ValuesIn(COMMAND_LINE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DtcBridge, a_rest_port_in_use_ends_with_status_1) {
    net::io_context ioc;
    // Port 0 lets the system pick a free port. The acceptor stays open to the end of the test, so
    // the bridge is bound to find the port taken.
    tcp::acceptor taken(ioc, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
    BridgeRun run(arguments(1, taken.local_endpoint().port()));
    EXPECT_EQ(run.wait_for_exit(), 1) << run.log();
    // The whole log is compared, which shows that the failed bind ends the program before it logs
    // anything about a DTC connection.
    EXPECT_EQ(run.log(), "INFO:root:Starting REST Server\nERROR:root:Erreur: bind: Address already in use\n");
}

// ---- a running bridge ----

// The test DTC server and the program logged on to it, with its bridge on a port of its own.
class RunningBridge : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        run.emplace(arguments(server.port(), rest_port));
        // Both lines are awaited because a request before logon would fail. When an assertion
        // fails in SetUp, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(run->wait_for_line("INFO:root:Bridge listening on 127.0.0.1:" + std::to_string(rest_port)))
            << run->log();
        ASSERT_TRUE(run->wait_for_line(logged_on_line())) << run->log();
    }

    void TearDown() override {
        // Ends the program before its server, killing it if it still runs, so the server does not
        // vanish under a live session.
        run.reset();
        server.stop();
    }

    std::string logged_on_line() const { return "INFO:root:Logged on to ws://127.0.0.1:" + std::to_string(server.port()); }
    std::string ws_url(std::string_view path) const {
        return "ws://127.0.0.1:" + std::to_string(rest_port) + std::string(path);
    }

    // The subscribe request the DTC server received for `type` with `action`.
    std::optional<dtc_test::ReceivedFrame> data_request(int type, int action) const {
        return server.wait_for_frame(
            [&](const dtc_test::ReceivedFrame& frame) {
                // A frame without RequestAction counts as 0 and so matches neither 1, which the
                // tests use for subscribing, nor 2 for unsubscribing.
                return frame.type() == type && frame.message.value("RequestAction", 0) == action;
            },
            patience);
    }

    dtc_test::Server server{default_scenario()};
    const std::uint16_t rest_port = free_port();
    // Optional because the program can start only once the server has a port, which SetUp
    // arranges.
    std::optional<BridgeRun> run;
};

TEST_F(RunningBridge, answers_a_route_with_the_replies_of_the_dtc_server) {
    HttpClient http(rest_port);

    const HttpAnswer accounts = http.get("/api/v1/tradeaccounts");
    EXPECT_EQ(accounts.status, 200u);
    EXPECT_EQ(accounts.content_type, "application/json");
    // Keys come out sorted and replies in the order of arrival. RequestID is 1 because the program
    // is new in each test and this is its first request.
    EXPECT_EQ(accounts.body,
              "[\n"
              "  {\n    \"MessageNumber\": 1,\n    \"RequestID\": 1,\n    \"TotalNumberMessages\": 3,\n"
              "    \"TradeAccount\": \"A1\",\n    \"Type\": 401\n  },\n"
              "  {\n    \"MessageNumber\": 2,\n    \"RequestID\": 1,\n    \"TotalNumberMessages\": 3,\n"
              "    \"TradeAccount\": \"A2\",\n    \"Type\": 401\n  },\n"
              "  {\n    \"MessageNumber\": 3,\n    \"RequestID\": 1,\n    \"TotalNumberMessages\": 3,\n"
              "    \"TradeAccount\": \"A3\",\n    \"Type\": 401\n  }\n"
              "]\n");
    const auto request = server.wait_for_type(400, patience);
    ASSERT_TRUE(request);
    // The payload includes the NUL that ends a DTC JSON message. Adding it to a std::string keeps
    // it, where a plain C string would stop before it.
    EXPECT_EQ(request->payload, R"({"RequestID": 1, "Type": 400})"s + '\0');

    const HttpAnswer missing = http.get("/api/v1/historicalorderfills?TradeAccount=A1");
    EXPECT_EQ(missing.status, 400u);
    EXPECT_EQ(missing.body,
              error_body(400, "InvalidArgumentsError", "Either NumberOfDays or StartDateTime must be specified"));
}

TEST_F(RunningBridge, forwards_market_data_to_a_subscribed_socket) {
    dtc_test::WsClient ws;
    ws.connect(ws_url("/api/v1/marketdata"));
    ws.send(R"({"action": "subscribe", "symbol": "ESZ5"})");

    // The answer and the first update, whichever comes first (updates carry "Type").
    std::optional<std::string> answer;
    std::optional<std::string> update;
    // The two texts may come in either order and updates may repeat, so the loop runs until it has
    // one of each. A later text of the same kind replaces the earlier one.
    while (!answer || !update) {
        const auto text = ws.next_text(patience);
        ASSERT_TRUE(text) << run->log();
        (text->find("\"Type\"") == std::string::npos ? answer : update) = text;
    }
    EXPECT_EQ(answer, R"({"action": "subscribe", "symbol": "ESZ5", "success": true})");
    const auto subscribe = data_request(101, 1);
    ASSERT_TRUE(subscribe);
    // The SymbolID is chosen on the bridge's side, so the test takes it from the subscribe
    // request. The server's script has no Symbol in this entry, yet the client must receive one.
    const std::string id = subscribe->message.at("SymbolID").dump();
    EXPECT_EQ(update, R"({"AtBidOrAsk": 1, "DateTime": 1700000000.125, "Price": 4500.25, "Symbol": "ESZ5", "SymbolID": )" +
                          id + R"(, "Type": 107, "Volume": 2})");
}

struct SignalCase {
    std::string_view name;
    friend void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }
    int signal_number;
};

constexpr std::array<SignalCase, 2> SIGNAL_CASES{{{"interrupt", SIGINT}, {"termination", SIGTERM}}};

// Takes the running program from the fixture and adds the signal through WithParamInterface, which
// avoids a second Test base.
class SignalEnd : public RunningBridge, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalEnd, unsubscribes_the_open_sockets_and_ends_with_status_0) {
    dtc_test::WsClient ws;
    ws.connect(ws_url("/api/v1/marketdepth"));
    ws.send(R"({"action": "subscribe", "symbol": "ESZ5"})");
    // The signal may go out only when the subscription has reached the server and the log shows
    // the socket. Otherwise there might be nothing to unsubscribe, and the log compared below
    // could differ.
    ASSERT_TRUE(data_request(102, 1));
    ASSERT_TRUE(run->wait_for_line("INFO:root:ws connected"));

    run->signal(GetParam().signal_number);

    EXPECT_EQ(run->wait_for_exit(), 0) << run->log();
    // The bridge went first, while the DTC session could still carry the unsubscription.
    EXPECT_TRUE(data_request(102, 2)) << run->log();
    EXPECT_TRUE(wait_until([&] { return ws.closed(); }));
    // Compares the complete log in order, so an extra warning or error during the shutdown fails
    // the test. "On close" comes last, after the bridge has let go of its sockets.
    EXPECT_EQ(run->lines(), (std::vector<std::string>{"INFO:root:Starting REST Server",
                                                      "INFO:root:Bridge listening on 127.0.0.1:" +
                                                          std::to_string(rest_port),
                                                      "INFO:root:On open", logged_on_line(),
                                                      "INFO:root:ws connected", "INFO:root:On close"}));
}

INSTANTIATE_TEST_SUITE_P(DtcBridge, SignalEnd, ::testing::ValuesIn(SIGNAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
