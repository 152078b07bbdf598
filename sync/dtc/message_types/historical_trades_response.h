// The server's report of one past trade of a trade account.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// The first three entries match the first three of HistoricalTradesRequest. Entry and exit values
// come in pairs, entry first. The compiler cannot notice two swapped entries: exchanging
// MaximumOpenPositionLoss, the 13th, with MaximumOpenPositionProfit, the 14th, would still build,
// but would swap the two values wherever they are read by position.
#define DTC_HISTORICAL_TRADES_RESPONSE_FIELDS(X)                \
    X(RequestID, request_id)                                    \
    X(Symbol, symbol)                                           \
    X(TradeAccount, trade_account)                              \
    X(EntryDateTime, entry_date_time)                           \
    X(ExitDateTime, exit_date_time)                             \
    X(EntryPrice, entry_price)                                  \
    X(ExitPrice, exit_price)                                    \
    X(TradeType, trade_type)                                    \
    X(EntryQuantity, entry_quantity)                            \
    X(ExitQuantity, exit_quantity)                              \
    X(MaxOpenQuantity, max_open_quantity)                       \
    X(ClosedProfitLoss, closed_profit_loss)                     \
    X(MaximumOpenPositionLoss, maximum_open_position_loss)      \
    X(MaximumOpenPositionProfit, maximum_open_position_profit)  \
    X(Commission, commission)
// The record has neither a final flag nor a message count, so one record alone does not show
// whether more trades follow.
DTC_DECLARE_RECORD(HistoricalTradesResponse, HISTORICAL_TRADES_RESPONSE, DTC_HISTORICAL_TRADES_RESPONSE_FIELDS);
#undef DTC_HISTORICAL_TRADES_RESPONSE_FIELDS

}  // namespace dtc
