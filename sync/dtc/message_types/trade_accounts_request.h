// The request for the list of trade accounts.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_TRADE_ACCOUNTS_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)
DTC_DECLARE_RECORD(TradeAccountsRequest, TRADE_ACCOUNTS_REQUEST, DTC_TRADE_ACCOUNTS_REQUEST_FIELDS);
#undef DTC_TRADE_ACCOUNTS_REQUEST_FIELDS

}  // namespace dtc
