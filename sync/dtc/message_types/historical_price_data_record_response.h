// One bar of a price history answer.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// StartDateTime is the time the bar opens, not the time it closes, and LastPrice takes the place
// of a closing price. IsFinalRecord travels in the bar itself, so a reader has to look at it on
// each record to know when the answer is complete.
#define DTC_HISTORICAL_PRICE_DATA_RECORD_RESPONSE_FIELDS(X) \
    X(RequestID, request_id)                                \
    X(StartDateTime, start_date_time)                       \
    X(OpenPrice, open_price)                                \
    X(HighPrice, high_price)                                \
    X(LowPrice, low_price)                                  \
    X(LastPrice, last_price)                                \
    X(Volume, volume)                                       \
    X(BidVolume, bid_volume)                                \
    X(AskVolume, ask_volume)                                \
    X(IsFinalRecord, is_final_record)
DTC_DECLARE_RECORD(HistoricalPriceDataRecordResponse, HISTORICAL_PRICE_DATA_RECORD_RESPONSE, DTC_HISTORICAL_PRICE_DATA_RECORD_RESPONSE_FIELDS);
#undef DTC_HISTORICAL_PRICE_DATA_RECORD_RESPONSE_FIELDS

}  // namespace dtc
