// The real program against history answers that start late, outlast a cycle or overlap the next one, and
// against a connection that goes silent: each cycle merges only its own request's answer, nothing is
// deleted, doubled or re-numbered, and a dead connection is opened again.
#include "e2e_support.h"

#include "dtc_server/server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr const char* ACCOUNT = "ACC1";
constexpr int HISTORY = 1000;
// The shipped relations scaled down ten times: answers 0.5 s (5 s), next
// cycle 3 s later (30 s), a whole answer 0.5 s after its last trade (1 s) or,
// when the balance came before it, 1 s after (10 s), at most 6 s more for
// answers still arriving or not begun (60 s).
constexpr const char* SCALED = "20,500,3000,500,6000,1000";
// One cycle over the whole history sent at once.
constexpr const char* ONE_CYCLE = "20,500,60000,500,6000,1000";

const std::string CYCLE_START = "INFO:root:[CustomDTCClient] Début d'un nouveau cycle de synchronisation globale";
const std::string WARNING_PREFIX = "WARNING:root:[CustomDTCClient] ";

struct LateCase {
    const char* name;
    int delay_ms;      // before the history answer starts
    int spread_ms;     // how long it lasts
    int slow_answers;  // how many answers are slow (0: all)
    // The WARNING lines the three cycles give.
    std::vector<std::string> warnings;
    // Whether trades of an earlier request come in while a later one is followed.
    bool overlapping;
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

// 6 s late over 32 s, every time: each answer starts after the 5-second wait
// and its tail reaches past the start of the next cycle, were it merged at
// once. Only the first answer so: the next cycle's answer comes on top of
// its tail. One answer of 100 s: longer than the wait and its limit, and
// still arriving when the next cycle asks again.
const LateCase LATE_CASES[] = {
    {"every_answer_starts_late_and_lasts_long", 600, 3200, 0, {}, false},
    {"only_the_first_answer_is_late", 600, 3200, 1, {}, false},
    {"one_answer_outlasts_the_wait_and_the_next_cycle_start",
     0,
     10000,
     1,
     {WARNING_PREFIX + "Compte ACC1 non fusionné ce cycle : son historique arrivait encore au terme de l'attente"},
     true},
};

class LateAnswer : public ::testing::TestWithParam<LateCase> {
protected:
    LateAnswer() : folder_("late-answer") {}
    void SetUp() override { ASSERT_NO_THROW(server_.start()) << "the test server cannot listen"; }
    std::filesystem::path db() const { return folder_.path() / "trades.db"; }

    ScratchFolder folder_;
    dtc_test::Server server_;
};

TEST_P(LateAnswer, after_three_cycles_every_trade_is_stored_once_under_its_id) {
    const LateCase& c = GetParam();
    server_.set_scenario(numbered_history(ACCOUNT, HISTORY));
    {
        KestruneRun run(folder_.path(), journal_arguments(server_.port()), ONE_CYCLE);
        ASSERT_TRUE(run.wait_for_cycles(1)) << run.log();
        EXPECT_EQ(run.terminate(), 0);
    }
    const auto stored = trades_by_id(db());
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(HISTORY));

    // The platform still reports every trade, and one newer.
    auto scenario = numbered_history(ACCOUNT, HISTORY + 1);
    scenario.replies[10100].delay_ms = c.delay_ms;
    scenario.replies[10100].spread_ms = c.spread_ms;
    scenario.replies[10100].slow_answers = c.slow_answers;
    server_.set_scenario(scenario);
    KestruneRun run(folder_.path(), journal_arguments(server_.port()), SCALED);
    ASSERT_TRUE(run.wait_for_cycles(3, 120s)) << run.log();
    EXPECT_EQ(run.terminate(), 0);

    auto expected = stored;
    expected.push_back(numbered_trade_row(HISTORY + 1, HISTORY, ACCOUNT));
    EXPECT_EQ(difference(trades_by_id(db()), expected), "");
    std::vector<std::string> warnings;
    for (const auto& line : run.root_log_lines())
        if (line.rfind(WARNING_PREFIX, 0) == 0) warnings.push_back(line);
    EXPECT_EQ(warnings, c.warnings);
    const std::size_t ignored = run.count_log("INFO:root:[CustomDTCClient] Trades reçus hors des requêtes de ce "
                                              "cycle, ignorés : ");
    // Logged once per cycle that saw some.
    if (c.overlapping) {
        EXPECT_GE(ignored, 1u) << "the tail of the long answer came in during the second cycle";
    }
    EXPECT_LE(ignored, 3u);
    EXPECT_EQ(run.count_log("ERROR:root:"), 0u) << run.log();
}

INSTANTIATE_TEST_SUITE_P(Answers, LateAnswer, ::testing::ValuesIn(LATE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeadConnection, half_a_frame_then_silence_is_closed_and_the_program_synchronises_again) {
    ScratchFolder folder("dead-connection");
    auto scenario = numbered_history(ACCOUNT, 200);
    // Heartbeats well within the shortened interval, so that a live connection never looks dead.
    scenario.heartbeat_interval_ms = 100;
    scenario.disconnect.after_frames = 2;  // the logon and the account list, answered first
    scenario.disconnect.mode = dtc_test::DisconnectMode::stall;
    scenario.disconnect.connections = 1;
    dtc_test::Server server(scenario);
    ASSERT_NO_THROW(server.start()) << "the test server cannot listen";

    KestruneRun run(folder.path(), journal_arguments(server.port()), SCALED, {{"KESTRUNE_TEST_HEARTBEAT_MS", "500"}});
    ASSERT_TRUE(run.wait_for_log("ERROR:root:Error nothing received from the server for 1.0 s: the connection is "
                                 "closed"))
        << run.log();
    ASSERT_TRUE(eventually([&] { return trades_by_id(folder.path() / "trades.db").size() == 200; }, 120s))
        << run.log();
    EXPECT_EQ(run.terminate(), 0);

    // The requests kept going out on the dead connection; then one loss, one
    // reconnection with a fresh logon, and one synchronisation thread at a time.
    EXPECT_EQ(server.stats().connections, 2u);
    EXPECT_EQ(run.count_log("ERROR:root:Connection ws://127.0.0.1:" + std::to_string(server.port()) +
                            " stopped. Restarting..."),
              1u);
    std::vector<int> second;
    for (const auto& frame : server.frames()) {
        if (frame.connection == 1) continue;
        if (frame.type() != 3) second.push_back(frame.type());
    }
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), 1) << "a fresh logon first";
    EXPECT_LE(std::count(second.begin(), second.end(), 400), 1);
    EXPECT_EQ(run.count_log("ERROR:root:Error nothing received"), 1u);
    EXPECT_EQ(text_of(query(folder.path() / "trades.db",
                            "SELECT count(*) AS n, count(DISTINCT trade_hash) AS hashes FROM trades")),
              "{\"n\":200,\"hashes\":200}\n");
}

}  // namespace
}  // namespace e2e
