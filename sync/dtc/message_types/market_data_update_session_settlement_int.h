// The settlement price of a symbol's trading session, in the integer form.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_SESSION_SETTLEMENT_INT_FIELDS(X) \
    X(SymbolID, symbol_id)                                      \
    X(Price, price)                                             \
    X(DateTime, date_time)
DTC_DECLARE_RECORD(MarketDataUpdateSessionSettlementInt, MARKET_DATA_UPDATE_SESSION_SETTLEMENT_INT, DTC_MARKET_DATA_UPDATE_SESSION_SETTLEMENT_INT_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_SESSION_SETTLEMENT_INT_FIELDS

}  // namespace dtc
