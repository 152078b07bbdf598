// Trading modes a logon asks for.
#pragma once

namespace dtc {

struct TradeModeEnum {
    static constexpr int TRADE_MODE_UNSET = 0;
    static constexpr int TRADE_MODE_DEMO = 1;
    static constexpr int TRADE_MODE_SIMULATED = 2;
    static constexpr int TRADE_MODE_LIVE = 3;
};

}  // namespace dtc
