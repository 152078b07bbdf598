// Speed of the capital planner's plan file: the save after each cell edit and the read at the window's start.
#include "capital_data.h"
#include "whole_file.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace {

// With slot 0 added, each account holds 1,001 entries, of which days 1, 4, ... 1000 are filled:
// 334 per account, 16,700 over the 50 accounts.
constexpr int ACCOUNTS = 50;
constexpr int DAYS = 1000;

// Every third day typed, with cents.
qv::CapitalAccounts big_plans() {
  qv::CapitalAccounts accounts;
  for (int a = 0; a < ACCOUNTS; ++a) {
    qv::PnlList pnl(DAYS + 1);
    // Slot 0 stays unset, so the index is the day number. The factor runs from -3 to 3: day 1 of
    // the first account gives -2 * 101.37 = -202.74, while its day 10 gives 0.0, a typed zero and
    // not an empty day.
    for (int d = 1; d <= DAYS; d += 3) pnl[static_cast<std::size_t>(d)] = (d % 7 - 3) * 101.37 + a * 0.01;
    accounts.emplace_back(QStringLiteral("Compte_%1").arg(a + 1), qv::CapitalPlanEntry{25000.0 + a, 0.03, DAYS, pnl});
  }
  return accounts;
}

// The ordered variant keeps keys in insertion order, so accounts and fields are dumped in the
// order they are added here.
nlohmann::ordered_json as_json(const qv::CapitalAccounts& accounts) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [name, entry] : accounts) {
    nlohmann::ordered_json pnl = nlohmann::ordered_json::array();
    // An unset day becomes null instead of being skipped, which keeps each later result at its
    // day's index.
    for (const auto& result : entry.pnl) pnl.push_back(result ? nlohmann::ordered_json(*result) : nullptr);
    doc[name.toStdString()] = {{"capital_initial", entry.capital_initial},
                               {"taux_journalier", entry.taux_journalier},
                               {"jours", entry.jours},
                               {"pnl", pnl}};
  }
  return doc;
}

void BM_SavePlans(benchmark::State& state) {
  const qv::CapitalAccounts accounts = big_plans();
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(qv::DATA_FILE));
  for (auto _ : state) qv::write_capital_data(path, accounts);
}
BENCHMARK(BM_SavePlans)->Unit(benchmark::kMillisecond);

// The floor: nlohmann writing the same plans, replacing the file the same
// way (written beside it, synced and renamed over it).
void BM_SavePlansNlohmannBaseline(benchmark::State& state) {
  const nlohmann::ordered_json doc = as_json(big_plans());
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(qv::DATA_FILE));
  for (auto _ : state) {
    // Dumping inside the loop charges the baseline for making the text as well as for writing it;
    // only the conversion to a JSON tree stays outside.
    const std::string text = doc.dump(2, ' ', true);
    try {
      qv::write_whole_file(path, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    } catch (const qv::FileSaveError& e) {
      state.SkipWithError(e.what());
    }
  }
}
BENCHMARK(BM_SavePlansNlohmannBaseline)->Unit(benchmark::kMillisecond);

void BM_PlanText(benchmark::State& state) {
  const qv::CapitalAccounts accounts = big_plans();
  for (auto _ : state) benchmark::DoNotOptimize(qv::capital_data_text(accounts));
}
BENCHMARK(BM_PlanText)->Unit(benchmark::kMillisecond);

// Leaves the disk out: dump runs with the same indent and ASCII escaping as in the save baseline,
// so the gap between the two is the file replacement.
void BM_PlanTextNlohmannBaseline(benchmark::State& state) {
  const nlohmann::ordered_json doc = as_json(big_plans());
  for (auto _ : state) benchmark::DoNotOptimize(doc.dump(2, ' ', true));
}
BENCHMARK(BM_PlanTextNlohmannBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadPlans(benchmark::State& state) {
  const QByteArray text = qv::capital_data_text(big_plans());
  for (auto _ : state) benchmark::DoNotOptimize(qv::parse_capital_data(text));
}
BENCHMARK(BM_ReadPlans)->Unit(benchmark::kMillisecond);

void BM_ReadPlansNlohmannBaseline(benchmark::State& state) {
  // Both read benchmarks parse the text made by capital_data_text, so they work on identical
  // bytes.
  const QByteArray text = qv::capital_data_text(big_plans());
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text.constBegin(), text.constEnd()));
}
BENCHMARK(BM_ReadPlansNlohmannBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
