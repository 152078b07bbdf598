// The server's refusal of a request for current positions.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_CURRENT_POSITIONS_REJECT_FIELDS(X)  \
    X(RequestID, request_id)                    \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(CurrentPositionsReject, CURRENT_POSITIONS_REJECT, DTC_CURRENT_POSITIONS_REJECT_FIELDS);
#undef DTC_CURRENT_POSITIONS_REJECT_FIELDS

}  // namespace dtc
