// Speed of the behavioural batch run: the whole run with its six result files at 5,000 and 50,000 trades.
#include "analyse_compportemental.h"
#include "db_passphrase.h"
#include "db_utils.h"
#include "journal_bench_main.h"
#include "store_fixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using qv::test::FixtureDb;
using qv::test::Layout;
using qv::test::ScopedWorkingDir;
using qv::test::TempFolder;

const QString ACCOUNT = QStringLiteral("BENCH");

// Shaped like a busy account: 20 trades a day from 09:00, 5 to 20 minutes
// each, a quarter of an hour apart, alternating BUY and SELL, quantities 1 to
// 3; losses in runs of 3 to 5 trades out of every 100, the rest wins.
std::string fill_sql(int trades) {
  return "INSERT INTO accounts (trade_account, current_balance, base_capital, last_update) "
         "VALUES ('BENCH', 0, 100000, '2025-03-04T05:20:00');"
         "INSERT INTO trades (trade_hash, trade_account, open_datetime, close_datetime, symbol, entry_price, "
         "exit_price, profit_loss, quantity, fees, trade_type) "
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(trades - 1) +
         ") SELECT printf('%064d', i), 'BENCH', "
         "strftime('%Y-%m-%d %H:%M:%S', 1704099600 + (i / 20) * 86400 + (i % 20) * 900, 'unixepoch'), "
         "strftime('%Y-%m-%d %H:%M:%S', 1704099600 + (i / 20) * 86400 + (i % 20) * 900 + 300 + (i % 4) * 300, "
         "'unixepoch'), 'ESH5', 5000.25, 5001.25, "
         "CASE WHEN i % 100 < 3 + (i / 100) % 3 THEN -(10 + i % 7) ELSE 5 + i % 11 END, 1 + i % 3, 0, "
         "CASE i % 2 WHEN 0 THEN 'BUY' ELSE 'SELL' END FROM n;";
}

struct BenchDb {
  TempFolder folder;
  QString path = folder.path(QStringLiteral("trades.db"));
  explicit BenchDb(int trades) {
    FixtureDb db(path, Layout::Current, qv::DB_KEY);
    db.exec("BEGIN;" + fill_sql(trades) + "COMMIT;");
  }
};

BenchDb& bench_db(int trades) {
  static std::map<int, std::unique_ptr<BenchDb>> dbs;
  auto& db = dbs[trades];
  if (!db) db = std::make_unique<BenchDb>(trades);
  return *db;
}

// Sends the run's closing line to /dev/null for the scope.
class QuietStdout {
 public:
  QuietStdout() : saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      close(null);
    }
  }
  ~QuietStdout() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
    }
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};

// The whole run: store read, scoring, the per-trade file, the score table
// and the four summaries, written into a folder of their own. The database
// key is derived once before timing, as the main window's load has done
// before the command runs.
void BM_ProcessTrades(benchmark::State& state) {
  const int trades = static_cast<int>(state.range(0));
  const QString db = bench_db(trades).path;
  qv::fetch_all_trades_for_account(db, ACCOUNT);
  TempFolder out;
  ScopedWorkingDir cwd(out.path());
  {
    QuietStdout quiet;
    for (auto _ : state) qv::BatchProcessor({.db_file = db, .account = ACCOUNT}).process_trades();
  }
  state.counters["per_trade_file_MB"] =
      static_cast<double>(QFile(out.path(QString::fromLatin1(qv::TRADES_RESULT_FILE))).size()) / 1e6;
  state.SetItemsProcessed(state.iterations() * trades);
}
BENCHMARK(BM_ProcessTrades)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The yardstick: reading the same trades from the store.
void BM_StoreRead(benchmark::State& state) {
  const int trades = static_cast<int>(state.range(0));
  const QString db = bench_db(trades).path;
  qv::fetch_all_trades_for_account(db, ACCOUNT);
  for (auto _ : state) benchmark::DoNotOptimize(qv::fetch_all_trades_for_account(db, ACCOUNT));
  state.SetItemsProcessed(state.iterations() * trades);
}
BENCHMARK(BM_StoreRead)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return run_journal_benchmarks(argc, argv, BenchApp::core); }
