// The server's answer to an encoding request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_ENCODING_RESPONSE_FIELDS(X)   \
    X(ProtocolVersion, protocol_version)  \
    X(Encoding, encoding)                 \
    X(ProtocolType, protocol_type)
DTC_DECLARE_RECORD(EncodingResponse, ENCODING_RESPONSE, DTC_ENCODING_RESPONSE_FIELDS);
#undef DTC_ENCODING_RESPONSE_FIELDS

}  // namespace dtc
