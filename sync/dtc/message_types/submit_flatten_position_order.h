// The order that flattens the position held in one symbol of a trade account.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_SUBMIT_FLATTEN_POSITION_ORDER_FIELDS(X)  \
    X(Symbol, symbol)                                \
    X(Exchange, exchange)                            \
    X(TradeAccount, trade_account)                   \
    X(ClientOrderID, client_order_id)                \
    X(FreeFormText, free_form_text)                  \
    X(IsAutomatedOrder, is_automated_order)
DTC_DECLARE_RECORD(SubmitFlattenPositionOrder, SUBMIT_FLATTEN_POSITION_ORDER, DTC_SUBMIT_FLATTEN_POSITION_ORDER_FIELDS);
#undef DTC_SUBMIT_FLATTEN_POSITION_ORDER_FIELDS

}  // namespace dtc
