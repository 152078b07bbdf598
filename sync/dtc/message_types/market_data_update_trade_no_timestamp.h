// One trade in a symbol, without its date and time.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// AtBidOrAsk comes after Price and Volume here, while MarketDataUpdateTrade has it second. A
// compact array of one class read with the other's table would therefore put the values in the
// wrong fields without an error.
#define DTC_MARKET_DATA_UPDATE_TRADE_NO_TIMESTAMP_FIELDS(X) \
    X(SymbolID, symbol_id)                                  \
    X(Price, price)                                         \
    X(Volume, volume)                                       \
    X(AtBidOrAsk, at_bid_or_ask)                            \
    X(UnbundledTradeIndicator, unbundled_trade_indicator)
DTC_DECLARE_RECORD(MarketDataUpdateTradeNoTimestamp, MARKET_DATA_UPDATE_TRADE_NO_TIMESTAMP, DTC_MARKET_DATA_UPDATE_TRADE_NO_TIMESTAMP_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_TRADE_NO_TIMESTAMP_FIELDS

}  // namespace dtc
