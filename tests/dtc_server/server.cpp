/*
 * Runs the test server on one background thread: start() binds the listener, arms the first accept
 * and lets the thread run the io_context until stop(). Accepted sockets become ServerSession
 * objects, which stay alive through their pending handlers and share one ServerState with the
 * Server. That state outlives a stop, so the script, frames and counters carry over to the next
 * start. Calls that act on live connections walk the state's open sessions and post to each, so
 * they return before the work is done; held_back_connections() is the exception and waits for the
 * sessions' answers.
 */
#include "dtc_server/server.h"

#include <future>
#include <stdexcept>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>

#if defined(__linux__)
#include <pthread.h>
#endif
#if !defined(_WIN32)
#include <fcntl.h>
#endif

#include "dtc_server/server_session.h"

namespace dtc_test {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// A test runs the server in its own process and starts the program under test
// beside it: the child must not inherit the listening socket or a connection,
// or a child that outlives its test (the test crashed) keeps the port taken
// and connections open.
template <typename Socket>
void keep_from_children(Socket& socket) {
#if !defined(_WIN32)
    ::fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
#else
    (void)socket;
#endif
}

}  // namespace

// Accepts connections and hands each to a session of its own, on a strand of its own.
struct Server::Listener {
    // Each step runs only if the ones before it succeeded, so the exception carries the first
    // error.
    Listener(net::io_context& ioc, std::shared_ptr<ServerState> state, std::uint16_t port)
        : ioc_(ioc), acceptor_(ioc), state_(std::move(state)) {
        const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), port);
        beast::error_code ec;
        acceptor_.open(endpoint.protocol(), ec);
        if (!ec) keep_from_children(acceptor_);
        // Lets a start() soon after a stop() bind the same port while old connections may still
        // linger in TIME_WAIT. It has to come before bind().
        if (!ec) acceptor_.set_option(net::socket_base::reuse_address(true), ec);
        if (!ec) acceptor_.bind(endpoint, ec);
        if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
        if (ec)
            throw std::runtime_error("dtc_test_server: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                                     ec.message());
    }

    // Asks the socket itself, since a request for port 0 gets its real number only from bind().
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

    // The strand becomes the new socket's executor, so the handlers of one session never run
    // concurrently. The handler may hold a raw this because stop() joins the thread before it
    // destroys the listener.
    void do_accept() {
        acceptor_.async_accept(net::make_strand(ioc_), [this](beast::error_code ec, tcp::socket socket) {
            on_accept(ec, std::move(socket));
        });
    }

    void on_accept(beast::error_code ec, tcp::socket socket) {
        // A cancelled accept or a closed acceptor ends the loop; after other errors the server
        // records an event and goes on accepting.
        if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
        if (ec) state_->event(true, "accept: " + ec.message());
        else {
            keep_from_children(socket);
            // The temporary shared_ptr ends with this statement; from then on the handler that
            // run() started owns the session.
            std::make_shared<ServerSession>(std::move(socket), state_)->run();
        }
        do_accept();
    }

    net::io_context& ioc_;
    tcp::acceptor acceptor_;
    std::shared_ptr<ServerState> state_;
};

Server::Server(Scenario scenario, std::uint16_t port)
    : state_(std::make_shared<ServerState>(std::move(scenario))), port_(port) {}

Server::~Server() { stop(); }

void Server::start() {
    if (running()) return;
    auto ioc = std::make_unique<net::io_context>(1);
    // Built as a local first: if the port cannot be bound, the exception leaves ioc_, listener_
    // and thread_ untouched and the server still counts as not running.
    auto listener = std::make_unique<Listener>(*ioc, state_, port_);
    port_ = listener->port();
    // Armed before the thread starts, because run() returns at once when the context has no work.
    listener->do_accept();
    ioc_ = std::move(ioc);
    listener_ = std::move(listener);
    thread_ = std::thread([ioc = ioc_.get(), state = state_] {
#if defined(__linux__)
        pthread_setname_np(pthread_self(), "dtc-test-srv");
#endif
        // A handler that throws must not take the server down with it.
        for (;;) {
            // An exception leaves run() without stopping the context, so it can simply be called
            // again. A normal return means the context was stopped or ran out of work, and the
            // thread ends.
            try {
                ioc->run();
                return;
            } catch (const std::exception& e) {
                state->event(true, std::string("handler failed: ") + e.what());
            } catch (...) {
                state->event(true, "handler failed");
            }
        }
    });
}

void Server::stop() {
    if (!running()) return;
    // Handlers that have not run yet stay unrun. The join below means stop() must not be called
    // from a handler on the server's own thread.
    ioc_->stop();
    thread_.join();
    // The listener goes first; destroying the io_context then releases every session with its socket.
    listener_.reset();
    ioc_.reset();
}

bool Server::running() const { return thread_.joinable(); }

std::uint16_t Server::port() const { return port_; }

void Server::set_scenario(Scenario scenario) { state_->set_scenario(std::move(scenario)); }

std::shared_ptr<const Scenario> Server::scenario() const { return state_->scenario(); }

std::vector<ReceivedFrame> Server::frames() const { return state_->frames(); }

std::optional<ReceivedFrame> Server::wait_for_frame(const FramePredicate& matches, std::chrono::milliseconds timeout,
                                                    std::size_t after_seq) const {
    return state_->wait_for_frame(matches, timeout, after_seq);
}

std::optional<ReceivedFrame> Server::wait_for_type(int type, std::chrono::milliseconds timeout,
                                                   std::size_t after_seq) const {
    return state_->wait_for_frame([type](const ReceivedFrame& f) { return f.type() == type; }, timeout, after_seq);
}

bool Server::wait_for_stats(const std::function<bool(const ServerStats&)>& done,
                            std::chrono::milliseconds timeout) const {
    return state_->wait_for_stats(done, timeout);
}

ServerStats Server::stats() const { return state_->stats(); }

void Server::disconnect_all(DisconnectMode mode) {
    for (const auto& session : state_->open_sessions()) session->disconnect(mode);
}

void Server::push(std::string text) {
    for (const auto& session : state_->open_sessions()) session->push(text);
}

void Server::push_binary(std::string bytes) {
    for (const auto& session : state_->open_sessions()) session->push_binary(bytes);
}

void Server::flood(const Flood& flood) {
    for (const auto& session : state_->open_sessions()) session->flood(flood);
}

void Server::stop_flood() {
    for (const auto& session : state_->open_sessions()) session->stop_flood();
}

void Server::pause_reading(bool paused) {
    for (const auto& session : state_->open_sessions()) session->pause_reading(paused);
}

std::size_t Server::held_back_connections() const {
    // Without the thread no posted question would be answered and get() would block; for the same
    // reason this must not be called on the server's own thread.
    if (!running()) return 0;
    std::vector<std::future<bool>> answers;
    // All sessions are asked before the first answer is awaited, so the waits overlap instead of
    // adding up.
    for (const auto& session : state_->open_sessions()) answers.push_back(session->held_back());
    std::size_t held = 0;
    for (auto& answer : answers) {
        try {
            held += answer.get() ? 1 : 0;
        } catch (const std::future_error&) {  // the server stopped meanwhile
        }
    }
    return held;
}

void Server::set_frame_sink(std::function<void(const ReceivedFrame&)> sink) { state_->set_frame_sink(std::move(sink)); }

void Server::set_event_sink(std::function<void(const ServerEvent&)> sink) { state_->set_event_sink(std::move(sink)); }

}  // namespace dtc_test
