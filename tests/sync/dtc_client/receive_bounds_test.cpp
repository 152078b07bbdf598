// The engine's bounds over loopback: a slow handler holds the server back, a server that reads nothing gets no
// pile of heartbeat replies and loses the connection once a request cannot go out, binary frames are no messages,
// a stop drops what is still queued, and a text no worker can take is handled on the receiving thread.
#include "engine_harness.h"

#include "dtc/enums/message_types.h"
#include "dtc/message_types/market_data_request.h"
#include "dtc/message_types/trade_accounts_request.h"
#include "dtc_client/ws_connection.h"
#include "lib/logging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine_test {
namespace {

using dtc_client::DTCClient;
using dtc_test::Server;

std::size_t count_message(const lib::ScopedLogCapture& capture, const std::string& text) {
    const auto messages = capture.messages();
    return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), text));
}

// A client whose message handler waits at a gate; it counts the texts it
// receives, notes the messages it hands off in the order of routing, and
// the handlers that have run.
class GatedClient : public DTCClient {
public:
    explicit GatedClient(std::vector<std::string> argv) : DTCClient(std::move(argv), nullptr) {}
    ~GatedClient() override {
        open_gate();
        join_workers();
    }

    bool on_message(std::string text) override {
        received_.fetch_add(1);
        return DTCClient::on_message(std::move(text));
    }

    void open_gate() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        gate_.notify_all();
    }
    void close_gate() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    std::size_t received() const { return received_.load(); }
    std::size_t handled() const { return handled_.load(); }
    // "EntryDateTime" of each trade handed off, in the order of routing.
    std::vector<long long> routed_trades() const {
        std::lock_guard lock(mutex_);
        return routed_trades_;
    }
    std::size_t routed() const {
        std::lock_guard lock(mutex_);
        return routed_;
    }

protected:
    bool handles_messages() const override { return true; }
    void before_hand_off(const dtc::MessageRecord& message) override {
        std::lock_guard lock(mutex_);
        ++routed_;
        if (message.message_type() == dtc::MessageTypes::HISTORICAL_TRADES_RESPONSE)
            routed_trades_.push_back(message.get("EntryDateTime").get<long long>());
    }
    void handle_message(dtc_client::MessagePtr) override {
        std::unique_lock lock(mutex_);
        gate_.wait(lock, [this] { return open_; });
        handled_.fetch_add(1);
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool open_ = false;
    std::size_t routed_ = 0;
    std::vector<long long> routed_trades_;
    std::atomic<std::size_t> received_{0};
    std::atomic<std::size_t> handled_{0};
};

// ---------------------------------------------------------------- back-pressure

TEST(ReceiveBound, a_handler_that_waits_holds_the_server_back_and_every_text_arrives_in_order) {
    Server server;
    server.start();
    GatedClient client(client_argv(server.port()));
    RunningClient running(client);
    ASSERT_TRUE(wait_until([&] { return client.is_logon(); }));
    const std::size_t before = client.received();

    // Trades for a request never made, for as long as the engine takes them.
    server.flood({.kind = dtc_test::FloodKind::trades, .count = 0, .request_id = 99});
    const auto taken = [&] { return client.received() - before; };
    // Held back: the engine took its bound of texts (the logon's own text may
    // still count for a moment when the flood begins) and the server's sends
    // wait for a receive window that TCP keeps closed.
    const auto bound_taken = [&] { return taken() + 1 >= dtc_client::HANDLER_QUEUE_TEXTS; };
    ASSERT_TRUE(wait_until(
        [&] {
            return taken() > dtc_client::HANDLER_QUEUE_TEXTS ||
                   (bound_taken() && server.held_back_connections() == 1);
        },
        60s))
        << taken() << " texts taken";
    EXPECT_LE(taken(), dtc_client::HANDLER_QUEUE_TEXTS);
    EXPECT_EQ(client.handled(), 0u);

    server.stop_flood();
    ASSERT_TRUE(server.wait_for_stats([](const dtc_test::ServerStats& s) { return s.floods_done == 1; }, 10s));
    const std::size_t sent = server.stats().flood_sent;
    ASSERT_GE(sent, dtc_client::HANDLER_QUEUE_TEXTS);

    client.open_gate();
    ASSERT_TRUE(wait_until([&] { return client.handled() == sent; }, 120s)) << client.handled() << " of " << sent;
    const auto trades = client.routed_trades();
    ASSERT_EQ(trades.size(), sent);
    for (std::size_t i = 0; i < sent; ++i)
        ASSERT_EQ(trades[i], dtc_test::FLOOD_FIRST_ENTRY + static_cast<long long>(i)) << "trade " << i;
    EXPECT_EQ(server.stats().connections, 1u);
}

// ---------------------------------------------------------------- a server that reads nothing

// The largest send buffer the kernel gives a socket (4 MB unless tuned).
std::size_t largest_send_buffer() {
    std::ifstream in("/proc/sys/net/ipv4/tcp_wmem");
    std::size_t low = 0, usual = 0, most = 0;
    return in >> low >> usual >> most ? most : 4 * 1024 * 1024;
}

TEST(SendBound, heartbeat_replies_to_a_server_that_reads_nothing_are_dropped_not_queued) {
    lib::ScopedLogCapture capture(lib::LogLevel::INFO);
    Server server;
    server.start();
    MessageSink sink;
    DTCClient client(client_argv(server.port()), sink.handler());
    RunningClient running(client);
    ASSERT_TRUE(wait_until([&] { return client.is_logon(); }));

    // Several times the replies that the kernel takes in before our sends
    // stall (some 75,000 with a 4 MB send buffer, the server's receive
    // buffer besides): queued instead of dropped, the rest would still
    // arrive once the server reads again.
    constexpr std::size_t reply_bytes = 58;  // {"CurrentDateTime": ..., "Type": 3} with its NUL and frame header
    const std::size_t heartbeats = std::max<std::size_t>(250000, 3 * largest_send_buffer() / reply_bytes);
    server.pause_reading(true);
    server.flood({.kind = dtc_test::FloodKind::heartbeats, .count = heartbeats});
    // Every heartbeat is read meanwhile: the stuck writes never hold up the
    // reading. Once the message behind them is handed off, every one of them
    // has been answered or left out.
    ASSERT_TRUE(server.wait_for_stats([](const dtc_test::ServerStats& s) { return s.floods_done == 1; }, 120s));
    server.push(R"({"Type": 501, "Exchange": "after the heartbeats"})");
    ASSERT_TRUE(wait_until([&] { return sink.count_of_type(501) == 1; }, 120s));
    server.pause_reading(false);
    // Answered behind what is still queued both ways.
    ASSERT_TRUE(wait_until([&] { return answers_a_request(client); }, 60s));

    EXPECT_LT(frames_of_type(server, 3).size(), heartbeats);
    EXPECT_EQ(server.stats().connections, 1u) << "a dropped reply is no reason to give the connection up";
    for (const auto& record : capture.records()) EXPECT_NE(record.level, lib::LogLevel::ERROR) << record.message;
}

TEST(SendBound, a_request_that_cannot_go_out_closes_the_connection_and_its_late_replies_say_so_once) {
    lib::ScopedLogCapture capture(lib::LogLevel::INFO);
    Server server;
    server.start();
    GatedClient client(client_argv(server.port()));
    RunningClient running(client);
    const std::string dead = "Error the server has stopped reading: more than " +
                             std::to_string(dtc_client::SEND_QUEUE_LIMIT) +
                             " bytes wait to be sent, the connection is closed";
    const std::string closed = "Error Connection is already closed.";

    // Each connection in turn, so that each says it once.
    for (std::size_t connection = 1; connection <= 2; ++connection) {
        ASSERT_TRUE(wait_until([&] { return answers_a_request(client); }, 30s));
        ASSERT_EQ(server.stats().connections, connection);
        client.close_gate();
        server.pause_reading(true);
        // The handler workers wait at the gate with a message each; behind
        // them, heartbeats whose replies are still to be sent.
        const std::size_t routed = client.routed();
        const std::size_t received = client.received();
        for (int i = 0; i < 4; ++i) server.push(R"({"Type": 501, "Exchange": "X)" + std::to_string(i) + R"("})");
        for (int i = 0; i < 100; ++i) server.push(R"({"Type": 3, "CurrentDateTime": 1700000000})");
        ASSERT_TRUE(wait_until([&] { return client.routed() == routed + 4 && client.received() == received + 104; }));

        // Large requests until one no longer fits.
        const std::string symbol(64 * 1024, 'x');
        std::size_t sent = 0;
        try {
            for (; sent < 4000; ++sent)
                client.send(dtc::MarketDataRequest({.request_action = 3, .symbol = symbol}));
        } catch (const dtc_client::ConnectionClosedError&) {
        }
        ASSERT_LT(sent, 4000u) << "every request was taken";
        EXPECT_GE(sent * symbol.size(), dtc_client::SEND_QUEUE_LIMIT);

        client.open_gate();
        ASSERT_TRUE(wait_until([&] { return count_message(capture, "On close") == connection; }));
        EXPECT_EQ(count_message(capture, dead), connection);
        EXPECT_EQ(count_message(capture, closed), connection) << "once per connection, not once per heartbeat";
    }
}

// ---------------------------------------------------------------- text frames only

TEST(BinaryFrame, is_no_message_and_is_warned_of_once_per_connection) {
    lib::ScopedLogCapture capture(lib::LogLevel::INFO);
    Server server;
    server.start();
    MessageSink sink;
    DTCClient client(client_argv(server.port()), sink.handler());
    RunningClient running(client);
    const std::string warning =
        "Binary frame ignored: DTC messages come in text frames (further binary frames on this connection are "
        "ignored without a warning)";
    const auto trade = [](int i) {
        return R"({"Type": 10102, "RequestID": 7, "TradeAccount": "ACC1", "EntryDateTime": )" + std::to_string(i) +
               "}";
    };

    for (std::size_t connection = 1; connection <= 2; ++connection) {
        ASSERT_TRUE(wait_until([&] { return answers_a_request(client); }, 30s));
        ASSERT_EQ(server.stats().connections, connection);
        server.push_binary(trade(1));
        server.push_binary(trade(2));
        // Behind the binary frames on the wire: once it is handed off, they have been read.
        server.push(trade(3));
        ASSERT_TRUE(wait_until([&] { return sink.messages().size() == connection; }));
        EXPECT_EQ(sink.messages().back()->get("EntryDateTime"), 3);
        EXPECT_EQ(count_message(capture, warning), connection);
        server.disconnect_all();
    }
    EXPECT_EQ(sink.count_of_type(10102), 2u);
}

// ---------------------------------------------------------------- stop

TEST(Stop, drops_the_texts_still_queued_and_ends_a_waiting_request_at_once) {
    lib::ScopedLogCapture capture(lib::LogLevel::INFO);
    dtc_test::Scenario scenario;
    scenario.replies[400].withhold = true;
    Server server(scenario);
    server.start();
    GatedClient client(client_argv(server.port()));
    RunningClient running(client);
    ASSERT_TRUE(wait_until([&] { return client.is_logon(); }));

    // Four handlers wait at the gate; six messages wait behind them.
    const std::size_t received = client.received();
    for (int i = 0; i < 10; ++i) server.push(R"({"Type": 501, "Exchange": "X)" + std::to_string(i) + R"("})");
    ASSERT_TRUE(wait_until([&] { return client.routed() == 4 && client.received() == received + 10; }));
    // A request that no answer will end.
    std::exception_ptr error;
    std::thread waiting([&] {
        try {
            client.request_response(5, dtc::TradeAccountsRequest({.request_id = 5}));
        } catch (...) {
            error = std::current_exception();
        }
    });
    ASSERT_TRUE(server.wait_for_type(400, 10s));

    client.stop();
    waiting.join();
    client.open_gate();
    running.stop();
    client.join_workers();
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), dtc_client::ClientStoppedError);
    EXPECT_EQ(client.routed(), 4u);
    EXPECT_EQ(client.handled(), 4u);
    EXPECT_EQ(count_message(capture, "Request 5 has timed out"), 0u);
}

// ---------------------------------------------------------------- hand-off without workers

#if defined(__linux__)
// From now on no thread can start in this process: no more processes than
// none for its user, a limit root is held to only once it is another user.
bool forbid_new_threads() {
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) return false;
    if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) return false;
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error&) {
        return true;
    }
}

// A client that notes the thread of its io loop and of each handler.
class HandOffClient : public DTCClient {
public:
    explicit HandOffClient(std::vector<std::string> argv) : DTCClient(std::move(argv), nullptr) {}
    ~HandOffClient() override { join_workers(); }
    std::thread::id receiving_thread() const {
        std::lock_guard lock(mutex_);
        return receiving_;
    }
    std::vector<std::pair<std::thread::id, long long>> handled() const {
        std::lock_guard lock(mutex_);
        return handled_;
    }

protected:
    void on_open() override {
        {
            std::lock_guard lock(mutex_);
            receiving_ = std::this_thread::get_id();
        }
        DTCClient::on_open();
    }
    bool handles_messages() const override { return true; }
    void handle_message(dtc_client::MessagePtr message) override {
        std::lock_guard lock(mutex_);
        handled_.emplace_back(std::this_thread::get_id(), message->get("EntryDateTime").get<long long>());
    }

private:
    mutable std::mutex mutex_;
    std::thread::id receiving_;
    std::vector<std::pair<std::thread::id, long long>> handled_;
};

// Run in a child process, whose threads it forbids; its exit status says how it went.
int hand_off_without_workers() {
    dtc_test::Scenario scenario;
    scenario.replies[1].withhold = true;  // no text comes before the threads are forbidden
    Server server(scenario);
    server.start();
    HandOffClient client(client_argv(server.port()));
    RunningClient running(client);
    if (!server.wait_for_type(1, 10s)) return 10;
    if (!forbid_new_threads()) return 11;

    constexpr int trades = 20;
    for (int i = 0; i < trades; ++i)
        server.push(R"({"Type": 10102, "RequestID": 7, "EntryDateTime": )" + std::to_string(i) + "}");
    if (!wait_until([&] { return client.handled().size() == trades; })) return 12;
    const auto handled = client.handled();
    for (int i = 0; i < trades; ++i) {
        if (handled[i].first != client.receiving_thread()) return 13;
        if (handled[i].second != i) return 14;
    }
    return 0;
}

TEST(HandOff, a_text_no_worker_can_take_is_handled_on_the_receiving_thread) {
    // Exits without cleaning up: the child's threads still run, and none may start.
    EXPECT_EXIT(std::_Exit(hand_off_without_workers()), testing::ExitedWithCode(0), "")
        << "10: no logon frame, 11: threads could still start, 12: not every handler ran, "
           "13: a handler ran on another thread, 14: out of order";
}
#endif

}  // namespace
}  // namespace engine_test
