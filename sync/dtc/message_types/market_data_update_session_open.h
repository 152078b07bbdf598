// The opening price of a symbol's trading session.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_SESSION_OPEN_FIELDS(X) \
    X(SymbolID, symbol_id)                            \
    X(Price, price)                                   \
    X(TradingSessionDate, trading_session_date)
DTC_DECLARE_RECORD(MarketDataUpdateSessionOpen, MARKET_DATA_UPDATE_SESSION_OPEN, DTC_MARKET_DATA_UPDATE_SESSION_OPEN_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_SESSION_OPEN_FIELDS

}  // namespace dtc
