// Test support for the account page: a trades database with the trades a case needs, and a page built on it.
#pragma once

#include "account_tab.h"
#include "trade_row.h"
#include "value.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace account_view_test {

// One trade as a case writes it; every value keeps its kind.
struct TradeSpec {
  qv::Value close = QStringLiteral("2025-03-05 10:00:00");
  qv::Value symbol = QStringLiteral("ES");
  qv::Value profit = 10.0;
  qv::Value open = QStringLiteral("2025-03-05 09:00:00");
  qv::Value entry = 100.0;
  qv::Value exit = 101.0;
  qv::Value quantity = 1.0;
  qv::Value fees = 0.0;
  qv::Value type = QStringLiteral("BUY");
  qv::Value remarks;
  qv::Value evaluation;
  qv::Value emotion;
  qv::Value screenshot;
};

// An encrypted database at `path` with one account (no trades yet).
void make_account_db(const QString& path, const QString& account, double base_capital = 1000.0);
// Adds the trades in this order, so their ids count up from the first free one.
void add_trades(const QString& path, const QString& account, const std::vector<TradeSpec>& trades);

// The first value of the first row of one statement; none without a row.
qv::Value query_value(const QString& path, const char* sql, const std::vector<qv::Value>& params = {});

// The summary a page gets from the main window for an account row.
AccountInfo summary(double base_capital, const QString& last_update = QStringLiteral("2025-03-04 05:20:00"));

// A page of `account` on `db`, built from the store's trades.
std::unique_ptr<AccountTab> open_page(const QString& db, const QString& account, const AccountInfo& info);

// The table's texts of one column, top to bottom.
QStringList column_texts(const AccountTab& page, int column);
// The trade ids of the rows, top to bottom, through the page's own tie.
QList<long long> row_ids(const AccountTab& page);

}  // namespace account_view_test
