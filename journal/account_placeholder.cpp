#include "account_placeholder.h"

const qv::Value* find_account_info(const AccountInfo& info, const QString& key) {
  for (const auto& [name, value] : info) {
    if (name == key) return &value;
  }
  return nullptr;
}

AccountPlaceholder::AccountPlaceholder(const QString& account_name, std::vector<qv::TradeRow> trades,
                                       AccountInfo info, const QString& db_path, QWidget* parent)
    : QWidget(parent),
      account(account_name),
      acct_trades(std::move(trades)),
      account_info(std::move(info)),
      db_file(db_path) {}

void AccountPlaceholder::reload_data(std::vector<qv::TradeRow> trades, const AccountInfo& /*info*/) {
  acct_trades = std::move(trades);
}
