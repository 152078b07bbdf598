// The real program against history answers that arrive slowly, are cut off, or are still arriving when the
// merge may wait no longer: an account is merged from its whole answer, or keeps its rows.
#include "e2e_support.h"

#include "dtc_server/server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr const char* ACCOUNT = "ACC1";
// History 20 ms, answers 1 s, and no second cycle within a run.
constexpr const char* ONE_CYCLE = "20,1000,60000";
// The same with the shipped 5-second answer wait.
constexpr const char* ONE_CYCLE_SHIPPED_WAIT = "20,5000,60000";
// Answers 0.5 s, then at most 1.5 s more for answers still arriving.
constexpr const char* SHORT_LIMIT = "20,500,60000,1000,1500";

const std::string WARNING_PREFIX = "WARNING:root:[CustomDTCClient] ";

dtc_test::Scenario history(int count, int spread_ms) { return numbered_history(ACCOUNT, count, spread_ms); }

class PartialAnswer : public ::testing::Test {
protected:
    PartialAnswer() : folder_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    void SetUp() override { ASSERT_NO_THROW(server_.start()) << "the test server cannot listen"; }

    std::filesystem::path db() const { return folder_.path() / "trades.db"; }

    std::vector<Row> trades_by_id() { return e2e::trades_by_id(db()); }
    std::vector<Row> sync_status() { return query(db(), "SELECT * FROM sync_status"); }

    // One cycle over a whole history of `count` trades sent at once: the rows every later test starts from.
    std::vector<Row> store_history(int count) {
        server_.set_scenario(history(count, 0));
        KestruneRun run(folder_.path(), journal_arguments(server_.port()), ONE_CYCLE);
        EXPECT_TRUE(run.wait_for_cycles(1)) << run.log();
        EXPECT_EQ(run.terminate(), 0);
        auto rows = trades_by_id();
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(count));
        return rows;
    }

    // The synchronisation client's own WARNING lines.
    static std::vector<std::string> warnings(const KestruneRun& run) {
        std::vector<std::string> lines;
        for (const auto& line : run.root_log_lines())
            if (line.rfind(WARNING_PREFIX, 0) == 0) lines.push_back(line);
        return lines;
    }

    ScratchFolder folder_;
    dtc_test::Server server_;
};

TEST_F(PartialAnswer, a_slow_history_is_merged_whole_in_its_own_cycle) {
    const auto stored = store_history(3000);

    // The same history and one newer trade, sent over 7 s: longer than the
    // 5-second answer wait, so a merge after the wait alone would see less
    // than half of it and delete the rest.
    auto scenario = history(3001, 7000);
    server_.set_scenario(scenario);
    KestruneRun run(folder_.path(), journal_arguments(server_.port()), ONE_CYCLE_SHIPPED_WAIT);
    ASSERT_TRUE(run.wait_for_cycles(1)) << run.log();
    EXPECT_EQ(run.terminate(), 0);

    auto expected = stored;
    expected.push_back(numbered_trade_row(3001, 3000, ACCOUNT));
    EXPECT_EQ(difference(trades_by_id(), expected), "");
    EXPECT_EQ(text_of(query(db(), "SELECT count(*) AS n FROM trades_temp")), "{\"n\":3001}\n");
    EXPECT_EQ(warnings(run), std::vector<std::string>{});
}

TEST_F(PartialAnswer, a_connection_dropped_in_the_middle_of_an_answer_deletes_nothing) {
    const auto stored = store_history(2000);
    const auto synced = sync_status();

    // The server closes the connection once the cycle's three requests are
    // in, while the history answer, sent over 4 s, has only begun.
    auto scenario = history(2000, 4000);
    scenario.disconnect.after_frames = 5;  // logon, account list, history, balance, positions
    scenario.disconnect.connections = 1;
    server_.set_scenario(scenario);
    KestruneRun run(folder_.path(), journal_arguments(server_.port()), ONE_CYCLE);
    ASSERT_TRUE(run.wait_for_cycles(1)) << run.log();
    EXPECT_EQ(run.terminate(), 0);

    const std::size_t received = run.count_log("INFO:root:[CustomDTCClient] Reçu HISTORICAL_TRADES_RESPONSE");
    EXPECT_GE(received, 1u) << "the answer had begun";
    EXPECT_LT(received, 2000u) << "the answer was cut off";
    EXPECT_EQ(warnings(run), std::vector<std::string>{WARNING_PREFIX +
                                                      "Compte ACC1 non fusionné ce cycle : la connexion s'est fermée "
                                                      "pendant la réception de son historique"});
    EXPECT_EQ(difference(trades_by_id(), stored), "");
    EXPECT_EQ(text_of(sync_status()), text_of(synced)) << "the account was not synchronised this cycle";
}

TEST_F(PartialAnswer, an_answer_still_arriving_when_the_wait_ends_leaves_the_rows) {
    const auto stored = store_history(2000);

    server_.set_scenario(history(2000, 8000));
    KestruneRun run(folder_.path(), journal_arguments(server_.port()), SHORT_LIMIT);
    ASSERT_TRUE(run.wait_for_cycles(1)) << run.log();
    EXPECT_EQ(run.terminate(), 0);

    EXPECT_EQ(warnings(run), std::vector<std::string>{WARNING_PREFIX +
                                                      "Compte ACC1 non fusionné ce cycle : son historique arrivait "
                                                      "encore au terme de l'attente"});
    EXPECT_EQ(difference(trades_by_id(), stored), "");
}

// A platform under load stops for seconds inside an answer, after its first trade or in its middle. One that
// works through its requests in order sends the balance and positions only after the whole history; one that
// does not answers them first. Either way no pause shorter than the quiet time of an unconfirmed answer
// (10 s) may make the merge take the answer for whole.
struct PauseCase {
    const char* name;
    bool in_order;
    int pause_after;  // trades sent before the pause
    int pause_ms;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

constexpr int PAUSED_HISTORY = 300;
const PauseCase PAUSE_CASES[] = {
    {"in_order_2_5_s_after_the_first_trade", true, 1, 2500},
    {"in_order_8_s_after_the_first_trade", true, 1, 8000},
    {"in_order_8_s_in_the_middle", true, PAUSED_HISTORY / 2, 8000},
    {"out_of_order_2_5_s_after_the_first_trade", false, 1, 2500},
    {"out_of_order_8_s_after_the_first_trade", false, 1, 8000},
    {"out_of_order_8_s_in_the_middle", false, PAUSED_HISTORY / 2, 8000},
};

class PausedAnswer : public PartialAnswer, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausedAnswer, every_stored_trade_keeps_its_row_and_id) {
    const PauseCase& c = GetParam();
    const auto stored = store_history(PAUSED_HISTORY);

    // The same history and one newer trade, paused; the merge may begin 0.5 s after the requests.
    auto scenario = history(PAUSED_HISTORY + 1, 0);
    scenario.in_order = c.in_order;
    // Out of order: the history starts a second late, after the balance and the positions.
    if (!c.in_order) scenario.replies[10100].delay_ms = 1000;
    scenario.replies[10100].pause_after = c.pause_after;
    scenario.replies[10100].pause_ms = c.pause_ms;
    server_.set_scenario(scenario);
    KestruneRun run(folder_.path(), journal_arguments(server_.port()), "20,500,60000");
    ASSERT_TRUE(run.wait_for_cycles(1, 120s)) << run.log();
    EXPECT_EQ(run.terminate(), 0);

    auto expected = stored;
    expected.push_back(numbered_trade_row(PAUSED_HISTORY + 1, PAUSED_HISTORY, ACCOUNT));
    EXPECT_EQ(difference(trades_by_id(), expected), "");
    EXPECT_EQ(warnings(run), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Pauses, PausedAnswer, ::testing::ValuesIn(PAUSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
