// The server's refusal of a balance history request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HISTORICAL_ACCOUNT_BALANCES_REJECT_FIELDS(X)  \
    X(RequestID, request_id)                              \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(HistoricalAccountBalancesReject, HISTORICAL_ACCOUNT_BALANCES_REJECT, DTC_HISTORICAL_ACCOUNT_BALANCES_REJECT_FIELDS);
#undef DTC_HISTORICAL_ACCOUNT_BALANCES_REJECT_FIELDS

}  // namespace dtc
