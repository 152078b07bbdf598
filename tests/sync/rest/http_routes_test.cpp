// The bridge's GET routes end to end: a real HTTP client, the bridge, the engine and the test DTC server.
#include "bridge_harness.h"

#include "lib/logging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <atomic>
#include <mutex>

namespace {

using namespace bridge_test;
using Json = nlohmann::json;

// The frame the DTC server received for a request type: the JSON text and its NUL.
std::string sent_request(const Rig& rig, int type) {
    // Waits for the frame because the server receives it on its own schedule. If none comes, the
    // placeholder text makes the comparison fail with a readable message, where using the empty
    // result would be undefined.
    const auto frame = rig.server.wait_for_type(type, patience);
    return frame ? frame->payload : std::string("<nothing received>");
}

// ---- routes with good input ----

struct RouteCase {
    std::string_view name;
    friend void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.name; }
    std::string_view target;
    int request_type;
    std::string_view request_text;  // as the DTC server must receive it, before its NUL
    int reply_type;
    // Follows from default_scenario(): three trade accounts, and one entry behind each of the
    // other routes.
    std::size_t replies;
};

// Query values reach the DTC server as text, so NumberOfDays=5 becomes "5" and %20 a blank. An
// empty StartDateTime is sent as "", while an absent one is left out. When TradeAccount is given
// twice, A1 wins over the later A2.
constexpr std::array<RouteCase, 9> ROUTE_CASES{{
    {"account_balance", "/api/v1/accountbalance", 601, R"({"RequestID": 1, "Type": 601})", 600, 1},
    {"current_positions", "/api/v1/currentpositions", 305, R"({"RequestID": 1, "Type": 305})", 306, 1},
    {"exchange_list", "/api/v1/exchangelist", 500, R"({"RequestID": 1, "Type": 500})", 501, 1},
    {"historical_balances_empty_start", "/api/v1/historicalaccountbalances?TradeAccount=A1&StartDateTime=", 603,
     R"({"RequestID": 1, "StartDateTime": "", "TradeAccount": "A1", "Type": 603})", 606, 1},
    {"historical_balances_no_start", "/api/v1/historicalaccountbalances?TradeAccount=A1", 603,
     R"({"RequestID": 1, "TradeAccount": "A1", "Type": 603})", 606, 1},
    {"order_fills_days_stay_text", "/api/v1/historicalorderfills?TradeAccount=A1&NumberOfDays=5", 303,
     R"({"NumberOfDays": "5", "RequestID": 1, "TradeAccount": "A1", "Type": 303})", 304, 1},
    {"order_fills_first_value_wins",
     "/api/v1/historicalorderfills?TradeAccount=A1&StartDateTime=1700000000&TradeAccount=A2", 303,
     R"({"RequestID": 1, "StartDateTime": "1700000000", "TradeAccount": "A1", "Type": 303})", 304, 1},
    {"security_definition_decoded", "/api/v1/securitydefinition?Symbol=ES%20Z5&Exchange=CME", 506,
     R"({"Exchange": "CME", "RequestID": 1, "Symbol": "ES Z5", "Type": 506})", 507, 1},
    {"trade_accounts", "/api/v1/tradeaccounts", 400, R"({"RequestID": 1, "Type": 400})", 401, 3},
}};

class GoodRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(GoodRoute, sends_its_request_and_answers_the_replies) {
    const RouteCase& c = GetParam();
    // A new rig for each case starts the request numbers afresh, which is why the table can expect
    // RequestID 1 throughout.
    Rig rig;
    ASSERT_TRUE(rig.logged_on);

    const HttpAnswer answer = http_get(rig.port(), c.target);

    EXPECT_EQ(answer.status, 200u) << answer.body;
    EXPECT_EQ(answer.content_type, "application/json");
    // Compares the bytes the server received, so the order of keys and the blanks count, not just
    // the JSON values.
    EXPECT_EQ(sent_request(rig, c.request_type), std::string(c.request_text) + '\0');
    const Json body = Json::parse(answer.body);
    // These two are assertions because the loop below relies on an array, and an empty one would
    // otherwise pass without a single check.
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(body.size(), c.replies);
    for (const auto& reply : body) {
        // A missing key yields 0, which no expected type or id equals, so it fails the check
        // without an exception.
        EXPECT_EQ(reply.value("Type", 0), c.reply_type);
        EXPECT_EQ(reply.value("RequestID", 0), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, GoodRoute, ::testing::ValuesIn(ROUTE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routes, three_replies_give_a_sorted_two_blank_array_in_arrival_order) {
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    const HttpAnswer answer = http_get(rig.port(), "/api/v1/tradeaccounts");
    std::string expected = "[\n";
    // Builds one object per account, A1 to A3, with MessageNumber equal to the loop counter. A
    // comma follows the first two objects and a bare newline the third.
    for (int i = 1; i <= 3; ++i) {
        expected += "  {\n    \"MessageNumber\": " + std::to_string(i) +
                    ",\n    \"RequestID\": 1,\n    \"TotalNumberMessages\": 3,\n    \"TradeAccount\": \"A" +
                    std::to_string(i) + "\",\n    \"Type\": 401\n  }";
        expected += i < 3 ? ",\n" : "\n";
    }
    expected += "]\n";
    EXPECT_EQ(answer.body, expected);
}

TEST(Routes, request_ids_count_over_all_routes_from_one) {
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    // Both requests go over one connection, one after the other, so it is certain which of them
    // draws number 1. The second route continues with 2 and has no counter of its own.
    HttpClient http(rig.port());
    EXPECT_EQ(http.get("/api/v1/tradeaccounts").status, 200u);
    EXPECT_EQ(http.get("/api/v1/accountbalance").status, 200u);
    EXPECT_EQ(sent_request(rig, 400), std::string(R"({"RequestID": 1, "Type": 400})") + '\0');
    EXPECT_EQ(sent_request(rig, 601), std::string(R"({"RequestID": 2, "Type": 601})") + '\0');
}

TEST(Routes, security_definition_logs_the_request_and_the_client) {
    // Must come before the rig, whose constructor starts the bridge and so causes the "Starting
    // REST Server" line that is looked for below.
    lib::ScopedLogCapture capture(lib::LogLevel::INFO);
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    EXPECT_EQ(http_get(rig.port(), "/api/v1/securitydefinition?Symbol=ES%20Z5").status, 200u);
    const auto lines = capture.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "INFO:root:Starting REST Server"), lines.end());
    const auto at = std::find(lines.begin(), lines.end(), "INFO:root:Security definition request");
    ASSERT_NE(at, lines.end());
    // The next line is read through at + 1, so the test has to stop here if the request line is
    // the last one.
    ASSERT_NE(at + 1, lines.end());
    // The client's line must follow the request line directly. Just its beginning is fixed; what
    // comes after "at" is left open.
    EXPECT_TRUE((at + 1)->starts_with("INFO:root:dtc_client: DTCClient at ")) << *(at + 1);
}

// ---- bad input and failures ----

struct FailureCase {
    std::string_view name;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
    std::string_view target;
    unsigned status;
    std::string_view type;
    // Expected twice: inside the error body and, after "ERROR:root:", as a line in the log.
    std::string_view message;
};

constexpr std::string_view NOT_FOUND =
    "404 Not Found: The requested URL was not found on the server. If you entered the URL manually please check "
    "your spelling and try again.";

// An empty parameter is refused like a missing one, and names are case-sensitive, so tradeaccount
// does not count. A trailing slash makes a different path. The two WebSocket paths answer a plain
// GET with 404, as if they did not exist.
constexpr std::array<FailureCase, 12> FAILURE_CASES{{
    {"balances_without_account", "/api/v1/historicalaccountbalances", 400, "InvalidArgumentsError",
     "TradeAccount must be specified"},
    {"balances_with_empty_account", "/api/v1/historicalaccountbalances?TradeAccount=&StartDateTime=1", 400,
     "InvalidArgumentsError", "TradeAccount must be specified"},
    {"fills_with_only_account", "/api/v1/historicalorderfills?TradeAccount=A1", 400, "InvalidArgumentsError",
     "Either NumberOfDays or StartDateTime must be specified"},
    {"fills_with_both_empty", "/api/v1/historicalorderfills?TradeAccount=A1&NumberOfDays=&StartDateTime=", 400,
     "InvalidArgumentsError", "Either NumberOfDays or StartDateTime must be specified"},
    {"fills_without_account_named_first", "/api/v1/historicalorderfills?NumberOfDays=5", 400,
     "InvalidArgumentsError", "TradeAccount must be specified"},
    {"fills_account_name_is_case_sensitive", "/api/v1/historicalorderfills?tradeaccount=A1&NumberOfDays=5", 400,
     "InvalidArgumentsError", "TradeAccount must be specified"},
    {"security_definition_without_symbol", "/api/v1/securitydefinition?Exchange=CME", 400,
     "InvalidArgumentsError", "Symbol must be specified"},
    {"historical_price_data_has_no_route", "/api/v1/historicalpricedata", 404, "NotFoundError", NOT_FOUND},
    {"unknown_path", "/api/v1/nothing", 404, "NotFoundError", NOT_FOUND},
    {"trailing_slash", "/api/v1/tradeaccounts/", 404, "NotFoundError", NOT_FOUND},
    {"market_data_without_handshake", "/api/v1/marketdata", 404, "NotFoundError", NOT_FOUND},
    {"market_depth_without_handshake", "/api/v1/marketdepth?Symbol=X", 404, "NotFoundError", NOT_FOUND},
}};

class FailingRoute : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailingRoute, answers_the_error_body_and_sends_nothing_or_draws_no_id) {
    const FailureCase& c = GetParam();
    lib::ScopedLogCapture capture(lib::LogLevel::INFO);
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    // One client makes both calls, so the test also shows that an error answer leaves the
    // connection open.
    HttpClient http(rig.port());

    const HttpAnswer answer = http.get(c.target);

    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.content_type, "application/json");
    EXPECT_EQ(answer.body, error_body(c.status, c.type, c.message));
    const auto lines = capture.lines();
    // The log is searched and not compared as a whole, because the rig writes its own lines to it
    // as well.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR:root:" + std::string(c.message)), lines.end());
    // The failed call drew no id: the next request is still number 1, and it
    // is the first request the DTC server sees.
    EXPECT_EQ(http.get("/api/v1/exchangelist").status, 200u);
    EXPECT_EQ(sent_request(rig, 500), std::string(R"({"RequestID": 1, "Type": 500})") + '\0');
    // A request sent for the refused call would appear here under another type. Looking after the
    // exchange list has been answered gives such a frame time to arrive.
    for (const auto& frame : rig.server.frames()) EXPECT_TRUE(frame.type() == 1 || frame.type() == 500) << frame.payload;
}

INSTANTIATE_TEST_SUITE_P(Routes, FailingRoute, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- methods other than GET ----

struct MethodCase {
    std::string_view name;
    friend void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.name; }
    http::verb verb;
    std::string_view target;
    unsigned status;
};

// The path is judged before the method: a POST to an unknown path gives 404, while a known path
// gives 405 even if it is a WebSocket one. The PATCH case has a valid query, so the method alone
// can be the reason for its refusal.
constexpr std::array<MethodCase, 8> METHOD_CASES{{
    {"post", http::verb::post, "/api/v1/tradeaccounts", 405},
    {"put", http::verb::put, "/api/v1/accountbalance", 405},
    {"delete", http::verb::delete_, "/api/v1/exchangelist", 405},
    {"patch", http::verb::patch, "/api/v1/historicalorderfills?TradeAccount=A1&NumberOfDays=1", 405},
    {"options", http::verb::options, "/api/v1/currentpositions", 405},
    {"head", http::verb::head, "/api/v1/tradeaccounts", 405},
    {"post_on_websocket_path", http::verb::post, "/api/v1/marketdata", 405},
    {"post_on_unknown_path", http::verb::post, "/api/v1/nothing", 404},
}};

class OtherMethod : public ::testing::TestWithParam<MethodCase> {};

TEST_P(OtherMethod, is_refused_without_a_dtc_request) {
    const MethodCase& c = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    HttpClient http(rig.port());

    const HttpAnswer answer = http.call(c.verb, c.target);

    EXPECT_EQ(answer.status, c.status);
    // HttpAnswer holds an empty text when the header is absent, so this also checks that a 404
    // carries no Allow.
    EXPECT_EQ(answer.allow, c.status == 405 ? "GET" : "");
    // An answer to HEAD has no body, and the client tells its parser not to wait for one, so there
    // is nothing to compare.
    if (c.verb != http::verb::head) {
        EXPECT_EQ(answer.body, c.status == 405
                                   ? error_body(405, "MethodNotAllowedError", "The request method is not allowed.")
                                   : error_body(404, "NotFoundError", NOT_FOUND));
    }
    // The connection stays usable, and the refused request sent nothing.
    EXPECT_EQ(http.get("/api/v1/exchangelist").status, 200u);
    EXPECT_EQ(sent_request(rig, 500), std::string(R"({"RequestID": 1, "Type": 500})") + '\0');
    for (const auto& frame : rig.server.frames()) EXPECT_TRUE(frame.type() == 1 || frame.type() == 500) << frame.payload;
}

INSTANTIATE_TEST_SUITE_P(Routes, OtherMethod, ::testing::ValuesIn(METHOD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routes, a_withheld_reply_answers_408_with_the_fixed_text) {
    dtc_test::Scenario scenario = default_scenario();
    // The key is the type of the request, 400 for trade accounts. The server still records the
    // request but does not answer it, so the bridge runs into its own timeout.
    scenario.replies[400].withhold = true;
    lib::ScopedLogCapture capture(lib::LogLevel::INFO);
    Rig rig(scenario);
    ASSERT_TRUE(rig.logged_on);

    const HttpAnswer answer = http_get(rig.port(), "/api/v1/tradeaccounts");

    EXPECT_EQ(answer.status, 408u);
    EXPECT_EQ(answer.body, error_body(408, "RequestTimeoutError", "The request timed out."));
    const auto lines = capture.lines();
    // The log and the client get different sentences for the same timeout, so both are checked.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR:root:Timed out waiting for a response."), lines.end());
}

TEST(Routes, a_route_before_logon_answers_500_and_sends_nothing) {
    lib::ScopedLogCapture capture(lib::LogLevel::INFO);
    // The engine is built but never started, so it does not log on, while the bridge already
    // accepts HTTP calls.
    Rig rig(default_scenario(), /*run_engine=*/false);

    const HttpAnswer answer = http_get(rig.port(), "/api/v1/accountbalance");

    EXPECT_EQ(answer.status, 500u);
    // The client gets a general text, and the actual cause, "Logon Error", is found in the log
    // alone.
    EXPECT_EQ(answer.body, error_body(500, "UnexpectedError", "An unexpected error has occurred."));
    const auto lines = capture.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR:root:Logon Error"), lines.end());
    // Not even a logon frame may be there, since no engine ever connected to the server.
    EXPECT_TRUE(rig.server.frames().empty());
}

TEST(Routes, a_waiting_request_does_not_hold_up_other_connections) {
    dtc_test::Scenario scenario = default_scenario();
    scenario.replies[400].withhold = true;
    Rig rig(scenario);
    ASSERT_TRUE(rig.logged_on);

    // Guards the list of finished calls, to which the slow thread and the test's own thread both
    // add.
    std::mutex mutex;
    std::vector<std::string> finished;
    std::thread slow([&] {
        const auto answer = http_get(rig.port(), "/api/v1/tradeaccounts");
        std::lock_guard lock(mutex);
        finished.push_back("slow " + std::to_string(answer.status));
    });
    // Makes sure that the slow request has reached the server and is really waiting before the
    // quick ones start. Otherwise they might simply have run first.
    ASSERT_TRUE(rig.server.wait_for_type(400, patience));
    for (int i = 0; i < 3; ++i) {
        const auto answer = http_get(rig.port(), "/api/v1/accountbalance");
        std::lock_guard lock(mutex);
        finished.push_back("fast " + std::to_string(answer.status));
    }
    // After the join the list has its last entry and no other thread touches it, so it can be read
    // without the lock.
    slow.join();
    // The order is the proof: if the waiting call held up the bridge, "slow 408" would stand
    // before the "fast 200" entries.
    EXPECT_EQ(finished, (std::vector<std::string>{"fast 200", "fast 200", "fast 200", "slow 408"}));
}

TEST(Bridge, listens_on_the_loopback_address_only) {
    Rig rig;
    // Had the bridge taken every interface, this address would be taken too.
    net::io_context ioc;
    // Built without an endpoint so that open and bind are separate steps. The constructor that
    // takes an endpoint would throw and also set address reuse, which could blur the result.
    tcp::acceptor other(ioc);
    const tcp::endpoint elsewhere(net::ip::make_address("127.0.0.2"), rig.port());
    other.open(elsewhere.protocol());
    boost::system::error_code ec;
    other.bind(elsewhere, ec);
    // An empty error code means that the same port was free on the other address.
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_EQ(rig.port(), static_cast<std::uint16_t>(rig.client->rest_port()));
}

TEST(Bridge, a_taken_port_fails_the_start) {
    Rig rig;
    // Shares the client of the running bridge and so gets the same port from it. Building the
    // server does not bind yet; the conflict comes with start().
    rest::RESTServer second(*rig.client);
    EXPECT_THROW(second.start(), boost::system::system_error);
}

}  // namespace
