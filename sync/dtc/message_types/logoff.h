// The notice that a session is closing, with its reason.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_LOGOFF_FIELDS(X)             \
    X(Reason, reason)                    \
    X(DoNotReconnect, do_not_reconnect)
DTC_DECLARE_RECORD(Logoff, LOGOFF, DTC_LOGOFF_FIELDS);
#undef DTC_LOGOFF_FIELDS

}  // namespace dtc
