/*
 * Runs the bridge's HTTP side: start binds a listener and gives its io_context a set of threads,
 * and stop takes everything down in a fixed order. mutex_ serialises start, stop and port. A
 * server runs once: after stop, start throws.
 */
#include "rest/rest_server.h"

#include "dtc_client/dtc_client.h"
#include "dtc_client/handler_pool.h"
#include "lib/logging.h"
#include "rest/listener.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>

#include <stdexcept>

namespace rest {

namespace net = boost::asio;

RESTServer::RESTServer(dtc_client::DTCClient& client, ServerOptions options)
    : client_(client), options_(options), core_(std::make_unique<ServerCore>(client, options_)) {}

RESTServer::~RESTServer() { stop(); }

void RESTServer::start() {
    std::lock_guard lock(mutex_);
    if (started_ || stopped_) throw std::logic_error("The bridge was started already");
    lib::log_info("Starting REST Server");

    auto ioc = std::make_unique<net::io_context>(static_cast<int>(options_.io_threads));
    const net::ip::tcp::endpoint endpoint(net::ip::make_address(std::string(REST_BIND_ADDRESS)),
                                          static_cast<std::uint16_t>(client_.rest_port()));
    // Binding may throw. Both objects stay local until it has succeeded, so a failed bind leaves
    // the members unset and start may be tried again.
    auto listener = std::make_shared<Listener>(*ioc, endpoint, *core_);
    ioc_ = std::move(ioc);
    listener_ = std::move(listener);
    port_ = listener_->port();
    // Queues the first accept before the threads start, since run returns at once from a context
    // without work.
    listener_->run();

    const unsigned threads = options_.io_threads == 0 ? 1 : options_.io_threads;
    for (unsigned i = 0; i < threads; ++i) {
        io_threads_.emplace_back([ioc = ioc_.get()] {
            dtc_client::set_current_thread_name("rest-io");
            // A handler that throws ends its own step, not the thread.
            for (;;) {
                try {
                    // Returns normally once stop has stopped the context; after an exception it
                    // may be called again without a restart.
                    ioc->run();
                    return;
                } catch (const std::exception& error) {
                    lib::log_error("Error %s", error.what());
                } catch (...) {
                    lib::log_error("Error unknown");
                }
            }
        });
    }
    started_ = true;
}

// Must not be called from one of the I/O threads, because it joins them. A second call does
// nothing.
void RESTServer::stop() {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
    core_->set_stopping();
    if (listener_) listener_->stop();
    // No forwarded update may reach a connection from here on.
    core_->close_sockets();
    if (ioc_) ioc_->stop();
    for (auto& thread : io_threads_) thread.join();
    io_threads_.clear();
    // Running requests post their answers to the stopped context, which
    // then drops them with every connection.
    core_->join_workers();
    // The workers post to the context and the listener refers to it, so the context is released
    // last, after both are done with.
    listener_.reset();
    ioc_.reset();
}

std::uint16_t RESTServer::port() const {
    std::lock_guard lock(mutex_);
    return port_;
}

std::int64_t RESTServer::get_next_request_id() { return core_->get_next_request_id(); }

}  // namespace rest
