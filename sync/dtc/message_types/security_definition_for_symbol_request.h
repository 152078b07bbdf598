// The request for the definition of one symbol.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_SECURITY_DEFINITION_FOR_SYMBOL_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                                  \
    X(Symbol, symbol)                                         \
    X(Exchange, exchange)
DTC_DECLARE_RECORD(SecurityDefinitionForSymbolRequest, SECURITY_DEFINITION_FOR_SYMBOL_REQUEST, DTC_SECURITY_DEFINITION_FOR_SYMBOL_REQUEST_FIELDS);
#undef DTC_SECURITY_DEFINITION_FOR_SYMBOL_REQUEST_FIELDS

}  // namespace dtc
