// The request for the balance of a trade account.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_ACCOUNT_BALANCE_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                   \
    X(TradeAccount, trade_account)
DTC_DECLARE_RECORD(AccountBalanceRequest, ACCOUNT_BALANCE_REQUEST, DTC_ACCOUNT_BALANCE_REQUEST_FIELDS);
#undef DTC_ACCOUNT_BALANCE_REQUEST_FIELDS

}  // namespace dtc
