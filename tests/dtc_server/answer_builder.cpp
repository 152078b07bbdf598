/*
 * Builds the messages a test DTC server sends back, from the data and reply policies of a
 * Scenario. build_answer looks up the policy for the request's Type and takes scripted messages
 * first, then a scripted reject, then an answer built from the scenario's data. The builders copy
 * the scenario's templates, stamp the Type, fill in fields a template lacks, and number the
 * messages or flag the last one. The scenario is only read, so the same request gives the same
 * answer each time. Logon, heartbeat and stream updates have their own functions beside this path.
 */
#include "dtc_server/answer_builder.h"

#include <algorithm>
#include <array>
#include <utility>

namespace dtc_test {
namespace {

// A key that is present with a null value counts as present and is kept.
void put_if_absent(Json& message, const char* key, const Json& value) {
    if (!message.contains(key)) message[key] = value;
}

// The type given here replaces a "Type" the template may carry. `fields` is a copy, so the
// scenario's data stays as it was.
Json with_type(int type, Json fields = Json::object()) {
    fields["Type"] = type;
    return fields;
}

// The request's value under a key, or null.
Json member(const Json& request, const char* key) {
    auto it = request.find(key);
    return it == request.end() ? Json() : *it;
}

// The accounts a request is about: the one it names, or every account of the scenario that has data in
// the map, in the listed order first.
template <class Map>
std::vector<std::string> accounts_asked(const Scenario& scenario, const Json& request, const Map& data) {
    const Json account = member(request, "TradeAccount");
    // A named account is returned even when the map holds nothing for it, so the callers have to
    // handle a failed lookup. An empty name asks for all accounts.
    if (account.is_string() && !account.get<std::string>().empty()) return {account.get<std::string>()};
    // With accounts A and B listed and data for B and C, the result is B, C: A has no data, and C
    // is added after the listed ones.
    std::vector<std::string> out;
    for (const auto& name : scenario.accounts)
        if (data.count(name)) out.push_back(name);
    for (const auto& [name, value] : data)
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    return out;
}

// Multi-message answers number their messages; a template that already carries a number keeps it, so a
// script can send odd counts on purpose.
void number_messages(std::vector<Json>& messages) {
    // Numbers start at 1, so three plain templates become 1, 2 and 3 of 3. This has to run after
    // the last message is added, or the total is too low.
    const auto total = messages.size();
    for (std::size_t i = 0; i < total; ++i) {
        put_if_absent(messages[i], "TotalNumberMessages", total);
        put_if_absent(messages[i], "MessageNumber", i + 1);
    }
}

// Three plain templates get 0, 0, 1. A template's own value is kept, so a scenario can also
// produce an answer without a final message.
void flag_last(std::vector<Json>& messages, const char* key) {
    for (std::size_t i = 0; i < messages.size(); ++i) put_if_absent(messages[i], key, i + 1 == messages.size() ? 1 : 0);
}

// Unlike the fields filled with put_if_absent, the id replaces whatever the template holds. A
// request without an id, or with a null one, has the field removed from its answer.
void set_request_id(std::vector<Json>& messages, const Json& request) {
    const Json id = member(request, "RequestID");
    for (auto& m : messages) {
        if (id.is_null()) m.erase("RequestID");
        else m["RequestID"] = id;
    }
}

std::vector<Json> trade_accounts(const Scenario& s) {
    std::vector<Json> out;
    for (const auto& name : s.accounts) out.push_back(with_type(401, {{"TradeAccount", name}}));
    // A scenario without accounts still answers, with one message that has an empty account name
    // and is numbered 1 of 1.
    if (out.empty()) out.push_back(with_type(401, {{"TradeAccount", ""}}));
    number_messages(out);
    return out;
}

// When there are no trades the result is empty and nothing is sent. The messages carry no count
// and no final flag beyond what their templates hold.
std::vector<Json> historical_trades(const Scenario& s, const Json& request) {
    std::vector<Json> out;
    for (const auto& account : accounts_asked(s, request, s.trades)) {
        auto it = s.trades.find(account);
        if (it == s.trades.end()) continue;
        for (const auto& trade : it->second) {
            Json m = with_type(10102, trade);
            put_if_absent(m, "TradeAccount", account);
            out.push_back(std::move(m));
        }
    }
    return out;
}

std::vector<Json> account_balances(const Scenario& s, const Json& request) {
    std::vector<Json> out;
    for (const auto& account : accounts_asked(s, request, s.balances)) {
        auto it = s.balances.find(account);
        // Reached without data only for an account the request names; it gets a NoAccountBalances
        // message that carries its name.
        Json m = with_type(600, it == s.balances.end() ? Json{{"NoAccountBalances", 1}} : it->second);
        put_if_absent(m, "TradeAccount", account);
        out.push_back(std::move(m));
    }
    // Happens only when the request names no account and the scenario holds no balances.
    if (out.empty()) out.push_back(with_type(600, {{"NoAccountBalances", 1}}));
    number_messages(out);
    return out;
}

std::vector<Json> current_positions(const Scenario& s, const Json& request) {
    const Json symbol = member(request, "Symbol");
    // A missing, empty or non-text Symbol means no filter.
    const bool by_symbol = symbol.is_string() && !symbol.get<std::string>().empty();
    std::vector<Json> out;
    for (const auto& account : accounts_asked(s, request, s.positions)) {
        auto it = s.positions.find(account);
        if (it == s.positions.end()) continue;
        for (const auto& position : it->second) {
            // A position template without a Symbol reads as null here and is left out whenever the
            // request filters by symbol.
            if (by_symbol && member(position, "Symbol") != symbol) continue;
            Json m = with_type(306, position);
            put_if_absent(m, "TradeAccount", account);
            out.push_back(std::move(m));
        }
    }
    // Also reached when the symbol filter has removed every position. One message saying so is
    // sent, so the requester is not left waiting.
    if (out.empty()) {
        Json none = with_type(306, {{"NoPositions", 1}});
        if (const Json account = member(request, "TradeAccount"); account.is_string()) none["TradeAccount"] = account;
        out.push_back(std::move(none));
    }
    number_messages(out);
    return out;
}

std::vector<Json> exchange_list(const Scenario& s) {
    std::vector<Json> out;
    for (const auto& exchange : s.exchanges) out.push_back(with_type(501, exchange));
    // An empty list still needs one message to carry the final flag, so a bare one is sent and
    // flag_last sets it to 1.
    if (out.empty()) out.push_back(with_type(501));
    flag_last(out, "IsFinalMessage");
    return out;
}

std::vector<Json> security_definition(const Scenario& s, const Json& request) {
    const Json symbol = member(request, "Symbol");
    // A Symbol that is missing or not a text takes the same way as one the scenario does not know,
    // and is answered with a reject.
    auto it = symbol.is_string() ? s.security_definitions.find(symbol.get<std::string>()) : s.security_definitions.end();
    if (it == s.security_definitions.end()) return {with_type(509, {{"RejectText", "Unknown symbol"}})};
    Json m = with_type(507, it->second);
    // Symbol and Exchange are echoed from the request only where the template does not set them,
    // so a definition can answer under another symbol than the one asked for.
    put_if_absent(m, "Symbol", symbol);
    if (const Json exchange = member(request, "Exchange"); exchange.is_string()) put_if_absent(m, "Exchange", exchange);
    put_if_absent(m, "IsFinalMessage", 1);
    return {std::move(m)};
}

std::vector<Json> historical_balances(const Scenario& s, const Json& request) {
    std::vector<Json> out;
    for (const auto& account : accounts_asked(s, request, s.historical_balances)) {
        auto it = s.historical_balances.find(account);
        if (it == s.historical_balances.end()) continue;
        for (const auto& balance : it->second) {
            Json m = with_type(606, balance);
            put_if_absent(m, "TradeAccount", account);
            out.push_back(std::move(m));
        }
    }
    // The account is echoed when the request has one as text, so the empty answer can be matched
    // to it.
    if (out.empty()) {
        Json none = with_type(606, {{"NoAccountBalances", 1}});
        if (const Json account = member(request, "TradeAccount"); account.is_string()) none["TradeAccount"] = account;
        out.push_back(std::move(none));
    }
    // The end of this answer is marked by a flag on the last message, not by a count.
    flag_last(out, "IsFinalResponse");
    return out;
}

std::vector<Json> order_fills(const Scenario& s, const Json& request) {
    std::vector<Json> out;
    for (const auto& account : accounts_asked(s, request, s.order_fills)) {
        auto it = s.order_fills.find(account);
        if (it == s.order_fills.end()) continue;
        for (const auto& fill : it->second) {
            Json m = with_type(304, fill);
            put_if_absent(m, "TradeAccount", account);
            out.push_back(std::move(m));
        }
    }
    // The single no-fills message names no account, even if the request did; number_messages makes
    // it 1 of 1.
    if (out.empty()) out.push_back(with_type(304, {{"NoOrderFills", 1}}));
    number_messages(out);
    return out;
}

// Ties a request type to the message type that refuses it.
struct RejectPair {
    int request;
    int reject;
};
// Types 6, 400 and 500 have answers in build_answer but no entry here, so a scripted reject for
// one of them sends nothing.
constexpr std::array<RejectPair, 6> reject_types{{
    {10100, 10101}, {601, 602}, {305, 307}, {303, 308}, {603, 604}, {506, 509},
}};

}  // namespace

// Returns 0 for a type without a reject message, which build_answer tests as false.
int reject_type_for(int request_type) {
    for (const auto& pair : reject_types)
        if (pair.request == request_type) return pair.reject;
    return 0;
}

std::vector<Json> build_answer(const Scenario& scenario, const Json& request) {
    const Json type_value = member(request, "Type");
    // Without an integer Type there is no policy to look up, and the request gets no answer.
    if (!type_value.is_number_integer()) return {};
    const int type = type_value.get<int>();
    const ReplyPolicy& policy = scenario.policy(type);

    // Scripted messages go out as written, and an empty script means no answer at all. RequestID
    // and SymbolID are filled in from the request only where the script leaves them out, and this
    // path returns before set_request_id could overwrite them.
    if (policy.messages) {
        std::vector<Json> out = *policy.messages;
        for (auto& m : out) {
            if (const Json id = member(request, "RequestID"); !id.is_null()) put_if_absent(m, "RequestID", id);
            if (const Json sid = member(request, "SymbolID"); !sid.is_null()) put_if_absent(m, "SymbolID", sid);
        }
        return out;
    }

    std::vector<Json> out;
    if (policy.reject) {
        if (const int reject = reject_type_for(type)) out.push_back(with_type(reject, {{"RejectText", *policy.reject}}));
    } else {
        switch (type) {
            case 6: out.push_back(with_type(7, {{"ProtocolVersion", 8}, {"Encoding", 2}, {"ProtocolType", "DTC"}})); break;
            case 400: out = trade_accounts(scenario); break;
            case 10100: out = historical_trades(scenario, request); break;
            case 601: out = account_balances(scenario, request); break;
            case 305: out = current_positions(scenario, request); break;
            case 500: out = exchange_list(scenario); break;
            case 506: out = security_definition(scenario, request); break;
            case 603: out = historical_balances(scenario, request); break;
            case 303: out = order_fills(scenario, request); break;
            // A type not listed here yields an empty answer, not an error.
            default: break;
        }
    }
    // The answer to type 6 is left without a RequestID even if the request carries one.
    if (type != 6) set_request_id(out, request);
    return out;
}

Json logon_response(const Scenario& scenario) {
    Json m = with_type(2, {{"ProtocolVersion", 8},
                           {"ResultText", scenario.logon.result_text},
                           {"ServerName", scenario.logon.server_name},
                           {"TradingIsSupported", 1},
                           {"SecurityDefinitionsSupported", 1},
                           {"MarketDepthIsSupported", 1},
                           {"MarketDataSupported", 1},
                           {"HistoricalPriceDataSupported", 0}});
    // A null result leaves the field out of the message altogether, so a scenario can send a logon
    // response without one.
    if (!scenario.logon.result.is_null()) m["Result"] = scenario.logon.result;
    return m;
}

// The time comes from the caller; no clock is read here.
Json server_heartbeat(std::int64_t unix_seconds) {
    return with_type(3, {{"NumDroppedMessages", 0}, {"CurrentDateTime", unix_seconds}});
}

// Sets no Type, so the template must bring its own. The given SymbolID replaces the template's,
// and a null one leaves it as it is.
Json stream_update(const Json& update_template, const Json& symbol_id) {
    Json m = update_template;
    if (!symbol_id.is_null()) m["SymbolID"] = symbol_id;
    return m;
}

}  // namespace dtc_test
