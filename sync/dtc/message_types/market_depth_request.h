// The request to start or to stop the market depth of one symbol.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DEPTH_REQUEST_FIELDS(X) \
    X(RequestAction, request_action)       \
    X(SymbolID, symbol_id)                 \
    X(Symbol, symbol)                      \
    X(Exchange, exchange)                  \
    X(NumLevels, num_levels)
DTC_DECLARE_RECORD(MarketDepthRequest, MARKET_DEPTH_REQUEST, DTC_MARKET_DEPTH_REQUEST_FIELDS);
#undef DTC_MARKET_DEPTH_REQUEST_FIELDS

}  // namespace dtc
