// The logon request the client sends each time its connection opens.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// Integer_1 and Integer_2 keep the protocol's own spelling, underscore included, since the first
// column is the name used in the message. HeartbeatIntervalInSeconds takes seconds, so an interval
// held as 30000 milliseconds must be given as 30. Password is an ordinary entry of the list,
// beside Username.
#define DTC_LOGON_REQUEST_FIELDS(X)                              \
    X(ProtocolVersion, protocol_version)                         \
    X(Username, username)                                        \
    X(Password, password)                                        \
    X(GeneralTextData, general_text_data)                        \
    X(Integer_1, integer_1)                                      \
    X(Integer_2, integer_2)                                      \
    X(HeartbeatIntervalInSeconds, heartbeat_interval_in_seconds) \
    X(TradeMode, trade_mode)                                     \
    X(TradeAccount, trade_account)                               \
    X(HardwareIdentifier, hardware_identifier)                   \
    X(ClientName, client_name)
DTC_DECLARE_RECORD(LogonRequest, LOGON_REQUEST, DTC_LOGON_REQUEST_FIELDS);
#undef DTC_LOGON_REQUEST_FIELDS

}  // namespace dtc
