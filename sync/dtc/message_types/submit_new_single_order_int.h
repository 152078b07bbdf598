// The integer-price submission of one new order, with its price divisor.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// Divisor sits beside the prices because an integer price does not tell its own scale: a Price1 of
// 1225 with a Divisor of 100 reads as 12.25. One divisor serves both Price1 and Price2. Unlike the
// plain variant, this list has no MaxShowQuantity.
#define DTC_SUBMIT_NEW_SINGLE_ORDER_INT_FIELDS(X)  \
    X(Symbol, symbol)                              \
    X(Exchange, exchange)                          \
    X(TradeAccount, trade_account)                 \
    X(ClientOrderID, client_order_id)              \
    X(OrderType, order_type)                       \
    X(BuySell, buy_sell)                           \
    X(Price1, price1)                              \
    X(Price2, price2)                              \
    X(Divisor, divisor)                            \
    X(Quantity, quantity)                          \
    X(TimeInForce, time_in_force)                  \
    X(GoodTillDateTime, good_till_date_time)       \
    X(IsAutomatedOrder, is_automated_order)        \
    X(IsParentOrder, is_parent_order)              \
    X(FreeFormText, free_form_text)                \
    X(OpenOrClose, open_or_close)
// The list has to be defined until this line has been expanded, so the #undef cannot move above
// it.
DTC_DECLARE_RECORD(SubmitNewSingleOrderInt, SUBMIT_NEW_SINGLE_ORDER_INT, DTC_SUBMIT_NEW_SINGLE_ORDER_INT_FIELDS);
#undef DTC_SUBMIT_NEW_SINGLE_ORDER_INT_FIELDS

}  // namespace dtc
