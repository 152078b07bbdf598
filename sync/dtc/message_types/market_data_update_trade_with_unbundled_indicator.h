// One trade in a symbol with its unbundled trade indicator, sale condition and reserved fields.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// The three reserved entries hold places in the compact array and must stay even if no caller
// reads them. With them Price is element 6, Volume 7 and DateTime 9; dropping Reserve_1 would make
// the reader take Price from element 5. In a keyed object they may be missing and then read as
// null.
#define DTC_MARKET_DATA_UPDATE_TRADE_WITH_UNBUNDLED_INDICATOR_FIELDS(X) \
    X(SymbolID, symbol_id)                                              \
    X(AtBidOrAsk, at_bid_or_ask)                                        \
    X(UnbundledTradeIndicator, unbundled_trade_indicator)               \
    X(SaleCondition, sale_condition)                                    \
    X(Reserve_1, reserve_1)                                             \
    X(Reserve_2, reserve_2)                                             \
    X(Price, price)                                                     \
    X(Volume, volume)                                                   \
    X(Reserve_3, reserve_3)                                             \
    X(DateTime, date_time)
DTC_DECLARE_RECORD(MarketDataUpdateTradeWithUnbundledIndicator, MARKET_DATA_UPDATE_TRADE_WITH_UNBUNDLED_INDICATOR, DTC_MARKET_DATA_UPDATE_TRADE_WITH_UNBUNDLED_INDICATOR_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_TRADE_WITH_UNBUNDLED_INDICATOR_FIELDS

}  // namespace dtc
