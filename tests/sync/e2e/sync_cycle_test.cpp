// The real program's cycles against the test DTC server: what lands in trades.db, and what survives.
#include "e2e_support.h"

#include "dtc_server/server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

// Short pauses: history 20 ms, answers 1.5 s, next cycle after 60 s (one
// cycle per run) or 300 ms (several); an account with no trade is waited
// for up to the limit, as an answer that may start late, here 3 s more.
constexpr const char* ONE_CYCLE = "20,1500,60000,1000,3000";
// The 300 ms between cycles lets one run reach two cycles quickly, so both go over the same
// connection and the request numbers carry on from one cycle to the next.
constexpr const char* MANY_CYCLES = "20,1500,300,1000,3000";

// The columns a merge fills from a received trade, in the order trade_row lists them. The id, the
// hash and the four annotation columns are named separately in the queries.
const std::vector<std::string> TRADE_COLUMNS{"trade_account", "open_datetime", "close_datetime", "symbol",
                                             "entry_price",   "exit_price",    "profit_loss",    "quantity",
                                             "fees",          "trade_type"};

// Received trades, with the kinds of their numbers as the server writes them.
Json trade_es() {
    // The plain case: 1741100000 is stored as 2025-03-04 14:53:20 in UTC, and type 1 as BUY. The
    // kill test copies this trade and changes only its times.
    return {{"Symbol", "ESZ5"},           {"EntryDateTime", 1741100000},     {"ExitDateTime", 1741100600},
            {"EntryPrice", 5800.25},      {"ExitPrice", 5802.5},             {"TradeType", 1},
            {"EntryQuantity", 1},         {"ExitQuantity", 1},               {"MaxOpenQuantity", 1},
            {"ClosedProfitLoss", 112.5},  {"MaximumOpenPositionLoss", -25.0}, {"MaximumOpenPositionProfit", 150.0},
            {"Commission", 4.5}};
}
Json trade_nq() {  // entry quantity 0: the exit quantity counts
    return {{"Symbol", "NQZ5"},          {"EntryDateTime", 1741186400}, {"ExitDateTime", 1741187000},
            {"EntryPrice", 20100.0},     {"ExitPrice", 20080.0},        {"TradeType", 2},
            {"EntryQuantity", 0},        {"ExitQuantity", 2},           {"MaxOpenQuantity", 2},
            {"ClosedProfitLoss", 800.0}, {"Commission", 9.0}};
}
// Half a second in the entry time is dropped: 1741272800.5 becomes 14:53:20. With neither an entry
// nor an exit quantity, MaxOpenQuantity gives 3.0. The price 68.12345 is kept to four decimals as
// 68.1235; the amounts are kept to two, 2.675 as 2.67 because its binary value lies just below the
// tie, and 0.125, an exact tie, as the even 0.12.
Json trade_cl() {  // a real entry time, an unknown side, rounding ties
    return {{"Symbol", "CLJ5"},         {"EntryDateTime", 1741272800.5}, {"ExitDateTime", 1741273100},
            {"EntryPrice", 68.12345},   {"ExitPrice", 68.5},             {"TradeType", 0},
            {"MaxOpenQuantity", 3},     {"ClosedProfitLoss", 2.675},     {"Commission", 0.125}};
}
// The columns must still hold reals: 18000 is expected back as 18000.0, -260 as -260.0 and the
// commission 2 as 2.0.
Json trade_dax() {  // integers where reals usually are
    return {{"Symbol", "FDAX"},        {"EntryDateTime", 1741359200}, {"ExitDateTime", 1741359500},
            {"EntryPrice", 18000},     {"ExitPrice", 18010.5},        {"TradeType", 2},
            {"EntryQuantity", 1},      {"ClosedProfitLoss", -260},    {"Commission", 2}};
}
// Plays two parts: in the base scenario it belongs to Sim2 and must never be stored, and in the
// annotation test it is also the new trade of ACC1. The hash is computed with the account, so the
// expected one is taken for ACC1.
Json trade_late() {
    return {{"Symbol", "ZBM5"},          {"EntryDateTime", 1741445600}, {"ExitDateTime", 1741446000},
            {"EntryPrice", 117.25},      {"ExitPrice", 117.5},          {"TradeType", 1},
            {"EntryQuantity", 3},        {"ClosedProfitLoss", 750.0},   {"Commission", 6.0}};
}

// Sim2 stands between the two real accounts and has a trade, a balance and a position of its own,
// so anything stored for it would show up as an extra row. Each call builds a new scenario, which
// a test may change freely.
dtc_test::Scenario base_scenario() {
    dtc_test::Scenario s;
    s.accounts = {"ACC1", "Sim2", "ACC3"};
    s.trades["ACC1"] = {trade_es(), trade_nq(), trade_cl()};
    s.trades["ACC3"] = {trade_dax()};
    s.trades["Sim2"] = {trade_late()};
    s.balances["ACC1"] = {{"CashBalance", 50112.5},   {"BalanceAvailableForNewPositions", 48000.0},
                          {"AccountCurrency", "USD"}, {"SecuritiesValue", 0.0},
                          {"MarginRequirement", 2112.5}};
    // A sparse answer: the integer is stored as 10000.0, the absent fields as null, and InfoText
    // nowhere. ACC3 is also given no position, which must still produce one row, with no_positions
    // set to 1.
    s.balances["ACC3"] = {{"CashBalance", 10000}, {"InfoText", "not stored"}};
    s.balances["Sim2"] = {{"CashBalance", 1.0}};
    s.positions["ACC1"] = {{{"Symbol", "ESZ5"},
                            {"Exchange", "CME"},
                            {"Quantity", 1},
                            {"AveragePrice", 5801.0},
                            {"PositionIdentifier", "P1"},
                            {"EntryDateTime", 1741190000}}};
    s.positions["Sim2"] = {{{"Symbol", "GCJ5"}, {"Quantity", 2}}};
    return s;
}

// Changes the form of the history, balance and position answers only; the answer to the account
// list (400) keeps its default form. The scenario is taken by value, so the caller's stays as it
// was.
dtc_test::Scenario compact_scenario(dtc_test::Scenario s) {
    for (int type : {10100, 601, 305}) s.replies[type].form = dtc_test::ReplyForm::compact;
    return s;
}

// Joins the names for a SELECT list: "a" and "b" give "a, b", with no separator before the first.
// An empty list gives an empty text.
std::string columns(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A synchronised trade's row without its id.
Row trade_row(const Json& trade, const std::string& account, const char* open, const char* close, Json entry,
              Json exit, Json profit, Json quantity, Json fees, const char* side) {
    // The hash comes from the trade as received, not from the rounded values beside it. Those are
    // passed in literally, so each test states the expected conversion instead of computing it.
    // The annotations are null because a merge has nothing to put there.
    return Row{{"trade_hash", hash_of(trade, account)},
               {"trade_account", account},
               {"open_datetime", open},
               {"close_datetime", close},
               {"symbol", trade["Symbol"]},
               {"entry_price", entry},
               {"exit_price", exit},
               {"profit_loss", profit},
               {"quantity", quantity},
               {"fees", fees},
               {"trade_type", side},
               {"remarks", nullptr},
               {"evaluation", nullptr},
               {"emotion_state", nullptr},
               {"screenshot", nullptr}};
}

// Each test has its own folder and server. Both outlive the program runs within the test, so a
// later run finds the database of the earlier one and connects to the same port, where
// set_scenario may have changed the answers in between.
class SyncCycle : public ::testing::Test {
protected:
    SyncCycle() : folder_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no program is started
    // against a server that does not listen.
    void SetUp() override { ASSERT_NO_THROW(server_.start()) << "the test server cannot listen"; }

    std::filesystem::path db() const { return folder_.path() / "trades.db"; }

    // Runs the program until `cycles` cycles are done, then ends it with SIGTERM.
    void run_cycles(std::size_t cycles, const char* pauses) {
        // The run is local, so the program has ended before the caller reads the database. A
        // failed ASSERT leaves only this helper: the calling test goes on to its own checks.
        KestruneRun run(folder_.path(), journal_arguments(server_.port()), pauses);
        ASSERT_TRUE(run.wait_for_cycles(cycles)) << run.log();
        EXPECT_EQ(run.terminate(), 0) << run.log();
    }

    // The id is included on purpose: a row deleted and inserted again with the same values would
    // otherwise look untouched.
    std::vector<Row> trades_by_id() {
        return query(db(), "SELECT id, trade_hash, " + columns(TRADE_COLUMNS) +
                               ", remarks, evaluation, emotion_state, screenshot FROM trades ORDER BY id");
    }

    ScratchFolder folder_;
    dtc_test::Server server_;
};

TEST_F(SyncCycle, first_cycle_stores_exactly_the_expected_rows) {
    server_.set_scenario(base_scenario());
    run_cycles(1, ONE_CYCLE);

    // The only database is the one db() reads, directly in the folder; none may appear one level
    // below it.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "working-directory" / "trades.db"));

    // Listed by closing time, one trade a day, which is how the query below sorts them; the stored
    // date format sorts the same as text and as time. Sim2's trade must be missing.
    const std::vector<Row> expected_trades{
        trade_row(trade_es(), "ACC1", "2025-03-04 14:53:20", "2025-03-04 15:03:20", 5800.25, 5802.5, 112.5, 1.0,
                  4.5, "BUY"),
        trade_row(trade_nq(), "ACC1", "2025-03-05 14:53:20", "2025-03-05 15:03:20", 20100.0, 20080.0, 800.0, 2.0,
                  9.0, "SELL"),
        trade_row(trade_cl(), "ACC1", "2025-03-06 14:53:20", "2025-03-06 14:58:20", 68.1235, 68.5, 2.67, 3.0, 0.12,
                  "UNKNOWN"),
        trade_row(trade_dax(), "ACC3", "2025-03-07 14:53:20", "2025-03-07 14:58:20", 18000.0, 18010.5, -260.0, 1.0,
                  2.0, "SELL"),
    };
    EXPECT_EQ(text_of(query(db(), "SELECT trade_hash, " + columns(TRADE_COLUMNS) +
                                      ", remarks, evaluation, emotion_state, screenshot FROM trades"
                                      " ORDER BY close_datetime")),
              text_of(expected_trades));
    // Checked apart from the rows, since trade_row carries no id.
    EXPECT_EQ(text_of(query(db(), "SELECT id FROM trades ORDER BY id")), "{\"id\":1}\n{\"id\":2}\n{\"id\":3}\n{\"id\":4}\n");

    // The stamps depend on when the test runs, so they are masked. The received cash balance does
    // not go into this table: ACC1 shows 0.0 here and 50112.5 in account_balance.
    EXPECT_EQ(text_of(with_stamps_masked(query(db(), "SELECT * FROM accounts ORDER BY trade_account"), {"last_update"})),
              text_of({Row{{"trade_account", "ACC1"}, {"current_balance", 0.0}, {"base_capital", 0.0},
                           {"last_update", "<stamp>"}},
                       Row{{"trade_account", "ACC3"}, {"current_balance", 0.0}, {"base_capital", 0.0},
                           {"last_update", "<stamp>"}}}));

    // The request numbers follow from the order of sending: 2223 for the account list, then three
    // per real account. ACC1 has 2224 to 2226 and ACC3 2227 to 2229, the balance being the second
    // of each three.
    EXPECT_EQ(
        text_of(with_stamps_masked(query(db(), "SELECT * FROM account_balance ORDER BY trade_account"), {"last_update"})),
        text_of({Row{{"trade_account", "ACC1"}, {"request_id", 2225}, {"cash_balance", 50112.5},
                     {"balance_available", 48000.0}, {"account_currency", "USD"}, {"securities_value", 0.0},
                     {"margin_requirement", 2112.5}, {"total_number_messages", 1}, {"message_number", 1},
                     {"no_account_balances", nullptr}, {"unsolicited", nullptr}, {"last_update", "<stamp>"}},
                 Row{{"trade_account", "ACC3"}, {"request_id", 2228}, {"cash_balance", 10000.0},
                     {"balance_available", nullptr}, {"account_currency", nullptr}, {"securities_value", nullptr},
                     {"margin_requirement", nullptr}, {"total_number_messages", 1}, {"message_number", 1},
                     {"no_account_balances", nullptr}, {"unsolicited", nullptr}, {"last_update", "<stamp>"}}}));

    // Unlike a trade's times, a position's entry time is stored as received, as the text
    // "1741190000". The row of ACC3 records an answer without positions, so only its request,
    // account, no_positions and stamp are filled.
    EXPECT_EQ(text_of(with_stamps_masked(
                  query(db(), "SELECT request_id, symbol, exchange, trade_account, quantity, average_price,"
                              " position_identifier, margin_requirement, entry_datetime, open_profit_loss, high_price,"
                              " low_price, quantity_limit, no_positions, unsolicited, last_update FROM positions"
                              " ORDER BY request_id"),
                  {"last_update"})),
              text_of({Row{{"request_id", 2226}, {"symbol", "ESZ5"}, {"exchange", "CME"}, {"trade_account", "ACC1"},
                           {"quantity", 1.0}, {"average_price", 5801.0}, {"position_identifier", "P1"},
                           {"margin_requirement", nullptr}, {"entry_datetime", "1741190000"},
                           {"open_profit_loss", nullptr}, {"high_price", nullptr}, {"low_price", nullptr},
                           {"quantity_limit", nullptr}, {"no_positions", nullptr}, {"unsolicited", nullptr},
                           {"last_update", "<stamp>"}},
                       Row{{"request_id", 2229}, {"symbol", nullptr}, {"exchange", nullptr}, {"trade_account", "ACC3"},
                           {"quantity", nullptr}, {"average_price", nullptr}, {"position_identifier", nullptr},
                           {"margin_requirement", nullptr}, {"entry_datetime", nullptr},
                           {"open_profit_loss", nullptr}, {"high_price", nullptr}, {"low_price", nullptr},
                           {"quantity_limit", nullptr}, {"no_positions", 1}, {"unsolicited", nullptr},
                           {"last_update", "<stamp>"}}}));

    EXPECT_EQ(text_of(with_stamps_masked(query(db(), "SELECT * FROM sync_status ORDER BY trade_account"), {"last_sync"})),
              text_of({Row{{"trade_account", "ACC1"}, {"last_sync", "<stamp>"}, {"status", "SYNCED"}},
                       Row{{"trade_account", "ACC3"}, {"last_sync", "<stamp>"}, {"status", "SYNCED"}}}));

    // The cycle creates the row of each real account with zeros; it does not count the trades it
    // has just stored.
    EXPECT_EQ(text_of(query(db(), "SELECT * FROM statistics ORDER BY trade_account")),
              text_of({Row{{"trade_account", "ACC1"}, {"closed_trades_profit_loss", 0.0}, {"total_trades", 0},
                           {"total_filled_quantity", 0.0}},
                       Row{{"trade_account", "ACC3"}, {"closed_trades_profit_loss", 0.0}, {"total_trades", 0},
                           {"total_filled_quantity", 0.0}}}));

    // The requests on the wire: the account list once, then per real account
    // history, balance and positions, the simulated account never asked.
    std::vector<std::string> sent;
    // Types 1 and 3 are the DTC logon and heartbeat. Heartbeats depend on timing, so they would
    // make an exact list of frames unrepeatable.
    for (const auto& frame : server_.frames())
        if (frame.type() != 1 && frame.type() != 3) sent.push_back(frame.payload);
    // Every JSON message ends with a null byte. It is built by count because appending the literal
    // "\0" would add nothing.
    const std::string nul(1, '\0');
    // Compared as exact text, so the spacing, the order of the keys and the digits of the start
    // date count as well as the order of the requests.
    EXPECT_EQ(sent, (std::vector<std::string>{
                        R"({"Type": 400, "RequestID": 2223})" + nul,
                        R"({"Type": 10100, "RequestID": 2224, "Symbol": "", "TradeAccount": "ACC1", "StartDateTime": 45720.22222222222})" + nul,
                        R"({"Type": 601, "RequestID": 2225, "TradeAccount": "ACC1"})" + nul,
                        R"({"Type": 305, "RequestID": 2226, "Symbol": "", "TradeAccount": "ACC1"})" + nul,
                        R"({"Type": 10100, "RequestID": 2227, "Symbol": "", "TradeAccount": "ACC3", "StartDateTime": 45720.22222222222})" + nul,
                        R"({"Type": 601, "RequestID": 2228, "TradeAccount": "ACC3"})" + nul,
                        R"({"Type": 305, "RequestID": 2229, "Symbol": "", "TradeAccount": "ACC3"})" + nul,
                    }));
}

TEST_F(SyncCycle, later_cycles_add_nothing_twice_whatever_the_wire_form) {
    server_.set_scenario(base_scenario());
    run_cycles(1, ONE_CYCLE);
    const auto trades = trades_by_id();
    const auto accounts = query(db(), "SELECT * FROM accounts ORDER BY trade_account");
    ASSERT_EQ(trades.size(), 4u);

    // The same answers by position instead of by key, twice.
    server_.set_scenario(compact_scenario(base_scenario()));
    // Both cycles belong to one run. With the first run that makes three cycles, hence three
    // position rows per account below.
    run_cycles(2, MANY_CYCLES);

    EXPECT_EQ(text_of(trades_by_id()), text_of(trades));
    // The stamps are not masked here: later cycles must leave an existing account row alone,
    // last_update included.
    EXPECT_EQ(text_of(query(db(), "SELECT * FROM accounts ORDER BY trade_account")), text_of(accounts));
    // A new run numbers from 2223 again and asks for the account list once. Its first cycle uses
    // 2224 to 2229, so in the second the balances are requests 2231 and 2234. One row per account
    // with these numbers shows that the newest balance replaces the older one.
    EXPECT_EQ(text_of(query(db(), "SELECT trade_account, request_id FROM account_balance ORDER BY trade_account")),
              text_of({Row{{"trade_account", "ACC1"}, {"request_id", 2231}},
                       Row{{"trade_account", "ACC3"}, {"request_id", 2234}}}));
    // Positions accumulate, one row per received message.
    EXPECT_EQ(text_of(query(db(), "SELECT trade_account, count(*) AS n FROM positions GROUP BY trade_account")),
              text_of({Row{{"trade_account", "ACC1"}, {"n", 3}}, Row{{"trade_account", "ACC3"}, {"n", 3}}}));
}

TEST_F(SyncCycle, annotations_survive_later_cycles_beside_hand_entered_trades) {
    server_.set_scenario(base_scenario());
    run_cycles(1, ONE_CYCLE);

    execute(db(), "UPDATE trades SET remarks = 'Sortie trop tôt', evaluation = 4, emotion_state = 'calme',"
                  " screenshot = X'89504E470D0A1A0A' WHERE symbol = 'ESZ5'");
    // No trade_hash is given, so it stays null. In SQL a comparison with null is neither true nor
    // false, so a merge that matches rows by hash has to leave this one alone explicitly or by the
    // way its conditions are written.
    execute(db(), "INSERT INTO trades (trade_account, open_datetime, close_datetime, symbol, entry_price, exit_price,"
                  " profit_loss, quantity, fees, trade_type) VALUES ('ACC1', '2025-03-08 10:00:00',"
                  " '2025-03-08 10:30:00', 'MANUEL', 1.5, 2.5, 1.0, 1.0, 0.0, 'BUY')");
    // Five rows: the four merged trades, one of them annotated, and the hand-entered one.
    const auto before = trades_by_id();

    // A new trade of the account arrives beside the hand-entered one, whose hash is null.
    auto scenario = base_scenario();
    scenario.trades["ACC1"].push_back(trade_late());
    server_.set_scenario(scenario);
    // The second cycle receives the new trade again and would reveal a double insertion.
    run_cycles(2, MANY_CYCLES);

    auto after = trades_by_id();
    // Fatal, because the next check copies the first before.size() rows out of this list and must
    // not run past its end.
    ASSERT_EQ(after.size(), before.size() + 1) << text_of(after);
    // The new trade takes the highest id, so the rows before it must be exactly the earlier five,
    // ids included.
    EXPECT_EQ(text_of(std::vector<Row>(after.begin(), after.begin() + static_cast<long>(before.size()))),
              text_of(before));
    for (const auto& row : after) {
        if (row["symbol"] != "ESZ5") continue;
        EXPECT_EQ(row["remarks"], "Sortie trop tôt");
        // Compared as text so that the kind of the number counts too: the 4 written above reads
        // back as the real 4.0.
        EXPECT_EQ(row["evaluation"].dump(), "4.0");
        EXPECT_EQ(row["emotion_state"], "calme");
        EXPECT_EQ(row["screenshot"], "89504e470d0a1a0a");
    }
    EXPECT_EQ(after.back()["trade_hash"], hash_of(trade_late(), "ACC1"));
    EXPECT_EQ(text_of(query(db(), "SELECT symbol FROM trades WHERE trade_hash IS NULL")),
              text_of({Row{{"symbol", "MANUEL"}}}));
}

TEST_F(SyncCycle, a_dropped_trade_disappears_unless_annotated) {
    server_.set_scenario(base_scenario());
    run_cycles(1, ONE_CYCLE);
    // Gives ACC1 one trade of each kind for the next cycle: ESZ5 is still reported, NQZ5 is
    // dropped but annotated, CLJ5 is dropped without annotation.
    execute(db(), "UPDATE trades SET remarks = 'à revoir' WHERE symbol = 'NQZ5'");
    const auto es_before = query(db(), "SELECT * FROM trades WHERE symbol = 'ESZ5'");
    // Read after the update, so the remark is part of what must survive.
    const auto nq_before = query(db(), "SELECT * FROM trades WHERE symbol = 'NQZ5'");
    const auto dax_before = query(db(), "SELECT * FROM trades WHERE symbol = 'FDAX'");

    // The server now reports only one of ACC1's trades, and none of ACC3's.
    auto scenario = base_scenario();
    scenario.trades["ACC1"] = {trade_es()};
    scenario.trades["ACC3"] = {};
    server_.set_scenario(scenario);
    run_cycles(1, ONE_CYCLE);

    EXPECT_EQ(text_of(query(db(), "SELECT * FROM trades WHERE symbol = 'ESZ5'")), text_of(es_before));
    EXPECT_EQ(text_of(query(db(), "SELECT * FROM trades WHERE symbol = 'NQZ5'")), text_of(nq_before));
    // The only deletion expected: ACC1's answer did arrive, this trade was not in it, and nobody
    // had annotated it.
    EXPECT_TRUE(query(db(), "SELECT * FROM trades WHERE symbol = 'CLJ5'").empty());
    // An account of whose trades nothing arrived keeps them all.
    EXPECT_EQ(text_of(query(db(), "SELECT * FROM trades WHERE symbol = 'FDAX'")), text_of(dax_before));
}

TEST_F(SyncCycle, kill_and_restart_loses_nothing) {
    auto scenario = base_scenario();
    std::vector<Json> many;
    // The trades differ only in their times: each opens a minute after the one before and lasts 30
    // seconds.
    for (int i = 0; i < 1500; ++i) {
        Json trade = trade_es();
        trade["EntryDateTime"] = 1741100000 + 60 * i;
        trade["ExitDateTime"] = 1741100030 + 60 * i;
        many.push_back(trade);
    }
    scenario.trades["ACC1"] = many;
    server_.set_scenario(scenario);
    constexpr const char* SLOW_ANSWERS = "20,5000,60000";
    run_cycles(1, SLOW_ANSWERS);
    execute(db(), "UPDATE trades SET remarks = 'gardé', evaluation = 5 WHERE id IN (1, 750, 1500)");
    const auto stored = trades_by_id();
    // 1500 trades of ACC1 and the one of ACC3.
    ASSERT_EQ(stored.size(), 1501u);

    {
        // Killed in the middle of the history answer, without any chance to clean up.
        KestruneRun run(folder_.path(), journal_arguments(server_.port()), SLOW_ANSWERS);
        // At 200 logged answers out of 1500 the program is still receiving, so the kill falls
        // before the whole history is in.
        ASSERT_TRUE(run.wait_for_log("Reçu HISTORICAL_TRADES_RESPONSE", 200)) << run.log();
        run.kill();
    }
    // Starts on the file exactly as the killed process left it.
    run_cycles(1, SLOW_ANSWERS);

    EXPECT_EQ(text_of(query(db(), "PRAGMA integrity_check")), "{\"integrity_check\":\"ok\"}\n");
    EXPECT_EQ(text_of(trades_by_id()), text_of(stored));
    // The table holds one full set of received trades: whatever the killed run had put there must
    // not be counted on top of the new answer.
    EXPECT_EQ(text_of(query(db(), "SELECT count(*) AS n FROM trades_temp")), "{\"n\":1501}\n");
}

}  // namespace
}  // namespace e2e
