// A change to one price level of market depth, with a millisecond time and a batch flag.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DEPTH_UPDATE_LEVEL_FLOAT_WITH_MILLISECONDS_FIELDS(X) \
    X(SymbolID, symbol_id)                                              \
    X(DateTime, date_time)                                              \
    X(Price, price)                                                     \
    X(Quantity, quantity)                                               \
    X(Side, side)                                                       \
    X(UpdateType, update_type)                                          \
    X(NumOrders, num_orders)                                            \
    X(FinalUpdateInBatch, final_update_in_batch)
DTC_DECLARE_RECORD(MarketDepthUpdateLevelFloatWithMilliseconds, MARKET_DEPTH_UPDATE_LEVEL_FLOAT_WITH_MILLISECONDS, DTC_MARKET_DEPTH_UPDATE_LEVEL_FLOAT_WITH_MILLISECONDS_FIELDS);
#undef DTC_MARKET_DEPTH_UPDATE_LEVEL_FLOAT_WITH_MILLISECONDS_FIELDS

}  // namespace dtc
