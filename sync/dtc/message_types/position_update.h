// The server's report of one position of a trade account.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// The message count key is TotalNumberMessages here but TotalNumMessages in OrderUpdate. Keys are
// compared exactly, so asking get for the other spelling yields null, and a keyed object that uses
// it leaves this field null.
#define DTC_POSITION_UPDATE_FIELDS(X)              \
    X(RequestID, request_id)                       \
    X(TotalNumberMessages, total_number_messages)  \
    X(MessageNumber, message_number)               \
    X(Symbol, symbol)                              \
    X(Exchange, exchange)                          \
    X(Quantity, quantity)                          \
    X(AveragePrice, average_price)                 \
    X(PositionIdentifier, position_identifier)     \
    X(TradeAccount, trade_account)                 \
    X(NoPositions, no_positions)                   \
    X(Unsolicited, unsolicited)                    \
    X(MarginRequirement, margin_requirement)       \
    X(EntryDateTime, entry_date_time)
DTC_DECLARE_RECORD(PositionUpdate, POSITION_UPDATE, DTC_POSITION_UPDATE_FIELDS);
#undef DTC_POSITION_UPDATE_FIELDS

}  // namespace dtc
