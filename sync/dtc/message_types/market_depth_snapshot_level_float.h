// One price level of a market depth snapshot in the float form, with its own field order.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DEPTH_SNAPSHOT_LEVEL_FLOAT_FIELDS(X) \
    X(SymbolID, symbol_id)                              \
    X(Price, price)                                     \
    X(Quantity, quantity)                               \
    X(NumOrders, num_orders)                            \
    X(Level, level)                                     \
    X(Side, side)                                       \
    X(FinalUpdateInBatch, final_update_in_batch)
DTC_DECLARE_RECORD(MarketDepthSnapshotLevelFloat, MARKET_DEPTH_SNAPSHOT_LEVEL_FLOAT, DTC_MARKET_DEPTH_SNAPSHOT_LEVEL_FLOAT_FIELDS);
#undef DTC_MARKET_DEPTH_SNAPSHOT_LEVEL_FLOAT_FIELDS

}  // namespace dtc
