// Storing a history answer as it arrives, merging an account's trades (unchanged or changed), at 5,000 to 100,000
// trades, the longest write lock a whole cycle holds, and one whole cycle over a history that arrives slowly.
#include "CustomDTCClient/custom_dtc_client.h"
#include "CustomDTCClient/db_manager.h"
#include "CustomDTCClient/db_passphrase.h"
#include "CustomDTCClient/write_steps.h"
#include "dtc_server/server.h"
#include "dtc_client/ws_connection.h"
#include "lib/logging.h"

#include <benchmark/benchmark.h>
#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* PASSPHRASE = "bench-passphrase-0123456789";
constexpr const char* ACCOUNT = "ACC1";

// A folder of its own, removed afterwards.
struct Scratch {
    Scratch() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("kestrune-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// One closed trade as the server reports it; `i` makes it distinct.
nlohmann::json trade(int i) {
    return {{"Symbol", i % 2 ? "ESZ5" : "NQZ5"},
            {"EntryDateTime", 1741100000 + 60 * i},
            {"ExitDateTime", 1741100030 + 60 * i},
            {"EntryPrice", 5800.25 + 0.25 * (i % 40)},
            {"ExitPrice", 5802.5},
            {"TradeType", 1 + i % 2},
            {"EntryQuantity", 1 + i % 3},
            {"ExitQuantity", 1 + i % 3},
            {"MaxOpenQuantity", 1 + i % 3},
            {"ClosedProfitLoss", 112.5 - i % 7},
            {"MaximumOpenPositionLoss", -25.0},
            {"MaximumOpenPositionProfit", 150.0},
            {"Commission", 4.5}};
}

// The first n trades as the message handler hands them to the database.
std::vector<lib::Json> received_trades(int n) {
    std::vector<lib::Json> received;
    for (int i = 0; i < n; ++i) {
        lib::Json m = trade(i);
        m["Type"] = 10102;
        m["RequestID"] = 2224;
        m["TradeAccount"] = ACCOUNT;
        received.push_back(std::move(m));
    }
    return received;
}

// The account's history of n trades, sent over `spread_ms` (0: all at once).
dtc_test::Scenario history_scenario(int n, int spread_ms = 0) {
    dtc_test::Scenario scenario;
    scenario.accounts = {ACCOUNT};
    for (int i = 0; i < n; ++i) scenario.trades[ACCOUNT].push_back(trade(i));
    scenario.replies[10100].spread_ms = spread_ms;
    return scenario;
}

// The program's command line against the test server on `port`.
std::vector<std::string> client_arguments(std::uint16_t port) {
    return {"Kestrune", "-n", "127.0.0.1", "-p", std::to_string(port), "-q", "11098", "-l"};
}

// The program writes its log to standard error, which the journal discards;
// formatting every line still costs, so the benchmark writes them to the null device.
struct DiscardedLog {
    DiscardedLog() : sink(std::fopen("/dev/null", "w")) {
        if (sink) id = lib::root_logger().add_handler(lib::stream_handler(sink, lib::LogFormatter(lib::BASIC_FORMAT)));
    }
    ~DiscardedLog() {
        if (sink) {
            lib::root_logger().remove_handler(id);
            std::fclose(sink);
        }
    }
    std::FILE* sink;
    lib::HandlerId id = 0;
};

// The client, stamping the arrival of the first and of the latest historical trade.
class TimedClient : public custom_dtc_client::CustomDTCClient {
public:
    using CustomDTCClient::CustomDTCClient;
    ~TimedClient() override { join_workers(); }

    bool on_message(std::string text) override {
        if (text.find("10102") != std::string::npos) {
            const auto now = Clock::now();
            if (!first_seen_.load(std::memory_order_relaxed)) {
                first_trade_at_ = now;
                first_seen_.store(true, std::memory_order_release);
            }
            last_trade_at_.store(now.time_since_epoch().count(), std::memory_order_release);
        }
        return CustomDTCClient::on_message(std::move(text));
    }
    bool first_seen() const { return first_seen_.load(std::memory_order_acquire); }
    Clock::time_point first_trade_at() const { return first_trade_at_; }
    Clock::time_point last_trade_at() const {
        return Clock::time_point(Clock::duration(last_trade_at_.load(std::memory_order_acquire)));
    }

private:
    std::atomic<bool> first_seen_{false};
    Clock::time_point first_trade_at_{};
    std::atomic<Clock::rep> last_trade_at_{0};
};

// Stamps the end of the first cycle's merges, seen on the log.
class CycleEnd {
public:
    CycleEnd() {
        id_ = lib::root_logger().add_handler([this](const lib::LogRecord& record) {
            if (record.message == "[CustomDTCClient] Sync globale terminée" && !seen_.load()) {
                at_ = Clock::now();
                seen_.store(true);
            }
            if (record.level >= lib::LogLevel::WARNING) warnings_.fetch_add(1);
        });
    }
    ~CycleEnd() { lib::root_logger().remove_handler(id_); }
    CycleEnd(const CycleEnd&) = delete;
    CycleEnd& operator=(const CycleEnd&) = delete;

    bool seen() const { return seen_.load(); }
    Clock::time_point at() const { return at_; }
    int warnings() const { return warnings_.load(); }

private:
    lib::HandlerId id_ = 0;
    std::atomic<bool> seen_{false};
    Clock::time_point at_{};
    std::atomic<int> warnings_{0};
};

// Every row of trades_temp, in id order, without the id: what a bare insert writes again.
std::vector<std::vector<custom_dtc_client::Value>> staged_rows(custom_dtc_client::DBManager& db) {
    return db.with_connection([](custom_dtc_client::Connection& conn) {
        custom_dtc_client::Statement st = conn.prepare(
            "SELECT trade_hash, trade_account, open_datetime, close_datetime, symbol, entry_price, exit_price,"
            " profit_loss, quantity, fees, trade_type FROM trades_temp ORDER BY id;");
        std::vector<std::vector<custom_dtc_client::Value>> rows;
        while (st.step()) {
            auto& row = rows.emplace_back();
            for (int i = 0; i < st.column_count(); ++i) row.push_back(st.column(i));
        }
        return rows;
    });
}

// The yardstick of storing an answer: the same rows written again into the
// same file by one prepared INSERT, after emptying trades_temp, in one
// transaction, or `stepped` as the program writes (one transaction while it
// holds the lock for less than STEP_BUDGET, commit included, and the pauses
// between): the least a stepped write of this answer can cost, since every
// step journals and rewrites the index pages its rows touch.
double bare_insert_seconds(custom_dtc_client::DBManager& db,
                           const std::vector<std::vector<custom_dtc_client::Value>>& rows, bool stepped) {
    return db.with_connection([&](custom_dtc_client::Connection& conn) {
        conn.exec("DELETE FROM trades_temp;");
        const auto start = Clock::now();
        custom_dtc_client::WritePacer pacer;
        // Unstepped: one step as large as the rows, with no time limit.
        custom_dtc_client::SteppedWrite steps(
            conn, &pacer,
            stepped ? custom_dtc_client::StepLimits{}
                    : custom_dtc_client::StepLimits{rows.size() + 1, std::chrono::hours(24)});
        custom_dtc_client::Statement st = conn.prepare(
            "INSERT INTO trades_temp (trade_hash, trade_account, open_datetime, close_datetime, symbol, entry_price,"
            " exit_price, profit_loss, quantity, fees, trade_type) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10,"
            " ?11);");
        for (const auto& row : rows) {
            steps.begin_row();
            st.bind_all(row);
            st.run();
            st.reset();
            steps.end_row();
        }
        steps.commit();
        return std::chrono::duration<double>(Clock::now() - start).count();
    });
}

// From the first historical-trade frame the client receives to the commit of
// the last of the answer's trades in trades_temp. The answer wait is long, so
// the merge does not run meanwhile, as in a real cycle (it follows after 5 s).
// Against a bare prepared INSERT of the same rows in one transaction into the
// same file, measured in the same iteration.
void BM_history_burst_stored(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const dtc_test::Scenario scenario = history_scenario(n);
    DiscardedLog log;
    double worst = 0;
    double stored_total = 0;
    double bare_total = 0;
    double stepped_total = 0;

    for (auto _ : state) {
        Scratch dir;
        dtc_test::Server server(scenario);
        server.start();
        TimedClient client(client_arguments(server.port()), {dir.path / "trades.db", {0ms, 600s, 600s}}, "", "",
                           1741065600, 2222);
        std::thread loop([&] { client.start(); });

        const auto deadline = Clock::now() + 300s;
        while (client.staged_trades() < static_cast<std::uint64_t>(n) && Clock::now() < deadline)
            std::this_thread::sleep_for(200us);
        const auto stored_at = Clock::now();
        if (!client.first_seen() || client.staged_trades() < static_cast<std::uint64_t>(n)) {
            client.stop();
            loop.join();
            state.SkipWithError("the burst was not stored");
            break;
        }
        const double seconds = std::chrono::duration<double>(stored_at - client.first_trade_at()).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
        client.stop();
        loop.join();
        stored_total += seconds;
        const auto rows = staged_rows(client.db);
        bare_total += bare_insert_seconds(client.db, rows, false);
        stepped_total += bare_insert_seconds(client.db, rows, true);
    }
    state.counters["trades"] = n;
    state.counters["worst_s"] = worst;
    state.counters["share_of_5s_window"] = worst / 5.0;
    const auto per_trade_us = [&](double total) { return 1e6 * total / (static_cast<double>(n) * state.iterations()); };
    state.counters["us_per_trade"] = per_trade_us(stored_total);
    state.counters["bare_insert_us_per_trade"] = per_trade_us(bare_total);
    state.counters["ratio_to_bare_insert"] = bare_total > 0 ? stored_total / bare_total : 0;
    state.counters["bare_stepped_insert_us_per_trade"] = per_trade_us(stepped_total);
    state.counters["ratio_to_bare_stepped_insert"] = stepped_total > 0 ? stored_total / stepped_total : 0;
}
BENCHMARK(BM_history_burst_stored)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The yardstick of how fast the answer can arrive at all: the same answer
// read by the program's own connection with nothing done per text but
// counting it, timed from the first trade to the last.
void BM_history_burst_read_only(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const dtc_test::Scenario scenario = history_scenario(n);
    double total = 0;
    for (auto _ : state) {
        dtc_test::Server server(scenario);
        server.start();
        boost::asio::io_context ioc;
        std::shared_ptr<dtc_client::WsConnection> connection;
        int seen = 0;
        Clock::time_point first{};
        Clock::time_point last{};
        dtc_client::WsCallbacks callbacks;
        callbacks.on_open = [&] {
            connection->send(R"({"Type": 1, "ProtocolVersion": 8, "HeartbeatIntervalInSeconds": 120})");
            connection->send(
                R"({"Type": 10100, "RequestID": 2224, "TradeAccount": "ACC1", "StartDateTime": 1741065600})");
        };
        callbacks.on_message = [&](const std::string& text) {
            if (text.find("10102") == std::string::npos) return true;
            if (seen++ == 0) first = Clock::now();
            if (seen == n) {
                last = Clock::now();
                connection->close();
            }
            return true;
        };
        connection = std::make_shared<dtc_client::WsConnection>(ioc, "127.0.0.1", std::to_string(server.port()),
                                                                std::move(callbacks));
        connection->run();
        ioc.run_for(60s);
        if (seen < n) {
            state.SkipWithError("the answer did not arrive");
            break;
        }
        const double seconds = std::chrono::duration<double>(last - first).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["trades"] = n;
    state.counters["us_per_trade"] = 1e6 * total / (static_cast<double>(n) * state.iterations());
}
BENCHMARK(BM_history_burst_read_only)
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One cycle with the shipped pauses while the server sends a 20,000-trade
// history over 8 s, longer than the 5-second answer wait: every trade must be
// stored and merged in that same cycle. Timed from the first trade received
// to the end of the cycle's merges.
void BM_slow_history_cycle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int spread_ms = static_cast<int>(state.range(1));
    dtc_test::Scenario scenario = history_scenario(n, spread_ms);
    // A platform that answers in order: the balance and positions replies
    // follow the history, so the answer is merged its quiet time after its
    // last trade.
    scenario.in_order = true;
    DiscardedLog log;
    double worst_after_last = 0;
    double worst_cycle = 0;
    std::int64_t merged = 0;
    std::int64_t staged = 0;

    for (auto _ : state) {
        Scratch dir;
        dtc_test::Server server(scenario);
        server.start();
        CycleEnd cycle_end;
        custom_dtc_client::CyclePauses pauses;  // shipped, but no second cycle
        pauses.between_cycles = 600s;
        TimedClient client(client_arguments(server.port()), {dir.path / "trades.db", pauses}, "", "", 1741065600,
                           2222);
        std::thread loop([&] { client.start(); });

        const auto deadline = Clock::now() + 120s;
        while (!cycle_end.seen() && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
        const int warnings = cycle_end.warnings();
        client.stop();
        loop.join();
        if (!cycle_end.seen() || !client.first_seen() || warnings > 0) {
            state.SkipWithError("the cycle did not end with a merge of the whole answer");
            break;
        }
        staged = static_cast<std::int64_t>(client.staged_trades());
        merged = client.db.with_connection([](custom_dtc_client::Connection& conn) {
            custom_dtc_client::Statement st = conn.prepare("SELECT count(*) FROM trades");
            st.step();
            return std::get<std::int64_t>(st.column(0));
        });
        const double cycle = std::chrono::duration<double>(cycle_end.at() - client.first_trade_at()).count();
        const double after_last = std::chrono::duration<double>(cycle_end.at() - client.last_trade_at()).count();
        worst_cycle = std::max(worst_cycle, cycle);
        worst_after_last = std::max(worst_after_last, after_last);
        state.SetIterationTime(cycle);
        if (merged != n || staged != n) {
            state.SkipWithError("not every trade was stored and merged in the cycle");
            break;
        }
    }
    state.counters["trades"] = n;
    state.counters["spread_s"] = spread_ms / 1000.0;
    state.counters["stored"] = static_cast<double>(staged);
    state.counters["merged"] = static_cast<double>(merged);
    state.counters["worst_first_trade_to_merged_s"] = worst_cycle;
    state.counters["worst_last_trade_to_merged_s"] = worst_after_last;
}
BENCHMARK(BM_slow_history_cycle)->Args({20000, 8000})->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same trades staged one transaction each, as a handler without grouped
// commits would: the cost the grouping avoids.
void BM_stage_trades_one_commit_each(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<lib::Json> received = received_trades(n);
    for (auto _ : state) {
        state.PauseTiming();
        Scratch dir;
        custom_dtc_client::DBManager db(dir.path / "trades.db", PASSPHRASE);
        state.ResumeTiming();
        for (const auto& m : received) db.insert_trade_temp(m);
    }
    state.counters["trades"] = n;
}
BENCHMARK(BM_stage_trades_one_commit_each)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The merge of one account whose n trades are all in trades and were all
// received again, of whose stored rows `changed_percent` hold values other
// than the received ones (left by another writer or an earlier version), so
// that the merge rewrites them: with none, every cycle's steady state.
// Against a bare indexed lookup of the same hashes in trades, measured in the
// same run.
void merge_account(benchmark::State& state, bool with_hash_indexes) {
    const int n = static_cast<int>(state.range(0));
    const std::int64_t changed_percent = state.range(1);
    Scratch dir;
    custom_dtc_client::DBManager db(dir.path / "trades.db", PASSPHRASE);
    if (!with_hash_indexes)
        db.with_connection([](custom_dtc_client::Connection& conn) {
            conn.exec("DROP INDEX idx_trades_trade_hash; DROP INDEX idx_trades_temp_trade_hash;");
        });
    const std::vector<lib::Json> received = received_trades(n);
    db.insert_trades_temp(received);
    db.sync_trades_with_temp(ACCOUNT);
    const auto hashes = db.with_connection([](custom_dtc_client::Connection& conn) {
        custom_dtc_client::Statement st = conn.prepare("SELECT trade_hash FROM trades_temp ORDER BY id;");
        std::vector<custom_dtc_client::Value> out;
        while (st.step()) out.push_back(st.column(0));
        return out;
    });

    double merge_total = 0;
    double lookup_total = 0;
    std::int64_t changed_total = 0;
    for (auto _ : state) {
        // Every (100 / changed_percent)-th row, each merge putting them back.
        if (changed_percent > 0)
            changed_total += db.with_connection([&](custom_dtc_client::Connection& conn) {
                custom_dtc_client::Statement st = conn.prepare("UPDATE trades SET fees = fees + 1 WHERE id % ?1 = 0;");
                st.bind(1, std::int64_t{100} / changed_percent);
                st.run();
                return conn.changes();
            });
        const auto start = Clock::now();
        db.sync_trades_with_temp(ACCOUNT);
        const double merge = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(merge);
        merge_total += merge;
        lookup_total += db.with_connection([&](custom_dtc_client::Connection& conn) {
            const auto lookup_start = Clock::now();
            custom_dtc_client::Statement st = conn.prepare("SELECT id FROM trades WHERE trade_hash = ?1;");
            std::int64_t found = 0;
            for (const auto& hash : hashes) {
                st.bind(1, hash);
                while (st.step()) ++found;
                st.reset();
            }
            benchmark::DoNotOptimize(found);
            return std::chrono::duration<double>(Clock::now() - lookup_start).count();
        });
    }
    state.counters["trades"] = n;
    state.counters["changed_rows"] = static_cast<double>(changed_total) / static_cast<double>(state.iterations());
    state.counters["us_per_trade"] = 1e6 * merge_total / (static_cast<double>(n) * state.iterations());
    // Linear merges give the same figure at 20,000 and 100,000 trades.
    state.counters["us_per_changed_row"] = changed_total > 0 ? 1e6 * merge_total / static_cast<double>(changed_total) : 0;
    state.counters["lookup_us_per_trade"] = 1e6 * lookup_total / (static_cast<double>(n) * state.iterations());
    state.counters["ratio_to_bare_lookup"] = lookup_total > 0 ? merge_total / lookup_total : 0;
}

void BM_merge_account(benchmark::State& state) { merge_account(state, true); }
BENCHMARK(BM_merge_account)
    ->ArgNames({"trades", "changed_percent"})
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({20000, 10})
    ->Args({20000, 100})
    ->Args({100000, 0})
    ->Args({100000, 10})
    ->Args({100000, 100})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_merge_account_without_hash_indexes(benchmark::State& state) { merge_account(state, false); }
BENCHMARK(BM_merge_account_without_hash_indexes)
    ->ArgNames({"trades", "changed_percent"})
    ->Args({5000, 0})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Waits for the write lock of the trades database again and again from a
// connection of its own, as the journal's store calls do, and keeps the
// longest wait: how long the other program held its write lock at most.
class WriteLockProbe {
public:
    explicit WriteLockProbe(const std::filesystem::path& db_file)
        : conn_(custom_dtc_client::Connection::open_encrypted(db_file, custom_dtc_client::database_passphrase(db_file),
                                                              custom_dtc_client::OpenMode::existing)),
          thread_([this] { run(); }) {}
    ~WriteLockProbe() {
        running_ = false;
        thread_.join();
    }
    WriteLockProbe(const WriteLockProbe&) = delete;
    WriteLockProbe& operator=(const WriteLockProbe&) = delete;

    // The longest wait since the last call, in seconds, and starts a new period.
    double take_longest() { return static_cast<double>(longest_ns_.exchange(0)) / 1e9; }

private:
    void run() {
        // Tries again every millisecond, as the journal's connections do, and
        // for long enough: a wait that gave up would hide the longest one.
        sqlite3_busy_handler(
            conn_.handle(),
            [](void*, int tries) {
                std::this_thread::sleep_for(1ms);
                return tries < 600000 ? 1 : 0;
            },
            nullptr);
        while (running_) {
            const auto start = Clock::now();
            conn_.exec("BEGIN IMMEDIATE;");
            const auto waited = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
            conn_.exec("COMMIT;");
            std::int64_t seen = longest_ns_.load();
            while (waited > seen && !longest_ns_.compare_exchange_weak(seen, waited)) {
            }
            std::this_thread::sleep_for(2ms);
        }
    }

    custom_dtc_client::Connection conn_;
    std::atomic<bool> running_{true};
    std::atomic<std::int64_t> longest_ns_{0};
    std::thread thread_;
};

// Counts the ends of cycles seen on the log.
class CycleCount {
public:
    CycleCount() {
        id_ = lib::root_logger().add_handler([this](const lib::LogRecord& record) {
            if (record.message == "[CustomDTCClient] Sync globale terminée") {
                std::lock_guard hold(mutex_);
                ++count_;
                ended_.notify_all();
            }
        });
    }
    ~CycleCount() { lib::root_logger().remove_handler(id_); }
    CycleCount(const CycleCount&) = delete;
    CycleCount& operator=(const CycleCount&) = delete;

    bool wait_for(int count, std::chrono::seconds timeout) {
        std::unique_lock hold(mutex_);
        return ended_.wait_for(hold, timeout, [&] { return count_ >= count; });
    }

private:
    lib::HandlerId id_ = 0;
    std::mutex mutex_;
    std::condition_variable ended_;
    int count_ = 0;
};

// The longest write lock the program holds in a cycle over an n-trade
// history: the first cycle stores every trade as new, the second finds them
// all unchanged. The probe waits for the lock as the journal would.
void BM_cycle_write_lock_hold(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const dtc_test::Scenario scenario = history_scenario(n);
    DiscardedLog log;
    double first_cycle = 0;
    double second_cycle = 0;

    for (auto _ : state) {
        Scratch dir;
        dtc_test::Server server(scenario);
        server.start();
        CycleCount cycles;
        custom_dtc_client::CyclePauses pauses;
        pauses.history_request = 0ms;
        pauses.answer_wait = 1000ms;
        pauses.between_cycles = 200ms;
        const auto start = Clock::now();
        TimedClient client(client_arguments(server.port()), {dir.path / "trades.db", pauses}, "", "", 1741065600,
                           2222);
        WriteLockProbe probe(dir.path / "trades.db");
        std::thread loop([&] { client.start(); });
        const bool first = cycles.wait_for(1, 600s);
        first_cycle = std::max(first_cycle, probe.take_longest());
        const bool second = first && cycles.wait_for(2, 600s);
        second_cycle = std::max(second_cycle, probe.take_longest());
        client.stop();
        loop.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!second) {
            state.SkipWithError("two cycles did not end");
            break;
        }
    }
    state.counters["trades"] = n;
    state.counters["longest_hold_new_history_ms"] = 1e3 * first_cycle;
    state.counters["longest_hold_unchanged_history_ms"] = 1e3 * second_cycle;
    state.counters["longest_hold_ms"] = 1e3 * std::max(first_cycle, second_cycle);
}
BENCHMARK(BM_cycle_write_lock_hold)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
