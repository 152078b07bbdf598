// The header that opens the server's answer to a price history request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_PRICE_DATA_RESPONSE_HEADER_FIELDS(X) \
    X(RequestID, request_id)                                \
    X(RecordInterval, record_interval)                      \
    X(UseZLibCompression, use_z_lib_compression)            \
    X(NoRecordsToReturn, no_records_to_return)              \
    X(IntToFloatPriceDivisor, int_to_float_price_divisor)
DTC_DECLARE_RECORD(HistoricalPriceDataResponseHeader, HISTORICAL_PRICE_DATA_RESPONSE_HEADER, DTC_HISTORICAL_PRICE_DATA_RESPONSE_HEADER_FIELDS);
#undef DTC_HISTORICAL_PRICE_DATA_RESPONSE_HEADER_FIELDS

}  // namespace dtc
