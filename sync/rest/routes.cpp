/*
 * Turns a GET path into one DTC request and the replies to it into a JSON array. find_route
 * matches the path against a constant table, and the function it finds reads its parameters from
 * the query, draws a request id from the RouteContext and passes a request message to ask, which
 * blocks until the engine returns. Parameters are read and checked before the id is drawn, and
 * that order has to stay for a refused query to leave no trace in the numbering.
 */
#include "rest/routes.h"

#include "dtc/message_types/account_balance_request.h"
#include "dtc/message_types/current_positions_request.h"
#include "dtc/message_types/exchange_list_request.h"
#include "dtc/message_types/historical_account_balances_request.h"
#include "dtc/message_types/historical_order_fills_request.h"
#include "dtc/message_types/security_definition_for_symbol_request.h"
#include "dtc/message_types/trade_accounts_request.h"
#include "dtc_client/dtc_client.h"
#include "lib/error.h"
#include "lib/logging.h"
#include "rest/api.h"

#include <array>
#include <sstream>

namespace rest {
namespace {

using lib::Json;

// An absent optional parameter arrives here as null and one given without a value as an empty
// string; both count as not given.
bool null_or_empty(const Json& value) {
    return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
}

// `request_id` must be the id already set inside `request`, because the two are passed to the
// engine separately. When the engine returns no reply list the result is JSON null, while an empty
// list gives an empty array.
Json ask(RouteContext& context, std::int64_t request_id, const lib::BaseMessageType& request) {
    const auto replies = context.dtc_client().request_response(request_id, request);
    if (!replies) return Json();
    Json out = Json::array();
    for (const auto& reply : *replies) out.push_back(reply);
    return out;
}

// Identifies the client object without showing any of its settings.
std::string client_text(const dtc_client::DTCClient& client) {
    std::ostringstream out;
    out << "DTCClient at " << static_cast<const void*>(&client);
    return out.str();
}

// The size must follow the list. A larger one would leave entries with an empty member and a null
// function, and a path equal to the bare prefix would match them.
constexpr std::array<Route, 7> ROUTES{{
    {API::ACCOUNT_BALANCE, &account_balance},
    {API::CURRENT_POSITIONS, &current_positions},
    {API::EXCHANGE_LIST, &exchange_list},
    {API::HISTORICAL_ACCOUNT_BALANCES, &historical_account_balance},
    {API::HISTORICAL_ORDER_FILLS, &historical_order_fills},
    {API::SECURITY_DEFINITION, &security_definition},
    {API::TRADE_ACCOUNTS, &trade_accounts},
}};

}  // namespace

Json get_query_param(const QueryParams& query, std::string_view variable, bool required) {
    const auto value = query.first(variable);
    if (required && (!value || value->empty()))
        throw lib::InvalidArgumentsError(lib::sformat("%s must be specified", variable));
    // An optional parameter that is present but empty comes back as an empty string, not as null,
    // so a caller that needs a value has to test for both.
    return value ? Json(*value) : Json();
}

Json account_balance(const QueryParams&, RouteContext& context) {
    const auto id = context.get_next_request_id();
    return ask(context, id, dtc::AccountBalanceRequest({.request_id = id}));
}

Json current_positions(const QueryParams&, RouteContext& context) {
    const auto id = context.get_next_request_id();
    return ask(context, id, dtc::CurrentPositionsRequest({.request_id = id}));
}

Json exchange_list(const QueryParams&, RouteContext& context) {
    const auto id = context.get_next_request_id();
    return ask(context, id, dtc::ExchangeListRequest({.request_id = id}));
}

Json historical_account_balance(const QueryParams& query, RouteContext& context) {
    Json trade_account = get_query_param(query, TRADE_ACCOUNT);
    Json start_date_time = get_query_param(query, START_DATE_TIME, false);
    const auto id = context.get_next_request_id();
    return ask(context, id,
               dtc::HistoricalAccountBalancesRequest({.request_id = id,
                                                      .trade_account = std::move(trade_account),
                                                      .start_date_time = std::move(start_date_time)}));
}

Json historical_order_fills(const QueryParams& query, RouteContext& context) {
    Json trade_account = get_query_param(query, TRADE_ACCOUNT);
    Json number_of_days = get_query_param(query, NUMBER_OF_DAYS, false);
    Json start_date_time = get_query_param(query, START_DATE_TIME, false);
    // One of the two is enough: NumberOfDays=5 alone passes, an empty NumberOfDays without a
    // StartDateTime throws. When both are given, both go into the request.
    if (null_or_empty(number_of_days) && null_or_empty(start_date_time))
        throw lib::InvalidArgumentsError(
            lib::sformat("Either %s or %s must be specified", NUMBER_OF_DAYS, START_DATE_TIME));
    const auto id = context.get_next_request_id();
    return ask(context, id,
               dtc::HistoricalOrderFillsRequest({.request_id = id,
                                                 .number_of_days = std::move(number_of_days),
                                                 .trade_account = std::move(trade_account),
                                                 .start_date_time = std::move(start_date_time)}));
}

Json security_definition(const QueryParams& query, RouteContext& context) {
    lib::log_info("Security definition request");
    lib::log_info("dtc_client: %s", client_text(context.dtc_client()));
    // The log lines above come before this check, so a request refused for a missing Symbol still
    // shows in the log.
    Json symbol = get_query_param(query, SYMBOL);
    Json exchange = get_query_param(query, EXCHANGE, false);
    const auto id = context.get_next_request_id();
    return ask(context, id,
               dtc::SecurityDefinitionForSymbolRequest(
                   {.request_id = id, .symbol = std::move(symbol), .exchange = std::move(exchange)}));
}

Json trade_accounts(const QueryParams&, RouteContext& context) {
    const auto id = context.get_next_request_id();
    return ask(context, id, dtc::TradeAccountsRequest({.request_id = id}));
}

// The rest of the path must equal a member exactly, so a trailing slash finds nothing. The result
// points into the constant table and stays valid for the life of the program.
const Route* find_route(std::string_view path) {
    if (!path.starts_with(API::API_PREFIX)) return nullptr;
    path.remove_prefix(API::API_PREFIX.size());
    for (const auto& route : ROUTES)
        if (route.member == path) return &route;
    return nullptr;
}

}  // namespace rest
