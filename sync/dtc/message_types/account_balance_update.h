// The server's report of the balance of a trade account.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// The backslashes join these lines into one macro. A field added at the end needs a backslash on
// the line before it, otherwise the list stops early and the new line is left outside as stray
// code.
#define DTC_ACCOUNT_BALANCE_UPDATE_FIELDS(X)                                 \
    X(RequestID, request_id)                                                 \
    X(CashBalance, cash_balance)                                             \
    X(BalanceAvailableForNewPositions, balance_available_for_new_positions)  \
    X(AccountCurrency, account_currency)                                     \
    X(TradeAccount, trade_account)                                           \
    X(SecuritiesValue, securities_value)                                     \
    X(MarginRequirement, margin_requirement)                                 \
    X(TotalNumberMessages, total_number_messages)                            \
    X(MessageNumber, message_number)                                         \
    X(NoAccountBalances, no_account_balances)                                \
    X(Unsolicited, unsolicited)                                              \
    X(OpenPositionsProfitLoss, open_positions_profit_loss)                   \
    X(DailyProfitLoss, daily_profit_loss)                                    \
    X(InfoText, info_text)                                                   \
    X(TransactionIdentifier, transaction_identifier)
// The list is passed by its bare name: without parentheses the preprocessor leaves a function-like
// macro unexpanded, so the record macro can apply it itself. It is expanded at this line, so the
// #undef has to follow.
DTC_DECLARE_RECORD(AccountBalanceUpdate, ACCOUNT_BALANCE_UPDATE, DTC_ACCOUNT_BALANCE_UPDATE_FIELDS);
#undef DTC_ACCOUNT_BALANCE_UPDATE_FIELDS

}  // namespace dtc
