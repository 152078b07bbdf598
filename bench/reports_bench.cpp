// Speed of the account reports on 50,000 trades: the HTML report (its chart images and document) against the bare read of the account's trades, and the one-page PDF summary.
#include "db_utils.h"
#include "journal_bench_db.h"
#include "journal_bench_main.h"
#include "report_generator.h"
#include "store_fixture.h"
#include "whole_file.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <chrono>

namespace {

using qv::bench::BenchDb;
const QString& ACCOUNT = qv::bench::BENCH_ACCOUNT;
constexpr int TRADES = 50000;

BenchDb& db() {
  static BenchDb bench_db(TRADES);
  return bench_db;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// (1) What the reports are measured against: the account's trades read.
void BM_TradeRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qv::fetch_all_trades_for_account(db().path, ACCOUNT));
  state.counters["trades"] = TRADES;
}
BENCHMARK(BM_TradeRead)->Unit(benchmark::kMillisecond);

// (2) The HTML report written, boxes left out; "x_trade_read" is its time
// over the bare read of the same trades in the same iteration.
void BM_HtmlReport(benchmark::State& state) {
  qv::test::TempFolder out;
  const QString path = out.path(QStringLiteral("report.html"));
  double ratio_sum = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(qv::fetch_all_trades_for_account(db().path, ACCOUNT));
    const double read = seconds_since(start);
    start = std::chrono::steady_clock::now();
    qv::write_whole_file(path, qv::build_html_report(path, db().path, ACCOUNT));
    const double report = seconds_since(start);
    state.SetIterationTime(report);
    ratio_sum += report / read;
  }
  state.counters["x_trade_read"] = ratio_sum / static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_HtmlReport)->UseManualTime()->Unit(benchmark::kMillisecond);

// (3) The PDF summary written, its information box left out.
void BM_PdfReport(benchmark::State& state) {
  qv::test::TempFolder out;
  const QString path = out.path(QStringLiteral("report.pdf"));
  for (auto _ : state) qv::write_pdf_report(path, qv::gather_report_data(db().path, ACCOUNT));
  state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_PdfReport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The banner is read from the working directory, as the program reads it.
  return run_journal_benchmarks(argc, argv, BenchApp::widgets, [] { QDir::setCurrent(QStringLiteral(QV_BIN_DIR)); });
}
