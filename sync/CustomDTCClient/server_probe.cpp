/*
 * Races one TCP connection attempt against a timer, and picks the port to probe from the
 * environment. Both handlers run inside ioc.run() on the calling thread, so they share outcome
 * without a lock, and run() returns once both have finished.
 */
#include "CustomDTCClient/server_probe.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <charconv>
#include <cstdlib>
#include <optional>

namespace custom_dtc_client {

namespace asio = boost::asio;

bool check_server_connection(const std::string& host, int port, std::chrono::milliseconds timeout) {
    try {
        if (port < 0 || port > 65535) return false;
        boost::system::error_code ec;
        // Parses a dotted address only: a name such as localhost is not looked up and gives false.
        const auto address = asio::ip::make_address_v4(host, ec);
        if (ec) return false;

        asio::io_context ioc;
        asio::ip::tcp::socket socket(ioc);
        asio::steady_timer deadline(ioc, timeout);
        std::optional<boost::system::error_code> outcome;

        socket.async_connect({address, static_cast<unsigned short>(port)}, [&](const boost::system::error_code& result) {
            outcome = result;
            deadline.cancel();
        });
        // On a time-out, closing the socket ends the pending connect with an error, which becomes
        // the outcome. The check of outcome keeps a connection that opened just as the timer
        // expired.
        deadline.async_wait([&](const boost::system::error_code& result) {
            // A cancelled timer means the connection attempt ended first.
            if (!result && !outcome) socket.close();
        });
        ioc.run();

        const bool connected = outcome && !*outcome;
        boost::system::error_code ignored;
        if (connected) socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        return connected;
    } catch (...) {
        return false;
    }
}

int probe_port_from_environment(int shipped_port) {
    const char* text = std::getenv(std::string(TEST_PROBE_PORT_ENV).c_str());
    if (text == nullptr) return shipped_port;
    const std::string_view value(text);
    int port = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
    // The whole text must be the number: "8080x" stops before the end, and "70000" is out of
    // range, so both give shipped_port.
    if (error != std::errc{} || end != value.data() + value.size() || port < 1 || port > 65535) return shipped_port;
    return port;
}

}  // namespace custom_dtc_client
