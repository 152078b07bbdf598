// One trade in a symbol, in the integer form.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_TRADE_INT_FIELDS(X) \
    X(SymbolID, symbol_id)                         \
    X(AtBidOrAsk, at_bid_or_ask)                   \
    X(Price, price)                                \
    X(Volume, volume)                              \
    X(DateTime, date_time)
DTC_DECLARE_RECORD(MarketDataUpdateTradeInt, MARKET_DATA_UPDATE_TRADE_INT, DTC_MARKET_DATA_UPDATE_TRADE_INT_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_TRADE_INT_FIELDS

}  // namespace dtc
