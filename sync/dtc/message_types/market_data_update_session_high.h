// A new high price of a symbol's trading session.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_SESSION_HIGH_FIELDS(X) \
    X(SymbolID, symbol_id)                            \
    X(Price, price)                                   \
    X(TradingSessionDate, trading_session_date)
DTC_DECLARE_RECORD(MarketDataUpdateSessionHigh, MARKET_DATA_UPDATE_SESSION_HIGH, DTC_MARKET_DATA_UPDATE_SESSION_HIGH_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_SESSION_HIGH_FIELDS

}  // namespace dtc
