// The server's refusal of a price history request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_PRICE_DATA_REJECT_FIELDS(X) \
    X(RequestID, request_id)                       \
    X(RejectText, reject_text)                     \
    X(RejectReasonCode, reject_reason_code)        \
    X(RetryTimeInSeconds, retry_time_in_seconds)
DTC_DECLARE_RECORD(HistoricalPriceDataReject, HISTORICAL_PRICE_DATA_REJECT, DTC_HISTORICAL_PRICE_DATA_REJECT_FIELDS);
#undef DTC_HISTORICAL_PRICE_DATA_REJECT_FIELDS

}  // namespace dtc
