// The integer-price submission of a pair of one-cancels-other orders.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// The suffix _1 or _2 picks the order of the pair, while the digit inside Price1 and Price2 picks
// the price within that order. Price2_1 is thus the second price of the first order and Price1_2
// the first price of the second, which are easy to swap. Rows without a suffix, such as Symbol,
// TimeInForce and TradeAccount, are given once for both orders, and so is Divisor, so the four
// prices share one scale.
#define DTC_SUBMIT_NEW_OCO_ORDER_INT_FIELDS(X)                     \
    X(Symbol, symbol)                                              \
    X(Exchange, exchange)                                          \
    X(ClientOrderID_1, client_order_id_1)                          \
    X(OrderType_1, order_type_1)                                   \
    X(BuySell_1, buy_sell_1)                                       \
    X(Price1_1, price1_1)                                          \
    X(Price2_1, price2_1)                                          \
    X(Quantity_1, quantity_1)                                      \
    X(ClientOrderID_2, client_order_id_2)                          \
    X(OrderType_2, order_type_2)                                   \
    X(BuySell_2, buy_sell_2)                                       \
    X(Price1_2, price1_2)                                          \
    X(Price2_2, price2_2)                                          \
    X(Quantity_2, quantity_2)                                      \
    X(TimeInForce, time_in_force)                                  \
    X(GoodTillDateTime, good_till_date_time)                       \
    X(TradeAccount, trade_account)                                 \
    X(IsAutomatedOrder, is_automated_order)                        \
    X(ParentTriggerClientOrderID, parent_trigger_client_order_id)  \
    X(FreeFormText, free_form_text)                                \
    X(Divisor, divisor)                                            \
    X(OpenOrClose, open_or_close)                                  \
    X(PartialFillHandling, partial_fill_handling)
// The dispatch table refers to this class as SubmitNewOCOOrderInt, with OCO in capitals, so the
// spelling here has to match.
DTC_DECLARE_RECORD(SubmitNewOCOOrderInt, SUBMIT_NEW_OCO_ORDER_INT, DTC_SUBMIT_NEW_OCO_ORDER_INT_FIELDS);
#undef DTC_SUBMIT_NEW_OCO_ORDER_INT_FIELDS

}  // namespace dtc
