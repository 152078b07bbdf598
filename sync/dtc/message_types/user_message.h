// A text the server addresses to the user, possibly as a pop-up.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_USER_MESSAGE_FIELDS(X)       \
    X(UserMessage, user_message)         \
    X(IsPopupMessage, is_popup_message)
DTC_DECLARE_RECORD(UserMessage, USER_MESSAGE, DTC_USER_MESSAGE_FIELDS);
#undef DTC_USER_MESSAGE_FIELDS

}  // namespace dtc
