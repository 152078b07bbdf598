// The submission of one new order for a symbol and a trade account.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// The rows largely match those of the integer-price variant, so a change to a shared row usually
// belongs in both lists. They differ in two places: this list has MaxShowQuantity and no Divisor.
#define DTC_SUBMIT_NEW_SINGLE_ORDER_FIELDS(X)  \
    X(Symbol, symbol)                          \
    X(Exchange, exchange)                      \
    X(TradeAccount, trade_account)             \
    X(ClientOrderID, client_order_id)          \
    X(OrderType, order_type)                   \
    X(BuySell, buy_sell)                       \
    X(Price1, price1)                          \
    X(Price2, price2)                          \
    X(Quantity, quantity)                      \
    X(TimeInForce, time_in_force)              \
    X(GoodTillDateTime, good_till_date_time)   \
    X(IsAutomatedOrder, is_automated_order)    \
    X(IsParentOrder, is_parent_order)          \
    X(FreeFormText, free_form_text)            \
    X(OpenOrClose, open_or_close)              \
    X(MaxShowQuantity, max_show_quantity)
// The class and the integer-price variant are separate rows of the dispatch table, so a received
// message becomes one or the other by its type number alone.
DTC_DECLARE_RECORD(SubmitNewSingleOrder, SUBMIT_NEW_SINGLE_ORDER, DTC_SUBMIT_NEW_SINGLE_ORDER_FIELDS);
#undef DTC_SUBMIT_NEW_SINGLE_ORDER_FIELDS

}  // namespace dtc
