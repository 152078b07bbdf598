// The request to subscribe to a symbol's market data or to leave it.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// SymbolID ties later messages to this request: MarketDataReject and MarketDataSnapshotInt carry
// that number but no Symbol, so the sender must remember which symbol it stands for. The snapshot
// interval is in milliseconds, so half a second is 500.
#define DTC_MARKET_DATA_REQUEST_FIELDS(X)                                                      \
    X(RequestAction, request_action)                                                           \
    X(SymbolID, symbol_id)                                                                     \
    X(Symbol, symbol)                                                                          \
    X(Exchange, exchange)                                                                      \
    X(IntervalForSnapshotUpdatesInMilliseconds, interval_for_snapshot_updates_in_milliseconds)
DTC_DECLARE_RECORD(MarketDataRequest, MARKET_DATA_REQUEST, DTC_MARKET_DATA_REQUEST_FIELDS);
#undef DTC_MARKET_DATA_REQUEST_FIELDS

}  // namespace dtc
