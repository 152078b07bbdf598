// A request to change the connection's encoding; the client never sends one.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_ENCODING_REQUEST_FIELDS(X)    \
    X(ProtocolVersion, protocol_version)  \
    X(Encoding, encoding)                 \
    X(ProtocolType, protocol_type)
DTC_DECLARE_RECORD(EncodingRequest, ENCODING_REQUEST, DTC_ENCODING_REQUEST_FIELDS);
#undef DTC_ENCODING_REQUEST_FIELDS

}  // namespace dtc
