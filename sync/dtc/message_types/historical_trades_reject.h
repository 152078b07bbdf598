// The server's refusal of a historical trades request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_TRADES_REJECT_FIELDS(X)  \
    X(RequestID, request_id)                    \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(HistoricalTradesReject, HISTORICAL_TRADES_REJECT, DTC_HISTORICAL_TRADES_REJECT_FIELDS);
#undef DTC_HISTORICAL_TRADES_REJECT_FIELDS

}  // namespace dtc
