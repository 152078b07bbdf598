// The request for the underlying symbols of one exchange.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_UNDERLYING_SYMBOLS_FOR_EXCHANGE_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                                   \
    X(Exchange, exchange)                                      \
    X(SecurityType, security_type)
DTC_DECLARE_RECORD(UnderlyingSymbolsForExchangeRequest, UNDERLYING_SYMBOLS_FOR_EXCHANGE_REQUEST, DTC_UNDERLYING_SYMBOLS_FOR_EXCHANGE_REQUEST_FIELDS);
#undef DTC_UNDERLYING_SYMBOLS_FOR_EXCHANGE_REQUEST_FIELDS

}  // namespace dtc
