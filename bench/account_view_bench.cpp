// Speed of the account page: one refresh against a bare table fill of the same cells, and the close-time sort against a plain sort of the same texts.
#include "account_tab.h"
#include "db_utils.h"
#include "journal_bench_db.h"
#include "journal_bench_main.h"
#include "trade_stats.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

using qv::bench::BENCH_ACCOUNT;
using qv::bench::BenchDb;
using Clock = std::chrono::steady_clock;

constexpr int CLOSE_COLUMN = 1;

// One page per size, built once: its database, its trades and the page.
struct PageFixture {
  explicit PageFixture(int trades)
      : db(trades),
        page(BENCH_ACCOUNT, qv::fetch_all_trades_for_account(db.path, BENCH_ACCOUNT),
             {{QStringLiteral("current_balance"), qv::Value(0.0)},
              {QStringLiteral("base_capital"), qv::Value(100000.0)},
              {QStringLiteral("last_update"), qv::Value(QStringLiteral("2025-03-04T05:20:00"))}},
             db.path) {}
  BenchDb db;
  AccountTab page;
};

// The pages built so far, by size. They are widgets: main frees them while
// the application object still exists.
std::map<int, std::unique_ptr<PageFixture>>& fixtures() {
  static std::map<int, std::unique_ptr<PageFixture>> pages;
  return pages;
}

PageFixture& fixture(int trades) {
  auto& slot = fixtures()[trades];
  if (!slot) slot = std::make_unique<PageFixture>(trades);
  return *slot;
}

// The texts of the page's table, row by row.
std::vector<QStringList> table_texts(const QTableWidget& table) {
  std::vector<QStringList> rows(static_cast<std::size_t>(table.rowCount()));
  for (int r = 0; r < table.rowCount(); ++r) {
    for (int c = 0; c < table.columnCount(); ++c) rows[static_cast<std::size_t>(r)] << table.item(r, c)->text();
  }
  return rows;
}

// The yardstick of a refresh: the same cells as plain items, set into a
// table that already holds as many rows.
void bare_fill(QTableWidget& table, const std::vector<QStringList>& rows) {
  table.setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const QStringList& cells = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < cells.size(); ++c) table.setItem(r, c, new QTableWidgetItem(cells[c]));
  }
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The store call of one refresh: the account's statistics row, read through
// a connection of its own (the key is derived already).
double store_call_seconds(const QString& db) {
  const Clock::time_point start = Clock::now();
  benchmark::DoNotOptimize(qv::compute_advanced_statistics(qv::TradeSeries{}, db, BENCH_ACCOUNT, 100000.0));
  return seconds_since(start);
}

// (1) One refresh of the page ("Global", every trade shown), without the
// time of its one store call; the counter "x_bare_fill" is its ratio to a
// bare table fill of the same cells.
void BM_PageRefresh(benchmark::State& state) {
  PageFixture& f = fixture(static_cast<int>(state.range(0)));
  store_call_seconds(f.db.path);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    f.page.update_evolution_plot();
    const double refresh = seconds_since(start);
    state.SetIterationTime(std::max(0.0, refresh - store_call_seconds(f.db.path)));
  }
  std::vector<double> refreshes;
  std::vector<double> fills;
  const std::vector<QStringList> rows = table_texts(*f.page.table);
  QTableWidget table(0, static_cast<int>(rows.front().size()));
  bare_fill(table, rows);
  for (int i = 0; i < 7; ++i) {
    Clock::time_point start = Clock::now();
    f.page.update_evolution_plot();
    refreshes.push_back(seconds_since(start) - store_call_seconds(f.db.path));
    start = Clock::now();
    bare_fill(table, rows);
    fills.push_back(seconds_since(start));
  }
  state.counters["bare_fill_ms"] = median(fills) * 1000.0;
  state.counters["x_bare_fill"] = median(refreshes) / median(fills);
}
BENCHMARK(BM_PageRefresh)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

// (2) Sorting the close-time column, from the table as a refresh leaves it
// (close-time order), into descending order; the counter "x_plain_sort" is
// its ratio to sortItems of plain items holding the same texts.
void BM_SortCloseDate(benchmark::State& state) {
  PageFixture& f = fixture(static_cast<int>(state.range(0)));
  AccountTab& page = f.page;
  const auto sort_once = [&] {
    page.fill_table();
    page.last_sorted_column = CLOSE_COLUMN;
    page.last_sort_order = Qt::AscendingOrder;
    const Clock::time_point start = Clock::now();
    page.sort_table(CLOSE_COLUMN);
    return seconds_since(start);
  };
  for (auto _ : state) state.SetIterationTime(sort_once());

  page.fill_table();
  const std::vector<QStringList> rows = table_texts(*page.table);
  QTableWidget table(0, static_cast<int>(rows.front().size()));
  std::vector<double> sorts;
  std::vector<double> plain;
  for (int i = 0; i < 7; ++i) {
    sorts.push_back(sort_once());
    bare_fill(table, rows);
    const Clock::time_point start = Clock::now();
    table.sortItems(CLOSE_COLUMN, Qt::DescendingOrder);
    plain.push_back(seconds_since(start));
  }
  state.counters["plain_sort_ms"] = median(plain) * 1000.0;
  state.counters["x_plain_sort"] = median(sorts) / median(plain);
}
BENCHMARK(BM_SortCloseDate)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_journal_benchmarks(argc, argv, BenchApp::widgets, {}, [] { fixtures().clear(); });
}
