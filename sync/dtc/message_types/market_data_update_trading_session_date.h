// The date of a symbol's trading session.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_TRADING_SESSION_DATE_FIELDS(X) \
    X(SymbolID, symbol_id)                                    \
    X(Date, date)
DTC_DECLARE_RECORD(MarketDataUpdateTradingSessionDate, MARKET_DATA_UPDATE_TRADING_SESSION_DATE, DTC_MARKET_DATA_UPDATE_TRADING_SESSION_DATE_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_TRADING_SESSION_DATE_FIELDS

}  // namespace dtc
