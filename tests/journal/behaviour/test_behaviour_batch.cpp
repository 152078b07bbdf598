// The batch run: which trades it scores with which companions, the exact result files, the summaries' grouping, rounding and levels, and its failures.
#include "analyse_compportemental.h"
#include "behaviour_fixture.h"
#include "db_passphrase.h"
#include "json_text.h"
#include "sqlite_db.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace {

using behaviour_test::u8;
using qv::test::FixtureDb;
using qv::test::Layout;
using qv::test::ScopedWorkingDir;
using qv::test::TempFolder;

// A file that can't be opened gives a marker instead of an empty text, so the tests can tell
// "never written" from "written empty".
QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A working directory with an encrypted trades database.
class Batch : public testing::Test {
 protected:
  // Each test gets a new database in the current layout, encrypted with the key that the batch run
  // itself uses to open it.
  void SetUp() override { db_ = std::make_unique<FixtureDb>(db_path(), Layout::Current, qv::DB_KEY); }
  QString db_path() const { return folder_.path(QStringLiteral("trades.db")); }
  QByteArray file(const char* name) const { return read_all(folder_.path(QString::fromUtf8(name))); }
  void run(const char* account = "ACC-1") const {
    // Only a database and an account are set here; runs on a CSV file go through run_csv further
    // down.
    qv::BatchProcessor({.db_file = db_path(), .account = QString::fromUtf8(account)}).process_trades();
  }
  // The order of these members matters. cwd_ needs the folder's path when it is built, and since
  // members are destroyed in reverse, the folder outlives both the working directory and the
  // database.
  TempFolder folder_;
  // The run writes its results under bare file names, so the working directory is what puts them
  // into the temporary folder.
  ScopedWorkingDir cwd_{folder_.path()};
  std::unique_ptr<FixtureDb> db_;
};

// Trades of one account across the turn of 2024 to 2025 and the week
// boundary of 5 and 6 January 2025, two of them unusable, one with no profit,
// quantity or type, and a trade of another account.
constexpr char FIXTURE_SQL[] =
    "INSERT INTO accounts (trade_account, current_balance, base_capital, last_update) "
    "VALUES ('ACC-1', 0, 1000, '2025-01-07T00:00:00'), ('OTHER', 0, 1000, '2025-01-07T00:00:00');"
    "INSERT INTO trades (id, trade_account, open_datetime, close_datetime, symbol, entry_price, exit_price, "
    "profit_loss, quantity, fees, trade_type) VALUES "
    "(1, 'ACC-1', '2024-12-30 09:00:00', '2024-12-30 09:20:00', 'ESH5', 100, 99, -10, 1, 0, 'BUY'),"
    "(2, 'ACC-1', '2024-12-30 09:22:00', '2024-12-30 09:24:00', 'ESH5', 100, 99, -15, 2, 0, 'BUY'),"
    "(3, 'ACC-1', '2024-12-30 11:00:00', '2024-12-30 11:30:00', 'ESH5', 100, 101, 25, 4, 0, 'BUY'),"
    "(4, 'ACC-1', '2024-12-31 23:59:59', '2025-01-01 00:09:59', 'ESH5', 100, 101, -5, 1, 0, 'SELL'),"
    "(5, 'ACC-1', '2025-01-01 00:00:01', '2025-01-01 00:05:00', 'ESH5', 100, 101, -3, 1, 0, 'SELL'),"
    "(6, 'ACC-1', '2025-01-01 00:05:10', '2025-01-01 00:35:10', 'ESH5', 100, 100, 0, 1, 0, 'SELL'),"
    "(7, 'ACC-1', '2025-01-05 10:00:00', '2025-01-05 10:30:00', 'ESH5', 100, 101, 12.5, 1, 0, 'BUY'),"
    "(8, 'ACC-1', '2025-01-06 10:00:00', '2025-01-06 10:30:00', 'ESH5', 100, 99, -7.25, 1, 0, 'BUY'),"
    "(9, 'ACC-1', '2025-01-06 09:00:00', NULL, 'ESH5', 100, 99, -50, 1, 0, 'BUY'),"
    "(10, 'ACC-1', '06/01/2025 09:30', '2025-01-06 09:45:00', 'ESH5', 100, 99, -50, 1, 0, 'BUY'),"
    "(11, 'ACC-1', '2025-01-06 10:40:00', '2025-01-06 10:50:00', 'ESH5', NULL, NULL, NULL, NULL, NULL, NULL),"
    "(12, 'ACC-1', '2025-01-06 10:55:00', '2025-01-06 11:00:00', 'ESH5', 100, 101, 5, 2, 0, 'BUY'),"
    "(13, 'OTHER', '2025-01-06 10:20:00', '2025-01-06 10:21:00', 'ESH5', 100, 99, -100, 50, 0, 'BUY');";

// The expected file, with this platform's line ends.
QByteArray expected(const char* name) {
  QByteArray text = read_all(QStringLiteral(BEHAVIOUR_EXPECTED_DIR "/") + QString::fromUtf8(name));
  // The stored texts are compared byte for byte, so their plain line feeds first become the line
  // ends that the run writes on this platform.
  text.replace("\n", QByteArray(qv::TEXT_FILE_LINE_END.data(), static_cast<qsizetype>(qv::TEXT_FILE_LINE_END.size())));
  return text;
}

// The same change of line ends for expected texts written out in the tests themselves.
QByteArray lines(const QByteArray& text) {
  QByteArray out = text;
  out.replace("\n", QByteArray(qv::TEXT_FILE_LINE_END.data(), static_cast<qsizetype>(qv::TEXT_FILE_LINE_END.size())));
  return out;
}

// The files that a run leaves behind. The first two are written before the daily summary and the
// last three after it, which the test with the unwritable file relies on.
constexpr const char* RESULT_FILES[] = {qv::TRADES_RESULT_FILE, qv::SCORES_CSV_FILE,   "resume_journalier.json",
                                        "resume_semaine.json",  "resume_mensuel.json", "resume_annuel.json"};

TEST_F(Batch, writes_the_exact_result_files) {
  db_->exec(FIXTURE_SQL);
  testing::internal::CaptureStdout();
  run();
  // The whole standard output is compared, so one more progress line in the run would fail here.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), u8("✅ Analyse par lots terminée.\n").toStdString());
  for (const char* name : RESULT_FILES) EXPECT_EQ(file(name), expected(name)) << name;
}

TEST_F(Batch, a_second_run_replaces_every_file) {
  for (const char* name : RESULT_FILES) {
    QFile f(folder_.path(QString::fromUtf8(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Filler longer than a result would leave a tail of x behind if a run wrote over the file
    // without cutting it first. The second run then shows that a run's own output is replaced and
    // not appended to.
    f.write(QByteArray(100000, 'x'));
  }
  db_->exec(FIXTURE_SQL);
  run();
  run();
  for (const char* name : RESULT_FILES) EXPECT_EQ(file(name), expected(name)) << name;
}

struct NoSourceCase {
  const char* name;
  qv::BatchSettings settings;
};

// Adds the parameter to the Batch fixture through WithParamInterface. TestWithParam would bring in
// testing::Test a second time, as Batch already derives from it.
class NoSource : public Batch, public testing::WithParamInterface<NoSourceCase> {};

TEST_P(NoSource, raises_before_anything_is_read_or_written) {
  for (const char* name : RESULT_FILES) {
    QFile f(folder_.path(QString::fromUtf8(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The marker shows more than a missing file could: even opening a result for writing would
    // empty it.
    f.write("earlier run");
  }
  try {
    qv::BatchProcessor(GetParam().settings).process_trades();
    // FAIL records the failure and returns from the test, so a run without an error can't end in
    // the catch block.
    FAIL() << "no error";
  } catch (const qv::BehaviourError& e) {
    EXPECT_EQ(u8(e.what()), u8("Spécifier --db/--csv et --account si nécessaire."));
  }
  for (const char* name : RESULT_FILES) EXPECT_EQ(file(name), "earlier run") << name;
}

// A run needs either a CSV file or a database together with an account. Either half of the second
// pair alone is refused, and an empty text counts as not given. The last argument turns each
// case's name into the test's name, so names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, NoSource,
    testing::Values(NoSourceCase{"nothing", {}},
                    NoSourceCase{"database_alone", {.db_file = QStringLiteral("trades.db")}},
                    NoSourceCase{"account_alone", {.account = QStringLiteral("ACC-1")}},
                    NoSourceCase{"empty_texts", {.trades_csv = QString(), .db_file = QString(), .account = QString()}},
                    NoSourceCase{"empty_account", {.db_file = QStringLiteral("trades.db"), .account = QString()}}),
    [](const testing::TestParamInfo<NoSourceCase>& info) { return std::string(info.param.name); });

TEST_F(Batch, reads_the_database_when_a_csv_file_is_also_given) {
  db_->exec(FIXTURE_SQL);
  // The CSV file doesn't exist, and opening it would raise an error, so a full result shows that
  // the database goes first and the CSV file is left alone.
  qv::BatchProcessor(
      {.trades_csv = QStringLiteral("no-such-file.csv"), .db_file = db_path(), .account = QStringLiteral("ACC-1")})
      .process_trades();
  EXPECT_EQ(file(qv::TRADES_RESULT_FILE), expected(qv::TRADES_RESULT_FILE));
}

TEST_F(Batch, an_account_without_usable_trades_gives_empty_files) {
  // Neither row can be used: the first has an empty close time, the second an open time written
  // day first.
  db_->exec(
      "INSERT INTO trades (id, trade_account, open_datetime, close_datetime, profit_loss, quantity) VALUES "
      "(1, 'EMPTY', '2025-01-06 09:00:00', '', 5, 1), (2, 'EMPTY', '15/01/2024 10:00', '2025-01-06 10:00:00', 5, 1);");
  run("EMPTY");
  for (const char* name : RESULT_FILES) {
    // The CSV file is checked on its own below, since without trades it still holds its header
    // line, while the JSON files hold an empty list.
    if (std::string(name) == qv::SCORES_CSV_FILE) continue;
    EXPECT_EQ(file(name), "[]") << name;
  }
  EXPECT_EQ(file(qv::SCORES_CSV_FILE),
            lines("id,trade_account,date,impulsivite,revenge,exposition,obsession,fatigue,duree_extreme,"
                  "intervalle_tres_court,performance_atypique,drawdown_prolonge,discipline_globale\n"));
}

// Trade 1 is a win and comes before the four losses, yet it gets the same 50 for drawdown_prolonge
// as the others. The score is taken from the last trades of the whole history, not from those
// before the trade being scored.
TEST_F(Batch, every_trade_gets_the_verdict_on_the_end_of_the_history) {
  db_->exec(
      "INSERT INTO trades (id, trade_account, open_datetime, close_datetime, profit_loss, quantity, trade_type) VALUES "
      "(1, 'ACC-1', '2025-01-06 09:00:00', '2025-01-06 09:20:00', 30, 1, 'BUY'),"
      "(2, 'ACC-1', '2025-01-07 09:00:00', '2025-01-07 09:20:00', -10, 1, 'BUY'),"
      "(3, 'ACC-1', '2025-01-08 09:00:00', '2025-01-08 09:20:00', -10, 1, 'BUY'),"
      "(4, 'ACC-1', '2025-01-09 09:00:00', '2025-01-09 09:20:00', -10, 1, 'BUY'),"
      "(5, 'ACC-1', '2025-01-10 09:00:00', '2025-01-10 09:20:00', -10, 1, 'BUY');");
  run();
  EXPECT_EQ(file(qv::SCORES_CSV_FILE),
            lines("id,trade_account,date,impulsivite,revenge,exposition,obsession,fatigue,duree_extreme,"
                  "intervalle_tres_court,performance_atypique,drawdown_prolonge,discipline_globale\n"
                  "1,ACC-1,2025-01-06,0,0,0,0,0,0,0,0,50,7\n"
                  "2,ACC-1,2025-01-07,0,0,0,0,0,0,0,0,50,7\n"
                  "3,ACC-1,2025-01-08,0,0,0,0,0,0,0,0,50,7\n"
                  "4,ACC-1,2025-01-09,0,0,0,0,0,0,0,0,50,7\n"
                  "5,ACC-1,2025-01-10,0,0,0,0,0,0,0,0,50,7\n"));
}

TEST_F(Batch, trades_opened_at_the_same_second_keep_the_store_order) {
  // The store returns them by close time: 2 before 1; the second is scored
  // with the first in its day, which is no earlier trade (same second).
  db_->exec(
      "INSERT INTO trades (id, trade_account, open_datetime, close_datetime, profit_loss, quantity, trade_type) VALUES "
      "(1, 'ACC-1', '2025-01-06 09:00:00', '2025-01-06 09:30:00', -10, 1, 'BUY'),"
      "(2, 'ACC-1', '2025-01-06 09:00:00', '2025-01-06 09:10:00', 30, 1, 'BUY');");
  run();
  // Trade 2 closes at 09:10 and trade 1 at 09:30, so 2 stays in front. Ordering by open time must
  // therefore be stable, as both open at 09:00:00.
  EXPECT_EQ(file(qv::SCORES_CSV_FILE),
            lines("id,trade_account,date,impulsivite,revenge,exposition,obsession,fatigue,duree_extreme,"
                  "intervalle_tres_court,performance_atypique,drawdown_prolonge,discipline_globale\n"
                  "2,ACC-1,2025-01-06,0,0,0,0,0,0,0,0,0,0\n"
                  "1,ACC-1,2025-01-06,0,0,0,0,0,0,0,0,0,0\n"));
}

TEST_F(Batch, a_file_that_cannot_be_written_stops_the_run_and_the_later_files_stay) {
  db_->exec(FIXTURE_SQL);
  // These three come after the daily summary, so their marker must survive the failed run.
  for (const char* name : {"resume_semaine.json", "resume_mensuel.json", "resume_annuel.json"}) {
    QFile f(folder_.path(QString::fromUtf8(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier run");
  }
  // A folder where the daily summary goes.
  ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("resume_journalier.json")));
  try {
    run();
    FAIL() << "no error";
  } catch (const qv::BehaviourError& e) {
    // Only the start of the message is compared, because the reason after the colon comes from the
    // system and differs between platforms.
    EXPECT_TRUE(u8(e.what()).startsWith(QStringLiteral("resume_journalier.json : "))) << e.what();
  }
  // The files written before the failure stay complete; a failed run doesn't take them back.
  EXPECT_EQ(file(qv::TRADES_RESULT_FILE), expected(qv::TRADES_RESULT_FILE));
  EXPECT_EQ(file(qv::SCORES_CSV_FILE), expected(qv::SCORES_CSV_FILE));
  for (const char* name : {"resume_semaine.json", "resume_mensuel.json", "resume_annuel.json"}) {
    EXPECT_EQ(file(name), "earlier run") << name;
  }
}

TEST_F(Batch, a_database_error_reaches_the_caller_and_nothing_is_written) {
  // The fixture's own connection has to let go of the file before its content is replaced.
  db_->close();
  QFile f(db_path());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QByteArray(8192, 'z'));
  // Closing flushes the buffered bytes; otherwise the run could still meet an empty file.
  f.close();
  // The database's own error type comes through and isn't turned into a BehaviourError, so callers
  // have to expect both.
  EXPECT_THROW(run(), qv::DbError);
  // The trades are read before the first result is opened, so a failed read leaves no file at all,
  // not even an empty one.
  for (const char* name : RESULT_FILES) EXPECT_EQ(file(name), "<missing>") << name;
}

// ---------------------------------------------------------------------------
// A CSV file of trades

class BatchCsv : public Batch {
 protected:
  void write_csv(const QByteArray& text) const {
    QFile f(folder_.path(QStringLiteral("trades.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // The bare name is found through the working directory, and it is also what the error messages
  // expected below begin with. No account is given, as a CSV run scores each account it finds.
  void run_csv() const { qv::BatchProcessor({.trades_csv = QStringLiteral("trades.csv")}).process_trades(); }
};

TEST_F(BatchCsv, scores_every_account_against_every_usable_row) {
  // The row without an account is scored for nobody but completes the
  // history's four trailing losses, so every trade gets the drawdown verdict.
  write_csv(
      "\xEF\xBB\xBFid,trade_account,open_datetime,close_datetime,profit_loss,quantity,trade_type\r\n"
      "1,B,2024-03-04 10:00:00,2024-03-04 10:20:00,-10,1,BUY\r\n"
      "2,12345,2024-03-04 09:00:00,2024-03-04 09:10:00,5,1,SELL\r\n"
      "\r\n"
      "3,B,2024-03-04 10:21:00,2024-03-04 10:41:00,-10,1,BUY\r\n"
      "4,,2024-03-04 11:00:00,2024-03-04 11:10:00,-10,1,BUY\r\n"
      "5,\"Acc, \"\"quoted\"\"\",2024-03-04 08:00:00,2024-03-04 08:10:00,,,\r\n"
      "6,B,2024-03-04 10:45:00,2024-03-04 10:50:00,-10.0,1,BUY\r\n"
      "7,B,2024-03-04 12:00:00,,-10,1,BUY\r\n");
  run_csv();
  // Rows come by account in text order, then by open time. Trade 7 has no close time and trade 4
  // no account, so neither has a row. Trade 3 opens one minute after the loss of trade 1 closes,
  // and trade 6 four minutes after that of trade 3; both get 60 for revenge. Trade 6, the third B
  // trade within 45 minutes, also gets 40 for obsession.
  EXPECT_EQ(file(qv::SCORES_CSV_FILE),
            lines("id,trade_account,date,impulsivite,revenge,exposition,obsession,fatigue,duree_extreme,"
                  "intervalle_tres_court,performance_atypique,drawdown_prolonge,discipline_globale\n"
                  "2,12345,2024-03-04,0,0,0,0,0,0,0,0,50,7\n"
                  "5,\"Acc, \"\"quoted\"\"\",2024-03-04,0,0,0,0,0,0,0,0,50,7\n"
                  "1,B,2024-03-04,0,0,0,0,0,0,0,0,50,7\n"
                  "3,B,2024-03-04,0,60,0,0,0,0,0,0,50,15\n"
                  "6,B,2024-03-04,0,60,0,40,0,0,0,0,50,19\n"));
  const QByteArray per_trade = file(qv::TRADES_RESULT_FILE);
  // An account made of digits must stay a text and not turn into a JSON number.
  EXPECT_TRUE(per_trade.contains("\"trade_account\": \"12345\",")) << per_trade.constData();
  // The doubled quotes of the CSV field are read as single ones and then escaped again in the JSON
  // way.
  EXPECT_TRUE(per_trade.contains("\"trade_account\": \"Acc, \\\"quoted\\\"\",")) << per_trade.constData();
  // Account B has trades 1, 3 and 6. The unusable trade 7 and the row without an account aren't
  // counted.
  EXPECT_TRUE(file("resume_annuel.json").contains("\"year\": \"2024\",\n    \"nb_trades\": 3,"));
}

TEST_F(BatchCsv, a_file_without_profits_or_quantities_counts_them_as_zero) {
  // The last record has no line end and must be read all the same.
  write_csv(
      "id,trade_account,open_datetime,close_datetime\n"
      "1,A,2024-03-04 10:00:00,2024-03-04 10:10:00\n"
      "2,A,2024-03-04 10:20:00,2024-03-04 10:30:00\n"
      "3,A,2024-03-04 10:40:00,2024-03-04 10:50:00");
  run_csv();
  // With profits counted as zero there is no loss to react to, so revenge stays 0 even ten minutes
  // after the previous trade. The third trade within the hour still gets 40 for obsession.
  EXPECT_EQ(file(qv::SCORES_CSV_FILE),
            lines("id,trade_account,date,impulsivite,revenge,exposition,obsession,fatigue,duree_extreme,"
                  "intervalle_tres_court,performance_atypique,drawdown_prolonge,discipline_globale\n"
                  "1,A,2024-03-04,0,0,0,0,0,0,0,0,0,0\n"
                  "2,A,2024-03-04,0,0,0,0,0,0,0,0,0,0\n"
                  "3,A,2024-03-04,0,0,0,40,0,0,0,0,0,3\n"));
}

struct CsvErrorCase {
  const char* name;
  const char* text;  // nullptr: no file
  const char* error;
};

// Builds on BatchCsv for its file helpers and adds one broken file per case.
class BatchCsvError : public BatchCsv, public testing::WithParamInterface<CsvErrorCase> {};

TEST_P(BatchCsvError, reports_the_file_and_writes_nothing) {
  const CsvErrorCase& c = GetParam();
  if (c.text != nullptr) write_csv(c.text);
  try {
    run_csv();
    FAIL() << "no error";
  } catch (const qv::BehaviourError& e) {
    EXPECT_EQ(u8(e.what()), u8(c.error));
  }
  // The whole CSV file is read and checked before the first result is written, so an error leaves
  // the folder without results.
  for (const char* name : RESULT_FILES) EXPECT_EQ(file(name), "<missing>") << name;
}

// Record numbers count the header, so the first row of data is record 2. A missing close_datetime
// is an error, while the profit and quantity columns may be absent. A bad profit is reported by
// the trade's id and not by the file. In the last case the byte E9 opens a three-byte UTF-8
// sequence, but a comma follows it.
INSTANTIATE_TEST_SUITE_P(
    Files, BatchCsvError,
    testing::Values(
        CsvErrorCase{"missing_file", nullptr, "trades.csv : No such file or directory"},
        CsvErrorCase{"empty_file", "", "trades.csv : fichier vide"},
        CsvErrorCase{"missing_column", "id,trade_account,open_datetime\n1,A,2024-03-04 10:00:00\n",
                     "trades.csv : colonne manquante : close_datetime"},
        CsvErrorCase{"too_many_fields",
                     "id,trade_account,open_datetime,close_datetime\n1,A,2024-03-04 10:00:00,2024-03-04 10:10:00,x\n",
                     "trades.csv : l'enregistrement 2 a 5 champs pour 4 colonnes"},
        CsvErrorCase{"open_quote", "id,trade_account,open_datetime,close_datetime\n1,\"A,x\n",
                     "trades.csv : guillemet non refermé à la fin du fichier"},
        CsvErrorCase{"profit_not_a_number",
                     "id,trade_account,open_datetime,close_datetime,profit_loss\n"
                     "1,A,2024-03-04 10:00:00,2024-03-04 10:10:00,abc\n"
                     "2,A,2024-03-04 10:20:00,2024-03-04 10:30:00,5\n",
                     "trade 1 : profit_loss n'est pas un nombre (abc)"},
        CsvErrorCase{"not_utf8", "id,trade_account,open_datetime,close_datetime\n1,\xE9,x,y\n",
                     "trades.csv : texte UTF-8 invalide"}),
    [](const testing::TestParamInfo<CsvErrorCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Summaries of given results

qv::BehaviourTradeResult result(const char* account, const char* day, int discipline, QStringList biases = {}) {
  qv::BehaviourTradeResult r;
  // The same id serves for each result, as the summaries group by account and period and the tests
  // don't look at ids.
  r.id = 1LL;
  r.trade_account = u8(account);
  // The period tests need only the day, so the time is midnight. The joined string lives until the
  // end of this statement, long enough for at().
  r.date = behaviour_test::at((std::string(day) + " 00:00:00").c_str());
  // Only this score is set; the others appear as 0 in the summary, as the test of the record's
  // members shows.
  r.scoring.scores[qv::DISCIPLINE_GLOBALE] = discipline;
  r.scoring.biais_detectes = std::move(biases);
  return r;
}

struct LevelCase {
  const char* name;
  std::vector<int> disciplines;
  int rounded;
  const char* niveau;
  const char* synthese;
};

class Level : public testing::TestWithParam<LevelCase> {};

// The results share one account and one day, so they fall into a single record whose mean is easy
// to work out by hand.
TEST_P(Level, comes_from_the_half_even_rounded_mean) {
  const LevelCase& c = GetParam();
  std::vector<qv::BehaviourTradeResult> results;
  for (const int d : c.disciplines) results.push_back(result("A", "2024-01-15", d));
  const std::vector<nlohmann::ordered_json> records = qv::summary_records(results, qv::SummaryPeriod::Day);
  // An ASSERT and not an EXPECT: without a record, the reads of records[0] below would be out of
  // range.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["scores_moyens"]["discipline_globale"], c.rounded);
  // The level follows the mean after rounding: 69.5 becomes 70 and gives Faible, while 68.5
  // becomes 68 and stays at Moyen.
  EXPECT_EQ(records[0]["niveau_disciple"], c.niveau);
  EXPECT_EQ(records[0]["synthese"], c.synthese);
}

// Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14, where rounding halves up would
// give 13 and 14. The case 20, 30, 31 has the exact mean 81 / 3 = 27. A high score means the
// weaker level.
INSTANTIATE_TEST_SUITE_P(Thresholds, Level,
                         testing::Values(LevelCase{"mean_69_5", {69, 70}, 70, "Faible", "Forte activité émotionnelle."},
                                         LevelCase{"mean_68_5", {68, 69}, 68, "Moyen", "Activité équilibrée."},
                                         LevelCase{"mean_39_5", {39, 40}, 40, "Moyen", "Activité équilibrée."},
                                         LevelCase{"mean_12_5", {12, 13}, 12, "Élevé", "Trading discipliné."},
                                         LevelCase{"mean_13_5", {13, 14}, 14, "Élevé", "Trading discipliné."},
                                         LevelCase{"mean_27", {20, 30, 31}, 27, "Élevé", "Trading discipliné."},
                                         LevelCase{"mean_100", {100}, 100, "Faible", "Forte activité émotionnelle."}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// Puts the grouping keys and the count of each record into one text, such as "A/2024/2/1 " for
// account, year, week and count, so a single comparison covers the groups, their order and their
// sizes.
std::string keys_of(const std::vector<nlohmann::ordered_json>& records) {
  std::string out;
  for (const auto& r : records) {
    for (const auto& [key, value] : r.items()) {
      // The grouping keys are the members in front of nb_trades, so this works only while the
      // records keep the order in which members were added.
      if (key == "nb_trades") break;
      // get throws on a member that isn't a string, so the year, month and week must be written as
      // texts.
      out += value.get<std::string>() + "/";
    }
    out += std::to_string(r["nb_trades"].get<int>()) + " ";
  }
  return out;
}

TEST(Summary, weeks_are_iso_weeks_of_the_iso_year) {
  const std::vector<qv::BehaviourTradeResult> results = {result("A", "2024-12-30", 0), result("A", "2025-01-02", 0),
                                                         result("A", "2021-01-01", 0), result("A", "2024-03-04", 0),
                                                         result("A", "2024-01-08", 0), result("A", "2024-02-26", 0)};
  // 1 January 2021 is a Friday and belongs to week 53 of 2020. Monday 30 December 2024 opens week
  // 1 of 2025 and shares it with 2 January, hence the count of 2. Week 9 comes before week 10, so
  // the order goes by number although the keys are texts.
  EXPECT_EQ(keys_of(qv::summary_records(results, qv::SummaryPeriod::Week)),
            "A/2020/53/1 A/2024/2/1 A/2024/9/1 A/2024/10/1 A/2025/1/2 ");
  // Here the calendar year counts, so 30 December stays in 2024 and 1 January in 2021. Month 12
  // comes after month 3, again by number.
  EXPECT_EQ(keys_of(qv::summary_records(results, qv::SummaryPeriod::Month)),
            "A/2021/1/1 A/2024/1/1 A/2024/2/1 A/2024/3/1 A/2024/12/1 A/2025/1/1 ");
  EXPECT_EQ(keys_of(qv::summary_records(results, qv::SummaryPeriod::Year)), "A/2021/1 A/2024/4 A/2025/1 ");
  EXPECT_EQ(keys_of(qv::summary_records(results, qv::SummaryPeriod::Day)),
            "A/2021-01-01 00:00:00/1 A/2024-01-08 00:00:00/1 A/2024-02-26 00:00:00/1 A/2024-03-04 00:00:00/1 "
            "A/2024-12-30 00:00:00/1 A/2025-01-02 00:00:00/1 ");
}

TEST(Summary, accounts_come_in_code_point_order) {
  // U+FF21 comes before U+1F600, though its UTF-16 unit is the larger.
  const std::vector<qv::BehaviourTradeResult> results = {
      result("\xF0\x9F\x98\x80", "2024-01-15", 0), result("\xEF\xBC\xA1", "2024-01-15", 0),
      result("a", "2024-01-15", 0), result("B", "2024-01-15", 0), result("\xC3\xA9", "2024-01-15", 0)};
  // The capital B goes before the small a, and é after both, since no language's collation takes
  // part.
  EXPECT_EQ(u8(keys_of(qv::summary_records(results, qv::SummaryPeriod::Year)).c_str()),
            u8("B/2024/1 a/2024/1 é/2024/1 Ａ/2024/1 😀/2024/1 "));
}

TEST(Summary, biases_are_counted_per_occurrence_most_frequent_first) {
  const std::vector<qv::BehaviourTradeResult> results = {
      result("A", "2024-01-15", 0, {u8("Revenge Trading"), u8("Horaire inhabituel")}), result("A", "2024-01-15", 0),
      result("A", "2024-01-15", 0, {u8("Horaire inhabituel")}), result("A", "2024-01-16", 0)};
  const std::vector<nlohmann::ordered_json> records = qv::summary_records(results, qv::SummaryPeriod::Day);
  ASSERT_EQ(records.size(), 2u);
  // "Revenge Trading" is met first but occurs once against twice, so the count decides the place
  // and not the first appearance.
  EXPECT_EQ(records[0]["biais_frequents"].dump(), R"({"Horaire inhabituel":2,"Revenge Trading":1})");
  // A day without biases keeps the member as an empty object, so readers needn't handle a missing
  // key or null.
  EXPECT_EQ(records[1]["biais_frequents"].dump(), "{}");
}

TEST(Summary, record_members_in_order) {
  const std::vector<qv::BehaviourTradeResult> results = {result("A", "2024-01-15", 3)};
  // ordered_json dumps members in the order they were added, so this text fixes the order as well
  // as the values. Year and month are texts, the month without a leading zero, while the counts
  // and scores are numbers. The last piece isn't a raw string because its bytes are written as hex
  // escapes.
  EXPECT_EQ(qv::summary_records(results, qv::SummaryPeriod::Month)[0].dump(),
            R"({"trade_account":"A","year":"2024","month":"1","nb_trades":1,"scores_moyens":{"impulsivite":0,)"
            R"("revenge":0,"exposition":0,"obsession":0,"fatigue":0,"duree_extreme":0,"intervalle_tres_court":0,)"
            R"("performance_atypique":0,"drawdown_prolonge":0,"discipline_globale":3},"biais_frequents":{},)"
            "\"synthese\":\"Trading disciplin\xC3\xA9.\",\"niveau_disciple\":\"\xC3\x89lev\xC3\xA9\"}");
}

// ---------------------------------------------------------------------------
// JSON texts

TEST(ConvertNp, gives_each_value_its_json_form) {
  // Each kind of value has its own JSON form: whole and decimal numbers stay numbers, an empty
  // value becomes null, and a time becomes a text with a T between date and time.
  EXPECT_EQ(qv::convert_np(qv::Value(42LL)).dump(), "42");
  EXPECT_EQ(qv::convert_np(qv::Value(2.5)).dump(), "2.5");
  EXPECT_EQ(qv::convert_np(qv::Value(QStringLiteral("x"))).dump(), "\"x\"");
  EXPECT_EQ(qv::convert_np(qv::Value()).dump(), "null");
  EXPECT_EQ(qv::convert_np(behaviour_test::at("2024-01-15 09:05:03")).dump(), "\"2024-01-15T09:05:03\"");
  try {
    // Bytes have no JSON form here and must raise an error, not slip into the results as text.
    qv::convert_np(qv::Value(QByteArray("png")));
    FAIL() << "no error";
  } catch (const qv::BehaviourError& e) {
    EXPECT_EQ(u8(e.what()), u8("Type bytes non sérialisable"));
  }
}

TEST(JsonText, writes_the_result_files_form) {
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(
      R"({"b": [1, 2.0, 1e-05, 1e16, 1000000000000000.0, 0.1, -0.0, true, null], "a": {}, "c": [], )"
      R"("d": "Élevé \"q\" \\ \n\t\u0001", "e": [{"x": {"y": []}}]})");
  // JSON has no notation for NaN or infinity, so the parser would refuse them; they are added as
  // values afterwards. The library's own dump would write null for both, while json_text must
  // write NaN and -Infinity.
  value["f"] = std::numeric_limits<double>::quiet_NaN();
  value["g"] = -std::numeric_limits<double>::infinity();
  // The layout indents by two spaces and keeps empty lists and objects on one line. Whole decimals
  // keep their ".0", 1e15 is written out in digits, and 1e16 takes an exponent with a sign.
  // Accents stay as they are, while control characters are escaped. In the raw string the \n
  // inside "d" is a backslash and a letter, so lines() changes only the real line ends.
  EXPECT_EQ(qv::json_text(value), lines(R"({
  "b": [
    1,
    2.0,
    1e-05,
    1e+16,
    1000000000000000.0,
    0.1,
    -0.0,
    true,
    null
  ],
  "a": {},
  "c": [],
  "d": "Élevé \"q\" \\ \n\t\u0001",
  "e": [
    {
      "x": {
        "y": []
      }
    }
  ],
  "f": NaN,
  "g": -Infinity
})")
                                      .toStdString());
}

}  // namespace
