// The integer-price request to change an order, with its price divisor.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// Each X pairs the protocol's member name with its C++ name. Price1 and Price2 share the one
// Divisor, so with a divisor of 100 a Price1 of 12345 means 123.45, and each price has its own
// IsSet entry to tell an absent price from zero. Unused holds the ninth place; without it
// TimeInForce and the entries after it would move up by one.
#define DTC_CANCEL_REPLACE_ORDER_INT_FIELDS(X)                     \
    X(ServerOrderID, server_order_id)                              \
    X(ClientOrderID, client_order_id)                              \
    X(Price1, price1)                                              \
    X(Price2, price2)                                              \
    X(Divisor, divisor)                                            \
    X(Quantity, quantity)                                          \
    X(Price1IsSet, price1_is_set)                                  \
    X(Price2IsSet, price2_is_set)                                  \
    X(Unused, unused)                                              \
    X(TimeInForce, time_in_force)                                  \
    X(GoodTillDateTime, good_till_date_time)                       \
    X(UpdatePrice1OffsetToParent, update_price1_offset_to_parent)
// The list goes in as a bare macro name, so it must still be defined here; the #undef can only
// follow this line.
DTC_DECLARE_RECORD(CancelReplaceOrderInt, CANCEL_REPLACE_ORDER_INT, DTC_CANCEL_REPLACE_ORDER_INT_FIELDS);
#undef DTC_CANCEL_REPLACE_ORDER_INT_FIELDS

}  // namespace dtc
