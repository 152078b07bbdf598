// The request for the price history of one symbol.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// RequestID, RecordInterval and UseZLibCompression come back under the same names in
// HistoricalPriceDataResponseHeader, where the server's values can be compared with those asked
// for. Keep the spellings in step when changing one of them. Both columns are written by hand, so
// renaming the C++ side leaves the protocol name as it was.
#define DTC_HISTORICAL_PRICE_DATA_REQUEST_FIELDS(X)                           \
    X(RequestID, request_id)                                                  \
    X(Symbol, symbol)                                                         \
    X(Exchange, exchange)                                                     \
    X(RecordInterval, record_interval)                                        \
    X(StartDateTime, start_date_time)                                         \
    X(EndDateTime, end_date_time)                                             \
    X(MaxDaysToReturn, max_days_to_return)                                    \
    X(UseZLibCompression, use_z_lib_compression)                              \
    X(RequestDividendAdjustedStockData, request_dividend_adjusted_stock_data) \
    X(Flag_1, flag_1)
DTC_DECLARE_RECORD(HistoricalPriceDataRequest, HISTORICAL_PRICE_DATA_REQUEST, DTC_HISTORICAL_PRICE_DATA_REQUEST_FIELDS);
#undef DTC_HISTORICAL_PRICE_DATA_REQUEST_FIELDS

}  // namespace dtc
