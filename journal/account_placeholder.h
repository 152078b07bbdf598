// The plain page the main window shows for the selected account until the full account page exists: it keeps the account's data and draws nothing.
#pragma once

#include "trade_row.h"
#include "value.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

// The summary of one account handed to its page: "current_balance",
// "base_capital" and "last_update", in this order; empty when the account has
// no row.
using AccountInfo = std::vector<std::pair<QString, qv::Value>>;

// The value under `key`, or none when the map lacks it.
const qv::Value* find_account_info(const AccountInfo& info, const QString& key);

class AccountPlaceholder : public QWidget {
  Q_OBJECT

 public:
  AccountPlaceholder(const QString& account_name, std::vector<qv::TradeRow> trades, AccountInfo info,
                     const QString& db_path, QWidget* parent = nullptr);

  // Replaces the page's trades; the map is not read.
  void reload_data(std::vector<qv::TradeRow> trades, const AccountInfo& info);

  QString account;
  std::vector<qv::TradeRow> acct_trades;
  AccountInfo account_info;
  // The account's base capital from `account_info`; 0 when it has none.
  double base_capital = 0.0;
  QString db_file;
};
