// Results of a logon as the server reports them.
#pragma once

namespace dtc {

struct LogonStatusEnum {
    static constexpr int LOGON_SUCCESS = 1;
    static constexpr int LOGON_ERROR = 2;
    static constexpr int LOGON_ERROR_NO_RECONNECT = 3;
    static constexpr int LOGON_RECONNECT_NEW_ADDRESS = 4;
};

}  // namespace dtc
