/*
 * Serves one WebSocket client from the handshake to the end of its subscriptions. Reading is a
 * loop of do_read, on_read and handle_message; writing starts when the ClientSocket calls back
 * through wake, and then moves messages from its queue through batch_, one write at a time. The
 * handlers run on the stream's executor, so the plain flags have no lock and must not be touched
 * from elsewhere. Each pending operation holds a shared pointer to the session, which keeps it
 * alive until the last handler has run.
 */
#include "rest/ws_session.h"

#include "dtc_client/dtc_client.h"
#include "dtc_client/enums.h"
#include "lib/json_text.h"
#include "lib/logging.h"
#include "rest/api.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include <stdexcept>

#if defined(__linux__)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace rest {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Bounds what one client message may hold; subscription messages are tiny.
constexpr std::size_t MAX_CLIENT_MESSAGE = 64 * 1024;

// The ordinary ways a connection ends, which are not worth a log line. operation_aborted is what
// pending operations get when this side closes the TCP socket.
bool closed_by_peer(const beast::error_code& ec) {
    return ec == websocket::error::closed || ec == net::error::eof || ec == net::error::connection_reset ||
           ec == net::error::operation_aborted;
}

}  // namespace

std::string_view subscription_kind_for_path(std::string_view path) {
    if (path.starts_with(API::API_PREFIX)) {
        const auto member = path.substr(API::API_PREFIX.size());
        if (member == API::MARKET_DATA) return dtc_client::SubscriptionDataType::MARKET_DATA;
        if (member == API::MARKET_DEPTH) return dtc_client::SubscriptionDataType::MARKET_DEPTH;
    }
    return {};
}

SubscriptionMessage read_subscription_message(std::string_view text) {
    const lib::Json message = lib::parse_json_strict(text);
    if (!message.is_object()) throw std::invalid_argument("The message is not a JSON object");
    // A missing key becomes null instead of an error, so an empty object {} passes here and later
    // gets the unknown-action answer.
    const auto member = [&](std::string_view key) {
        const auto found = message.find(std::string(key));
        return found == message.end() ? lib::Json() : *found;
    };
    return {member(_ACTION), member(_SYMBOL)};
}

std::string subscription_answer(const SubscriptionMessage& message, bool success) {
    lib::OrderedJson answer = lib::OrderedJson::object();
    answer[std::string(_ACTION)] = lib::OrderedJson(message.action);
    answer[std::string(_SYMBOL)] = lib::OrderedJson(message.symbol);
    answer[std::string(_SUCCESS)] = success;
    return lib::write_json(answer, lib::ordered_form(false));
}

WsSession::WsSession(tcp::socket&& socket, ServerCore& core, std::string_view subscription_type)
    : ws_(std::move(socket)), core_(core), subscription_type_(subscription_type) {}

void WsSession::run(http::request<http::string_body> request) {
    // Kept in a member because the handshake starts later, in on_run, on the stream's executor;
    // on_accept empties it again.
    request_ = std::move(request);
    net::dispatch(ws_.get_executor(), beast::bind_front_handler(&WsSession::on_run, shared_from_this()));
}

void WsSession::on_run() {
    // The WebSocket stream keeps its own time limits, and pings an idle client.
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(MAX_CLIENT_MESSAGE);
    // One message per frame.
    ws_.auto_fragment(false);
    ws_.async_accept(request_, beast::bind_front_handler(&WsSession::on_accept, shared_from_this()));
}

void WsSession::on_accept(beast::error_code ec) {
    request_ = {};
    // No read has been started and socket_ is still null, so there is nothing to unsubscribe and
    // the session ends with this handler.
    if (ec) {
        lib::log_debug("WebSocket accept: %s", ec.message());
        return;
    }
    lib::log_info("ws connected");
    // The session owns the socket and the socket holds this callback. A shared pointer in it would
    // form a cycle and neither would ever be freed.
    std::weak_ptr<WsSession> weak = weak_from_this();
    socket_ = std::make_shared<ClientSocket>(core_.max_queued_bytes(), [weak] {
        if (auto self = weak.lock()) self->wake();
    });
    core_.add_socket(socket_);
    do_read();
}

void WsSession::do_read() {
    ws_.async_read(buffer_, beast::bind_front_handler(&WsSession::on_read, shared_from_this()));
}

void WsSession::on_read(beast::error_code ec, std::size_t) {
    if (ec) {
        if (!closed_by_peer(ec)) lib::log_debug("WebSocket read: %s", ec.message());
        finish();
        return;
    }
    std::string text = beast::buffers_to_string(buffer_.data());
    // async_read appends to the buffer, so without this the next message would arrive glued to the
    // end of this one.
    buffer_.consume(buffer_.size());
    handle_message(text);
    do_read();
}

void WsSession::handle_message(const std::string& text) {
    // A socket the bridge has closed (it is stopping) takes no new subscriptions.
    if (socket_->closed()) return;
    try {
        const SubscriptionMessage message = read_subscription_message(text);
        const bool subscribe = message.is_subscribe();
        // Actions are compared exactly, so "Subscribe" is unknown too. The engine is not called
        // for such a message.
        if (!subscribe && !message.is_unsubscribe()) {
            socket_->send_text(std::string(UNKNOWN_ACTION_ANSWER));
            return;
        }
        auto& client = core_.dtc_client();
        // The kind of data comes from the path the client connected to, not from the message, so
        // one session handles one kind.
        const bool success = subscribe ? client.data_subscribe(socket_, message.symbol, subscription_type_)
                                       : client.data_unsubscribe(socket_, message.symbol, subscription_type_);
        socket_->send_text(subscription_answer(message, success));
    } catch (const std::exception& error) {
        lib::log_debug(error.what());
    } catch (...) {
        lib::log_debug("unknown error");
    }
}

// ---- the writer: drains the socket's queue one message at a time ----

void WsSession::wake() {
    // Posting makes the call usable from any thread and keeps on_wake from running inside the
    // caller.
    net::post(ws_.get_executor(), beast::bind_front_handler(&WsSession::on_wake, shared_from_this()));
}

void WsSession::on_wake() {
    // A wake posted earlier can still arrive after the session has ended.
    if (finished_ || dropped_) return;
    if (socket_->overflowed()) {
        dropped_ = true;
        // The client has stopped reading, so a close frame would only queue
        // behind the write that is stuck: end the connection at once. The
        // pending read then fails and ends the session.
        lib::log_warning("WebSocket client fell too far behind; connection closed");
        batch_.clear();
        beast::error_code ignored;
        ws_.next_layer().close(ignored);
        return;
    }
    // The stream allows one write at a time. A write under way needs no start here, since on_write
    // calls do_write again and finds what was queued meanwhile.
    if (!writing_) do_write();
}

void WsSession::do_write() {
    // With three messages in the batch the cork goes on before the first and stays on until the
    // third is written and the queue is found empty. Taking it off here sends whatever partial
    // segment is left.
    if (batch_.empty() && !socket_->take_queued(batch_)) {
        set_corked(false);
        return;
    }
    // A burst goes out in full segments; the last message of it at once.
    if (batch_.size() > 1) set_corked(true);
    writing_ = true;
    ws_.text(true);
    ws_.async_write(net::buffer(batch_.front()), beast::bind_front_handler(&WsSession::on_write, shared_from_this()));
}

void WsSession::on_write(beast::error_code ec, std::size_t) {
    writing_ = false;
    if (ec) {
        if (!closed_by_peer(ec)) lib::log_debug("WebSocket write: %s", ec.message());
        // The pending read fails as well and ends the session.
        socket_->close();
        batch_.clear();
        return;
    }
    // batch_ can already be empty here, because finish and on_wake clear it.
    if (!batch_.empty()) batch_.pop_front();
    // An overflowed socket gets no further write; on_wake closes its connection.
    if (finished_ || socket_->overflowed()) return;
    do_write();
}

void WsSession::set_corked(bool corked) {
#if defined(TCP_CORK)
    // Skips the system call when nothing changes, as do_write asks for the cork before each
    // message of a burst but the last.
    if (corked == corked_) return;
    corked_ = corked;
    const int value = corked ? 1 : 0;
    ::setsockopt(ws_.next_layer().native_handle(), IPPROTO_TCP, TCP_CORK, &value, sizeof value);
#else
    (void)corked;
#endif
}

void WsSession::finish() {
    // Guards against a second run, so the subscriptions are ended once.
    if (finished_) return;
    finished_ = true;
    batch_.clear();
    if (!socket_) return;
    socket_->close();
    // An exception let out of a handler would surface from the io_context's run on its thread, so
    // it is logged here.
    try {
        core_.dtc_client().data_unsubscribe_all_for_socket(socket_);
    } catch (const std::exception& error) {
        lib::log_error("Error %s", error.what());
    }
}

}  // namespace rest
