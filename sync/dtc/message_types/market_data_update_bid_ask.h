// An update of a symbol's bid and ask.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// The order of this list is the order of a compact "F" array: read_compact takes element 0 as
// SymbolID and element 5 as DateTime, so moving an entry gives values to the wrong fields.
#define DTC_MARKET_DATA_UPDATE_BID_ASK_FIELDS(X) \
    X(SymbolID, symbol_id)                       \
    X(BidPrice, bid_price)                       \
    X(BidQuantity, bid_quantity)                 \
    X(AskPrice, ask_price)                       \
    X(AskQuantity, ask_quantity)                 \
    X(DateTime, date_time)
DTC_DECLARE_RECORD(MarketDataUpdateBidAsk, MARKET_DATA_UPDATE_BID_ASK, DTC_MARKET_DATA_UPDATE_BID_ASK_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_BID_ASK_FIELDS

}  // namespace dtc
