// The request for the symbols derived from one underlying symbol.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_SYMBOLS_FOR_UNDERLYING_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                          \
    X(UnderlyingSymbol, underlying_symbol)            \
    X(Exchange, exchange)                             \
    X(SecurityType, security_type)
DTC_DECLARE_RECORD(SymbolsForUnderlyingRequest, SYMBOLS_FOR_UNDERLYING_REQUEST, DTC_SYMBOLS_FOR_UNDERLYING_REQUEST_FIELDS);
#undef DTC_SYMBOLS_FOR_UNDERLYING_REQUEST_FIELDS

}  // namespace dtc
