// The server's report of one order fill from a trade account's history.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// Unlike the balance history, this list has no final flag: the answer ends when MessageNumber
// reaches TotalNumberMessages, as in message 3 of 3. NoOrderFills marks an answer without a fill,
// so test it before reading Price or Quantity. Price belongs to the fill itself, while the high,
// low and quantity at the end of the list describe the position.
#define DTC_HISTORICAL_ORDER_FILL_RESPONSE_FIELDS(X)        \
    X(RequestID, request_id)                                \
    X(TotalNumberMessages, total_number_messages)           \
    X(MessageNumber, message_number)                        \
    X(Symbol, symbol)                                       \
    X(Exchange, exchange)                                   \
    X(ServerOrderID, server_order_id)                       \
    X(BuySell, buy_sell)                                    \
    X(Price, price)                                         \
    X(DateTime, date_time)                                  \
    X(Quantity, quantity)                                   \
    X(UniqueExecutionID, unique_execution_id)               \
    X(TradeAccount, trade_account)                          \
    X(OpenClose, open_close)                                \
    X(NoOrderFills, no_order_fills)                         \
    X(InfoText, info_text)                                  \
    X(HighPriceDuringPosition, high_price_during_position)  \
    X(LowPriceDuringPosition, low_price_during_position)    \
    X(PositionQuantity, position_quantity)
// The preprocessor expands the entries in the order listed, so a new field's place in the list
// matters as much as its name.
DTC_DECLARE_RECORD(HistoricalOrderFillResponse, HISTORICAL_ORDER_FILL_RESPONSE, DTC_HISTORICAL_ORDER_FILL_RESPONSE_FIELDS);
#undef DTC_HISTORICAL_ORDER_FILL_RESPONSE_FIELDS

}  // namespace dtc
