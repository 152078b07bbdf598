// The bridge's URL paths: every route lives under API_PREFIX.
#pragma once

#include <string>
#include <string_view>

namespace rest {

struct API {
    static constexpr std::string_view API_PREFIX = "/api/v1";
    static constexpr std::string_view ACCOUNT_BALANCE = "/accountbalance";
    static constexpr std::string_view CURRENT_POSITIONS = "/currentpositions";
    static constexpr std::string_view EXCHANGE_LIST = "/exchangelist";
    static constexpr std::string_view HISTORICAL_ACCOUNT_BALANCES = "/historicalaccountbalances";
    static constexpr std::string_view HISTORICAL_ORDER_FILLS = "/historicalorderfills";
    static constexpr std::string_view SECURITY_DEFINITION = "/securitydefinition";
    static constexpr std::string_view TRADE_ACCOUNTS = "/tradeaccounts";
    // Named but not served: a request for it gets the not-found answer.
    static constexpr std::string_view HISTORICAL_PRICE_DATA = "/historicalpricedata";
    // The two WebSocket subscription routes.
    static constexpr std::string_view MARKET_DATA = "/marketdata";
    static constexpr std::string_view MARKET_DEPTH = "/marketdepth";

    // API_PREFIX followed by `member`.
    static std::string path(std::string_view member) {
        std::string out(API_PREFIX);
        out += member;
        return out;
    }
};

}  // namespace rest
