// The server's report of one exchange of the list.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_EXCHANGE_LIST_RESPONSE_FIELDS(X)  \
    X(RequestID, request_id)                  \
    X(Exchange, exchange)                     \
    X(IsFinalMessage, is_final_message)       \
    X(Description, description)
DTC_DECLARE_RECORD(ExchangeListResponse, EXCHANGE_LIST_RESPONSE, DTC_EXCHANGE_LIST_RESPONSE_FIELDS);
#undef DTC_EXCHANGE_LIST_RESPONSE_FIELDS

}  // namespace dtc
