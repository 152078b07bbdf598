// The synchronisation writes: staged trades, balances, positions, accounts, and the merge of trades by hash.
#include "CustomDTCClient/trade_hash.h"
#include "test_support.h"

#include <array>
#include <ostream>
#include <functional>
#include <stdexcept>
#include <thread>

namespace custom_dtc_client::testing {
namespace {

// A received historical trade as the message handler hands it over.
lib::Json trade(const std::string& account, const std::string& symbol, std::int64_t exit_time, double exit_price,
                std::int64_t request_id = 2224) {
    // Entry lies 300 s before exit, and the profit follows from the prices: an exit at 5010.5
    // gives (5010.5 - 5000.25) * 50 = 512.5. Calls with the same account, symbol, time and price
    // therefore describe the same trade; the request id may differ without making it another one,
    // which the merge tests rely on.
    return lib::Json{{"Type", 10102},
                     {"RequestID", request_id},
                     {"Symbol", symbol},
                     {"TradeAccount", account},
                     {"EntryDateTime", exit_time - 300},
                     {"ExitDateTime", exit_time},
                     {"EntryPrice", 5000.25},
                     {"ExitPrice", exit_price},
                     {"TradeType", 1},
                     {"EntryQuantity", 1},
                     {"ClosedProfitLoss", (exit_price - 5000.25) * 50},
                     {"Commission", 4.2}};
}

// Gives each test a new encrypted database and the steps of a synchronisation. db is declared
// after dir because its path comes from dir; being destroyed first, it closes the file before dir
// goes.
class Writes : public ::testing::Test {
protected:
    ScratchDir dir;
    DBManager db{dir / "trades.db", TEST_PASSPHRASE};

    // One synchronisation cycle of the given accounts with these received trades.
    void cycle(const std::vector<std::string>& accounts, const std::vector<lib::Json>& received) {
        // Order matters: the staging table is emptied first, or trades of the previous cycle would
        // count as reported again. The trades of all accounts are staged before the first merge,
        // so each merge has to pick out its own account's rows. Statistics are written as zeros,
        // whatever was received.
        db.clear_trades_temp();
        for (const auto& t : received) db.insert_trade_temp(t);
        for (const auto& a : accounts) {
            db.sync_trades_with_temp(a);
            db.update_statistics(a, 0.0, 0, 0.0);
        }
    }

    void add_hand_entered(const std::string& account, const std::string& symbol) {
        // Leaves trade_hash NULL, which is what tells a hand-entered trade from a synchronised one
        // in these tests. The arguments are pasted into the SQL and must hold no quote.
        exec(db, "INSERT INTO trades (trade_account, open_datetime, close_datetime, symbol, entry_price,"
                 " exit_price, profit_loss, quantity, fees, trade_type) VALUES ('" +
                     account + "', '2025-03-05 10:00:00', '2025-03-05 11:00:00', '" + symbol +
                     "', 10, 12, 20, 10, 1, 'BUY');");
    }

    std::vector<std::string> trades() {
        // Shows only whether a hash is present, so expected rows need not spell it out. The ids
        // are included because the merge tests check that kept trades keep theirs.
        return rows_of(db, "SELECT id, trade_hash IS NOT NULL AS hashed, trade_account, symbol, exit_price"
                           " FROM trades ORDER BY id;");
    }

    bool transaction_open() {
        return db.with_connection([](Connection& c) { return c.in_transaction(); });
    }
};

// ------------------------------------------------------------ staged trades

struct StagedCase {
    // The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* received;
    const char* row;  // trades_temp row without id and hash
};

// Times are read as UTC seconds with the fraction dropped: 1741094400.5 becomes 13:20:00. Prices
// are rounded to four decimals, 5000.12345 to 5000.1235, and money to two: 1025.125 and 0.125 are
// exact ties and go to the even digit, 1025.12 and 0.12, while 2.675 is stored as a double
// slightly below it and gives 2.67. The quantity is the entry's unless zero, then the exit's, then
// the largest open one even if zero, else NULL. Missing amounts become 0.0, missing texts NULL.
const std::array<StagedCase, 8> STAGED_CASES = {{
    {"full_trade",
     R"({"Type":10102,"RequestID":5,"Symbol":"ESM5","TradeAccount":"ACC1","EntryDateTime":1741094100,)"
     R"("ExitDateTime":1741094400.5,"EntryPrice":5000.12345,"ExitPrice":5010.5,"TradeType":1,"EntryQuantity":2,)"
     R"("ClosedProfitLoss":1025.125,"Commission":2.675})",
     R"({"trade_account":"ACC1","open_datetime":"2025-03-04 13:15:00","close_datetime":"2025-03-04 13:20:00",)"
     R"("symbol":"ESM5","entry_price":5000.1235,"exit_price":5010.5,"profit_loss":1025.12,"quantity":2.0,)"
     R"("fees":2.67,"trade_type":"BUY"})"},
    {"exit_quantity_when_entry_quantity_is_zero", R"({"EntryQuantity":0,"ExitQuantity":2,"TradeType":2})",
     R"({"trade_account":null,"open_datetime":null,"close_datetime":null,"symbol":null,"entry_price":0.0,)"
     R"("exit_price":0.0,"profit_loss":0.0,"quantity":2.0,"fees":0.0,"trade_type":"SELL"})"},
    {"max_open_quantity_even_zero", R"({"EntryQuantity":0,"ExitQuantity":0,"MaxOpenQuantity":0,"TradeType":0})",
     R"({"trade_account":null,"open_datetime":null,"close_datetime":null,"symbol":null,"entry_price":0.0,)"
     R"("exit_price":0.0,"profit_loss":0.0,"quantity":0.0,"fees":0.0,"trade_type":"UNKNOWN"})"},
    {"no_quantity_and_no_type", R"({"Symbol":"NQM5"})",
     R"({"trade_account":null,"open_datetime":null,"close_datetime":null,"symbol":"NQM5","entry_price":0.0,)"
     R"("exit_price":0.0,"profit_loss":0.0,"quantity":null,"fees":0.0,"trade_type":"UNKNOWN"})"},
    {"unusable_times_give_null", R"({"EntryDateTime":"soon","ExitDateTime":1e300,"TradeType":1.0})",
     R"({"trade_account":null,"open_datetime":null,"close_datetime":null,"symbol":null,"entry_price":0.0,)"
     R"("exit_price":0.0,"profit_loss":0.0,"quantity":null,"fees":0.0,"trade_type":"BUY"})"},
    {"integer_amounts_unchanged", R"({"EntryPrice":5000,"ClosedProfitLoss":-12,"Commission":0.125})",
     R"({"trade_account":null,"open_datetime":null,"close_datetime":null,"symbol":null,"entry_price":5000.0,)"
     R"("exit_price":0.0,"profit_loss":-12.0,"quantity":null,"fees":0.12,"trade_type":"UNKNOWN"})"},
    {"non_ascii_symbol_kept", R"({"Symbol":"\u00e9t\u00e9","TradeAccount":"Compte \u00e9"})",
     R"({"trade_account":"Compte \u00e9","open_datetime":null,"close_datetime":null,"symbol":"\u00e9t\u00e9",)"
     R"("entry_price":0.0,"exit_price":0.0,"profit_loss":0.0,"quantity":null,"fees":0.0,"trade_type":"UNKNOWN"})"},
    {"type_three_is_unknown", R"({"TradeType":3})",
     R"({"trade_account":null,"open_datetime":null,"close_datetime":null,"symbol":null,"entry_price":0.0,)"
     R"("exit_price":0.0,"profit_loss":0.0,"quantity":null,"fees":0.0,"trade_type":"UNKNOWN"})"},
}};

// GoogleTest finds this by the argument's type and prints the case's name in messages; otherwise
// it would fall back on a dump of the struct's bytes.
void PrintTo(const StagedCase& c, std::ostream* os) { *os << c.name; }

// Writes already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StagedTrade : public Writes, public ::testing::WithParamInterface<StagedCase> {};

TEST_P(StagedTrade, stores_hash_and_converted_values) {
    const lib::Json received = lib::Json::parse(GetParam().received);
    db.insert_trade_temp(received);
    const auto expected = nlohmann::ordered_json::parse(GetParam().row).dump();
    EXPECT_EQ(rows_of(db, "SELECT trade_account, open_datetime, close_datetime, symbol, entry_price, exit_price,"
                          " profit_loss, quantity, fees, trade_type FROM trades_temp;"),
              std::vector<std::string>{expected});
    // The hash is taken from the message as received, before rounding and conversion, and must
    // equal what compute_trade_hash gives for it.
    EXPECT_EQ(rows_of(db, "SELECT trade_hash FROM trades_temp;"),
              (std::vector<std::string>{lib::Json{{"trade_hash", compute_trade_hash(received)}}.dump()}));
}

INSTANTIATE_TEST_SUITE_P(Cases, StagedTrade, ::testing::ValuesIn(STAGED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Writes, staged_trade_with_a_price_that_is_not_a_number_stores_nothing) {
    // A text is refused even when it reads like a number. The exception is std::invalid_argument,
    // not DatabaseError, as the fault is in the message and not in the database.
    EXPECT_THROW(db.insert_trade_temp(lib::Json::parse(R"({"EntryPrice":"5000.25"})")), std::invalid_argument);
    EXPECT_THROW(db.insert_trade_temp(lib::Json::parse(R"({"Commission":[1]})")), std::invalid_argument);
    EXPECT_EQ(rows_of(db, "SELECT count(*) AS n FROM trades_temp;"), std::vector<std::string>{R"({"n":0})"});
    EXPECT_FALSE(transaction_open());
}

TEST_F(Writes, staged_batch_stores_the_rows_single_staging_would_and_reports_unusable_trades) {
    const lib::Json good1 = trade("ACC1", "ESM5", 1741094400, 5010.5);
    // The full_trade case, so that a message with values to round also goes through both ways of
    // staging.
    const lib::Json good2 = lib::Json::parse(STAGED_CASES[0].received);
    // Leaves out the id, as the two ways of staging need not number their rows alike, but orders
    // by it to compare the order of staging.
    const std::string row_sql = "SELECT trade_hash, trade_account, open_datetime, close_datetime, symbol, entry_price,"
                                " exit_price, profit_loss, quantity, fees, trade_type FROM trades_temp ORDER BY id;";
    db.insert_trade_temp(good1);
    db.insert_trade_temp(good2);
    const auto singles = rows_of(db, row_sql);
    db.clear_trades_temp();

    // The unusable trade stands in the middle: the one after it must still be stored. Where
    // insert_trade_temp throws for such a trade, the batch returns one error text for it, naming
    // the field, and goes on.
    const auto errors = db.insert_trades_temp({good1, lib::Json::parse(R"({"ExitPrice":"high"})"), good2});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ExitPrice"), std::string::npos) << errors[0];
    EXPECT_EQ(rows_of(db, row_sql), singles);
    EXPECT_FALSE(transaction_open());
}

// ---------------------------------------------------- accounts and answers

// Groups written one after another share the open step: nothing of them is in
// the file for another connection until the commit, the lock is held only
// while a step is open, and an error drops the open step's rows of every
// group in it, after which the next group begins a new step.
TEST_F(Writes, staging_in_groups_shares_the_open_step_and_loses_only_it_on_an_error) {
    const auto group = [](std::vector<std::pair<const char*, double>> trades) {
        std::vector<StagedRow> rows;
        for (const auto& [symbol, price] : trades)
            rows.push_back(DBManager::staged_row(trade("ACC1", symbol, 1741094400, price)));
        return rows;
    };
    // A separate connection sees only what is committed, which db's own connection could not show.
    Connection other = Connection::open_encrypted(db.db_path(), TEST_PASSPHRASE, OpenMode::existing);
    // Without this the lock probe below could wait for the lock instead of answering at once.
    other.exec("PRAGMA busy_timeout = 0;");
    const auto staged_outside = [&] { return rows_of(other, "SELECT symbol FROM trades_temp ORDER BY id;"); };
    // Tries to take the write lock and gives it straight back, so a positive answer leaves nothing
    // locked.
    const auto lock_is_free = [&] {
        try {
            other.exec("BEGIN IMMEDIATE;");
            other.exec("ROLLBACK;");
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    };

    DBManager::Staging staging(db);
    // Two groups, 2 + 1 rows, go into one step: the second write joins the open transaction
    // instead of committing the first.
    staging.write(group({{"ESM5", 1.0}, {"NQM5", 2.0}}));
    staging.write(group({{"CLM5", 3.0}}));
    EXPECT_TRUE(staging.open());
    EXPECT_FALSE(lock_is_free());
    EXPECT_TRUE(staged_outside().empty());
    staging.commit();
    EXPECT_FALSE(staging.open());
    EXPECT_TRUE(lock_is_free());
    EXPECT_EQ(staging.committed(), 3u);
    EXPECT_EQ(staged_outside(), (std::vector<std::string>{R"({"symbol":"ESM5"})", R"({"symbol":"NQM5"})",
                                                          R"({"symbol":"CLM5"})"}));

    // Created while no step is open, so it is committed on its own; inside a step it would vanish
    // with the rollback it is meant to cause.
    exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON trades_temp WHEN NEW.symbol = 'GCM5'"
             " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    staging.write(group({{"6EM5", 4.0}}));
    // ZBM5 goes in and GCM5 is refused. The rollback takes ZBM5 and also 6EM5, which the earlier
    // write had put into the same step, though that write had succeeded.
    EXPECT_THROW(staging.write(group({{"ZBM5", 5.0}, {"GCM5", 6.0}})), DatabaseError);
    EXPECT_FALSE(staging.open());
    EXPECT_TRUE(lock_is_free());
    exec(db, "DROP TRIGGER refuse;");
    staging.write(group({{"SIM5", 7.0}}));
    staging.commit();
    // The three rows committed before the error plus SIM5; the rows lost with the failed step are
    // not counted.
    EXPECT_EQ(staging.committed(), 4u);
    EXPECT_EQ(staged_outside().size(), 4u);
    EXPECT_EQ(staged_outside().back(), R"({"symbol":"SIM5"})");
    EXPECT_FALSE(transaction_open());
}

TEST_F(Writes, recorded_account_is_never_changed_by_recording_it_again) {
    db.insert_account({{"trade_account", "ACC1"}});
    exec(db, "UPDATE accounts SET base_capital = 25000 WHERE trade_account = 'ACC1';");
    const auto before = rows_of(db, "SELECT * FROM accounts;");
    // The account exists, so the new balance 99.0 is ignored as well: recording only adds an
    // account and never overwrites what the trader set, here base_capital.
    db.insert_account({{"trade_account", "ACC1"}, {"current_balance", 99.0}});
    EXPECT_EQ(rows_of(db, "SELECT * FROM accounts;"), before);
    EXPECT_EQ(rows_of(db, "SELECT trade_account, current_balance, base_capital FROM accounts;"),
              std::vector<std::string>{R"({"trade_account":"ACC1","current_balance":0.0,"base_capital":25000.0})"});
}

TEST_F(Writes, balance_replaces_the_account_row_with_values_as_received) {
    const lib::Json first = lib::Json::parse(
        R"({"Type":600,"RequestID":2225,"TradeAccount":"ACC1","CashBalance":1000.5,"AccountCurrency":"USD",)"
        R"("TotalNumberMessages":1,"MessageNumber":1,"InfoText":"dropped"})");
    const lib::Json second = lib::Json::parse(
        R"({"Type":600,"RequestID":2228,"TradeAccount":"ACC1","CashBalance":1200,"BalanceAvailableForNewPositions":900.25,)"
        R"("SecuritiesValue":0.0,"MarginRequirement":150.5,"NoAccountBalances":0,"Unsolicited":1})");
    db.insert_account_balance(balance_map(first));
    db.insert_account_balance(balance_map(second));
    // The second message replaces the row as a whole and is not merged into it: account_currency,
    // USD in the first, is null because the second did not bring it. last_update varies with the
    // clock, so only its presence is checked.
    EXPECT_EQ(rows_of(db, "SELECT trade_account, request_id, cash_balance, balance_available, account_currency,"
                          " securities_value, margin_requirement, total_number_messages, message_number,"
                          " no_account_balances, unsolicited, last_update IS NOT NULL AS stamped FROM account_balance;"),
              std::vector<std::string>{
                  R"({"trade_account":"ACC1","request_id":2228,"cash_balance":1200.0,"balance_available":900.25,)"
                  R"("account_currency":null,"securities_value":0.0,"margin_requirement":150.5,)"
                  R"("total_number_messages":null,"message_number":null,"no_account_balances":0,"unsolicited":1,"stamped":1})"});
    // Eleven entries are as many as the table has columns besides last_update, although this
    // message brings values for only six of them.
    EXPECT_EQ(balance_map(first).size(), 11u);
    EXPECT_FALSE(balance_map(first).contains("InfoText"));
}

TEST_F(Writes, every_position_adds_a_row_with_four_values_always_null) {
    const lib::Json received = lib::Json::parse(
        R"({"Type":306,"RequestID":2226,"TotalNumberMessages":1,"MessageNumber":1,"Symbol":"ESM5","Exchange":"CME",)"
        R"("Quantity":2,"AveragePrice":5001.25,"PositionIdentifier":"P1","TradeAccount":"ACC1","NoPositions":0,)"
        R"("Unsolicited":0,"MarginRequirement":1200.0,"EntryDateTime":1741094100})");
    const lib::Json map = position_map(received);
    // Again as many entries as the table has columns, id and last_update aside.
    EXPECT_EQ(map.size(), 15u);
    // The same map twice gives two rows that differ in their id: positions are appended as a
    // record of updates, while a balance replaces its account's row.
    db.insert_position_update(map);
    db.insert_position_update(map);
    // entry_datetime stays the received number, held as text because the column is TEXT; it is not
    // turned into a date as the trade times are.
    EXPECT_EQ(rows_of(db, "SELECT id, request_id, symbol, exchange, trade_account, quantity, average_price,"
                          " position_identifier, margin_requirement, entry_datetime, open_profit_loss, high_price,"
                          " low_price, quantity_limit, no_positions, unsolicited FROM positions ORDER BY id;"),
              (std::vector<std::string>{
                  R"({"id":1,"request_id":2226,"symbol":"ESM5","exchange":"CME","trade_account":"ACC1","quantity":2.0,)"
                  R"("average_price":5001.25,"position_identifier":"P1","margin_requirement":1200.0,)"
                  R"("entry_datetime":"1741094100","open_profit_loss":null,"high_price":null,"low_price":null,)"
                  R"("quantity_limit":null,"no_positions":0,"unsolicited":0})",
                  R"({"id":2,"request_id":2226,"symbol":"ESM5","exchange":"CME","trade_account":"ACC1","quantity":2.0,)"
                  R"("average_price":5001.25,"position_identifier":"P1","margin_requirement":1200.0,)"
                  R"("entry_datetime":"1741094100","open_profit_loss":null,"high_price":null,"low_price":null,)"
                  R"("quantity_limit":null,"no_positions":0,"unsolicited":0})"}));
}

// ------------------------------------------------------------------ merge

TEST_F(Writes, merge_inserts_new_trades_also_beside_hand_entered_ones) {
    // Takes id 1 before any merge, so the new trades must get 2 and 3 and the row without a hash
    // must be left alone.
    add_hand_entered("ACC1", "MANUAL");
    cycle({"ACC1"}, {trade("ACC1", "ESM5", 1741094400, 5010.5), trade("ACC1", "NQM5", 1741095400, 21000.0)});
    EXPECT_EQ(trades(), (std::vector<std::string>{
                            R"({"id":1,"hashed":0,"trade_account":"ACC1","symbol":"MANUAL","exit_price":12.0})",
                            R"({"id":2,"hashed":1,"trade_account":"ACC1","symbol":"ESM5","exit_price":5010.5})",
                            R"({"id":3,"hashed":1,"trade_account":"ACC1","symbol":"NQM5","exit_price":21000.0})"}));
    EXPECT_EQ(rows_of(db, "SELECT trade_account, status, last_sync IS NOT NULL AS stamped FROM sync_status;"),
              std::vector<std::string>{R"({"trade_account":"ACC1","status":"SYNCED","stamped":1})"});
    // The zeros are those cycle() passes to update_statistics; the merge itself does not fill in
    // the two new trades.
    EXPECT_EQ(rows_of(db, "SELECT * FROM statistics;"),
              std::vector<std::string>{R"({"trade_account":"ACC1","closed_trades_profit_loss":0.0,"total_trades":0,"total_filled_quantity":0.0})"});
}

TEST_F(Writes, merge_of_the_same_batch_again_keeps_rows_ids_and_annotations) {
    const std::vector<lib::Json> batch = {trade("ACC1", "ESM5", 1741094400, 5010.5)};
    cycle({"ACC1"}, batch);
    // Marks the stored row with all four annotations, none of which exist in trades_temp, so a
    // merge that deleted and inserted the row again would lose them along with the id.
    exec(db, "UPDATE trades SET remarks = 'patient entry', evaluation = 4, emotion_state = 'calme',"
             " screenshot = x'89504e47' WHERE id = 1;");
    const auto before = rows_of(db, "SELECT * FROM trades;");
    // Same trade, answered to a later request.
    cycle({"ACC1"}, {trade("ACC1", "ESM5", 1741094400, 5010.5, 2230)});
    EXPECT_EQ(rows_of(db, "SELECT * FROM trades;"), before);
}

TEST_F(Writes, two_identical_trades_of_one_cycle_become_two_rows) {
    const lib::Json t = trade("ACC1", "ESM5", 1741094400, 5010.5);
    // Both staged rows carry the same hash, so the merge has to count occurrences and not merely
    // ask whether the hash is known: two staged against none stored adds two, and two against two
    // in the next cycle adds none.
    cycle({"ACC1"}, {t, t});
    EXPECT_EQ(trades().size(), 2u);
    cycle({"ACC1"}, {t, t});
    EXPECT_EQ(trades().size(), 2u);
}

TEST_F(Writes, merge_deletes_a_vanished_unannotated_trade_of_the_account_only) {
    cycle({"ACC1", "ACC2"}, {trade("ACC1", "ESM5", 1741094400, 5010.5), trade("ACC1", "NQM5", 1741095400, 21000.0),
                             trade("ACC2", "CLM5", 1741096400, 70.5)});
    // The next cycle no longer reports NQM5 for ACC1 and nothing for ACC2.
    cycle({"ACC1", "ACC2"}, {trade("ACC1", "ESM5", 1741094400, 5010.5)});
    // NQM5, id 2, is gone because ACC1 still reported another trade. ACC2 reported nothing at all
    // and keeps CLM5: an account without staged rows is not taken as one whose trades have all
    // vanished, yet it is marked SYNCED.
    EXPECT_EQ(trades(), (std::vector<std::string>{
                            R"({"id":1,"hashed":1,"trade_account":"ACC1","symbol":"ESM5","exit_price":5010.5})",
                            R"({"id":3,"hashed":1,"trade_account":"ACC2","symbol":"CLM5","exit_price":70.5})"}));
    EXPECT_EQ(rows_of(db, "SELECT trade_account, status FROM sync_status ORDER BY trade_account;"),
              (std::vector<std::string>{R"({"trade_account":"ACC1","status":"SYNCED"})",
                                        R"({"trade_account":"ACC2","status":"SYNCED"})"}));
}

TEST_F(Writes, hand_entered_trades_survive_every_merge) {
    add_hand_entered("ACC1", "MANUAL");
    cycle({"ACC1"}, {});
    cycle({"ACC1"}, {trade("ACC1", "ESM5", 1741094400, 5010.5)});
    cycle({"ACC1"}, {trade("ACC1", "NQM5", 1741095400, 21000.0)});
    // ESM5 was stored as id 2 by the second cycle and deleted by the third, since it was no longer
    // reported and had no annotation. NQM5 gets id 3, so the freed id is not used again.
    EXPECT_EQ(trades(), (std::vector<std::string>{
                            R"({"id":1,"hashed":0,"trade_account":"ACC1","symbol":"MANUAL","exit_price":12.0})",
                            R"({"id":3,"hashed":1,"trade_account":"ACC1","symbol":"NQM5","exit_price":21000.0})"}));
}

TEST_F(Writes, merge_rewrites_only_the_trades_whose_values_changed) {
    cycle({"ACC1"}, {trade("ACC1", "ESM5", 1741094400, 5010.5), trade("ACC1", "NQM5", 1741095400, 21000.0)});
    exec(db, "UPDATE trades SET fees = 99 WHERE symbol = 'NQM5';");
    // Made after the manual change above, so that one is not noted. The trigger fires for each row
    // an UPDATE touches, even if its values stay the same, and would therefore reveal a needless
    // rewrite of ESM5, id 1.
    exec(db, "CREATE TABLE rewritten (id INTEGER);"
             "CREATE TRIGGER note_rewrite AFTER UPDATE ON trades BEGIN INSERT INTO rewritten VALUES (NEW.id); END;");
    cycle({"ACC1"}, {trade("ACC1", "ESM5", 1741094400, 5010.5), trade("ACC1", "NQM5", 1741095400, 21000.0)});
    EXPECT_EQ(rows_of(db, "SELECT id FROM rewritten;"), std::vector<std::string>{R"({"id":2})"});
    EXPECT_EQ(rows_of(db, "SELECT fees FROM trades ORDER BY id;"),
              (std::vector<std::string>{R"({"fees":4.2})", R"({"fees":4.2})"}));
}

// More new trades than one write step takes: a merge cut short by an error
// keeps the steps it committed, each row whole and in staged order, and the
// next merge adds the rest in the same order.
TEST(SteppedMerge, a_merge_cut_short_is_finished_by_the_next_one) {
    constexpr int COUNT = 6000;
    ScratchDir dir;
    // With at most 1000 rows to a step, 6000 trades need at least six transactions, so an error
    // late in the merge finds earlier steps already committed.
    DBManager db(dir / "trades.db", TEST_PASSPHRASE, StepLimits{.max_rows = 1000});
    std::vector<lib::Json> received;
    for (int i = 0; i < COUNT; ++i) {
        std::string symbol = "S";  // (GCC 12 warns wrongly on "S" + std::to_string(i))
        symbol += std::to_string(i);
        received.push_back(trade("ACC1", symbol, 1741094400 + i, 5000.5));
    }
    db.clear_trades_temp();
    db.insert_trades_temp(received);
    // Refuses the 5001st trade, symbols being counted from S0.
    exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON trades WHEN NEW.symbol = 'S5000'"
             " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(db.sync_trades_with_temp("ACC1"), DatabaseError);
    EXPECT_FALSE(db.with_connection([](Connection& c) { return c.in_transaction(); }));
    // dense checks that the ids run from 1 without a gap, in_order that the row with id k holds
    // S(k-1), so id 1 holds S0. The parentheses around id - 1 are needed, because || binds more
    // tightly than minus in SQLite.
    const auto kept = rows_of(db, "SELECT count(*) AS n, min(id) = 1 AND max(id) = count(*) AS dense,"
                                  " sum(symbol = 'S' || (id - 1)) = count(*) AS in_order FROM trades;");
    ASSERT_EQ(kept.size(), 1u);
    // The number of rows kept is left open, since it depends on where the steps were cut; what
    // counts is that they form an unbroken beginning of the staged trades.
    EXPECT_NE(kept[0].find(R"("dense":1,"in_order":1)"), std::string::npos) << kept[0];
    EXPECT_NE(kept[0], R"({"n":0,"dense":null,"in_order":null})") << "no step was committed";
    // The status row comes last, so a merge cut short does not leave the account marked as
    // synchronised.
    EXPECT_EQ(rows_of(db, "SELECT count(*) AS n FROM sync_status;"), std::vector<std::string>{R"({"n":0})"});

    exec(db, "DROP TRIGGER refuse;");
    // Nothing is staged again: the first attempt left trades_temp as it was, and the merge adds
    // what trades still lacks.
    db.sync_trades_with_temp("ACC1");
    EXPECT_EQ(rows_of(db, "SELECT count(*) AS n, sum(symbol = 'S' || (id - 1)) AS in_order FROM trades;"),
              std::vector<std::string>{R"({"n":6000,"in_order":6000})"});
    EXPECT_EQ(rows_of(db, "SELECT status FROM sync_status;"), std::vector<std::string>{R"({"status":"SYNCED"})"});
}

// ------------------------------------------------ the work of a merge's rows

// How much SQLite works through one merge of `account`: the connection's
// progress handler counts its virtual-machine steps, which grow with the rows
// a statement visits whatever the machine's speed.
std::uint64_t merge_work(DBManager& db, const std::string& account) {
    std::uint64_t steps = 0;
    const auto count = [](void* counter) {
        // Runs inside SQLite for each step counted and must return 0, as any other value would
        // interrupt the statement. It captures nothing, which lets it convert to the C function
        // pointer SQLite takes; the counter arrives through the void pointer.
        ++*static_cast<std::uint64_t*>(counter);
        return 0;
    };
    // Takes the handler off again when merge_work is left, also by an exception. Otherwise the
    // connection would go on writing to steps, a local variable that no longer exists.
    struct Counting {
        DBManager& db;
        ~Counting() {
            db.with_connection([](Connection& c) { sqlite3_progress_handler(c.handle(), 0, nullptr, nullptr); });
        }
    } counting{db};
    db.with_connection([&](Connection& c) { sqlite3_progress_handler(c.handle(), 1, count, &steps); });
    db.sync_trades_with_temp(account);
    return steps;
}

// The account's trades, stored by an earlier merge, of which the next merge
// must write ROWS_TO_WRITE rows.
constexpr int ROWS_TO_WRITE = 40;

// One reason for which a merge has to write rows, as SQL that brings it about in a database
// already merged.
struct RowWorkCase {
    const char* name;
    // Makes ROWS_TO_WRITE of ACC1's `history` stored rows need writing;
    // `every` is history / ROWS_TO_WRITE.
    std::string (*work)(int every);
};

// ACC1 is merged second, so with a history of 400 its rows have ids 401 to 800. every is then 10,
// and id % 10 = 0 picks 410, 420 up to 800, which makes 40 rows; with 4000 trades every is 100 and
// again 40 rows are picked.
const std::array<RowWorkCase, 3> ROW_WORK_CASES = {{
    // Their values changed (written by another writer or an earlier version).
    {"changed", [](int every) {
         return "UPDATE trades SET fees = fees + 1 WHERE trade_account = 'ACC1' AND id % " + std::to_string(every) +
                " = 0;";
     }},
    // Synchronised trades the platform no longer reports.
    {"vanished", [](int) {
         // Adds 40 rows whose hashes match no staged trade and which carry no annotation, so the
         // merge deletes them. The number does not depend on the history, hence the unnamed
         // parameter.
         return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(ROWS_TO_WRITE) +
                ") INSERT INTO trades (trade_hash, trade_account, symbol) SELECT 'vanished-' || i, 'ACC1', 'OLD'"
                " FROM n;";
     }},
    // Deleted in the journal while the platform still reports them.
    {"added", [](int every) {
         return "DELETE FROM trades WHERE trade_account = 'ACC1' AND id % " + std::to_string(every) + " = 0;";
     }},
}};

void PrintTo(const RowWorkCase& c, std::ostream* os) { *os << c.name; }

class MergeRowWork : public ::testing::TestWithParam<RowWorkCase> {
protected:
    // The work of one row the merge writes, over a history of `history`
    // trades for each of two accounts, the other one staged first.
    double work_per_row(int history) {
        ScratchDir dir;
        DBManager db(dir / "trades.db", TEST_PASSPHRASE);
        std::vector<lib::Json> received;
        for (const char* account : {"ACC0", "ACC1"})
            for (int i = 0; i < history; ++i) {
                std::string symbol = "S";  // (GCC 12 warns wrongly on "S" + std::to_string(i))
                symbol += std::to_string(i);
                received.push_back(trade(account, symbol, 1741094400 + i, 5000.5));
            }
        // ACC0's rows are staged in front of ACC1's, so a statement that searches the staged
        // trades from the start has to pass all of them first and its cost shows.
        db.insert_trades_temp(received);
        db.sync_trades_with_temp("ACC0");
        db.sync_trades_with_temp("ACC1");  // its status row, which the next merges replace
        // The fixed share of a merge, including what it spends comparing the whole history.
        // Subtracting it below leaves the work caused by the 40 rows alone.
        const std::uint64_t nothing_to_write = merge_work(db, "ACC1");
        exec(db, GetParam().work(history / ROWS_TO_WRITE));
        const std::uint64_t rows_to_write = merge_work(db, "ACC1");
        // The merge wrote exactly those rows: a second one finds nothing to write.
        EXPECT_EQ(merge_work(db, "ACC1"), nothing_to_write);
        return static_cast<double>(rows_to_write - nothing_to_write) / ROWS_TO_WRITE;
    }
};

// A row the merge writes costs the same whatever the history's length: no
// statement run per row reads the staged trades one by one (a merge of a
// history whose rows all changed would take hours).
TEST_P(MergeRowWork, a_written_row_costs_the_same_in_a_ten_times_longer_history) {
    const double short_history = work_per_row(400);
    const double long_history = work_per_row(4000);
    // A cost of zero would mean that the merge wrote nothing or nothing was counted, and the
    // comparison below would say little.
    EXPECT_GT(short_history, 0.0);
    // If each written row read the staged trades one by one, its cost would grow about tenfold
    // with the history. The factor 1.5 leaves room for the slightly deeper index trees of the
    // longer one.
    EXPECT_LE(long_history, 1.5 * short_history)
        << "work per row: " << short_history << " at 400 trades, " << long_history << " at 4,000";
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeRowWork, ::testing::ValuesIn(ROW_WORK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- stopping

// Stops `db` from inside a statement: a trigger calls it at a chosen row.
void stop_at(DBManager& db, const std::string& trigger) {
    db.with_connection([&](Connection& c) {
        // The function exists on this connection only, with the manager as its user data. It has
        // to be registered before a statement fires the trigger that names it. stop() is thus
        // called from within the merge's own statement, so it must not wait for that merge to end.
        sqlite3_create_function(
            c.handle(), "stop_writes", 0, SQLITE_UTF8, &db,
            [](sqlite3_context* context, int, sqlite3_value**) {
                static_cast<DBManager*>(sqlite3_user_data(context))->stop();
            },
            nullptr, nullptr);
        c.exec(trigger);
    });
}

// A stop while a merge writes its steps ends the merge within a row, with
// WriteStopped rather than a database error: the open step is committed,
// nothing stays open or half written, and the merge of the next run writes
// the rest.
TEST(StoppedWrites, a_merge_ends_after_its_open_step_and_the_next_run_finishes_it) {
    constexpr int COUNT = 1000;
    ScratchDir dir;
    std::vector<lib::Json> received;
    for (int i = 0; i < COUNT; ++i) {
        std::string symbol = "S";
        symbol += std::to_string(i);
        received.push_back(trade("ACC1", symbol, 1741094400 + i, 5000.5));
    }
    std::vector<std::string> merged;
    {
        // Steps of 100 rows, so that the stop at row 450 falls in the middle of the fifth step.
        DBManager db(dir / "trades.db", TEST_PASSPHRASE, StepLimits{.max_rows = 100});
        db.insert_trades_temp(received);
        db.sync_trades_with_temp("ACC1");
        merged = rows_of(db, "SELECT * FROM trades ORDER BY id;");
        // Changes each stored trade, so the merge has 1000 rows to put right: fees go from 4.2 to
        // 5.2 and back. Removing the status row lets the checks below tell whether a later merge
        // got as far as writing it.
        exec(db, "UPDATE trades SET fees = fees + 1; DELETE FROM sync_status;");
        stop_at(db, "CREATE TRIGGER stop_at AFTER UPDATE ON trades WHEN NEW.id = 450"
                    " BEGIN SELECT stop_writes(); END;");

        EXPECT_THROW(db.sync_trades_with_temp("ACC1"), WriteStopped);
        // Four steps, rows 1 to 400, were complete. The 50 rows of the fifth are committed rather
        // than rolled back, and the count together with the highest id shows that exactly rows 1
        // to 450 were restored.
        EXPECT_FALSE(db.with_connection([](Connection& c) { return c.in_transaction(); }));
        // Rows 401 to 450 were the open step.
        EXPECT_EQ(rows_of(db, "SELECT count(*) AS n, max(id) AS last FROM trades WHERE fees = 4.2;"),
                  std::vector<std::string>{R"({"n":450,"last":450})"});
        EXPECT_EQ(rows_of(db, "SELECT count(*) AS n FROM sync_status;"), std::vector<std::string>{R"({"n":0})"});
        EXPECT_EQ(rows_of(db, "PRAGMA integrity_check;"), std::vector<std::string>{R"({"integrity_check":"ok"})"});
        // Has to go before the next run: the trigger is stored in the file, but its function
        // stop_writes is known to this connection only, so an update from another one would fail.
        exec(db, "DROP TRIGGER stop_at;");
        // For good: the merge asked again begins no step.
        EXPECT_THROW(db.sync_trades_with_temp("ACC1"), WriteStopped);
    }
    // A new manager is needed, because a stopped one stays stopped. The staged trades are still in
    // the file, so the merge can go on without receiving them again.
    DBManager next_run(dir / "trades.db", TEST_PASSPHRASE);
    next_run.sync_trades_with_temp("ACC1");
    EXPECT_EQ(rows_of(next_run, "SELECT * FROM trades ORDER BY id;"), merged);
    EXPECT_EQ(rows_of(next_run, "SELECT status FROM sync_status;"),
              std::vector<std::string>{R"({"status":"SYNCED"})"});
}

// Once stopped, staging commits the step it holds open for the groups to come
// and writes no more, and emptying trades_temp begins no step either.
TEST_F(Writes, a_stop_commits_the_open_staging_step_and_no_step_begins_after_it) {
    const auto group = [](std::vector<const char*> symbols) {
        std::vector<StagedRow> rows;
        for (const char* symbol : symbols)
            rows.push_back(DBManager::staged_row(trade("ACC1", symbol, 1741094400, 5010.5)));
        return rows;
    };
    const auto staged = [&] { return rows_of(db, "SELECT symbol FROM trades_temp ORDER BY id;"); };
    const std::vector<std::string> first_group = {R"({"symbol":"ESM5"})", R"({"symbol":"NQM5"})"};

    DBManager::Staging staging(db);
    staging.write(group({"ESM5", "NQM5"}));
    ASSERT_TRUE(staging.open());
    // The step with ESM5 and NQM5 is still open at this point; stop() itself need not commit it,
    // as the next write does.
    db.stop();
    // Commits the two rows already written and then throws, without storing anything of the group
    // it was given.
    EXPECT_THROW(staging.write(group({"CLM5", "GCM5"})), WriteStopped);
    EXPECT_FALSE(staging.open());
    EXPECT_EQ(staging.committed(), 2u);
    EXPECT_EQ(staged(), first_group);

    EXPECT_THROW(db.insert_trades_temp({trade("ACC1", "ZBM5", 1741094400, 110.5)}), WriteStopped);
    // The refusal to clear matters for the next run, which can still merge the trades staged
    // before the stop.
    EXPECT_THROW(db.clear_trades_temp(), WriteStopped);
    EXPECT_EQ(staged(), first_group);
    EXPECT_FALSE(transaction_open());
}

// A way of marking a stored trade, and whether that keeps it once the platform no longer reports
// it.
struct AnnotationCase {
    const char* name;
    const char* set;  // SQL assignment marking the trade
    bool survives;
};

// What counts is a value that says something: an evaluation of 0 is a given mark and keeps the
// trade, while an empty text or an empty blob is treated like NULL and does not.
const std::array<AnnotationCase, 7> ANNOTATION_CASES = {{
    {"remarks", "remarks = 'sortie trop tôt'", true},
    {"evaluation", "evaluation = 0", true},
    {"emotion_state", "emotion_state = 'stress'", true},
    {"screenshot", "screenshot = x'89504e47'", true},
    {"empty_remarks", "remarks = ''", false},
    {"empty_screenshot", "screenshot = x''", false},
    {"nothing", "remarks = NULL", false},
}};

void PrintTo(const AnnotationCase& c, std::ostream* os) { *os << c.name; }

class AnnotatedTrade : public Writes, public ::testing::WithParamInterface<AnnotationCase> {};

TEST_P(AnnotatedTrade, vanished_trade_survives_only_with_an_annotation) {
    cycle({"ACC1"}, {trade("ACC1", "ESM5", 1741094400, 5010.5), trade("ACC1", "NQM5", 1741095400, 21000.0)});
    exec(db, std::string("UPDATE trades SET ") + GetParam().set + " WHERE symbol = 'NQM5';");
    // ESM5 is reported again so that the account has a staged row; with none at all the merge
    // would delete nothing and the cases that expect a deletion would fail.
    cycle({"ACC1"}, {trade("ACC1", "ESM5", 1741094400, 5010.5)});
    EXPECT_EQ(rows_of(db, "SELECT symbol FROM trades WHERE symbol = 'NQM5';").size(), GetParam().survives ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnnotatedTrade, ::testing::ValuesIn(ANNOTATION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MergeOlderLayout, file_without_emotion_state_and_screenshot_still_merges) {
    ScratchDir dir;
    const auto file = dir / "trades.db";
    {
        // The table must exist before DBManager opens the file, which is why this test does not
        // use the Writes fixture, whose manager opens it first.
        Connection conn = Connection::open_encrypted(file, TEST_PASSPHRASE);
        conn.exec("CREATE TABLE trades (id INTEGER PRIMARY KEY AUTOINCREMENT, trade_hash TEXT, trade_account TEXT,"
                  " open_datetime TEXT, close_datetime TEXT, symbol TEXT, entry_price REAL, exit_price REAL,"
                  " profit_loss REAL, quantity REAL, fees REAL, trade_type TEXT, remarks TEXT, evaluation REAL);");
    }
    DBManager db(file, TEST_PASSPHRASE);
    auto run = [&](const std::vector<lib::Json>& received) {
        db.clear_trades_temp();
        for (const auto& t : received) db.insert_trade_temp(t);
        db.sync_trades_with_temp("ACC1");
    };
    run({trade("ACC1", "ESM5", 1741094400, 5010.5), trade("ACC1", "NQM5", 1741095400, 21000.0),
         trade("ACC1", "CLM5", 1741096400, 70.5)});
    // Of the two trades missing from the next run, NQM5 has a remark and stays while CLM5 is
    // deleted. To decide this, the merge may ask only for the annotation columns this file has, or
    // its SQL would not compile.
    exec(db, "UPDATE trades SET remarks = 'garder' WHERE symbol = 'NQM5';");
    run({trade("ACC1", "ESM5", 1741094400, 5010.5)});
    EXPECT_EQ(rows_of(db, "SELECT symbol FROM trades ORDER BY id;"),
              (std::vector<std::string>{R"({"symbol":"ESM5"})", R"({"symbol":"NQM5"})"}));
}

TEST_F(Writes, trades_staged_by_many_threads_at_once_are_all_stored_and_merged) {
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 20;
    db.clear_trades_temp();
    {
        // The jthreads join at the end of this block, so staging is finished when the merge below
        // starts. The threads share one DBManager, which has to keep their writes apart on its
        // single connection.
        std::vector<std::jthread> handlers;
        for (int t = 0; t < THREADS; ++t)
            handlers.emplace_back([this, t] {
                // A symbol for each thread and a time for each trade make the 8 * 20 = 160 trades
                // distinct, so a lost or doubled one changes the count.
                std::string symbol = "S";
                symbol += std::to_string(t);
                for (int i = 0; i < PER_THREAD; ++i)
                    db.insert_trade_temp(trade("ACC1", symbol, 1741094400 + i * 60, 5000.0 + i));
            });
        // Writes another table at the same time. The 20 balances are for one account and replace
        // each other, which leaves one row.
        std::jthread balances([this] {
            for (int i = 0; i < PER_THREAD; ++i) db.insert_account_balance({{"TradeAccount", "ACC1"}, {"RequestID", i}});
        });
    }
    db.sync_trades_with_temp("ACC1");
    EXPECT_EQ(rows_of(db, "SELECT count(*) AS n FROM trades;"),
              std::vector<std::string>{"{\"n\":" + std::to_string(THREADS * PER_THREAD) + "}"});
    EXPECT_EQ(rows_of(db, "SELECT count(*) AS n FROM account_balance;"), std::vector<std::string>{R"({"n":1})"});
}

// ----------------------------------------------------- failed statements

struct FailureCase {
    const char* name;
    const char* trigger;  // makes one statement of the operation fail
    std::function<void(DBManager&)> operation;
};

// The few rows here fit in one write step, so a merge refused at its status row must undo the
// trades it has already written as well. In the staged batch CLM5 goes in before GCM5 is refused,
// and must disappear with it.
const std::array<FailureCase, 5> FAILURE_CASES = {{
    {"merge_at_its_insert_step",
     "CREATE TRIGGER refuse BEFORE INSERT ON trades BEGIN SELECT RAISE(ABORT, 'refused'); END;",
     [](DBManager& db) { db.sync_trades_with_temp("ACC1"); }},
    {"merge_at_its_status_step",
     "CREATE TRIGGER refuse BEFORE INSERT ON sync_status BEGIN SELECT RAISE(ABORT, 'refused'); END;",
     [](DBManager& db) { db.sync_trades_with_temp("ACC1"); }},
    {"staged_trade", "CREATE TRIGGER refuse BEFORE INSERT ON trades_temp BEGIN SELECT RAISE(ABORT, 'refused'); END;",
     [](DBManager& db) { db.insert_trade_temp(trade("ACC1", "CLM5", 1741096400, 70.5)); }},
    {"staged_batch",
     "CREATE TRIGGER refuse BEFORE INSERT ON trades_temp WHEN NEW.symbol = 'GCM5'"
     " BEGIN SELECT RAISE(ABORT, 'refused'); END;",
     [](DBManager& db) {
         db.insert_trades_temp({trade("ACC1", "CLM5", 1741096400, 70.5), trade("ACC1", "GCM5", 1741097400, 3000.0)});
     }},
    {"balance",
     "CREATE TRIGGER refuse BEFORE INSERT ON account_balance BEGIN SELECT RAISE(ABORT, 'refused'); END;",
     [](DBManager& db) { db.insert_account_balance({{"TradeAccount", "ACC1"}}); }},
}};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedStatement : public Writes, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedStatement, rolls_back_and_leaves_no_transaction_open) {
    // A first cycle, then an answer that changes ESM5 and adds NQM5.
    cycle({"ACC1"}, {trade("ACC1", "ESM5", 1741094400, 5010.5)});
    db.clear_trades_temp();
    db.insert_trade_temp(trade("ACC1", "ESM5", 1741094400, 5010.5));
    db.insert_trade_temp(trade("ACC1", "NQM5", 1741095400, 21000.0));
    // Leaves the merge one row to rewrite, ESM5, besides NQM5 to insert, so that a missing
    // rollback would show in trades.
    exec(db, "UPDATE trades SET fees = 99 WHERE id = 1;");
    const auto before = rows_of(db, "SELECT * FROM trades;");
    const auto status_before = rows_of(db, "SELECT * FROM sync_status;");
    const auto staged_before = rows_of(db, "SELECT * FROM trades_temp;");
    exec(db, GetParam().trigger);

    try {
        GetParam().operation(db);
        FAIL() << "the operation did not fail";
    } catch (const DatabaseError& e) {
        // The trigger's own message proves that the planned statement failed and not some other
        // one before it.
        EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(transaction_open());
    EXPECT_EQ(rows_of(db, "SELECT * FROM trades;"), before);
    EXPECT_EQ(rows_of(db, "SELECT * FROM sync_status;"), status_before);
    EXPECT_EQ(rows_of(db, "SELECT * FROM trades_temp;"), staged_before);

    // The connection goes on working, and what it commits is seen from outside.
    exec(db, "DROP TRIGGER refuse;");
    db.insert_account({{"trade_account", "ACC9"}});
    // Reading through a second connection shows that the new account was really committed; had the
    // failure left a transaction open, db alone would see the row.
    Connection other = Connection::open_encrypted(db.db_path(), TEST_PASSPHRASE, OpenMode::existing);
    EXPECT_EQ(rows_of(other, "SELECT trade_account FROM accounts;"),
              std::vector<std::string>{R"({"trade_account":"ACC9"})"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedStatement, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace custom_dtc_client::testing
