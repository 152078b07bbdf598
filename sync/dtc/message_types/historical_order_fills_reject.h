// The server's refusal of a request for historical order fills.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_ORDER_FILLS_REJECT_FIELDS(X)  \
    X(RequestID, request_id)                         \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(HistoricalOrderFillsReject, HISTORICAL_ORDER_FILLS_REJECT, DTC_HISTORICAL_ORDER_FILLS_REJECT_FIELDS);
#undef DTC_HISTORICAL_ORDER_FILLS_REJECT_FIELDS

}  // namespace dtc
