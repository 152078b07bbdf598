// A new low price of a symbol's trading session.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_SESSION_LOW_FIELDS(X) \
    X(SymbolID, symbol_id)                           \
    X(Price, price)                                  \
    X(TradingSessionDate, trading_session_date)
DTC_DECLARE_RECORD(MarketDataUpdateSessionLow, MARKET_DATA_UPDATE_SESSION_LOW, DTC_MARKET_DATA_UPDATE_SESSION_LOW_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_SESSION_LOW_FIELDS

}  // namespace dtc
