// The request for a trade account's balance history.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_ACCOUNT_BALANCES_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                               \
    X(TradeAccount, trade_account)                         \
    X(StartDateTime, start_date_time)
DTC_DECLARE_RECORD(HistoricalAccountBalancesRequest, HISTORICAL_ACCOUNT_BALANCES_REQUEST, DTC_HISTORICAL_ACCOUNT_BALANCES_REQUEST_FIELDS);
#undef DTC_HISTORICAL_ACCOUNT_BALANCES_REQUEST_FIELDS

}  // namespace dtc
