/*
 * Runs a WebSocket connection on one io_context, first on the caller's thread and then on a thread
 * of its own. connect() drives the context until the handshake has ended, then starts the read
 * loop and the thread. Sends and the close are posted to the stream's strand, which alone touches
 * the outgoing queue. Received texts and the closed flag cross to the callers under a mutex, with
 * a condition variable to wake them.
 */
#include "dtc_server/ws_client.h"

#include <optional>
#include <stdexcept>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace dtc_test {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

WsUrl parse_ws_url(std::string_view url) {
    constexpr std::string_view scheme = "ws://";
    if (url.substr(0, scheme.size()) != scheme) throw std::invalid_argument("not a ws:// URL: " + std::string(url));
    std::string_view rest = url.substr(scheme.size());
    const auto slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const auto colon = authority.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == authority.size())
        throw std::invalid_argument("URL without host and port: " + std::string(url));
    WsUrl out;
    out.host = std::string(authority.substr(0, colon));
    out.port = std::string(authority.substr(colon + 1));
    for (char c : out.port)
        if (c < '0' || c > '9') throw std::invalid_argument("port is not a number: " + std::string(url));
    out.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    return out;
}

struct WsClient::Impl {
    // Declared first so that it is destroyed last: the work guard and the stream both refer to it.
    net::io_context ioc;
    // Keeps the reading thread's run going between frames; made once the connection is up.
    std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
    // Set only when connect() has succeeded; send() and close() read it as "connected".
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws;
    beast::flat_buffer buffer;
    std::deque<std::string> outgoing;  // touched on the strand only
    bool writing = false;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<std::string> received;
    // Index of the next text for next_text(); received never shrinks, so texts() still returns
    // those already taken.
    std::size_t taken = 0;
    bool closed = false;

    void do_read() {
        ws->async_read(buffer, [this](beast::error_code ec, std::size_t) { on_read(ec); });
    }

    void on_read(beast::error_code ec) {
        if (ec) {
            mark_closed();
            return;
        }
        {
            std::lock_guard lock(mutex);
            received.push_back(beast::buffers_to_string(buffer.data()));
        }
        // async_read appends to the buffer, so without this the next text would begin with the
        // previous one.
        buffer.consume(buffer.size());
        changed.notify_all();
        do_read();
    }

    void do_write() {
        if (outgoing.empty()) {
            writing = false;
            return;
        }
        writing = true;
        ws->text(true);
        // The buffer refers to the string inside the queue, so the front is popped only once the
        // write has ended. Pushing at the back of a deque does not move it. One write runs at a
        // time, as Beast requires.
        ws->async_write(net::buffer(outgoing.front()), [this](beast::error_code ec, std::size_t) {
            outgoing.pop_front();
            if (ec) {
                outgoing.clear();
                writing = false;
                return;
            }
            do_write();
        });
    }

    void mark_closed() {
        {
            std::lock_guard lock(mutex);
            closed = true;
        }
        changed.notify_all();
    }
};

WsClient::WsClient() : impl_(std::make_unique<Impl>()) {}

// The thread uses a raw pointer to Impl, so it must be joined before Impl goes. stop() makes its
// run() return even with a read still pending.
WsClient::~WsClient() {
    if (impl_->ws && !closed()) close(std::chrono::milliseconds(500));
    impl_->work.reset();
    impl_->ioc.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

void WsClient::connect(std::string_view url, std::chrono::milliseconds timeout) {
    if (impl_->ws) throw std::logic_error("WsClient::connect called twice");
    const WsUrl parts = parse_ws_url(url);
    auto ws = std::make_unique<websocket::stream<beast::tcp_stream>>(net::make_strand(impl_->ioc));
    tcp::resolver resolver(impl_->ioc);
    // Resolving blocks the caller before the time limit below starts.
    const auto endpoints = resolver.resolve(parts.host, parts.port);

    // Connect and handshake asynchronously on this thread so that the time limit holds for both.
    beast::error_code result = net::error::would_block;
    beast::get_lowest_layer(*ws).expires_after(timeout);
    beast::get_lowest_layer(*ws).async_connect(endpoints, [&](beast::error_code ec, const tcp::endpoint&) {
        if (ec) {
            result = ec;
            return;
        }
        ws->async_handshake(parts.host + ":" + parts.port, parts.target, [&](beast::error_code hec) { result = hec; });
    });
    // Returns when connect and handshake have ended, so the handlers' references to locals stay
    // valid. Having run out of work, the context is stopped; without restart() the thread's run()
    // would return at once.
    impl_->ioc.run();
    impl_->ioc.restart();
    if (result) throw std::runtime_error("cannot open " + std::string(url) + ": " + result.message());

    // The connect limit would otherwise go on to cut later reads and writes.
    beast::get_lowest_layer(*ws).expires_never();
    beast::error_code ignored;
    beast::get_lowest_layer(*ws).socket().set_option(tcp::no_delay(true), ignored);
    // One text goes out as one frame, however long it is.
    ws->auto_fragment(false);
    impl_->ws = std::move(ws);
    // Made only now: during the first run() this guard would have kept it from returning.
    impl_->work.emplace(impl_->ioc.get_executor());
    impl_->do_read();
    impl_->thread = std::thread([impl = impl_.get()] {
#if defined(__linux__)
        pthread_setname_np(pthread_self(), "dtc-test-cli");
#endif
        try {
            impl->ioc.run();
        } catch (...) {
            // Lets closed() turn true and close() stop waiting when a handler throws.
            impl->mark_closed();
        }
    });
}

void WsClient::send(std::string text) {
    if (!impl_->ws) throw std::logic_error("WsClient::send before connect");
    net::post(impl_->ws->get_executor(), [impl = impl_.get(), text = std::move(text)]() mutable {
        impl->outgoing.push_back(std::move(text));
        if (!impl->writing) impl->do_write();
    });
}

std::optional<std::string> WsClient::next_text(std::chrono::milliseconds timeout) {
    std::unique_lock lock(impl_->mutex);
    // A text that arrived before the connection closed is still handed out; nullopt means that the
    // time ran out.
    if (!impl_->changed.wait_for(lock, timeout, [&] { return impl_->taken < impl_->received.size(); }))
        return std::nullopt;
    return impl_->received[impl_->taken++];
}

std::vector<std::string> WsClient::texts() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

bool WsClient::wait_for_texts(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->received.size() >= count; });
}

bool WsClient::closed() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->closed;
}

void WsClient::close(std::chrono::milliseconds timeout) {
    if (!impl_->ws) return;
    net::post(impl_->ws->get_executor(), [impl = impl_.get()] {
        impl->ws->async_close(websocket::close_code::normal, [](beast::error_code) {});
    });
    std::unique_lock lock(impl_->mutex);
    // The read loop sets closed when its pending read fails, which the end of the close handshake
    // brings about. After a timeout the method returns all the same.
    impl_->changed.wait_for(lock, timeout, [&] { return impl_->closed; });
}

}  // namespace dtc_test
