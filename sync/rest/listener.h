// Accepts the bridge's connections and starts an HTTP session for each.
#pragma once

#include "rest/server_core.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/error.hpp>

#include <memory>

namespace rest {

class Listener : public std::enable_shared_from_this<Listener> {
public:
    // Opens and binds the acceptor; throws boost::system::system_error when
    // the endpoint cannot be bound.
    Listener(boost::asio::io_context& ioc, const boost::asio::ip::tcp::endpoint& endpoint, ServerCore& core);

    void run();
    // Stops accepting; safe from any thread.
    void stop();
    std::uint16_t port() const { return port_; }

private:
    void do_accept();
    void on_accept(boost::beast::error_code ec, boost::asio::ip::tcp::socket socket);

    boost::asio::io_context& ioc_;
    boost::asio::ip::tcp::acceptor acceptor_;
    ServerCore& core_;
    std::uint16_t port_ = 0;
};

}  // namespace rest
