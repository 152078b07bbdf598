// The server's refusal of a security definition request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_SECURITY_DEFINITION_REJECT_FIELDS(X)  \
    X(RequestID, request_id)                      \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(SecurityDefinitionReject, SECURITY_DEFINITION_REJECT, DTC_SECURITY_DEFINITION_REJECT_FIELDS);
#undef DTC_SECURITY_DEFINITION_REJECT_FIELDS

}  // namespace dtc
