// The short trade update message: price, volume and time first, then symbol identifier and side.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_TRADE_COMPACT_FIELDS(X) \
    X(Price, price)                                    \
    X(Volume, volume)                                  \
    X(DateTime, date_time)                             \
    X(SymbolID, symbol_id)                             \
    X(AtBidOrAsk, at_bid_or_ask)
DTC_DECLARE_RECORD(MarketDataUpdateTradeCompact, MARKET_DATA_UPDATE_TRADE_COMPACT, DTC_MARKET_DATA_UPDATE_TRADE_COMPACT_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_TRADE_COMPACT_FIELDS

}  // namespace dtc
