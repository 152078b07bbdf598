// The request for the list of exchanges the server knows.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_EXCHANGE_LIST_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)
DTC_DECLARE_RECORD(ExchangeListRequest, EXCHANGE_LIST_REQUEST, DTC_EXCHANGE_LIST_REQUEST_FIELDS);
#undef DTC_EXCHANGE_LIST_REQUEST_FIELDS

}  // namespace dtc
