// The open interest of a symbol for its trading session.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_OPEN_INTEREST_FIELDS(X) \
    X(SymbolID, symbol_id)                             \
    X(OpenInterest, open_interest)                     \
    X(TradingSessionDate, trading_session_date)
DTC_DECLARE_RECORD(MarketDataUpdateOpenInterest, MARKET_DATA_UPDATE_OPEN_INTEREST, DTC_MARKET_DATA_UPDATE_OPEN_INTEREST_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_OPEN_INTEREST_FIELDS

}  // namespace dtc
