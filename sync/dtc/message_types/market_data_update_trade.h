// One trade in a symbol: its side, price, volume and time.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_TRADE_FIELDS(X) \
    X(SymbolID, symbol_id)                     \
    X(AtBidOrAsk, at_bid_or_ask)               \
    X(Price, price)                            \
    X(Volume, volume)                          \
    X(DateTime, date_time)
DTC_DECLARE_RECORD(MarketDataUpdateTrade, MARKET_DATA_UPDATE_TRADE, DTC_MARKET_DATA_UPDATE_TRADE_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_TRADE_FIELDS

}  // namespace dtc
