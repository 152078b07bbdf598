// One HTTP connection of the bridge: reads requests, answers the GET routes and hands WebSocket handshakes on.
#pragma once

#include "rest/error_handlers.h"
#include "rest/server_core.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <memory>
#include <optional>

namespace rest {

// Requests on one connection are answered one after the other. A route's
// DTC request runs on a request worker, never on the connection's strand,
// so a request that waits for the DTC server stalls no other connection.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket&& socket, ServerCore& core);

    void run();

private:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    void do_read();
    void on_read(boost::beast::error_code ec, std::size_t bytes);
    void answer(Request request);
    void do_route(const Route& route, std::string query);
    void do_write(JsonAnswer answer);
    void on_write(bool keep_alive, boost::beast::error_code ec, std::size_t bytes);
    void do_close();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    ServerCore& core_;
    unsigned version_ = 11;
    bool keep_alive_ = true;
    bool head_ = false;
    boost::beast::http::response<boost::beast::http::string_body> response_;
};

}  // namespace rest
