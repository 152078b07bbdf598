// The server's report of the state of one order.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// Each keyword is checked against its key at compile time by keyword_matches, so a key and its
// keyword must be renamed together. RequestID gives request_id, because a run of capitals counts
// as one word, and Price1 gives price1, because a digit gets no underscore. The leading OCO is the
// special case that becomes o_c_o, and the L after it starts a new word, which gives
// o_c_o_linked_order_server_order_id.
#define DTC_ORDER_UPDATE_FIELDS(X)                                      \
    X(RequestID, request_id)                                            \
    X(TotalNumMessages, total_num_messages)                             \
    X(MessageNumber, message_number)                                    \
    X(Symbol, symbol)                                                   \
    X(Exchange, exchange)                                               \
    X(PreviousServerOrderID, previous_server_order_id)                  \
    X(ServerOrderID, server_order_id)                                   \
    X(ClientOrderID, client_order_id)                                   \
    X(ExchangeOrderID, exchange_order_id)                               \
    X(OrderStatus, order_status)                                        \
    X(OrderUpdateReason, order_update_reason)                           \
    X(OrderType, order_type)                                            \
    X(BuySell, buy_sell)                                                \
    X(Price1, price1)                                                   \
    X(Price2, price2)                                                   \
    X(TimeInForce, time_in_force)                                       \
    X(GoodTillDateTime, good_till_date_time)                            \
    X(OrderQuantity, order_quantity)                                    \
    X(FilledQuantity, filled_quantity)                                  \
    X(RemainingQuantity, remaining_quantity)                            \
    X(AverageFillPrice, average_fill_price)                             \
    X(LastFillPrice, last_fill_price)                                   \
    X(LastFillDateTime, last_fill_date_time)                            \
    X(LastFillQuantity, last_fill_quantity)                             \
    X(LastFillExecutionID, last_fill_execution_id)                      \
    X(TradeAccount, trade_account)                                      \
    X(InfoText, info_text)                                              \
    X(NoOrders, no_orders)                                              \
    X(ParentServerOrderID, parent_server_order_id)                      \
    X(OCOLinkedOrderServerOrderID, o_c_o_linked_order_server_order_id)  \
    X(OpenOrClose, open_or_close)                                       \
    X(PreviousClientOrderID, previous_client_order_id)                  \
    X(FreeFormText, free_form_text)                                     \
    X(OrderReceivedDateTime, order_received_date_time)                  \
    X(LatestTransactionDateTime, latest_transaction_date_time)
// The list has 35 fields, and a compact array with fewer elements is refused as a whole, whereas a
// keyed object may leave out any of them and gets null there. A record built through Args likewise
// holds null for each keyword not given, and the writer skips those. Designated initialisers must
// follow the order of the list, so reordering it can also break code that builds this record.
DTC_DECLARE_RECORD(OrderUpdate, ORDER_UPDATE, DTC_ORDER_UPDATE_FIELDS);
#undef DTC_ORDER_UPDATE_FIELDS

}  // namespace dtc
