// The server's report of one balance from a trade account's history.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// One request can bring several of these under the same RequestID, so IsFinalResponse marks the
// last one. NoAccountBalances lets an empty history be answered too, and a reader should test it
// before using CashBalance.
#define DTC_HISTORICAL_ACCOUNT_BALANCE_RESPONSE_FIELDS(X)  \
    X(RequestID, request_id)                               \
    X(DateTime, date_time)                                 \
    X(CashBalance, cash_balance)                           \
    X(AccountCurrency, account_currency)                   \
    X(TradeAccount, trade_account)                         \
    X(IsFinalResponse, is_final_response)                  \
    X(NoAccountBalances, no_account_balances)              \
    X(InfoText, info_text)                                 \
    X(TransactionId, transaction_id)
// Class name, message type constant and field list must all belong to the same message.
DTC_DECLARE_RECORD(HistoricalAccountBalanceResponse, HISTORICAL_ACCOUNT_BALANCE_RESPONSE, DTC_HISTORICAL_ACCOUNT_BALANCE_RESPONSE_FIELDS);
#undef DTC_HISTORICAL_ACCOUNT_BALANCE_RESPONSE_FIELDS

}  // namespace dtc
