// One price level of a symbol's market depth snapshot.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// This order governs compact reading only, where the two batch flags are elements 5 and 6. Written
// text is sorted by key instead: DateTime, IsFirstMessageInBatch, IsLastMessageInBatch, Level,
// NumOrders, Price, Quantity, Side, SymbolID, Type.
#define DTC_MARKET_DEPTH_SNAPSHOT_LEVEL_FIELDS(X)       \
    X(SymbolID, symbol_id)                              \
    X(Side, side)                                       \
    X(Price, price)                                     \
    X(Quantity, quantity)                               \
    X(Level, level)                                     \
    X(IsFirstMessageInBatch, is_first_message_in_batch) \
    X(IsLastMessageInBatch, is_last_message_in_batch)   \
    X(DateTime, date_time)                              \
    X(NumOrders, num_orders)
DTC_DECLARE_RECORD(MarketDepthSnapshotLevel, MARKET_DEPTH_SNAPSHOT_LEVEL, DTC_MARKET_DEPTH_SNAPSHOT_LEVEL_FIELDS);
#undef DTC_MARKET_DEPTH_SNAPSHOT_LEVEL_FIELDS

}  // namespace dtc
