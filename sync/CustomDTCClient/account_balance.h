// The synchronisation client's own account-balance request, and the update whose type number it recognises.
#pragma once

#include "lib/json_text.h"

#include <string>

namespace custom_dtc_client {

inline constexpr int ACCOUNT_BALANCE_REQUEST = 601;
inline constexpr int ACCOUNT_BALANCE_UPDATE = 600;

// Written with its members in a fixed order ("Type", "RequestID",
// "TradeAccount"), empty and null values kept, nothing sorted or masked.
class AccountBalanceRequest {
public:
    explicit AccountBalanceRequest(lib::Json request_id, lib::Json trade_account = std::string());

    // One line ({"Type": 601, "RequestID": 7, "TradeAccount": "ACC1"}), or one
    // member per line indented by 4 blanks when `pretty`.
    std::string to_JSON(bool pretty = false) const;
    lib::OrderedJson attributes() const;

    int Type;
    lib::Json RequestID;
    lib::Json TradeAccount;
};

// Never sent or received as such: the message handler compares its Type with
// that of a received message.
class AccountBalanceUpdate {
public:
    explicit AccountBalanceUpdate(lib::Json request_id, lib::Json trade_account = std::string(),
                                  lib::Json cash_balance = 0.0, lib::Json balance_available = 0.0,
                                  lib::Json account_currency = std::string(), lib::Json securities_value = 0.0,
                                  lib::Json margin_requirement = 0.0, lib::Json total_messages = 1,
                                  lib::Json message_number = 1, lib::Json no_account_balances = 0,
                                  lib::Json unsolicited = 0);

    int Type;
    lib::Json RequestID;
    lib::Json TradeAccount;
    lib::Json CashBalance;
    lib::Json BalanceAvailableForNewPositions;
    lib::Json AccountCurrency;
    lib::Json SecuritiesValue;
    lib::Json MarginRequirement;
    lib::Json TotalNumberMessages;
    lib::Json MessageNumber;
    lib::Json NoAccountBalances;
    lib::Json Unsolicited;
};

}  // namespace custom_dtc_client
