/*
 * Builds the database the journal benchmarks read. The constructor creates the file in its own
 * temporary folder, then runs one script that adds the account and generates the trades inside
 * SQLite from a row counter, so the same size gives the same rows.
 */
#include "journal_bench_db.h"

#include "db_passphrase.h"

#include <string>

namespace qv::bench {

namespace {

// Row i closes at 1700000000 + i * 600 and opens 300 seconds earlier. Row 1 gets (1 - 3) * 12.5 -
// 4.5 = -29.5 as profit, row 20 a stored 0.
std::string fill_sql(int trades) {
  return "INSERT INTO accounts (trade_account, current_balance, base_capital, last_update) "
         "VALUES ('BENCH', 0, 100000, '2025-03-04T05:20:00');"
         "INSERT INTO trades (trade_hash, trade_account, open_datetime, close_datetime, symbol, entry_price, "
         "exit_price, profit_loss, quantity, fees, trade_type, remarks, evaluation) "
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(trades - 1) +
         ") SELECT printf('%064d', i), 'BENCH', "
         "strftime('%Y-%m-%d %H:%M:%S', 1700000000 + i * 600 - 300, 'unixepoch'), "
         "strftime('%Y-%m-%d %H:%M:%S', 1700000000 + i * 600, 'unixepoch'), 'ESH5', "
         "5000.25 + (i % 50), 5000.25 + (i % 50) + ((i % 7) - 3) * 0.25, "
         "CASE WHEN i % 20 = 0 THEN 0 ELSE round(((i % 7) - 3) * 12.5 - 4.5, 2) END, 1 + i % 3, 4.5, "
         "CASE i % 2 WHEN 0 THEN 'BUY' ELSE 'SELL' END, "
         "CASE WHEN i % 10 = 0 THEN 'Remarque; \"citée\" n°' || i ELSE NULL END, "
         "CASE WHEN i % 10 = 0 THEN i % 6 ELSE NULL END FROM n;";
}

}  // namespace

// folder is declared before path, so it exists when path is derived from it.
BenchDb::BenchDb(int trades) : path(folder.path(QStringLiteral("trades.db"))) {
  qv::test::FixtureDb db(path, qv::test::Layout::Current, qv::DB_KEY);
  db.exec("BEGIN;" + fill_sql(trades) + "COMMIT;");
}

}  // namespace qv::bench
