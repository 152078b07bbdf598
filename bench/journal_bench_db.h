// The journal benchmarks' database: one account whose trades are shaped like a synchronised account's.
#pragma once

#include "store_fixture.h"

#include <QString>

namespace qv::bench {

// The benchmarks' account.
inline const QString BENCH_ACCOUNT = QStringLiteral("BENCH");

// A fresh encrypted database in the synchronisation client's layout holding
// BENCH_ACCOUNT (base capital 100000) with `trades` trades: ten-minute trades
// in close-time order on ES, one in ten with remarks and an evaluation, one
// in twenty with a stored profit of 0 so that the profit rule computes it.
struct BenchDb {
  explicit BenchDb(int trades);
  qv::test::TempFolder folder;
  QString path;
};

}  // namespace qv::bench
