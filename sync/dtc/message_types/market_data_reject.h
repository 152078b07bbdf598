// The server's refusal of a market data request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_REJECT_FIELDS(X) \
    X(SymbolID, symbol_id)               \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(MarketDataReject, MARKET_DATA_REJECT, DTC_MARKET_DATA_REJECT_FIELDS);
#undef DTC_MARKET_DATA_REJECT_FIELDS

}  // namespace dtc
