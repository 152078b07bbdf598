// The request to cancel one order.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_CANCEL_ORDER_FIELDS(X)     \
    X(ServerOrderID, server_order_id)  \
    X(ClientOrderID, client_order_id)
DTC_DECLARE_RECORD(CancelOrder, CANCEL_ORDER, DTC_CANCEL_ORDER_FIELDS);
#undef DTC_CANCEL_ORDER_FIELDS

}  // namespace dtc
