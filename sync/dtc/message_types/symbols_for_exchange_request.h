// The request for the symbols traded on one exchange.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_SYMBOLS_FOR_EXCHANGE_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                        \
    X(Exchange, exchange)                           \
    X(SecurityType, security_type)                  \
    X(RequestAction, request_action)                \
    X(Symbol, symbol)
DTC_DECLARE_RECORD(SymbolsForExchangeRequest, SYMBOLS_FOR_EXCHANGE_REQUEST, DTC_SYMBOLS_FOR_EXCHANGE_REQUEST_FIELDS);
#undef DTC_SYMBOLS_FOR_EXCHANGE_REQUEST_FIELDS

}  // namespace dtc
