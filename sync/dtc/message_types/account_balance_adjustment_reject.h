// The server's refusal of an account balance adjustment.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_ACCOUNT_BALANCE_ADJUSTMENT_REJECT_FIELDS(X)  \
    X(RequestID, request_id)                             \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(AccountBalanceAdjustmentReject, ACCOUNT_BALANCE_ADJUSTMENT_REJECT, DTC_ACCOUNT_BALANCE_ADJUSTMENT_REJECT_FIELDS);
#undef DTC_ACCOUNT_BALANCE_ADJUSTMENT_REJECT_FIELDS

}  // namespace dtc
