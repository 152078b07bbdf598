// One tick of a price history answer in the integer form, its price and volume before its side.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE_INT_FIELDS(X) \
    X(RequestID, request_id)                                         \
    X(DateTime, date_time)                                           \
    X(Price, price)                                                  \
    X(Volume, volume)                                                \
    X(AtBidOrAsk, at_bid_or_ask)                                     \
    X(IsFinalRecord, is_final_record)
DTC_DECLARE_RECORD(HistoricalPriceDataTickRecordResponseInt, HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE_INT, DTC_HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE_INT_FIELDS);
#undef DTC_HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE_INT_FIELDS

}  // namespace dtc
