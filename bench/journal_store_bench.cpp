// Speed of the journal's trade store: connections after the first, account calculations, CSV export.
#include "capital_evolution.h"
#include "csv_export.h"
#include "db_connection.h"
#include "db_passphrase.h"
#include "db_utils.h"
#include "journal_bench_db.h"
#include "journal_bench_main.h"
#include "store_fixture.h"
#include "trade_stats.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <memory>
#include <string>

namespace {

using qv::test::TempFolder;

const QString& ACCOUNT = qv::bench::BENCH_ACCOUNT;
constexpr int TRADES = 100000;

using qv::bench::BenchDb;

BenchDb& big_db() {
  static BenchDb db(TRADES);
  return db;
}

const std::vector<qv::TradeRow>& big_trades() {
  static const std::vector<qv::TradeRow> trades = qv::fetch_all_trades_for_account(big_db().path, ACCOUNT);
  return trades;
}

// (1) The first store call on a file derives its key; the calls after it
// reuse it. Each first call gets a new file.
void BM_StoreCall_First(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<BenchDb>(20);
    qv::forget_derived_keys();
    state.ResumeTiming();
    benchmark::DoNotOptimize(qv::fetch_all_trades_for_account(db->path, ACCOUNT));
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreCall_First)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StoreCall_AfterFirst(benchmark::State& state) {
  BenchDb db(20);
  qv::fetch_all_trades_for_account(db.path, ACCOUNT);
  for (auto _ : state) benchmark::DoNotOptimize(qv::fetch_all_trades_for_account(db.path, ACCOUNT));
}
BENCHMARK(BM_StoreCall_AfterFirst)->Unit(benchmark::kMillisecond);

void BM_StoreWrite_AfterFirst(benchmark::State& state) {
  BenchDb db(20);
  qv::update_base_capital(db.path, ACCOUNT, 1.0);
  double capital = 1000.0;
  for (auto _ : state) qv::update_base_capital(db.path, ACCOUNT, capital += 1.0);
}
BENCHMARK(BM_StoreWrite_AfterFirst)->Unit(benchmark::kMillisecond);

// (2) The page's calculations on 100,000 trades: the statistics and the
// per-trade, monthly, weekly and daily curves.
void BM_StatisticsAndCurves(benchmark::State& state) {
  const auto& trades = big_trades();
  const QString& db = big_db().path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qv::compute_advanced_statistics(trades, db, ACCOUNT, 100000.0));
    benchmark::DoNotOptimize(qv::compute_account_evolution(trades, 100000.0));
    benchmark::DoNotOptimize(qv::compute_periodic_evolution(trades, 100000.0, u"month"));
    benchmark::DoNotOptimize(qv::compute_periodic_evolution(trades, 100000.0, u"week"));
    benchmark::DoNotOptimize(qv::compute_periodic_evolution(trades, 100000.0, u"day"));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trades.size()));
}
BENCHMARK(BM_StatisticsAndCurves)->Unit(benchmark::kMillisecond);

// The same from one TradeSeries built once per page.
void BM_StatisticsAndCurves_SharedSeries(benchmark::State& state) {
  const auto& trades = big_trades();
  const QString& db = big_db().path;
  for (auto _ : state) {
    const qv::TradeSeries series = qv::make_trade_series(trades);
    benchmark::DoNotOptimize(qv::compute_advanced_statistics(series, db, ACCOUNT, 100000.0));
    benchmark::DoNotOptimize(qv::compute_account_evolution(series, 100000.0));
    benchmark::DoNotOptimize(qv::compute_periodic_evolution(series, 100000.0, u"month"));
    benchmark::DoNotOptimize(qv::compute_periodic_evolution(series, 100000.0, u"week"));
    benchmark::DoNotOptimize(qv::compute_periodic_evolution(series, 100000.0, u"day"));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trades.size()));
}
BENCHMARK(BM_StatisticsAndCurves_SharedSeries)->Unit(benchmark::kMillisecond);

// The yardstick: a bare loop summing the profit rule over the same trades.
void BM_BareProfitLoop(benchmark::State& state) {
  const auto& trades = big_trades();
  for (auto _ : state) {
    double sum = 0.0;
    for (const qv::TradeRow& t : trades) sum += qv::get_trade_profit_loss(t);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trades.size()));
}
BENCHMARK(BM_BareProfitLoop)->Unit(benchmark::kMillisecond);

// (3) The CSV export of 100,000 trades, reading them from the database.
void BM_CsvExport(benchmark::State& state) {
  const QString& db = big_db().path;
  TempFolder out;
  const QString csv = out.path(QStringLiteral("export.csv"));
  qv::fetch_all_trades_for_account(db, ACCOUNT);  // the key is derived before timing
  for (auto _ : state) qv::export_trades_to_csv(db, ACCOUNT, csv);
  state.counters["bytes"] = static_cast<double>(QFile(csv).size());
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_journal_benchmarks(argc, argv, BenchApp::core); }
