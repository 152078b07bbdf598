// A change to one price level of a symbol's market depth.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DEPTH_UPDATE_LEVEL_FIELDS(X) \
    X(SymbolID, symbol_id)                      \
    X(Side, side)                               \
    X(Price, price)                             \
    X(Quantity, quantity)                       \
    X(UpdateType, update_type)                  \
    X(DateTime, date_time)                      \
    X(NumOrders, num_orders)
DTC_DECLARE_RECORD(MarketDepthUpdateLevel, MARKET_DEPTH_UPDATE_LEVEL, DTC_MARKET_DEPTH_UPDATE_LEVEL_FIELDS);
#undef DTC_MARKET_DEPTH_UPDATE_LEVEL_FIELDS

}  // namespace dtc
