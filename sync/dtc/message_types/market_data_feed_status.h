// The status of the server's market data feed as a whole.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_FEED_STATUS_FIELDS(X) \
    X(Status, status)
DTC_DECLARE_RECORD(MarketDataFeedStatus, MARKET_DATA_FEED_STATUS, DTC_MARKET_DATA_FEED_STATUS_FIELDS);
#undef DTC_MARKET_DATA_FEED_STATUS_FIELDS

}  // namespace dtc
