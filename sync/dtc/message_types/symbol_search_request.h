// The request for the symbols or descriptions matching a search text.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_SYMBOL_SEARCH_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                 \
    X(SearchText, search_text)               \
    X(Exchange, exchange)                    \
    X(SecurityType, security_type)           \
    X(SearchType, search_type)
DTC_DECLARE_RECORD(SymbolSearchRequest, SYMBOL_SEARCH_REQUEST, DTC_SYMBOL_SEARCH_REQUEST_FIELDS);
#undef DTC_SYMBOL_SEARCH_REQUEST_FIELDS

}  // namespace dtc
