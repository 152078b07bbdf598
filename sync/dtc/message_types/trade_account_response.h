// The server's report of one trade account, one message per account.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_TRADE_ACCOUNT_RESPONSE_FIELDS(X)       \
    X(TotalNumberMessages, total_number_messages)  \
    X(MessageNumber, message_number)               \
    X(TradeAccount, trade_account)                 \
    X(RequestID, request_id)
DTC_DECLARE_RECORD(TradeAccountResponse, TRADE_ACCOUNT_RESPONSE, DTC_TRADE_ACCOUNT_RESPONSE_FIELDS);
#undef DTC_TRADE_ACCOUNT_RESPONSE_FIELDS

}  // namespace dtc
