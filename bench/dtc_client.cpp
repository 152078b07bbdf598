// The engine's hot paths: routing one received update, and waiting for requests.
#include "dtc/message_types/trade_accounts_request.h"
#include "dtc/util/message_util.h"
#include "dtc_client/dtc_client.h"
#include "dtc_server/server.h"
#include "lib/json_text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A keyed trade update as the server sends it for a subscribed symbol.
const std::string UPDATE =
    R"({"Type": 107, "SymbolID": 2315477937, "AtBidOrAsk": 1, "Price": 4500.25, "Volume": 2, "DateTime": 1700000000.125})";

std::vector<std::string> argv_for(std::uint16_t port) {
    return {"bench", "-n", "127.0.0.1", "-p", std::to_string(port), "-q", "11098", "-s"};
}

// ---- routing against parsing ----

void BM_parse_json_only(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lib::parse_json_strict(UPDATE));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_parse_json_only);

// Set beside the JSON-only time, the extra here is what turning the text into a record costs.
void BM_parse_record_only(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(dtc::MessageUtil::parse_incoming_message(UPDATE));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_parse_record_only);

// The whole receive routing of the update: parse, classify, request-id
// look-up, forwarding step with nobody subscribed, no handler.
void BM_route_update_no_subscriber(benchmark::State& state) {
    // start() is never called, so on_message is driven straight from the benchmark's thread.
    dtc_client::DTCClient client(argv_for(4242), nullptr);
    for (auto _ : state) client.on_message(UPDATE);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_route_update_no_subscriber);

// ---- requests ----

struct LiveSession {
    explicit LiveSession(dtc_test::Scenario scenario) : server(std::move(scenario)) {
        // The server starts first because the client's arguments need its port.
        server.start();
        client = std::make_unique<dtc_client::DTCClient>(argv_for(server.port()), nullptr);
        // start() runs on a thread of its own, leaving this one free to poll for the logon for at
        // most 10 seconds. The constructor also returns when none came, which is why each
        // benchmark tests is_logon() first.
        loop = std::thread([this] { client->start(); });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!client->is_logon() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    }
    ~LiveSession() {
        // stop() comes before join(), which waits for start() to return. The thread must be joined
        // before the members go, since destroying a joinable std::thread terminates the program.
        client->stop();
        loop.join();
    }
    // Members are destroyed in reverse order, so the server outlives the client connected to it.
    dtc_test::Server server;
    std::unique_ptr<dtc_client::DTCClient> client;
    std::thread loop;
};

// 1,000 requests one after the other, each answered at once with one reply.
void BM_sequential_request_response(benchmark::State& state) {
    dtc_test::Scenario scenario;
    scenario.accounts = {"A1"};
    LiveSession session(scenario);
    if (!session.client->is_logon()) {
        state.SkipWithError("no logon");
        return;
    }
    constexpr int requests = 1000;
    std::vector<double> micros;
    micros.reserve(requests);
    for (auto _ : state) {
        // Only the last iteration's times are kept; the registration asks for a single one.
        micros.clear();
        for (int i = 0; i < requests; ++i) {
            // The id is drawn before the clock starts, and the same value goes to request_response
            // and into the message.
            const auto id = session.client->get_next_request_id();
            const auto started = std::chrono::steady_clock::now();
            auto answer = session.client->request_response(id, dtc::TradeAccountsRequest({.request_id = id}));
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
            benchmark::DoNotOptimize(answer);
        }
    }
    // Sorted, the 1,000 times are read by index: 500 for the median, 990 for p99, 999 for the
    // maximum.
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}
// One iteration already holds 1,000 requests. Real time is used because the calling thread's CPU
// time would omit its waiting and the other threads' work.
BENCHMARK(BM_sequential_request_response)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double process_cpu_seconds() {
    // This clock adds up the CPU time of all threads in the process, and a sleeping thread adds
    // nothing.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A request the server never answers: the whole process's CPU time over the
// two-second wait (engine, server and waiter together).
void BM_timed_out_request_cpu(benchmark::State& state) {
    dtc_test::Scenario scenario;
    scenario.replies[400].withhold = true;
    LiveSession session(scenario);
    if (!session.client->is_logon()) {
        state.SkipWithError("no logon");
        return;
    }
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu_before = process_cpu_seconds();
        const auto started = std::chrono::steady_clock::now();
        // The timeout is the expected end, so it is swallowed. Should an answer arrive after all,
        // wait_s would show the shorter wait.
        try {
            session.client->request_response(1, dtc::TradeAccountsRequest({.request_id = 1}));
        } catch (const lib::RequestTimeoutError&) {
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        cpu = process_cpu_seconds() - cpu_before;
    }
    // A waiter spinning for the full two seconds would alone push cpu_ms towards 2000, whereas one
    // that sleeps leaves it small.
    state.counters["wait_s"] = wall;
    state.counters["cpu_ms"] = cpu * 1000.0;
}
BENCHMARK(BM_timed_out_request_cpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
