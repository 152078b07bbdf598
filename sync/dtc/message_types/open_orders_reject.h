// The server's refusal of a request for open orders.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_OPEN_ORDERS_REJECT_FIELDS(X)  \
    X(RequestID, request_id)              \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(OpenOrdersReject, OPEN_ORDERS_REJECT, DTC_OPEN_ORDERS_REJECT_FIELDS);
#undef DTC_OPEN_ORDERS_REJECT_FIELDS

}  // namespace dtc
