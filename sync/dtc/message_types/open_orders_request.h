// The request for a trade account's open orders, or for one of them.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_OPEN_ORDERS_REQUEST_FIELDS(X)    \
    X(RequestID, request_id)                 \
    X(RequestAllOrders, request_all_orders)  \
    X(ServerOrderID, server_order_id)        \
    X(TradeAccount, trade_account)
DTC_DECLARE_RECORD(OpenOrdersRequest, OPEN_ORDERS_REQUEST, DTC_OPEN_ORDERS_REQUEST_FIELDS);
#undef DTC_OPEN_ORDERS_REQUEST_FIELDS

}  // namespace dtc
