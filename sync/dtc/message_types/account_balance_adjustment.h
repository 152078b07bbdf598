// The credit or debit of a trade account's balance.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// Each field is listed once, as a pair of names; X is a parameter, so the list produces nothing
// until it is given a macro to apply.
#define DTC_ACCOUNT_BALANCE_ADJUSTMENT_FIELDS(X)  \
    X(RequestID, request_id)                      \
    X(TradeAccount, trade_account)                \
    X(CreditAmount, credit_amount)                \
    X(DebitAmount, debit_amount)                  \
    X(Currency, currency)                         \
    X(Reason, reason)
// The list must still be defined here, hence the #undef only afterwards.
DTC_DECLARE_RECORD(AccountBalanceAdjustment, ACCOUNT_BALANCE_ADJUSTMENT, DTC_ACCOUNT_BALANCE_ADJUSTMENT_FIELDS);
#undef DTC_ACCOUNT_BALANCE_ADJUSTMENT_FIELDS

}  // namespace dtc
