// The trade store's queries, schema upkeep, writes and base-capital prompt on real encrypted databases.
#include "db_config.h"
#include "db_passphrase.h"
#include "db_utils.h"
#include "modal_responder.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QInputDialog>

#include <array>
#include <memory>

namespace qv {
namespace {

using test::FixtureDb;
using test::Layout;
using test::ModalResponder;
using test::TempFolder;

// Seeds encrypted database files in temporary folders, calls the trade store on them by path, and
// checks both what it returns and what the tables hold afterwards. The shared fixture keeps a
// second connection open on the same file, and tests insert rows and read results back through it,
// so a check does not depend on the store function under test. Where a call may open a modal
// dialog, a ModalResponder with the answers in order must exist before the call. Old layouts,
// folders and files without tables get a temporary folder of their own.
const QString ACC = QStringLiteral("ACC");
// A default-constructed Value stands for the database null, both when bound as a parameter and
// when a column is compared with it.
const Value NONE;

class TradeStore : public ::testing::Test {
 protected:
  // One fixture connection stays open for the whole test, as the
  // synchronisation client keeps its own.
  void SetUp() override { client_ = std::make_unique<FixtureDb>(db(), Layout::Current, DB_KEY); }
  QString db() const { return folder_.path(QStringLiteral("trades.db")); }
  // Goes through the fixture's connection, not the store's, so a result is visible here only once
  // the store has really written it to the file.
  std::vector<std::vector<Value>> query(const std::string& sql, const std::vector<Value>& params = {}) {
    return client_->query(sql, params);
  }
  // The capital is a Value so that a test can also pass NONE for a null. The fixed last_update
  // text is what the account tests expect back unchanged.
  void add_account(const QString& name, const Value& base_capital) {
    query("INSERT INTO accounts (trade_account, current_balance, base_capital, last_update) VALUES (?, 0, ?, ?)",
          {name, base_capital, QStringLiteral("2025-03-04T05:20:00.123456")});
  }
  // The close time is a Value because an open trade has none. The other columns get fixed figures,
  // which the full-row comparison in the ordering test repeats, so change both together.
  long long add_trade(const QString& account, const Value& close, const QString& symbol = QStringLiteral("ESH5")) {
    query("INSERT INTO trades (trade_hash, trade_account, open_datetime, close_datetime, symbol, entry_price, "
          "exit_price, profit_loss, quantity, fees, trade_type) VALUES ('ab12', ?, '2025-03-04 09:00:00', ?, ?, "
          "5000.25, 5001.5, 62.5, 1, 4.5, 'BUY')",
          {account, close, symbol});
    // The highest id is that of the row just inserted, as no test inserts an id of its own.
    return std::get<long long>(query("SELECT max(id) FROM trades")[0][0]);
  }
  // Members are destroyed in reverse order: the connection must go before the folder that contains
  // its file, so keep client_ declared last.
  TempFolder folder_;
  std::unique_ptr<FixtureDb> client_;
};

TEST_F(TradeStore, get_connection_opens_the_default_file_inside_a_folder) {
  TempFolder other;
  // The temporary connection ends with this statement, so the row is on disk and the file is free
  // before the store opens it.
  FixtureDb(QDir(other.path()).filePath(QString::fromLatin1(DB_NAME)), Layout::Current, DB_KEY)
      .exec("INSERT INTO accounts (trade_account) VALUES ('IN_FOLDER');");
  // Gets the folder, not the file; finding the row shows that DB_NAME was appended.
  Connection conn = get_connection(other.path());
  Statement st = conn.prepare("SELECT trade_account FROM accounts");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.column(0), Value(QStringLiteral("IN_FOLDER")));
}

TEST_F(TradeStore, schema_upkeep_adds_the_journal_columns_to_an_old_layout) {
  TempFolder old_folder;
  const QString old_db = old_folder.path(QStringLiteral("old.db"));
  FixtureDb(old_db, Layout::Old, DB_KEY).exec("INSERT INTO accounts (trade_account) VALUES ('A1'), ('A2');");

  // One refusal for each of the two accounts, as each unexpected dialog would lack an answer.
  ModalResponder responder({ModalResponder::reject(), ModalResponder::reject()});
  const std::vector<AccountRow> accounts = fetch_all_accounts(old_db);
  EXPECT_EQ(responder.seen().size(), 2u);  // the new column holds 0: every account is asked
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0][ACCOUNT_BASE_CAPITAL], Value(0.0));
  // Neither ensure function has been called yet: the fetches themselves must have brought the old
  // file up to date before the column checks below.
  EXPECT_TRUE(fetch_all_trades_for_account(old_db, QStringLiteral("A1")).empty());

  FixtureDb f(old_db, DB_KEY);
  const auto account_columns = f.query("SELECT name, type, dflt_value FROM pragma_table_info('accounts') "
                                       "WHERE name = 'base_capital'");
  // SQLite reports a column's default as the text of its expression, hence the string "0" and not
  // a number.
  EXPECT_EQ(account_columns, (std::vector<std::vector<Value>>{{QStringLiteral("base_capital"), QStringLiteral("REAL"),
                                                               QStringLiteral("0")}}));
  // cid is the column's position, so this also fixes the order in which the two columns were
  // added.
  const auto trade_columns = f.query("SELECT name, type FROM pragma_table_info('trades') "
                                     "WHERE name IN ('emotion_state', 'screenshot') ORDER BY cid");
  EXPECT_EQ(trade_columns, (std::vector<std::vector<Value>>{{QStringLiteral("emotion_state"), QStringLiteral("TEXT")},
                                                            {QStringLiteral("screenshot"), QStringLiteral("BLOB")}}));
  f.close();
  // A second upkeep finds the columns and changes nothing.
  EXPECT_NO_THROW(ensure_trades_schema(old_db));
  EXPECT_NO_THROW(ensure_base_capital_column_exists(old_db));
}

TEST_F(TradeStore, insert_trade_runs_no_upkeep_and_fails_on_an_old_layout) {
  TempFolder old_folder;
  const QString old_db = old_folder.path(QStringLiteral("old.db"));
  // Creates the file with the old tables and closes it again at the end of the statement.
  FixtureDb(old_db, Layout::Old, DB_KEY);
  // Fields not set stay null; only the account is filled, which is enough to reach the missing
  // columns.
  TradeData data;
  data[0] = ACC;
  EXPECT_THROW(insert_trade(old_db, data), DbError);
  // Opened without a layout, the fixture reads the existing file; a count of 0 shows that the
  // failed insert left no partial row.
  EXPECT_EQ(FixtureDb(old_db, DB_KEY).query("SELECT count(*) FROM trades")[0][0], Value(0LL));
}

TEST_F(TradeStore, a_path_without_database_raises_the_missing_table_error) {
  TempFolder empty;
  // Written as a try block because the message itself is checked, which EXPECT_THROW does not do.
  // FAIL is reached only if the call returns normally.
  try {
    fetch_all_accounts(empty.path());
    FAIL() << "expected a database error";
  } catch (const DbError& e) {
    EXPECT_STREQ(e.what(), "no such table: accounts");
  }
  EXPECT_THROW(fetch_all_trades_for_account(empty.path(), ACC), DbError);
}

// One answer to the capital dialog with its outcome. The returned row and the stored value are
// separate fields because the store could update one and forget the other.
struct PromptCase {
  const char* name;
  ModalResponder::Answer answer;
  Value row_value;     // what the returned row carries
  Value stored_value;  // what the table holds afterwards
  bool asked_again;    // whether the next account list asks again
};

// TradeStore already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BaseCapitalPrompt : public TradeStore, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(BaseCapitalPrompt, stores_the_answer_and_asks_again_while_zero) {
  const PromptCase& c = GetParam();
  add_account(ACC, 0.0);
  {
    // The enclosing block ends this responder before the second one is set up, so the two never
    // wait for dialogs together.
    ModalResponder responder({c.answer});
    const std::vector<AccountRow> rows = fetch_all_accounts(db());
    ASSERT_EQ(responder.seen().size(), 1u);
    EXPECT_EQ(responder.titles()[0], QStringLiteral("Capital de Base"));
    EXPECT_EQ(responder.texts()[0], QStringLiteral("Veuillez renseigner le capital de base pour le compte ACC :"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][ACCOUNT_TRADE_ACCOUNT], Value(ACC));
    EXPECT_EQ(rows[0][ACCOUNT_BASE_CAPITAL], c.row_value);
    EXPECT_EQ(rows[0][ACCOUNT_LAST_UPDATE], Value(QStringLiteral("2025-03-04T05:20:00.123456")));
  }
  EXPECT_EQ(query("SELECT base_capital FROM accounts")[0][0], c.stored_value);
  // Holds one refusal even for the case that expects no dialog; the number of dialogs seen, not
  // the answer, decides the check below.
  ModalResponder second({ModalResponder::reject()});
  fetch_all_accounts(db());
  EXPECT_EQ(second.seen().size(), c.asked_again ? 1u : 0u);
}

// Entering 0 and cancelling end in the same state: 0.0 is returned and stored, so the next list
// asks again. Only 1500.5 settles the account.
const std::array PROMPT_CASES = {
    PromptCase{"accepted", ModalResponder::enter_double(1500.5), 1500.5, 1500.5, false},
    PromptCase{"accepted_zero", ModalResponder::enter_double(0.0), 0.0, 0.0, true},
    PromptCase{"cancelled", ModalResponder::reject(), 0.0, 0.0, true},
};
// GoogleTest appends the returned name to the test's name, so case names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BaseCapitalPrompt, ::testing::ValuesIn(PROMPT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradeStore, base_capital_prompt_offers_two_decimals_up_to_a_billion) {
  // The start values differ from each expected figure, so a dialog that never appears cannot pass
  // the checks.
  double minimum = -1, maximum = -1, initial = -1;
  int decimals = -1;
  // The answer runs while the dialog is open, the only time its limits can be read. It must close
  // the dialog itself, which is why it ends with reject.
  ModalResponder responder({[&](QWidget* w) {
    auto* d = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(d, nullptr);
    minimum = d->doubleMinimum();
    maximum = d->doubleMaximum();
    decimals = d->doubleDecimals();
    initial = d->doubleValue();
    d->reject();
  }});
  // Calls the prompt directly, without an account row: a refused dialog gives 0.0.
  EXPECT_EQ(prompt_base_capital_for_account(db(), ACC), 0.0);
  EXPECT_EQ(minimum, 0.0);
  EXPECT_EQ(maximum, 1000000000.0);
  EXPECT_EQ(decimals, 2);
  EXPECT_EQ(initial, 0.0);
}

TEST_F(TradeStore, accounts_come_in_stored_order_and_null_capital_is_never_asked) {
  // The names are deliberately out of alphabetical order, so sorting by name would be noticed.
  add_account(QStringLiteral("ZED"), 2500.0);
  add_account(QStringLiteral("ALPHA"), NONE);
  add_account(QStringLiteral("MID"), 0.0);
  // A single answer is enough: 2500.0 is already set, null is passed over, and only MID's 0.0
  // opens the dialog.
  ModalResponder responder({ModalResponder::enter_double(42.0)});
  const std::vector<AccountRow> rows = fetch_all_accounts(db());
  EXPECT_EQ(responder.seen().size(), 1u);
  EXPECT_EQ(responder.texts()[0], QStringLiteral("Veuillez renseigner le capital de base pour le compte MID :"));
  ASSERT_EQ(rows.size(), 3u);
  // The balance was inserted as the integer 0 and is expected back as the real 0.0.
  EXPECT_EQ(rows[0], (AccountRow{QStringLiteral("ZED"), 0.0, 2500.0, QStringLiteral("2025-03-04T05:20:00.123456")}));
  EXPECT_EQ(rows[1][ACCOUNT_BASE_CAPITAL], NONE);
  EXPECT_EQ(rows[2][ACCOUNT_BASE_CAPITAL], Value(42.0));
}

TEST_F(TradeStore, trades_come_ordered_by_close_time_with_their_kinds) {
  // Inserted as late, none, early and expected as none, early, late, so neither id order nor its
  // reverse can pass. SQLite sorts null before any text, and these time texts sort in time order.
  const long long late = add_trade(ACC, QStringLiteral("2025-03-05 10:00:00"));
  const long long none = add_trade(ACC, NONE);
  const long long early = add_trade(ACC, QStringLiteral("2025-03-04 10:00:00"));
  // Has the earliest close time of all, so it would show up near the front if the account filter
  // failed.
  add_trade(QStringLiteral("OTHER"), QStringLiteral("2025-03-01 10:00:00"));

  const std::vector<TradeRow> rows = fetch_all_trades_for_account(db(), ACC);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][TRADE_ID], Value(none));
  EXPECT_EQ(rows[1][TRADE_ID], Value(early));
  EXPECT_EQ(rows[2][TRADE_ID], Value(late));
  const TradeRow expected = {early,        ACC,  QStringLiteral("2025-03-04 09:00:00"),
                             QStringLiteral("2025-03-04 10:00:00"), QStringLiteral("ESH5"), 5000.25,
                             5001.5,       62.5, 1.0,  // REAL affinity: the stored 1 reads back as 1.0
                             4.5,          QStringLiteral("BUY"), NONE, NONE, NONE, NONE};
  EXPECT_EQ(rows[1], expected);
  EXPECT_TRUE(fetch_all_trades_for_account(db(), QStringLiteral("NOBODY")).empty());
}

TEST_F(TradeStore, inserted_trade_gets_an_id_and_no_hash) {
  const long long existing = add_trade(ACC, QStringLiteral("2025-03-04 10:00:00"));
  // Holds a value for each field, and closes after the existing trade, so it must come back as the
  // second row. The explicit length 6 passes the image bytes as binary data.
  const TradeData data = {ACC,  QStringLiteral("2025-03-06 09:00:00"), QStringLiteral("2025-03-06 10:00:00"),
                          QStringLiteral("NQM5"), 100.0, 102.0, 0.0, 2.0, 1.0, QStringLiteral("SELL"),
                          QStringLiteral("à la main"), 4.0, QStringLiteral("Calme"), QByteArray("\x89PNG\r\n", 6)};
  insert_trade(db(), data);
  const std::vector<TradeRow> rows = fetch_all_trades_for_account(db(), ACC);
  ASSERT_EQ(rows.size(), 2u);
  const TradeRow& added = rows[1];
  // Stops the test before std::get, which would throw on another kind of value.
  ASSERT_TRUE(is_integer(added[TRADE_ID]));
  EXPECT_GT(std::get<long long>(added[TRADE_ID]), existing);
  // A returned row starts with the id, which the input lacks, so input field i is found at
  // position i + 1.
  for (std::size_t i = 0; i < TRADE_DATA_SIZE; ++i) EXPECT_EQ(added[i + 1], data[i]) << TRADE_COLUMNS[i + 1];
  // The row from add_trade carries a hash, so null here tells a trade inserted through the store
  // from the other.
  EXPECT_EQ(query("SELECT trade_hash FROM trades WHERE id = ?", {added[TRADE_ID]})[0][0], NONE);
}

TEST_F(TradeStore, delete_trade_reports_the_rows_it_removed) {
  const long long mine = add_trade(ACC, QStringLiteral("2025-03-04 10:00:00"));
  const long long theirs = add_trade(QStringLiteral("OTHER"), QStringLiteral("2025-03-04 10:00:00"));
  EXPECT_EQ(delete_trade(db(), theirs), 1);
  // The same id again: the row is gone, so the count is 0 and not an error. A negative id behaves
  // alike.
  EXPECT_EQ(delete_trade(db(), theirs), 0);
  EXPECT_EQ(delete_trade(db(), -3), 0);
  EXPECT_EQ(query("SELECT id FROM trades"), (std::vector<std::vector<Value>>{{mine}}));
}

struct EvaluationCase {
  const char* name;
  const char16_t* remarks;
  double evaluation;
  Value stored_evaluation;
};

class TradeEvaluation : public TradeStore, public ::testing::WithParamInterface<EvaluationCase> {};

// The evaluation becomes null only if the remarks are blank and the number is 0; either one alone
// keeps the number. The remarks are stored as given, so three spaces read back as three spaces.
TEST_P(TradeEvaluation, stores_null_only_for_blank_remarks_and_zero) {
  const EvaluationCase& c = GetParam();
  const long long id = add_trade(ACC, QStringLiteral("2025-03-04 10:00:00"));
  update_trade_evaluation(db(), id, QString::fromUtf16(c.remarks), c.evaluation, QStringLiteral("Serein"), std::nullopt);
  EXPECT_EQ(query("SELECT remarks, evaluation, emotion_state FROM trades WHERE id = ?", {id})[0],
            (std::vector<Value>{QString::fromUtf16(c.remarks), c.stored_evaluation, QStringLiteral("Serein")}));
}

// Three spaces with 0.0 give null, a 3.0 without remarks stays 3.0, and 0.0 beside real remarks
// stays 0.0.
const std::array EVALUATION_CASES = {
    EvaluationCase{"blank_remarks_zero", u"   ", 0.0, Value()},
    EvaluationCase{"empty_remarks_three", u"", 3.0, 3.0},
    EvaluationCase{"remarks_zero", u"bien joué", 0.0, 0.0},
};
INSTANTIATE_TEST_SUITE_P(Table, TradeEvaluation, ::testing::ValuesIn(EVALUATION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// For the screenshot, nullopt means "leave as it is", while the emotion reads back as null when
// none is given. A new image still replaces the old one.
TEST_F(TradeStore, evaluation_never_clears_a_screenshot) {
  const long long id = add_trade(ACC, QStringLiteral("2025-03-04 10:00:00"));
  EXPECT_EQ(update_trade_evaluation(db(), id, QStringLiteral("r"), 2.0, std::nullopt, QByteArray("first")), 1);
  EXPECT_EQ(update_trade_evaluation(db(), id, QStringLiteral("r"), 2.0, std::nullopt, std::nullopt), 1);
  EXPECT_EQ(query("SELECT screenshot, emotion_state FROM trades WHERE id = ?", {id})[0],
            (std::vector<Value>{QByteArray("first"), NONE}));
  update_trade_evaluation(db(), id, QStringLiteral("r"), 2.0, std::nullopt, QByteArray("second"));
  EXPECT_EQ(query("SELECT screenshot FROM trades WHERE id = ?", {id})[0][0], Value(QByteArray("second")));
}

TEST_F(TradeStore, writes_to_unknown_rows_change_nothing_and_raise_nothing) {
  add_account(ACC, 100.0);
  const long long id = add_trade(ACC, QStringLiteral("2025-03-04 10:00:00"));
  // Starts at -1 so that the 0 checked below can only come from the call.
  long long changed = -1;
  // Only one trade exists, so id + 100 matches no row.
  EXPECT_NO_THROW(changed = update_trade_evaluation(db(), id + 100, QStringLiteral("x"), 1.0, std::nullopt, std::nullopt));
  EXPECT_EQ(changed, 0);
  EXPECT_NO_THROW(update_base_capital(db(), QStringLiteral("NOBODY"), 5.0));
  // The existing trade and account must be untouched, which an update without its row filter would
  // break.
  EXPECT_EQ(query("SELECT remarks FROM trades")[0][0], NONE);
  EXPECT_EQ(query("SELECT trade_account, base_capital FROM accounts"),
            (std::vector<std::vector<Value>>{{ACC, 100.0}}));
}

}  // namespace
}  // namespace qv
