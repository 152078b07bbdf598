/*
 * Holds the account-balance request and update as plain members and turns the request into JSON.
 * The constructors set Type from the constants, so a caller cannot pass a wrong number; to_JSON
 * writes what attributes() collects.
 */
#include "CustomDTCClient/account_balance.h"

#include <utility>

namespace custom_dtc_client {

AccountBalanceRequest::AccountBalanceRequest(lib::Json request_id, lib::Json trade_account)
    : Type(ACCOUNT_BALANCE_REQUEST), RequestID(std::move(request_id)), TradeAccount(std::move(trade_account)) {}

// The order of these assignments is the order of the members in the written text. The values are
// copied, so a request can be written repeatedly.
lib::OrderedJson AccountBalanceRequest::attributes() const {
    lib::OrderedJson map = lib::OrderedJson::object();
    map["Type"] = Type;
    map["RequestID"] = RequestID;
    map["TradeAccount"] = TradeAccount;
    return map;
}

std::string AccountBalanceRequest::to_JSON(bool pretty) const {
    return lib::write_json(attributes(), lib::ordered_form(pretty));
}

// Apart from Type, all values share the type lib::Json, so swapped arguments still compile; check
// their order against the parameter list when calling this.
AccountBalanceUpdate::AccountBalanceUpdate(lib::Json request_id, lib::Json trade_account, lib::Json cash_balance,
                                           lib::Json balance_available, lib::Json account_currency,
                                           lib::Json securities_value, lib::Json margin_requirement,
                                           lib::Json total_messages, lib::Json message_number,
                                           lib::Json no_account_balances, lib::Json unsolicited)
    : Type(ACCOUNT_BALANCE_UPDATE),
      RequestID(std::move(request_id)),
      TradeAccount(std::move(trade_account)),
      CashBalance(std::move(cash_balance)),
      BalanceAvailableForNewPositions(std::move(balance_available)),
      AccountCurrency(std::move(account_currency)),
      SecuritiesValue(std::move(securities_value)),
      MarginRequirement(std::move(margin_requirement)),
      TotalNumberMessages(std::move(total_messages)),
      MessageNumber(std::move(message_number)),
      NoAccountBalances(std::move(no_account_balances)),
      Unsolicited(std::move(unsolicited)) {}

}  // namespace custom_dtc_client
