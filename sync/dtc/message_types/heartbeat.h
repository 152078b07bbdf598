// The heartbeat the server sends and the client answers.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_HEARTBEAT_FIELDS(X)              \
    X(NumDroppedMessages, num_dropped_messages) \
    X(CurrentDateTime, current_date_time)
DTC_DECLARE_RECORD(Heartbeat, HEARTBEAT, DTC_HEARTBEAT_FIELDS);
#undef DTC_HEARTBEAT_FIELDS

}  // namespace dtc
