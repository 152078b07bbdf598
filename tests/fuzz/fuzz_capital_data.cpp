// Fuzzes the capital planner's reader of capital_data.json, what the tracker window takes from the plans it gives, and the round trip through saving.
#include "capital_data.h"
#include "fuzz_check.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool same_plans(const qv::CapitalAccounts& a, const qv::CapitalAccounts& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const qv::CapitalPlanEntry& x = a[i].second;
    const qv::CapitalPlanEntry& y = b[i].second;
    if (a[i].first != b[i].first || x.capital_initial != y.capital_initial ||
        x.taux_journalier != y.taux_journalier || x.jours != y.jours || x.pnl != y.pnl) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  qv::CapitalAccounts accounts;
  try {
    accounts = qv::parse_capital_data(bytes);
  } catch (const qv::CapitalDataError&) {
    // The tracker window then does not open, and says why.
    return 0;
  }
  // Plans the window and its model can show without failing.
  fuzz::check(!accounts.empty(), "a file read without any account");
  for (const auto& [name, entry] : accounts) {
    fuzz::check(entry.jours >= qv::MIN_PLAN_DAYS && entry.jours <= qv::MAX_PLAN_DAYS, "a day count out of its range");
    fuzz::check(entry.pnl.size() == static_cast<std::size_t>(entry.jours) + 1, "a list that does not fit its days");
    fuzz::check(std::isfinite(entry.capital_initial) && std::isfinite(entry.taux_journalier), "a parameter not finite");
    for (const auto& result : entry.pnl) fuzz::check(!result || std::isfinite(*result), "a result not finite");
  }
  // Saved and read back, the plans are unchanged.
  fuzz::check(same_plans(qv::parse_capital_data(qv::capital_data_text(accounts)), accounts),
              "saved plans read back otherwise");
  return 0;
}
