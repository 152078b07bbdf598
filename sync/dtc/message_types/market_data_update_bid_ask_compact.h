// The short bid and ask update message, whose symbol identifier comes last.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_BID_ASK_COMPACT_FIELDS(X) \
    X(BidPrice, bid_price)                               \
    X(BidQuantity, bid_quantity)                         \
    X(AskPrice, ask_price)                               \
    X(AskQuantity, ask_quantity)                         \
    X(DateTime, date_time)                               \
    X(SymbolID, symbol_id)
DTC_DECLARE_RECORD(MarketDataUpdateBidAskCompact, MARKET_DATA_UPDATE_BID_ASK_COMPACT, DTC_MARKET_DATA_UPDATE_BID_ASK_COMPACT_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_BID_ASK_COMPACT_FIELDS

}  // namespace dtc
