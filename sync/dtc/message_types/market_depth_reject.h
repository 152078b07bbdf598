// The server's refusal of a market depth request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DEPTH_REJECT_FIELDS(X) \
    X(SymbolID, symbol_id)                \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(MarketDepthReject, MARKET_DEPTH_REJECT, DTC_MARKET_DEPTH_REJECT_FIELDS);
#undef DTC_MARKET_DEPTH_REJECT_FIELDS

}  // namespace dtc
