// The settlement price of a symbol's trading session.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_SESSION_SETTLEMENT_FIELDS(X) \
    X(SymbolID, symbol_id)                                  \
    X(Price, price)                                         \
    X(DateTime, date_time)
DTC_DECLARE_RECORD(MarketDataUpdateSessionSettlement, MARKET_DATA_UPDATE_SESSION_SETTLEMENT, DTC_MARKET_DATA_UPDATE_SESSION_SETTLEMENT_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_SESSION_SETTLEMENT_FIELDS

}  // namespace dtc
