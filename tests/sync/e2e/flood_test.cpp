// The real program under floods from the test DTC server: trades nobody asked for, heartbeats to a server that
// reads nothing, messages of ten megabytes. Its memory stays bounded, the real history is stored exactly as
// before, and a termination in the middle of a flood ends it with status 0.
#include "e2e_support.h"

#include "dtc_server/server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr const char* ACCOUNT = "ACC1";
constexpr int HISTORY = 1000;
// History 0 ms, answers 1 s, 0.3 s between cycles, a whole answer 1 s after
// its last trade, and up to 120 s for an answer still to come: requests stuck
// behind a server that reads nothing are answered once it reads again.
constexpr const char* PAUSES = "0,1000,300,1000,120000";
const std::string CYCLE_END = "INFO:root:[CustomDTCClient] Sync globale terminée";

// Peak resident memory, the program's start-up included.
constexpr std::size_t PEAK_LIMIT_BYTES = 160'000'000;
// The sanitizer build handles each message several times slower (its floods
// at full size would add five minutes or more to CI), so it floods a
// twentieth as much: it looks for memory faults and checks the history and
// the termination under a flood. Its allocator (shadow memory, guard zones, a quarantine of freed
// blocks) takes some 450 MB before the first message, however little the
// program holds, so the memory bound is the release build's to check.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t SCALE = 20;
constexpr bool PEAK_CHECKED = false;
#else
constexpr std::size_t SCALE = 1;
constexpr bool PEAK_CHECKED = true;
#endif

struct FloodCase {
    const char* name;
    dtc_test::Flood flood;
    bool server_reads_nothing;
};

void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }

const FloodCase FLOOD_CASES[] = {
    {"two_million_trades_nobody_asked_for",
     {.kind = dtc_test::FloodKind::trades, .count = 2'000'000 / SCALE, .request_id = 1},
     false},
    {"three_million_heartbeats_to_a_server_that_reads_nothing",
     {.kind = dtc_test::FloodKind::heartbeats, .count = 3'000'000 / SCALE},
     true},
    {"five_trades_of_ten_megabytes",
     {.kind = dtc_test::FloodKind::trades, .count = 5, .request_id = 1, .symbol_bytes = 10 * 1024 * 1024},
     false},
};

// VmHWM of /proc/PID/status in bytes; nothing where there is none.
std::optional<std::size_t> peak_memory(std::int64_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        std::size_t kib = 0;
        if (fields >> kib) return kib * 1024;
    }
    return std::nullopt;
}

// The rows without their ids, ordered by hash: the first merge numbers the
// trades in the order the handler workers stored them.
std::vector<Row> by_hash_without_ids(std::vector<Row> rows) {
    for (auto& row : rows) row.erase("id");
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a["trade_hash"].dump() < b["trade_hash"].dump(); });
    return rows;
}

class Flooded : public ::testing::TestWithParam<FloodCase> {};

TEST_P(Flooded, keeps_its_memory_bounded_its_history_exact_and_ends_at_once_on_termination) {
    const FloodCase& c = GetParam();
    ScratchFolder folder(c.name);
    dtc_test::Server server(numbered_history(ACCOUNT, HISTORY));
    ASSERT_NO_THROW(server.start()) << "the test server cannot listen";
    KestruneRun run(folder.path(), journal_arguments(server.port()), PAUSES);
    const auto db = folder.path() / "trades.db";
    ASSERT_TRUE(run.wait_for_cycles(1, 120s)) << run.log_end();
    std::vector<Row> history;
    for (int i = 0; i < HISTORY; ++i) history.push_back(numbered_trade_row(0, i, ACCOUNT));
    const std::vector<Row> stored = trades_by_id(db);
    ASSERT_EQ(difference(by_hash_without_ids(stored), by_hash_without_ids(history)), "");
    ASSERT_EQ(stored.back()["id"], HISTORY);

    if (c.server_reads_nothing) server.pause_reading(true);
    server.flood(c.flood);
    ASSERT_TRUE(server.wait_for_stats([](const dtc_test::ServerStats& s) { return s.floods_done == 1; }, 20min))
        << run.log_end();
    if (c.server_reads_nothing) server.pause_reading(false);
    // Two whole cycles after the flood (the first may have begun during it):
    // nothing deleted, doubled or numbered anew.
    const std::size_t cycles = run.count_log(CYCLE_END);
    ASSERT_TRUE(run.wait_for_cycles(cycles + 2, 5min)) << run.log_end();
    EXPECT_EQ(difference(trades_by_id(db), stored), "");

    // The same flood again, without end, and a termination in its middle.
    const std::size_t sent = server.stats().flood_sent;
    const std::size_t under_way = c.flood.count >= 20000 ? 20000 : 2;
    dtc_test::Flood endless = c.flood;
    endless.count = 0;
    if (c.server_reads_nothing) server.pause_reading(true);
    server.flood(endless);
    ASSERT_TRUE(server.wait_for_stats(
        [&](const dtc_test::ServerStats& s) { return s.flood_sent >= sent + under_way; }, 5min))
        << run.log_end();

    const auto peak = peak_memory(run.pid());
    ASSERT_TRUE(peak);
    if (PEAK_CHECKED) {
        EXPECT_LT(*peak, PEAK_LIMIT_BYTES);
    }
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(run.terminate(), 0) << run.log_end();
    const auto took = std::chrono::steady_clock::now() - asked;
    // One line at most for each connection, not one for each queued heartbeat.
    const std::size_t closed_lines = run.count_log("Connection is already closed");
    EXPECT_LE(closed_lines, server.stats().connections);
    std::cout << "[ MEASURED ] " << c.name << ": " << c.flood.count << " messages, peak memory " << *peak / 1024
              << " KiB, exit " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
              << " ms after the termination signal, " << closed_lines
              << " \"Connection is already closed\" lines" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Kestrune, Flooded, ::testing::ValuesIn(FLOOD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
