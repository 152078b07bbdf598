// A change to one price level of market depth, without a time.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// Side is element 4 of the compact array here but element 1 in MarketDepthUpdateLevel, so the two
// tables cannot stand in for each other. A compact array needs at least these seven elements; a
// shorter one is refused with RecordFormError.
#define DTC_MARKET_DEPTH_UPDATE_LEVEL_NO_TIMESTAMP_FIELDS(X) \
    X(SymbolID, symbol_id)                                   \
    X(Price, price)                                          \
    X(Quantity, quantity)                                    \
    X(NumOrders, num_orders)                                 \
    X(Side, side)                                            \
    X(UpdateType, update_type)                               \
    X(FinalUpdateInBatch, final_update_in_batch)
DTC_DECLARE_RECORD(MarketDepthUpdateLevelNoTimestamp, MARKET_DEPTH_UPDATE_LEVEL_NO_TIMESTAMP, DTC_MARKET_DEPTH_UPDATE_LEVEL_NO_TIMESTAMP_FIELDS);
#undef DTC_MARKET_DEPTH_UPDATE_LEVEL_NO_TIMESTAMP_FIELDS

}  // namespace dtc
