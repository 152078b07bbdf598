// The status of the market data feed for one symbol.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_FEED_SYMBOL_STATUS_FIELDS(X) \
    X(SymbolID, symbol_id)                           \
    X(Status, status)
DTC_DECLARE_RECORD(MarketDataFeedSymbolStatus, MARKET_DATA_FEED_SYMBOL_STATUS, DTC_MARKET_DATA_FEED_SYMBOL_STATUS_FIELDS);
#undef DTC_MARKET_DATA_FEED_SYMBOL_STATUS_FIELDS

}  // namespace dtc
