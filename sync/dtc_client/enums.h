// The kinds of data a bridge socket can subscribe to.
#pragma once

#include <string_view>

namespace dtc_client {

// Plain text constants, each equal to its own name: the kind travels as text,
// and a kind outside these two is accepted and listed but never served.
struct SubscriptionDataType {
    static constexpr std::string_view MARKET_DATA = "MARKET_DATA";
    static constexpr std::string_view MARKET_DEPTH = "MARKET_DEPTH";
};

}  // namespace dtc_client
