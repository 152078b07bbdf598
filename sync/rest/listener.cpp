/*
 * Accepts connections one at a time on the acceptor's own strand: do_accept waits for one,
 * on_accept starts its HttpSession and calls do_accept again. The loop ends when stop closes the
 * acceptor. The object must be owned by a shared_ptr, since each waiting handler keeps it alive
 * through one.
 */
#include "rest/listener.h"

#include "lib/logging.h"
#include "rest/http_session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/bind_handler.hpp>

namespace rest {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

Listener::Listener(net::io_context& ioc, const tcp::endpoint& endpoint, ServerCore& core)
    : ioc_(ioc), acceptor_(net::make_strand(ioc)), core_(core) {
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
    // Read back from the socket, because an endpoint with port 0 lets the system choose the
    // number.
    port_ = acceptor_.local_endpoint().port();
}

void Listener::run() {
    net::dispatch(acceptor_.get_executor(), beast::bind_front_handler(&Listener::do_accept, shared_from_this()));
}

void Listener::stop() {
    net::post(acceptor_.get_executor(), [self = shared_from_this()] {
        beast::error_code ec;
        self->acceptor_.close(ec);
    });
}

void Listener::do_accept() {
    // Each connection gets a strand of its own.
    acceptor_.async_accept(net::make_strand(ioc_), beast::bind_front_handler(&Listener::on_accept, shared_from_this()));
}

void Listener::on_accept(beast::error_code ec, tcp::socket socket) {
    // A connection accepted just before stop closed the acceptor can arrive without an error, so
    // is_open is tested as well.
    if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
        lib::log_debug("HTTP accept: %s", ec.message());
    } else {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpSession>(std::move(socket), core_)->run();
    }
    do_accept();
}

}  // namespace rest
