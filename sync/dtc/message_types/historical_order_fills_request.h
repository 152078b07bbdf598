// The request for the order fills in a trade account's history.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_ORDER_FILLS_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                          \
    X(ServerOrderID, server_order_id)                 \
    X(NumberOfDays, number_of_days)                   \
    X(TradeAccount, trade_account)                    \
    X(StartDateTime, start_date_time)
DTC_DECLARE_RECORD(HistoricalOrderFillsRequest, HISTORICAL_ORDER_FILLS_REQUEST, DTC_HISTORICAL_ORDER_FILLS_REQUEST_FIELDS);
#undef DTC_HISTORICAL_ORDER_FILLS_REQUEST_FIELDS

}  // namespace dtc
