// The trade store on a database written by the real Kestrune program, fed by the test DTC server: what the journal reads back, and what it writes surviving the program's next cycle.
#include "capital_evolution.h"
#include "csv_export.h"
#include "db_passphrase.h"
#include "db_utils.h"
#include "modal_responder.h"
#include "store_fixture.h"
#include "trade_stats.h"

#include "dtc_server/server.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::ModalResponder;
using test::TempFolder;
using Json = dtc_test::Json;

constexpr std::uint16_t DTC_PORT = 11099;
// History pause, answer wait and pause between cycles, in milliseconds: one
// cycle per run, the next one a minute away.
constexpr const char* ONE_CYCLE = "20,1500,60000";

const QString ACC1 = QStringLiteral("ACC1");
const QString ACC2 = QStringLiteral("ACC2");
const QString SIM = QStringLiteral("Sim1");
const Value NONE;

// The passphrase both programs find in the key file beside the database.
const QByteArray KEY_FILE_TEXT = "shared by Kestrune and the journal\r\n";

// Received trades, with the kinds of their numbers as the server sends them.
Json trade_es() {
  return {{"Symbol", "ESZ5"},          {"EntryDateTime", 1741100000}, {"ExitDateTime", 1741100600},
          {"EntryPrice", 5800.25},     {"ExitPrice", 5802.5},         {"TradeType", 1},
          {"EntryQuantity", 1},        {"ExitQuantity", 1},           {"MaxOpenQuantity", 1},
          {"ClosedProfitLoss", 112.5}, {"Commission", 4.5}};
}
Json trade_nq() {  // no profit (the journal computes it), a real exit time, prices to round
  return {{"Symbol", "NQZ5"},       {"EntryDateTime", 1741186400}, {"ExitDateTime", 1741187000.75},
          {"EntryPrice", 20100.123456}, {"ExitPrice", 20080.0},    {"TradeType", 2},
          {"EntryQuantity", 0},     {"ExitQuantity", 2},           {"Commission", 4.256}};
}
Json trade_cl() {  // an unknown side, an integer price, no commission
  return {{"Symbol", "CLJ5"},       {"EntryDateTime", 1741272800}, {"ExitDateTime", 1741273100},
          {"EntryPrice", 68},       {"ExitPrice", 68.5},           {"TradeType", 0},
          {"MaxOpenQuantity", 3},   {"ClosedProfitLoss", -37.126}};
}
Json trade_dax() {
  return {{"Symbol", "FDAX"},        {"EntryDateTime", 1741359200}, {"ExitDateTime", 1741359500},
          {"EntryPrice", 18000.0},   {"ExitPrice", 18010.5},        {"TradeType", 1},
          {"EntryQuantity", 1},      {"ClosedProfitLoss", 262.5},   {"Commission", 2.0}};
}
Json trade_zb() {  // arrives in a later cycle
  return {{"Symbol", "ZBM5"},        {"EntryDateTime", 1741445600}, {"ExitDateTime", 1741446000},
          {"EntryPrice", 117.25},    {"ExitPrice", 117.5},          {"TradeType", 1},
          {"EntryQuantity", 3},      {"ClosedProfitLoss", 750.0},   {"Commission", 6.0}};
}

dtc_test::Scenario base_scenario() {
  dtc_test::Scenario s;
  s.accounts = {"ACC1", "Sim1", "ACC2"};
  s.trades["ACC1"] = {trade_es(), trade_nq(), trade_cl()};
  s.trades["ACC2"] = {trade_dax()};
  s.trades["Sim1"] = {trade_zb()};
  s.balances["ACC1"] = {{"CashBalance", 50112.5}, {"AccountCurrency", "USD"}};
  s.balances["Sim1"] = {{"CashBalance", 1.0}};
  return s;
}

// A trade as the store returns it, before any annotation.
TradeRow trade_row(long long id, const QString& account, const char* open, const char* close, const char* symbol,
                   double entry, double exit, double profit, double quantity, double fees, const char* side) {
  return {Value(id),
          Value(account),
          Value(QString::fromLatin1(open)),
          Value(QString::fromLatin1(close)),
          Value(QString::fromLatin1(symbol)),
          Value(entry),
          Value(exit),
          Value(profit),
          Value(quantity),
          Value(fees),
          Value(QString::fromLatin1(side)),
          NONE,
          NONE,
          NONE,
          NONE};
}

// Kestrune keeps no fraction of a second of a trade time, rounds prices to 4
// decimals and money to 2, stores an absent amount as 0 and a side other than
// 1 or 2 as "UNKNOWN"; the REAL columns turn integers into reals. `ids` are
// the trades' ids in close-time order.
std::vector<TradeRow> expected_acc1_trades(const std::vector<long long>& ids) {
  if (ids.size() != 3) return {};
  return {
      trade_row(ids[0], ACC1, "2025-03-04 14:53:20", "2025-03-04 15:03:20", "ESZ5", 5800.25, 5802.5, 112.5, 1.0, 4.5,
                "BUY"),
      trade_row(ids[1], ACC1, "2025-03-05 14:53:20", "2025-03-05 15:03:20", "NQZ5", 20100.1235, 20080.0, 0.0, 2.0, 4.26,
                "SELL"),
      trade_row(ids[2], ACC1, "2025-03-06 14:53:20", "2025-03-06 14:58:20", "CLJ5", 68.0, 68.5, -37.13, 3.0, 0.0,
                "UNKNOWN"),
  };
}

// Kestrune stages each received trade from a thread of its own, so the ids it
// hands out need not follow the order the trades were sent in: the tests take
// the ids as found.
std::vector<long long> ids_of(const std::vector<TradeRow>& trades) {
  std::vector<long long> ids;
  for (const TradeRow& t : trades) ids.push_back(is_integer(t[TRADE_ID]) ? std::get<long long>(t[TRADE_ID]) : -1);
  return ids;
}

std::string text_of_rows(const std::vector<TradeRow>& rows) {
  std::ostringstream out;
  for (const TradeRow& row : rows) {
    for (const Value& v : row) {
      PrintTo(v, &out);
      out << ' ';
    }
    out << '\n';
  }
  return out.str();
}

// Compares values, kinds and bytes, and shows the rows readably.
void expect_rows(const std::vector<TradeRow>& actual, const std::vector<TradeRow>& expected) {
  EXPECT_TRUE(actual == expected) << "actual:\n" << text_of_rows(actual) << "expected:\n" << text_of_rows(expected);
}

bool is_utc_stamp(const Value& v) {
  static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{6})?$)"));
  return is_text(v) && shape.match(text_of(v)).hasMatch();
}

QString prompt_label(const QString& account) {
  return QStringLiteral("Veuillez renseigner le capital de base pour le compte %1 :").arg(account);
}

// One run of a private copy of the program in `folder`, where it keeps its
// trades.db; its working directory is elsewhere.
class KestruneRun {
 public:
  KestruneRun(const QString& folder, const char* pauses)
      : log_file_(QDir(folder).filePath(QStringLiteral("kestrune.log"))) {
    const std::filesystem::path source = KESTRUNE_PROGRAM;
    const std::filesystem::path program = std::filesystem::path(folder.toStdString()) / source.filename();
    if (!std::filesystem::exists(program)) {
      std::error_code ec;
      std::filesystem::create_hard_link(source, program, ec);  // another file system needs a copy
      if (ec) std::filesystem::copy_file(source, program);
    }
    const QString elsewhere = QDir(folder).filePath(QStringLiteral("working-directory"));
    QDir().mkpath(elsewhere);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTRUNE_TEST_CYCLE_PAUSES_MS"), QString::fromLatin1(pauses));
    env.remove(QStringLiteral("KESTRUNE_TEST_DISMISS_WARNING"));
    env.remove(QStringLiteral("TRADES_DB_PASSPHRASE"));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(elsewhere);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(log_file_, QIODevice::Append);
    process_.start(QString::fromStdString(program.string()),
                   {QStringLiteral("-n"), QStringLiteral("127.0.0.1"), QStringLiteral("-l"), QStringLiteral("-p"),
                    QString::number(DTC_PORT), QStringLiteral("-q"), QStringLiteral("11098")});
    if (!process_.waitForStarted(10000)) throw std::runtime_error("Kestrune did not start: " + program.string());
  }
  ~KestruneRun() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(10000);
    }
  }
  KestruneRun(const KestruneRun&) = delete;
  KestruneRun& operator=(const KestruneRun&) = delete;

  bool running() const { return process_.state() != QProcess::NotRunning; }

  // SIGTERM, then the exit status; nothing after a crash or a time-out.
  std::optional<int> terminate() {
    process_.terminate();
    if (!process_.waitForFinished(60000) || process_.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process_.exitCode();
  }

  // The exit status once the program ends by itself; nothing after a crash
  // or a time-out.
  std::optional<int> wait_for_end() {
    if (!process_.waitForFinished(60000) || process_.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process_.exitCode();
  }

  std::string log() const {
    QFile f(log_file_);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<no log>");
  }

 private:
  QString log_file_;
  QProcess process_;
};

class StoreOnKestruneDb : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile key(folder_.path(QStringLiteral("trades.db.key")));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(KEY_FILE_TEXT);
    key.close();
    server_.set_scenario(base_scenario());
    ASSERT_NO_THROW(server_.start()) << "port 11099 must be free for this test";
  }

  QString db() const { return folder_.path(QStringLiteral("trades.db")); }

  // Rows of `sql` read through the store's own keyed connection.
  std::vector<std::vector<Value>> query(const std::string& sql) const {
    Connection conn = get_connection(db());
    Statement st = conn.prepare(sql);
    std::vector<std::vector<Value>> rows;
    while (st.step()) {
      auto& row = rows.emplace_back();
      for (int i = 0; i < st.column_count(); ++i) row.push_back(st.column(i));
    }
    return rows;
  }

  std::vector<std::vector<Value>> last_syncs() const {
    return query("SELECT trade_account, last_sync FROM sync_status ORDER BY trade_account");
  }

  // Runs the program until `merged` holds (read while it runs, so a busy
  // database is part of the test), then ends it with SIGTERM.
  void run_until(const std::function<bool()>& merged) {
    KestruneRun run(folder_.path(), ONE_CYCLE);
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    std::string last_error;
    bool done = false;
    while (!done && run.running() && std::chrono::steady_clock::now() < deadline) {
      // The file is empty until the program has written its tables; the
      // store must not be the one to create it.
      if (QFileInfo(db()).size() > 0) {
        try {
          done = merged();
        } catch (const DbError& e) {
          last_error = e.what();
        }
      }
      if (!done) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(done) << "last store error: " << last_error << "\n" << run.log();
    EXPECT_EQ(run.terminate(), 0) << run.log();
  }

  // Until both real accounts are merged for the first time.
  void run_first_cycle() {
    run_until([this] { return last_syncs().size() == 2; });
  }

  TempFolder folder_;
  dtc_test::Server server_{dtc_test::Scenario{}, DTC_PORT};
};

TEST_F(StoreOnKestruneDb, reads_the_accounts_trades_and_totals_kestrune_wrote) {
  run_first_cycle();

  // The simulated account is never recorded; each new account holds base
  // capital 0, so each is asked for: one answered, one refused.
  ModalResponder responder({ModalResponder::enter_double(25000.0), ModalResponder::reject()});
  const std::vector<AccountRow> accounts = fetch_all_accounts(db());
  EXPECT_EQ(responder.texts(), (QStringList{prompt_label(ACC1), prompt_label(ACC2)}));
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0][ACCOUNT_TRADE_ACCOUNT], Value(ACC1));
  EXPECT_EQ(accounts[1][ACCOUNT_TRADE_ACCOUNT], Value(ACC2));
  for (const AccountRow& account : accounts) {
    // The received balance goes to account_balance; the account row keeps 0.
    EXPECT_EQ(account[ACCOUNT_CURRENT_BALANCE], Value(0.0));
    EXPECT_TRUE(is_utc_stamp(account[ACCOUNT_LAST_UPDATE])) << text_of(account[ACCOUNT_LAST_UPDATE]).toStdString();
  }
  EXPECT_EQ(accounts[0][ACCOUNT_BASE_CAPITAL], Value(25000.0));
  EXPECT_EQ(accounts[1][ACCOUNT_BASE_CAPITAL], Value(0.0));
  EXPECT_EQ(query("SELECT trade_account, base_capital FROM accounts ORDER BY trade_account"),
            (std::vector<std::vector<Value>>{{ACC1, 25000.0}, {ACC2, 0.0}}));
  EXPECT_EQ(query("SELECT cash_balance, account_currency FROM account_balance WHERE trade_account = 'ACC1'"),
            (std::vector<std::vector<Value>>{{50112.5, QStringLiteral("USD")}}));

  const std::vector<TradeRow> trades = fetch_all_trades_for_account(db(), ACC1);
  const std::vector<TradeRow> acc2_trades = fetch_all_trades_for_account(db(), ACC2);
  const std::vector<long long> acc2_ids = ids_of(acc2_trades);
  std::vector<long long> ids = ids_of(trades);
  expect_rows(trades, expected_acc1_trades(ids));
  expect_rows(acc2_trades, {trade_row(acc2_ids.empty() ? -1 : acc2_ids[0], ACC2, "2025-03-07 14:53:20",
                                      "2025-03-07 14:58:20", "FDAX", 18000.0, 18010.5, 262.5, 1.0, 2.0, "BUY")});
  ids.insert(ids.end(), acc2_ids.begin(), acc2_ids.end());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<long long>{1, 2, 3, 4}));
  EXPECT_TRUE(fetch_all_trades_for_account(db(), SIM).empty());

  ASSERT_EQ(trades.size(), 3u);
  const double nq_profit = (20100.1235 - 20080.0) * 2.0 - 4.26;  // from the prices: profit stored as 0
  EXPECT_EQ(get_trade_profit_loss(trades[0]), 112.5);
  EXPECT_EQ(get_trade_profit_loss(trades[1]), nq_profit);
  EXPECT_EQ(get_trade_profit_loss(trades[2]), -37.13);

  // Kestrune's statistics row holds zeros, which stand for nothing: the
  // totals come from the trades.
  EXPECT_EQ(query("SELECT closed_trades_profit_loss, total_trades FROM statistics WHERE trade_account = 'ACC1'"),
            (std::vector<std::vector<Value>>{{0.0, 0LL}}));
  const AdvancedStatistics stats = compute_advanced_statistics(trades, db(), ACC1, 25000.0);
  EXPECT_EQ(stats[STAT_TOTAL_PROFIT], Value(0.0 + 112.5 + nq_profit + -37.13));
  EXPECT_EQ(stats[STAT_TOTAL_TRADES], Value(3LL));
  EXPECT_EQ(stats[STAT_WINNING_TRADES], Value(2LL));
  EXPECT_EQ(stats[STAT_LOSING_TRADES], Value(1LL));

  // Both programs keyed the file with the key file's line, not the default.
  EXPECT_THROW(test::FixtureDb(db(), DB_KEY).query("SELECT count(*) FROM trades"), std::runtime_error);
}

TEST_F(StoreOnKestruneDb, annotations_and_base_capital_survive_the_next_cycle_in_compact_form) {
  run_first_cycle();
  const std::vector<TradeRow> first = fetch_all_trades_for_account(db(), ACC1);
  const std::vector<long long> ids = ids_of(first);
  expect_rows(first, expected_acc1_trades(ids));
  ASSERT_EQ(ids.size(), 3u);

  const QByteArray png("\x89PNG\r\n\x1a\n", 8);
  const QString remarks = QStringLiteral("Sortie trop tôt; \"à revoir\"");
  update_trade_evaluation(db(), ids[1], remarks, 4.0, QStringLiteral("calme"), png);
  update_base_capital(db(), ACC1, 25000.0);
  update_base_capital(db(), ACC2, 10000.0);

  // The same trades by position instead of by key, and one more for ACC1.
  dtc_test::Scenario next = base_scenario();
  next.trades["ACC1"].push_back(trade_zb());
  for (int type : {10100, 601, 305}) next.replies[type].form = dtc_test::ReplyForm::compact;
  server_.set_scenario(next);
  const auto synced_before = last_syncs();
  run_until([&] {
    const auto now = last_syncs();
    return now.size() == 2 && now[0][1] != synced_before[0][1] && now[1][1] != synced_before[1][1];
  });

  std::vector<TradeRow> expected = expected_acc1_trades(ids);
  expected[1][TRADE_REMARKS] = remarks;
  expected[1][TRADE_EVALUATION] = 4.0;
  expected[1][TRADE_EMOTION_STATE] = QStringLiteral("calme");
  expected[1][TRADE_SCREENSHOT] = png;
  // The only trade this cycle adds: the next id.
  expected.push_back(trade_row(5, ACC1, "2025-03-08 14:53:20", "2025-03-08 15:00:00", "ZBM5", 117.25, 117.5, 750.0,
                               3.0, 6.0, "BUY"));
  expect_rows(fetch_all_trades_for_account(db(), ACC1), expected);

  // Restarting records the accounts again without touching their base capital.
  ModalResponder responder;
  const std::vector<AccountRow> accounts = fetch_all_accounts(db());
  EXPECT_EQ(responder.seen().size(), 0u);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0][ACCOUNT_BASE_CAPITAL], Value(25000.0));
  EXPECT_EQ(accounts[1][ACCOUNT_BASE_CAPITAL], Value(10000.0));

  const QString csv = folder_.path(QStringLiteral("ACC1.csv"));
  export_trades_to_csv(db(), ACC1, csv);
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_EQ(lines.size(), 6) << "header, four trades and the empty rest after the last CR LF";
  EXPECT_EQ(lines.takeLast(), QByteArray());
  lines.removeFirst();
  const auto id = [&](std::size_t i) { return QByteArray::number(ids[i]); };
  EXPECT_EQ(lines, (QList<QByteArray>{
                       id(0) + ";ACC1;2025-03-04 14:53:20;2025-03-04 15:03:20;ESZ5;5800.25;5802.5;112.5;1.0;4.5;BUY;;;;\r",
                       id(1) + ";ACC1;2025-03-05 14:53:20;2025-03-05 15:03:20;NQZ5;20100.1235;20080.0;0.0;2.0;4.26;SELL;"
                       "\"Sortie trop t\xC3\xB4t; \"\"\xC3\xA0 revoir\"\"\";4.0;calme;[Image]\r",
                       id(2) + ";ACC1;2025-03-06 14:53:20;2025-03-06 14:58:20;CLJ5;68.0;68.5;-37.13;3.0;0.0;UNKNOWN;;;;\r",
                       "5;ACC1;2025-03-08 14:53:20;2025-03-08 15:00:00;ZBM5;117.25;117.5;750.0;3.0;6.0;BUY;;;;\r",
                   }));
}

// A key file that nobody can read (a folder under its name, unreadable even
// for root): Kestrune says so and stops before it creates a database, and the
// journal's open fails naming the same file, never falling back to the
// built-in passphrase.
TEST_F(StoreOnKestruneDb, an_unreadable_key_file_stops_kestrune_and_fails_the_journal_s_open_alike) {
  const QString key_file = folder_.path(QStringLiteral("trades.db.key"));
  ASSERT_TRUE(QFile::remove(key_file));
  ASSERT_TRUE(QDir().mkpath(key_file));

  KestruneRun run(folder_.path(), ONE_CYCLE);
  EXPECT_EQ(run.wait_for_end(), 1) << run.log();
  EXPECT_FALSE(QFileInfo::exists(db()));

  std::string journal_error;
  try {
    get_connection(db());
  } catch (const DbError& e) {
    journal_error = e.what();
  }
  EXPECT_EQ(journal_error, "cannot read the passphrase file " + key_file.toStdString());
  EXPECT_EQ(run.log(), "ERROR:root:Erreur: " + journal_error + "\n");
  EXPECT_FALSE(QFileInfo::exists(db())) << "the journal created a database";
}

}  // namespace
}  // namespace qv
