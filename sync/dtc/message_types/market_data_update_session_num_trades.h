// The number of trades of a symbol's trading session.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_SESSION_NUM_TRADES_FIELDS(X) \
    X(SymbolID, symbol_id)                                  \
    X(NumTrades, num_trades)                                \
    X(TradingSessionDate, trading_session_date)
DTC_DECLARE_RECORD(MarketDataUpdateSessionNumTrades, MARKET_DATA_UPDATE_SESSION_NUM_TRADES, DTC_MARKET_DATA_UPDATE_SESSION_NUM_TRADES_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_SESSION_NUM_TRADES_FIELDS

}  // namespace dtc
