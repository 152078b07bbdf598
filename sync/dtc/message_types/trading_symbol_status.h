// The trading status of one symbol, as the server reports it.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_TRADING_SYMBOL_STATUS_FIELDS(X) \
    X(SymbolID, symbol_id)                  \
    X(Status, status)
DTC_DECLARE_RECORD(TradingSymbolStatus, TRADING_SYMBOL_STATUS, DTC_TRADING_SYMBOL_STATUS_FIELDS);
#undef DTC_TRADING_SYMBOL_STATUS_FIELDS

}  // namespace dtc
