// The request for a trade account's current positions.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_CURRENT_POSITIONS_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                     \
    X(TradeAccount, trade_account)
DTC_DECLARE_RECORD(CurrentPositionsRequest, CURRENT_POSITIONS_REQUEST, DTC_CURRENT_POSITIONS_REQUEST_FIELDS);
#undef DTC_CURRENT_POSITIONS_REQUEST_FIELDS

}  // namespace dtc
