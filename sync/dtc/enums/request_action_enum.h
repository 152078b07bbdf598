// Actions of a market-data or market-depth request.
#pragma once

namespace dtc {

struct RequestActionEnum {
    static constexpr int SUBSCRIBE = 1;
    static constexpr int UNSUBSCRIBE = 2;
    static constexpr int SNAPSHOT = 3;
    static constexpr int SNAPSHOT_WITH_INTERVAL_UPDATES = 4;
};

}  // namespace dtc
