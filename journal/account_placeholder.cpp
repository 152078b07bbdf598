/*
 * Keeps one account's data for a page without content: the base capital is read from the summary
 * once, at construction, and a reload replaces only the trades.
 */
#include "account_placeholder.h"

const qv::Value* find_account_info(const AccountInfo& info, const QString& key) {
  for (const auto& [name, value] : info) {
    // The pointer leads into the caller's map and lasts no longer than it.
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
      db_file(db_path) {
  if (const qv::Value* base = find_account_info(account_info, QStringLiteral("base_capital"))) {
    base_capital = qv::number_of(*base).value_or(0.0);
  }
}

void AccountPlaceholder::reload_data(std::vector<qv::TradeRow> trades, const AccountInfo& /*info*/) {
  acct_trades = std::move(trades);
}
