// Fuzz target: the reader of the capital planner's plan file "capital_data.json", on any bytes.
//
// Whatever the bytes, reading either fails with CapitalDataError or gives
// plans the window can show: at least one account, every day count within
// 1 to 1000, every list holding one entry more than its day count, only
// finite numbers. Written back and read again, such plans come out the same.
#include "capital_data.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool same(const qv::CapitalAccounts& a, const qv::CapitalAccounts& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const qv::CapitalPlanEntry& x = a[i].second;
    const qv::CapitalPlanEntry& y = b[i].second;
    if (a[i].first != b[i].first || x.capital_initial != y.capital_initial || x.taux_journalier != y.taux_journalier ||
        x.jours != y.jours || x.pnl != y.pnl) {
      return false;
    }
  }
  return true;
}

void check(const qv::CapitalAccounts& accounts) {
  if (accounts.empty()) std::abort();
  for (const auto& [name, entry] : accounts) {
    if (entry.jours < qv::MIN_PLAN_DAYS || entry.jours > qv::MAX_PLAN_DAYS) std::abort();
    if (entry.pnl.size() != static_cast<std::size_t>(entry.jours) + 1) std::abort();
    if (!std::isfinite(entry.capital_initial) || !std::isfinite(entry.taux_journalier)) std::abort();
    for (const auto& result : entry.pnl) {
      if (result && !std::isfinite(*result)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  qv::CapitalAccounts accounts;
  try {
    accounts = qv::parse_capital_data(bytes);
  } catch (const qv::CapitalDataError&) {
    return 0;
  }
  check(accounts);
  // Names that are no valid UTF-8 cannot come out of the reader, so the
  // text it writes always reads back to the same plans.
  const qv::CapitalAccounts again = qv::parse_capital_data(qv::capital_data_text(accounts));
  if (!same(accounts, again)) std::abort();
  return 0;
}
