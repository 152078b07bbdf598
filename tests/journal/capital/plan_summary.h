// Plans as one line of text each, so tests compare whole accounts at once.
#pragma once

#include "capital_data.h"
#include "number_text.h"

#include <QString>
#include <QStringList>

namespace capital_test {

// "name: capital rate days [entries]", "-" for an empty result.
inline QString summary(const QString& name, const qv::CapitalPlanEntry& entry) {
  QStringList pnl;
  for (const auto& result : entry.pnl) pnl << (result ? qv::repr_real(*result) : QStringLiteral("-"));
  return name + QStringLiteral(": ") + qv::repr_real(entry.capital_initial) + u' ' +
         qv::repr_real(entry.taux_journalier) + u' ' + qv::integer_text(entry.jours) + QStringLiteral(" [") +
         pnl.join(u' ') + u']';
}

inline QStringList summaries(const qv::CapitalAccounts& accounts) {
  QStringList out;
  for (const auto& [name, entry] : accounts) out << summary(name, entry);
  return out;
}

// A plan's summary with `typed` results on the first days and empty ones up
// to its last day.
inline QString plan(const QString& name, const QString& numbers, int jours, const QStringList& typed = {}) {
  QStringList pnl{QStringLiteral("-")};
  pnl << typed;
  while (pnl.size() < jours + 1) pnl << QStringLiteral("-");
  return name + QStringLiteral(": ") + numbers + u' ' + qv::integer_text(jours) + QStringLiteral(" [") +
         pnl.join(u' ') + u']';
}

}  // namespace capital_test
