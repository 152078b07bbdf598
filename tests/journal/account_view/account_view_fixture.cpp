/*
 * Builds the encrypted trades database a case asks for, fills it through the store's own insert
 * call and opens an account page on what the store reads back. The account has to be made first,
 * then its trades, then the page, since the page is handed the list of trades fetched at that
 * moment. The other helpers read back one stored value or what the table shows.
 */
#include "account_view_fixture.h"

#include "db_utils.h"
#include "shell_test_support.h"
#include "sqlite_db.h"

#include <QTableWidget>

namespace account_view_test {

void make_account_db(const QString& path, const QString& account, double base_capital) {
  shell_test::make_trades_db(path, {{account, base_capital}}, 0);
}

void add_trades(const QString& path, const QString& account, const std::vector<TradeSpec>& trades) {
  for (const TradeSpec& t : trades) {
    qv::insert_trade(path, {qv::Value(account), t.open, t.close, t.symbol, t.entry, t.exit, t.profit, t.quantity,
                            t.fees, t.type, t.remarks, t.evaluation, t.emotion, t.screenshot});
  }
}

qv::Value query_value(const QString& path, const char* sql, const std::vector<qv::Value>& params) {
  qv::Connection connection = qv::get_connection(path);
  qv::Statement statement = connection.prepare(sql);
  statement.bind_all(params);
  if (!statement.step()) return {};
  return statement.column(0);
}

AccountInfo summary(double base_capital, const QString& last_update) {
  // The header case drops the date with pop_back(), so last_update has to stay the last pair.
  return {{QStringLiteral("current_balance"), qv::Value(0.0)},
          {QStringLiteral("base_capital"), qv::Value(base_capital)},
          {QStringLiteral("last_update"), qv::Value(last_update)}};
}

std::unique_ptr<AccountTab> open_page(const QString& db, const QString& account, const AccountInfo& info) {
  return std::make_unique<AccountTab>(account, qv::fetch_all_trades_for_account(db, account), info, db);
}

QStringList column_texts(const AccountTab& page, int column) {
  QStringList texts;
  for (int row = 0; row < page.table->rowCount(); ++row) {
    const QTableWidgetItem* item = page.table->item(row, column);
    texts << (item ? item->text() : QStringLiteral("<none>"));
  }
  return texts;
}

QList<long long> row_ids(const AccountTab& page) {
  QList<long long> ids;
  for (int row = 0; row < page.table->rowCount(); ++row) {
    const qv::TradeRow* trade = page.trade_at_row(row);
    // A row tied to no trade gives -1, so the list keeps one entry per row.
    ids << (trade ? std::get<long long>((*trade)[qv::TRADE_ID]) : -1);
  }
  return ids;
}

}  // namespace account_view_test
