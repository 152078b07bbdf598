// The bridge's WebSocket subscription routes end to end, with forwarded updates from the test DTC server.
#include "bridge_harness.h"

#include "dtc_server/ws_client.h"
#include "lib/logging.h"
#include "lib/symbol_util.h"

#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>

namespace {

using namespace bridge_test;
namespace websocket = beast::websocket;
using namespace std::string_view_literals;

// Takes the id from the library, so the expected texts hold no fixed number that would depend on
// how ids are given out.
std::string id_of(std::string_view symbol) { return std::to_string(lib::get_symbol_id(symbol)); }

// The next text that is not a forwarded update (those carry "Type").
std::optional<std::string> next_answer(dtc_test::WsClient& ws) {
    // Each skipped update starts a new wait, so patience bounds the gap between texts and not the
    // whole call.
    while (auto text = ws.next_text(patience))
        if (text->find("\"Type\"") == std::string::npos) return text;
    return std::nullopt;
}

// Waits until the test server has a frame of this type and action; in these tests action 1 goes
// with subscribe and 2 with unsubscribe. A frame without "RequestAction" counts as 0 and so
// matches neither.
std::optional<dtc_test::ReceivedFrame> wait_for_request(const Rig& rig, int type, int action) {
    return rig.server.wait_for_frame(
        [&](const dtc_test::ReceivedFrame& frame) {
            return frame.type() == type && frame.message.value("RequestAction", 0) == action;
        },
        patience);
}

// ---- both routes receive what the engine forwards ----

struct RouteCase {
    // Also becomes part of the generated test's name, so it must be unique and keep to letters,
    // digits and underscores.
    std::string_view name;
    friend void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.name; }
    std::string_view path;
    int request_type;
    std::string_view request_fields;  // the request's text before "RequestAction"
    std::string_view update_text;     // the forwarded update, "%ID%" standing for the symbol id
};

// The texts are compared character by character, so key order and spacing matter. Keys stand in
// alphabetical order, which is why "NumLevels" belongs in the part before "RequestAction".
constexpr std::array<RouteCase, 2> ROUTE_CASES{{
    {"market_data", "/api/v1/marketdata", 101, "{",
     R"({"AtBidOrAsk": 1, "DateTime": 1700000000.125, "Price": 4500.25, "Symbol": "ESZ5", "SymbolID": %ID%, "Type": 107, "Volume": 2})"},
    {"market_depth", "/api/v1/marketdepth", 102, R"({"NumLevels": 10, )",
     R"({"NumOrders": 3, "Price": 4500.0, "Quantity": 7, "Side": 1, "Symbol": "ESZ5", "SymbolID": %ID%, "Type": 106, "UpdateType": 1})"},
}};

// Fills in the first "%ID%" only; a text without one comes back unchanged.
std::string with_id(std::string_view text, std::string_view symbol) {
    std::string out(text);
    const auto at = out.find("%ID%");
    if (at != std::string::npos) out.replace(at, 4, id_of(symbol));
    return out;
}

class SubscriptionRoute : public ::testing::TestWithParam<RouteCase> {};

// Follows one subscription through its whole life: the client's message, the request that reaches
// the DTC server, an update coming back, and the unsubscribe that undoes it.
TEST_P(SubscriptionRoute, subscribes_forwards_updates_and_unsubscribes) {
    const RouteCase& c = GetParam();
    // Starts before the rig, so that what is logged while the bridge starts and the socket
    // connects is captured too.
    lib::ScopedLogCapture capture(lib::LogLevel::INFO);
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    dtc_test::WsClient ws;
    ws.connect(rig.ws_url(c.path));

    ws.send(R"({"action": "subscribe", "symbol": "ESZ5"})");
    // Read with next_text and not next_answer: the answer has to come before the first forwarded
    // update.
    EXPECT_EQ(ws.next_text(patience), R"({"action": "subscribe", "symbol": "ESZ5", "success": true})");
    const auto subscribe = wait_for_request(rig, c.request_type, 1);
    ASSERT_TRUE(subscribe);
    // For the depth route this gives {"NumLevels": 10, "RequestAction": 1, "Symbol": "ESZ5",
    // "SymbolID": the id, "Type": 102} and then a NUL byte, which is part of the payload compared.
    EXPECT_EQ(subscribe->payload, std::string(c.request_fields) + R"("RequestAction": 1, "Symbol": "ESZ5", "SymbolID": )" +
                                      id_of("ESZ5") + ", \"Type\": " + std::to_string(c.request_type) + "}" + '\0');

    const auto update = ws.next_text(patience);
    EXPECT_EQ(update, with_id(c.update_text, "ESZ5"));

    ws.send(R"({"action": "unsubscribe", "symbol": "ESZ5"})");
    // Further updates may already be on their way when the unsubscribe is sent, so they are
    // skipped here.
    EXPECT_EQ(next_answer(ws), R"({"action": "unsubscribe", "symbol": "ESZ5", "success": true})");
    EXPECT_TRUE(wait_for_request(rig, c.request_type, 2));
    EXPECT_TRUE(rig.client->subscriptions().empty());
    const auto lines = capture.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "INFO:root:ws connected"), lines.end());
}

INSTANTIATE_TEST_SUITE_P(WebSocket, SubscriptionRoute, ::testing::ValuesIn(ROUTE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the message rules ----

struct MessageCase {
    std::string_view name;
    friend void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }
    std::string_view sent;
    std::string_view answer;  // empty: no answer at all
};

// Shared by the rows whose action is missing, not a text or not spelled exactly; the capital in
// "Subscribe" is enough.
constexpr std::string_view UNKNOWN =
    R"({"error": "unknown_action", "details": "action=subscribe|unsubscribe, symbol=symbol"})";

constexpr std::array<MessageCase, 10> MESSAGE_CASES{{
    {"capitalised_action", R"({"action": "Subscribe", "symbol": "ESZ5"})", UNKNOWN},
    {"missing_action", R"({"symbol": "ESZ5"})", UNKNOWN},
    {"action_not_a_text", R"({"action": 1, "symbol": "ESZ5"})", UNKNOWN},
    {"not_json", "subscribe ESZ5", ""},
    {"json_array", R"(["subscribe", "ESZ5"])", ""},
    {"subscribe_without_symbol", R"({"action": "subscribe"})", ""},
    {"unsubscribe_never_held", R"({"action": "unsubscribe", "symbol": "NQZ5", "extra": [1]})",
     R"({"action": "unsubscribe", "symbol": "NQZ5", "success": true})"},
    {"unsubscribe_without_symbol", R"({"action": "unsubscribe"})",
     R"({"action": "unsubscribe", "symbol": null, "success": true})"},
    {"non_ascii_symbol_escaped", "{\"action\": \"unsubscribe\", \"symbol\": \"\xc3\x89sz\"}",
     R"({"action": "unsubscribe", "symbol": "\u00c9sz", "success": true})"},
    {"json_followed_by_nul", "{\"action\": \"unsubscribe\", \"symbol\": \"X\"}\0"sv, ""},
}};

class SessionMessage : public ::testing::TestWithParam<MessageCase> {};

// Each case runs on a fresh rig and socket, so no row can be affected by the one before it.
TEST_P(SessionMessage, is_answered_as_its_action_says_and_the_session_goes_on) {
    const MessageCase& c = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    dtc_test::WsClient ws;
    ws.connect(rig.ws_url("/api/v1/marketdata"));

    ws.send(std::string(c.sent));
    // A probe with a known answer. It shows that the session survived the message, and it makes
    // silence testable without waiting for a timeout: if the first message gets no answer, the
    // probe's answer is the next text.
    ws.send(R"({"action": "unsubscribe", "symbol": "PROBE"})");

    if (!c.answer.empty()) {
        EXPECT_EQ(ws.next_text(patience), std::string(c.answer));
    }
    EXPECT_EQ(ws.next_text(patience), R"({"action": "unsubscribe", "symbol": "PROBE", "success": true})");
    // Holds for the subscribe without a symbol too, which must leave nothing behind.
    EXPECT_TRUE(rig.client->subscriptions().empty());
}

INSTANTIATE_TEST_SUITE_P(WebSocket, SessionMessage, ::testing::ValuesIn(MESSAGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebSocket, a_binary_message_holding_json_is_handled_like_a_text) {
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    // Uses a Beast stream directly, to choose the message type and to see the type of the reply.
    net::io_context ioc;
    websocket::stream<tcp::socket> ws(ioc);
    ws.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), rig.port()));
    ws.handshake("127.0.0.1", "/api/v1/marketdata");
    // Affects only what this side sends; the reply's type is the bridge's own choice.
    ws.binary(true);
    ws.write(net::buffer(std::string(R"({"action": "unsubscribe", "symbol": "ESZ5"})")));
    beast::flat_buffer buffer;
    ws.read(buffer);
    // Tells the type of the message just read, so it has meaning only after the read.
    EXPECT_TRUE(ws.got_text());
    EXPECT_EQ(beast::buffers_to_string(buffer.data()), R"({"action": "unsubscribe", "symbol": "ESZ5", "success": true})");
    ws.close(websocket::close_code::normal);
}

TEST(WebSocket, the_same_subscribe_twice_is_answered_twice_and_requested_once) {
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    dtc_test::WsClient ws;
    ws.connect(rig.ws_url("/api/v1/marketdepth"));
    for (int i = 0; i < 2; ++i) {
        ws.send(R"({"action": "subscribe", "symbol": "ESZ5"})");
        EXPECT_EQ(next_answer(ws), R"({"action": "subscribe", "symbol": "ESZ5", "success": true})");
    }
    // Two accepted subscribes count as one held subscription, so the single unsubscribe below is
    // enough to end it.
    EXPECT_EQ(rig.client->subscriptions().size(), 1u);
    // The frames of one connection arrive in order: once the unsubscribe is
    // in, every subscribe request is.
    ws.send(R"({"action": "unsubscribe", "symbol": "ESZ5"})");
    EXPECT_EQ(next_answer(ws), R"({"action": "unsubscribe", "symbol": "ESZ5", "success": true})");
    // Has to come before the counting: a repeated subscribe request still on its way would
    // otherwise be missed and the test would pass wrongly.
    ASSERT_TRUE(wait_for_request(rig, 102, 2));
    std::size_t subscribes = 0;
    // The comparison adds 1 for a subscribe and 0 for the unsubscribe, which has the same type.
    for (const auto& frame : rig.frames_of_type(102)) subscribes += frame.message.value("RequestAction", 0) == 1;
    EXPECT_EQ(subscribes, 1u);
}

TEST(WebSocket, closing_a_socket_ends_all_of_its_subscriptions) {
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    dtc_test::WsClient ws;
    ws.connect(rig.ws_url("/api/v1/marketdata"));
    // Waits for each answer before the next subscribe, so all three subscriptions are in place
    // when the count is checked.
    for (const auto* symbol : {"ESZ5", "NQZ5", "YMZ5"}) {
        ws.send(std::string(R"({"action": "subscribe", "symbol": ")") + symbol + "\"}");
        EXPECT_EQ(next_answer(ws), std::string(R"({"action": "subscribe", "symbol": ")") + symbol +
                                       R"(", "success": true})");
    }
    ASSERT_EQ(rig.client->subscriptions().size(), 3u);

    ws.close();

    // The client's close returns with no word on the bridge's own clean-up, so the result is
    // polled for.
    EXPECT_TRUE(wait_until([&] { return rig.client->subscriptions().empty(); }));
    std::vector<std::string> unsubscribed;
    EXPECT_TRUE(wait_until([&] {
        // Each poll goes through all frames again; without the clear, earlier finds would be
        // counted twice and the size could pass 3 without ever equalling it.
        unsubscribed.clear();
        for (const auto& frame : rig.frames_of_type(101))
            if (frame.message.value("RequestAction", 0) == 2) unsubscribed.push_back(frame.message.value("Symbol", ""));
        return unsubscribed.size() == 3;
    }));
    // Compares the order as well: the requests must come in the order of subscribing.
    EXPECT_EQ(unsubscribed, (std::vector<std::string>{"ESZ5", "NQZ5", "YMZ5"}));
}

TEST(WebSocket, stopping_the_bridge_ends_the_subscriptions_of_open_sockets) {
    Rig rig;
    ASSERT_TRUE(rig.logged_on);
    dtc_test::WsClient ws;
    ws.connect(rig.ws_url("/api/v1/marketdata"));
    ws.send(R"({"action": "subscribe", "symbol": "ESZ5"})");
    ASSERT_EQ(next_answer(ws), R"({"action": "subscribe", "symbol": "ESZ5", "success": true})");

    rig.bridge->stop();

    // Checked without polling, since the subscriptions must be gone by the time stop() returns.
    // The request still has to travel to the server, so that one is waited for.
    EXPECT_TRUE(rig.client->subscriptions().empty());
    EXPECT_TRUE(wait_for_request(rig, 101, 2));
}

// A client that subscribes and then never reads: its socket is closed once
// too much waits for it, and its subscriptions end, while the engine goes on.
TEST(WebSocket, a_client_that_stops_reading_is_closed_and_unsubscribed) {
    dtc_test::Scenario scenario = default_scenario();
    // Leaves the server with no market data of its own to send, so the updates come from the
    // pushes below.
    scenario.market_data.clear();
    rest::ServerOptions options;
    // A low limit, 65536 bytes, so that the bridge gives up on the client early. It must be set
    // before the rig is built with these options.
    options.max_queued_bytes = 64 * 1024;
    lib::ScopedLogCapture capture(lib::LogLevel::WARNING);
    Rig rig(scenario, true, options);
    ASSERT_TRUE(rig.logged_on);

    net::io_context ioc;
    websocket::stream<tcp::socket> stalled(ioc);
    // A small receive window, so that little fills the way to the client.
    stalled.next_layer().open(tcp::v4());
    // Needs an open socket, and comes before the connect so that the small window applies from the
    // start of the connection.
    stalled.next_layer().set_option(net::socket_base::receive_buffer_size(4096));
    stalled.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), rig.port()));
    stalled.handshake("127.0.0.1", "/api/v1/marketdata");
    // From here on nothing is read from this socket, not even the answer to this message.
    stalled.write(net::buffer(std::string(R"({"action": "subscribe", "symbol": "ESZ5"})")));
    ASSERT_TRUE(wait_for_request(rig, 101, 1));

    const std::string update = R"({"Type": 107, "SymbolID": )" + id_of("ESZ5") +
                               R"(, "AtBidOrAsk": 1, "Price": 4500.25, "Volume": 2, "DateTime": 1700000000.125})";
    // A short look that also paces the pushing: a batch that brings no unsubscribe is followed by
    // up to 20 ms of waiting.
    const auto unsubscribe_seen = [&] {
        return rig.server
            .wait_for_frame(
                [](const dtc_test::ReceivedFrame& f) {
                    return f.type() == 101 && f.message.value("RequestAction", 0) == 2;
                },
                20ms)
            .has_value();
    };
    // Until the bridge gives up on the client (the kernel's buffers take a
    // few megabytes first); the bound on batches only guards against a hang.
    bool unsubscribed = false;
    // At most 5000 batches of 200, a million updates; normally the unsubscribe ends the loop well
    // before.
    for (int batch = 0; batch < 5000 && !unsubscribed; ++batch) {
        for (int i = 0; i < 200; ++i) rig.server.push(update);
        unsubscribed = unsubscribe_seen();
    }
    EXPECT_TRUE(unsubscribed);
    EXPECT_TRUE(rig.client->subscriptions().empty());
    // Holds the bare message texts, without the level and logger prefix that lines() puts before
    // them.
    const auto messages = capture.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Client socket fell too far behind and was closed"),
              messages.end());

    // The engine goes on serving the routes once it has worked through the
    // updates still on their way to it.
    EXPECT_TRUE(wait_until([&] { return http_get(rig.port(), "/api/v1/exchangelist").status == 200; }, 30s));
}

}  // namespace
