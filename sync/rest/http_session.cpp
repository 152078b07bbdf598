/*
 * Runs one connection as a chain of asynchronous steps: read a request, pick its answer, write it,
 * then read again or close. The choice depends on the path, the upgrade header and the method. A
 * route's work goes through ServerCore and its answer comes back by a post to the stream's
 * executor, so the worker never writes to the stream itself. Every pending step holds a shared_ptr
 * to the session, which ends when no step is left.
 */
#include "rest/http_session.h"

#include "lib/error.h"
#include "lib/logging.h"
#include "rest/query_params.h"
#include "rest/routes.h"
#include "rest/ws_session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>

namespace rest {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// An idle keep-alive connection, or a client that sends its request too
// slowly, is dropped after this long.
constexpr std::chrono::seconds IO_TIMEOUT{30};
// The routes take their input from the query; a body is read only to be
// refused, so it may be small.
constexpr std::uint64_t MAX_BODY = 64 * 1024;

// Errors that come from a client leaving, a timeout or a cancelled operation; they belong to
// normal traffic and stay out of the log.
bool ordinary_end(const beast::error_code& ec) {
    return ec == http::error::end_of_stream || ec == net::error::eof || ec == net::error::connection_reset ||
           ec == net::error::operation_aborted || ec == beast::error::timeout;
}

}  // namespace

HttpSession::HttpSession(tcp::socket&& socket, ServerCore& core) : stream_(std::move(socket)), core_(core) {}

void HttpSession::run() {
    net::dispatch(stream_.get_executor(), beast::bind_front_handler(&HttpSession::do_read, shared_from_this()));
}

void HttpSession::do_read() {
    // A parser takes one message only, so each request gets a new one; buffer_ is kept, since it
    // may already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(MAX_BODY);
    stream_.expires_after(IO_TIMEOUT);
    http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&HttpSession::on_read, shared_from_this()));
}

void HttpSession::on_read(beast::error_code ec, std::size_t) {
    // A body above MAX_BODY also arrives here as an error and ends the connection without an
    // answer.
    if (ec) {
        if (!ordinary_end(ec)) lib::log_debug("HTTP read: %s", ec.message());
        do_close();
        return;
    }
    answer(parser_->release());
}

void HttpSession::answer(Request request) {
    version_ = request.version();
    keep_alive_ = request.keep_alive();
    head_ = request.method() == http::verb::head;
    const auto [path, query] = split_target(std::string_view(request.target().data(), request.target().size()));
    const Route* route = find_route(path);
    const std::string_view kind = subscription_kind_for_path(path);

    // An upgrade request for a plain route falls through and is served as an ordinary request.
    if (websocket::is_upgrade(request) && !kind.empty()) {
        // The connection becomes a subscription session.
        std::make_shared<WsSession>(stream_.release_socket(), core_, kind)->run(std::move(request));
        return;
    }
    // The path is judged before the method: POST gets 404 on an unknown path and 405 on a known
    // one. HEAD on a known path gets 405 too.
    if (route == nullptr && kind.empty()) {
        do_write(handle_not_found(NotFoundError()));
        return;
    }
    if (request.method() != http::verb::get) {
        const auto method = request.method_string();
        do_write(handle_method_not_allowed_error(lib::MethodNotAllowedError(lib::sformat(
            "Method %s is not allowed for %s", std::string_view(method.data(), method.size()), path))));
        return;
    }
    if (route == nullptr) {  // a WebSocket path asked without the handshake
        do_write(handle_not_found(NotFoundError()));
        return;
    }
    // query points into request, which dies with this call, so the worker needs its own copy.
    do_route(*route, std::string(query));
}

void HttpSession::do_route(const Route& route, std::string query) {
    // No time limit while the request waits: the engine bounds the wait.
    stream_.expires_never();
    core_.run_request([self = shared_from_this(), serve = route.serve, query = std::move(query)] {
        JsonAnswer answer;
        try {
            answer = {200, json_body(serve(QueryParams::parse(query), self->core_))};
        } catch (...) {
            // Every exception has to become an answer here: the time limit is off, and without a
            // posted answer the client would be left waiting.
            answer = answer_for_error(std::current_exception());
        }
        net::post(self->stream_.get_executor(),
                  [self, answer = std::move(answer)]() mutable { self->do_write(std::move(answer)); });
    });
}

void HttpSession::do_write(JsonAnswer answer) {
    // The response is a member because async_write refers to it until on_write runs.
    response_ = {};
    response_.version(version_);
    response_.result(answer.status);
    response_.set(http::field::content_type, "application/json");
    if (answer.status == 405) response_.set(http::field::allow, "GET");
    response_.keep_alive(keep_alive_);
    response_.body() = std::move(answer.body);
    response_.prepare_payload();
    if (head_) {
        // An answer to HEAD announces its body's length but carries none.
        const auto length = response_.body().size();
        response_.body().clear();
        response_.content_length(length);
    }
    stream_.expires_after(IO_TIMEOUT);
    http::async_write(stream_, response_,
                      beast::bind_front_handler(&HttpSession::on_write, shared_from_this(), response_.keep_alive()));
}

void HttpSession::on_write(bool keep_alive, beast::error_code ec, std::size_t) {
    if (ec) {
        if (!ordinary_end(ec)) lib::log_debug("HTTP write: %s", ec.message());
        return;
    }
    if (!keep_alive) {
        do_close();
        return;
    }
    do_read();
}

// Ends the sending side only; the socket itself closes when the session is destroyed. An error is
// ignored, as the client may be gone already.
void HttpSession::do_close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
}

}  // namespace rest
