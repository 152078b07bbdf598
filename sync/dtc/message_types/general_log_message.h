// A text the server asks the client to log.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_GENERAL_LOG_MESSAGE_FIELDS(X)  \
    X(MessageText, message_text)
DTC_DECLARE_RECORD(GeneralLogMessage, GENERAL_LOG_MESSAGE, DTC_GENERAL_LOG_MESSAGE_FIELDS);
#undef DTC_GENERAL_LOG_MESSAGE_FIELDS

}  // namespace dtc
