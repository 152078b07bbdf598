// The trailer that closes the server's answer to a price history request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_PRICE_DATA_RESPONSE_TRAILER_FIELDS(X) \
    X(RequestID, request_id)                                 \
    X(FinalRecordLastDateTime, final_record_last_date_time)
DTC_DECLARE_RECORD(HistoricalPriceDataResponseTrailer, HISTORICAL_PRICE_DATA_RESPONSE_TRAILER, DTC_HISTORICAL_PRICE_DATA_RESPONSE_TRAILER_FIELDS);
#undef DTC_HISTORICAL_PRICE_DATA_RESPONSE_TRAILER_FIELDS

}  // namespace dtc
