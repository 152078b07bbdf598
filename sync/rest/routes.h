// The bridge's seven GET routes: each reads its query parameters, sends one DTC request and answers with the replies.
#pragma once

#include "lib/json_text.h"
#include "rest/query_params.h"

#include <cstdint>
#include <string_view>

namespace dtc_client {
class DTCClient;
}

namespace rest {

// Query parameter names.
inline constexpr std::string_view TRADE_ACCOUNT = "TradeAccount";
inline constexpr std::string_view NUMBER_OF_DAYS = "NumberOfDays";
inline constexpr std::string_view START_DATE_TIME = "StartDateTime";
inline constexpr std::string_view SYMBOL = "Symbol";
inline constexpr std::string_view EXCHANGE = "Exchange";

// What a route uses of the bridge.
class RouteContext {
public:
    virtual ~RouteContext() = default;
    virtual std::int64_t get_next_request_id() = 0;
    virtual dtc_client::DTCClient& dtc_client() = 0;
};

// The first value of the parameter `variable` as a JSON text, null when
// absent. Throws lib::InvalidArgumentsError "<variable> must be specified"
// when `required` and the value is absent or empty. Values stay texts: a
// number given in the query goes into the request as a JSON string.
lib::Json get_query_param(const QueryParams& query, std::string_view variable, bool required = true);

// Each route: read and check its parameters (a failure draws no request id
// and sends nothing), draw an id, send its request and wait for the
// complete answer; the result is the array of reply maps in arrival order.
// The engine's errors (time-out, not logged on, send failure) pass through.
lib::Json account_balance(const QueryParams& query, RouteContext& context);
lib::Json current_positions(const QueryParams& query, RouteContext& context);
lib::Json exchange_list(const QueryParams& query, RouteContext& context);
lib::Json historical_account_balance(const QueryParams& query, RouteContext& context);
lib::Json historical_order_fills(const QueryParams& query, RouteContext& context);
lib::Json security_definition(const QueryParams& query, RouteContext& context);
lib::Json trade_accounts(const QueryParams& query, RouteContext& context);

using RouteFunction = lib::Json (*)(const QueryParams&, RouteContext&);

struct Route {
    std::string_view member;  // the path after API::API_PREFIX
    RouteFunction serve;
};

// The route whose full path is exactly `path`, or null.
const Route* find_route(std::string_view path);

}  // namespace rest
