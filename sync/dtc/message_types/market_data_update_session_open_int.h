// The opening price of a symbol's trading session, in the integer form.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_SESSION_OPEN_INT_FIELDS(X) \
    X(SymbolID, symbol_id)                                \
    X(Price, price)                                       \
    X(TradingSessionDate, trading_session_date)
DTC_DECLARE_RECORD(MarketDataUpdateSessionOpenInt, MARKET_DATA_UPDATE_SESSION_OPEN_INT, DTC_MARKET_DATA_UPDATE_SESSION_OPEN_INT_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_SESSION_OPEN_INT_FIELDS

}  // namespace dtc
