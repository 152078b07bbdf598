// One tick of a price history answer, its side before its price and volume.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE_FIELDS(X) \
    X(RequestID, request_id)                                     \
    X(DateTime, date_time)                                       \
    X(AtBidOrAsk, at_bid_or_ask)                                 \
    X(Price, price)                                              \
    X(Volume, volume)                                            \
    X(IsFinalRecord, is_final_record)
DTC_DECLARE_RECORD(HistoricalPriceDataTickRecordResponse, HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE, DTC_HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE_FIELDS);
#undef DTC_HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE_FIELDS

}  // namespace dtc
