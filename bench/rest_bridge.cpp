// The bridge's hot paths over loopback: forwarding market data to a subscribed socket, and concurrent GETs.
#include "dtc_client/dtc_client.h"
#include "dtc_server/server.h"
#include "lib/json_text.h"
#include "lib/symbol_util.h"
#include "rest/rest_server.h"

#include <benchmark/benchmark.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
// Boost 1.74's response parser trips a false maybe-uninitialized warning
// (its optional content length) under the sanitizer build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/beast/http.hpp>
#pragma GCC diagnostic pop
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// Binds to port 0, which makes the system pick an unused port, and reads the choice back. The
// acceptor closes on return, which releases the port for the caller to bind.
std::uint16_t free_port() {
    net::io_context ioc;
    tcp::acceptor acceptor(ioc, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

// The test server, an engine logged on to it and a started bridge.
struct Bridge {
    // Order matters: the server has to be listening before its port can go into the client's
    // arguments, and the bridge is made last because it takes a reference to the client.
    explicit Bridge(dtc_test::Scenario scenario) : server(std::move(scenario)) {
        server.start();
        client = std::make_unique<dtc_client::DTCClient>(
            std::vector<std::string>{"bench", "-n", "127.0.0.1", "-p", std::to_string(server.port()), "-q", "0", "-l",
                                     "-r", std::to_string(free_port())},
            nullptr);
        // start() gets a thread of its own so that the constructor can go on and poll for the
        // logon.
        loop = std::thread([this] { client->start(); });
        // Running out of time is not reported here: the bridge is still built, and each benchmark
        // checks is_logon() itself before it measures.
        const auto deadline = Clock::now() + 10s;
        while (!client->is_logon() && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
        bridge = std::make_unique<rest::RESTServer>(*client);
        bridge->start();
    }
    // Takes things down in the reverse of their start: first the bridge, which refers to the
    // client, then the client, then its thread. The join is required, because destroying a
    // std::thread that is still joinable ends the program.
    ~Bridge() {
        bridge->stop();
        client->stop();
        loop.join();
    }
    dtc_test::Server server;
    std::unique_ptr<dtc_client::DTCClient> client;
    std::thread loop;
    std::unique_ptr<rest::RESTServer> bridge;
};

// ---- forwarding to one subscribed socket ----

// A WebSocket client that only counts what it receives.
class CountingReader {
public:
    // Any failure to connect or to shake hands throws, since no error code is passed.
    CountingReader(std::uint16_t port, const std::string& path) : ws_(ioc_) {
        ws_.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        ws_.next_layer().set_option(tcp::no_delay(true));
        ws_.handshake("127.0.0.1", path);
    }
    ~CountingReader() {
        // The error-code overloads keep the destructor from throwing when the peer has already
        // gone. The thread is joined here because it uses the mutex and the counters, which are
        // destroyed right after.
        beast::error_code ec;
        ws_.next_layer().shutdown(tcp::socket::shutdown_both, ec);
        ws_.next_layer().close(ec);
        if (thread_.joinable()) thread_.join();
    }
    // Sends one text and waits for its answer, before the reading thread starts.
    std::string ask(const std::string& text) {
        // Reads exactly one message, so the answer to a subscription is taken off the stream
        // before counting and does not add to count_.
        ws_.write(net::buffer(text));
        beast::flat_buffer buffer;
        ws_.read(buffer);
        return beast::buffers_to_string(buffer.data());
    }
    void start_counting() {
        thread_ = std::thread([this] {
            beast::flat_buffer buffer;
            beast::error_code ec;
            for (;;) {
                ws_.read(buffer, ec);
                if (ec) break;
                // Drops the message just read; without this the buffer would grow with each
                // update.
                buffer.consume(buffer.size());
                std::lock_guard lock(mutex_);
                ++count_;
                // Wakes the waiter only once its target is reached, not for each of the 200,000
                // messages. While wanted_ is still 0 the notification finds nobody waiting and
                // does no harm.
                if (count_ >= wanted_) changed_.notify_all();
            }
            // Leaving the loop means the connection has ended; the flag frees a waiter that would
            // otherwise sit out its whole timeout.
            std::lock_guard lock(mutex_);
            broken_ = true;
            changed_.notify_all();
        });
    }
    // Waits until `total` messages have arrived in all; false on a broken connection or after `timeout`.
    bool wait_for(std::size_t total, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        // Set under the same lock the reading thread counts under, so the target cannot be passed
        // unnoticed between this line and the wait. If enough messages are already in, the wait
        // returns at once.
        wanted_ = total;
        // The count is tested again after the wait, so a connection that broke after the last
        // expected message still counts as success.
        return changed_.wait_for(lock, timeout, [&] { return count_ >= total || broken_; }) && count_ >= total;
    }

private:
    net::io_context ioc_;
    websocket::stream<tcp::socket> ws_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t count_ = 0;
    std::size_t wanted_ = 0;
    bool broken_ = false;
};

// Measures the whole path of an update: pushed by the test server, received by the client engine,
// forwarded by the bridge and read from the socket. An iteration runs from the first push to the
// last arrival.
void BM_forward_updates_to_one_socket(benchmark::State& state) {
    constexpr std::size_t updates = 200'000;
    Bridge bridge{dtc_test::Scenario{}};
    if (!bridge.client->is_logon()) {
        state.SkipWithError("no logon");
        return;
    }
    CountingReader reader(bridge.bridge->port(), "/api/v1/marketdata");
    reader.ask(R"({"action": "subscribe", "symbol": "ESZ5"})");
    reader.start_counting();
    // The text is built once, outside the timed part, and the same string is pushed every time.
    const std::string update = R"({"Type": 107, "SymbolID": )" + std::to_string(lib::get_symbol_id("ESZ5")) +
                               R"(, "AtBidOrAsk": 1, "Price": 4500.25, "Volume": 2, "DateTime": 1700000000.125})";

    std::size_t total = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        for (std::size_t i = 0; i < updates; ++i) bridge.server.push(update);
        // The target is cumulative because the reader never resets its count: 200,000 after the
        // first iteration, 400,000 after the second, 600,000 after the third.
        total += updates;
        if (!reader.wait_for(total, 120s)) {
            state.SkipWithError("not every update arrived");
            return;
        }
        const std::chrono::duration<double> took = Clock::now() - begin;
        state.SetIterationTime(took.count());
        seconds += took.count();
    }
    // The rate is taken over all iterations together, not averaged from the rate of each.
    state.counters["messages_per_s"] = static_cast<double>(total) / seconds;
    state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
// Manual time makes the library use the values given to SetIterationTime() instead of its own
// clock.
BENCHMARK(BM_forward_updates_to_one_socket)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- concurrent clients on one GET route ----

void BM_concurrent_account_balance(benchmark::State& state) {
    // 50 clients with 20 requests each make 1,000 requests per iteration and 3,000 over the three
    // iterations.
    constexpr int clients = 50;
    constexpr int requests_each = 20;
    dtc_test::Scenario scenario;
    scenario.accounts = {"A1"};
    scenario.balances = {{"A1", dtc_test::Json{{"CashBalance", 1000.5}}}};
    Bridge bridge(scenario);
    if (!bridge.client->is_logon()) {
        state.SkipWithError("no logon");
        return;
    }
    const std::uint16_t port = bridge.bridge->port();

    // These four live outside the loop, so percentiles cover the whole run and an id repeated in a
    // later iteration is caught too.
    std::vector<double> latencies_ms;
    std::set<std::int64_t> ids;
    std::size_t answered = 0;
    std::size_t failed = 0;
    for (auto _ : state) {
        std::mutex mutex;
        // A starting gate: each client connects, reports in through `ready` and spins until `go`,
        // so that the first requests leave together.
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        // Taken before the threads are made, so the iteration's time includes connecting and the
        // gate; the latencies below cover the requests alone.
        const auto begin = Clock::now();
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&] {
                // Results are gathered per thread and merged once at the end, which keeps the lock
                // out of the timed requests.
                std::vector<double> mine;
                std::vector<std::int64_t> my_ids;
                std::size_t my_failed = 0;
                bool counted = false;
                try {
                    net::io_context ioc;
                    beast::tcp_stream stream(ioc);
                    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
                    stream.socket().set_option(tcp::no_delay(true));
                    beast::flat_buffer buffer;
                    ++ready;
                    counted = true;
                    while (!go) std::this_thread::yield();
                    for (int r = 0; r < requests_each; ++r) {
                        // 11 stands for HTTP/1.1, whose connections stay open by default, so one
                        // connection serves all of a client's requests.
                        http::request<http::empty_body> request{http::verb::get, "/api/v1/accountbalance", 11};
                        request.set(http::field::host, "127.0.0.1");
                        const auto sent = Clock::now();
                        http::write(stream, request);
                        http::response<http::string_body> response;
                        http::read(stream, buffer, response);
                        // Recorded before the status is checked: an answer other than 200 counts
                        // both as answered and as failed.
                        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                        if (response.result_int() != 200) {
                            ++my_failed;
                            continue;
                        }
                        // A reply without a RequestID is entered as -1, so a second such reply
                        // shows up as a duplicate.
                        for (const auto& reply : lib::parse_json_strict(response.body()))
                            my_ids.push_back(reply.value("RequestID", std::int64_t{-1}));
                    }
                } catch (const std::exception&) {
                    // An exception ends this client's remaining requests but adds one failure. If
                    // it came before the client reported in, `ready` is raised here, or the main
                    // thread would spin forever.
                    ++my_failed;
                    if (!counted) ++ready;
                }
                std::lock_guard lock(mutex);
                latencies_ms.insert(latencies_ms.end(), mine.begin(), mine.end());
                for (auto id : my_ids) {
                    if (!ids.insert(id).second) ++my_failed;  // an id seen twice
                }
                answered += mine.size();
                failed += my_failed;
            });
        }
        while (ready < clients) std::this_thread::yield();
        go = true;
        for (auto& t : threads) t.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    std::sort(latencies_ms.begin(), latencies_ms.end());
    // Picks from the sorted list by truncated position: with 3,000 latencies, q = 0.50 gives index
    // 1500. The std::min keeps a q of 1 inside the list.
    const auto at = [&](double q) {
        if (latencies_ms.empty()) return 0.0;
        return latencies_ms[std::min(latencies_ms.size() - 1, static_cast<std::size_t>(q * latencies_ms.size()))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = latencies_ms.empty() ? 0.0 : latencies_ms.back();
    state.counters["answered"] = static_cast<double>(answered);
    state.counters["failed_or_duplicate"] = static_cast<double>(failed);
    state.counters["unique_ids"] = static_cast<double>(ids.size());
    if (failed != 0) state.SkipWithError("a request failed or an id came twice");
}
BENCHMARK(BM_concurrent_account_balance)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
