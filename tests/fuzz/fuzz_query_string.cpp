// Fuzzes the bridge's reading of a request target: the path, the query string and every route's parameters.
#include "dtc_client/dtc_client.h"
#include "fuzz_check.h"
#include "lib/error.h"
#include "rest/error_handlers.h"
#include "rest/query_params.h"
#include "rest/routes.h"
#include "rest/ws_session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 5> PARAMETERS{rest::TRADE_ACCOUNT, rest::NUMBER_OF_DAYS,
                                                     rest::START_DATE_TIME, rest::SYMBOL, rest::EXCHANGE};
// An engine that never connects: every route reads and checks its
// parameters, draws an id, builds its request and is then refused with the
// engine's logon error, as before the first logon.
class Context final : public rest::RouteContext {
public:
    Context()
        : client_({"fuzz", "-n", "127.0.0.1", "-p", "1", "-q", "1", "-s"}, [](dtc_client::MessagePtr) {}) {}
    std::int64_t get_next_request_id() override { return client_.get_next_request_id(); }
    dtc_client::DTCClient& dtc_client() override { return client_; }

private:
    dtc_client::DTCClient client_;
};

Context* context = nullptr;

// Every answer body is JSON that reads back.
void check_answer(const rest::JsonAnswer& answer) {
    fuzz::check(!answer.body.empty(), "an answer without a body");
    (void)lib::parse_json_strict(answer.body);
}

void serve(const rest::Route& route, const rest::QueryParams& query) {
    try {
        (void)route.serve(query, *context);
        fuzz::check(false, "a route answered without a logged-on engine");
    } catch (const lib::InvalidArgumentsError&) {
        const rest::JsonAnswer answer = rest::answer_for_error(std::current_exception());
        fuzz::check(answer.status == 400, "a parameter error not answered with 400");
        check_answer(answer);
    } catch (const lib::LogonError&) {
        check_answer(rest::answer_for_error(std::current_exception()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    context = new Context();
    fuzz::default_stop_signals();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view target(reinterpret_cast<const char*>(data), size);
    const auto [path, query_text] = rest::split_target(target);
    const bool has_query = target.find('?') != std::string_view::npos;
    fuzz::check(has_query ? std::string(path) + '?' + std::string(query_text) == target
                          : path == target && query_text.empty(),
                "the path and the query do not make up the target");
    (void)rest::subscription_kind_for_path(path);
    const rest::QueryParams query = rest::QueryParams::parse(query_text);

    // Decoded values are always valid UTF-8, so every answer can carry them.
    for (const std::string_view name : PARAMETERS) {
        const lib::Json value = rest::get_query_param(query, name, false);
        (void)rest::json_body(value);
    }

    if (const rest::Route* route = rest::find_route(path)) serve(*route, query);
    return 0;
}
