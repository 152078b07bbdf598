// The server's confirmation that a balance adjustment is done.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_ACCOUNT_BALANCE_ADJUSTMENT_COMPLETE_FIELDS(X)  \
    X(RequestID, request_id)                               \
    X(TransactionID, transaction_id)
DTC_DECLARE_RECORD(AccountBalanceAdjustmentComplete, ACCOUNT_BALANCE_ADJUSTMENT_COMPLETE, DTC_ACCOUNT_BALANCE_ADJUSTMENT_COMPLETE_FIELDS);
#undef DTC_ACCOUNT_BALANCE_ADJUSTMENT_COMPLETE_FIELDS

}  // namespace dtc
