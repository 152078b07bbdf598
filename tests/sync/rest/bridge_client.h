// What tests need to reach the bridge from outside: loopback ports, a keep-alive HTTP client, the test DTC
// server's script with data behind every route, and the error bodies laid out by hand.
#pragma once

#include "dtc_server/server.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
// Boost 1.74's response parser trips a false maybe-uninitialized warning
// (its optional content length) under the sanitizer build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/beast/http.hpp>
#pragma GCC diagnostic pop

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace bridge_test {

using namespace std::chrono_literals;
namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Generous bounds that only guard against a hang.
inline constexpr std::chrono::milliseconds patience = 10s;

inline bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = patience) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A loopback port nobody listens on right now, so that tests can run side by side.
inline std::uint16_t free_port() {
    net::io_context ioc;
    tcp::acceptor acceptor(ioc, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

struct HttpAnswer {
    unsigned status = 0;
    std::string content_type;
    std::string allow;
    std::string body;
};

// One keep-alive HTTP connection to the bridge.
class HttpClient {
public:
    explicit HttpClient(std::uint16_t port) : stream_(ioc_), port_(port) {
        stream_.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        stream_.socket().set_option(tcp::no_delay(true));
    }

    HttpAnswer call(http::verb verb, std::string_view target) {
        http::request<http::string_body> request{verb, std::string(target), 11};
        request.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
        if (verb == http::verb::post || verb == http::verb::put || verb == http::verb::patch)
            request.body() = R"({"a": 1})";
        request.prepare_payload();
        http::write(stream_, request);

        http::response_parser<http::string_body> parser;
        parser.body_limit(64 * 1024 * 1024);
        if (verb == http::verb::head) parser.skip(true);
        http::read(stream_, buffer_, parser);
        const auto& response = parser.get();
        HttpAnswer answer;
        answer.status = response.result_int();
        answer.content_type = std::string(response[http::field::content_type]);
        answer.allow = std::string(response[http::field::allow]);
        answer.body = response.body();
        return answer;
    }

    HttpAnswer get(std::string_view target) { return call(http::verb::get, target); }

private:
    net::io_context ioc_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::uint16_t port_;
};

inline HttpAnswer http_get(std::uint16_t port, std::string_view target) { return HttpClient(port).get(target); }

// A script with data behind every route.
inline dtc_test::Scenario default_scenario() {
    using Json = dtc_test::Json;
    dtc_test::Scenario s;
    s.accounts = {"A1", "A2", "A3"};
    s.balances = {{"A1", Json{{"CashBalance", 1000.5}, {"AccountCurrency", "USD"}}}};
    s.positions = {{"A1", {Json{{"Symbol", "ESZ5"}, {"Quantity", 2}, {"AveragePrice", 4500.25}}}}};
    s.historical_balances = {{"A1", {Json{{"CashBalance", 900.0}, {"DateTime", 1700000000}}}}};
    s.order_fills = {{"A1", {Json{{"Symbol", "ESZ5"}, {"Price", 4501.0}, {"Quantity", 1}}}}};
    s.exchanges = {Json{{"Exchange", "CME"}, {"Description", "Chicago Mercantile Exchange"}}};
    s.security_definitions = {{"ES Z5", Json{{"Description", "E-mini S&P 500"}}}};
    s.market_data = {Json{{"Type", 107}, {"AtBidOrAsk", 1}, {"Price", 4500.25}, {"Volume", 2},
                          {"DateTime", 1700000000.125}}};
    s.market_depth = {Json{{"Type", 106}, {"Side", 1}, {"Price", 4500.0}, {"Quantity", 7}, {"UpdateType", 1},
                           {"NumOrders", 3}}};
    s.stream_interval_ms = 5;
    return s;
}

// The error body the bridge writes, laid out by hand.
inline std::string error_body(unsigned status, std::string_view type, std::string_view message) {
    return "{\n  \"error\": {\n    \"message\": \"" + std::string(message) + "\",\n    \"status\": " +
           std::to_string(status) + ",\n    \"type\": \"" + std::string(type) + "\"\n  },\n  \"success\": false\n}\n";
}

}  // namespace bridge_test
