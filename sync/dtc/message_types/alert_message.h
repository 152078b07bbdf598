// An alert text from the server, possibly about one trade account.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_ALERT_MESSAGE_FIELDS(X)  \
    X(MessageText, message_text)     \
    X(TradeAccount, trade_account)
DTC_DECLARE_RECORD(AlertMessage, ALERT_MESSAGE, DTC_ALERT_MESSAGE_FIELDS);
#undef DTC_ALERT_MESSAGE_FIELDS

}  // namespace dtc
