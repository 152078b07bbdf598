// One WebSocket subscription session: reads subscribe and unsubscribe messages and answers each.
#pragma once

#include "lib/json_text.h"
#include "rest/client_socket.h"
#include "rest/server_core.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace rest {

// Message keys and the answer to an action that is neither.
inline constexpr std::string_view _ACTION = "action";
inline constexpr std::string_view _SUBSCRIBE = "subscribe";
inline constexpr std::string_view _UNSUBSCRIBE = "unsubscribe";
inline constexpr std::string_view _SYMBOL = "symbol";
inline constexpr std::string_view _SUCCESS = "success";
inline constexpr std::string_view UNKNOWN_ACTION_ANSWER =
    R"({"error": "unknown_action", "details": "action=subscribe|unsubscribe, symbol=symbol"})";

// The subscription kind a WebSocket path gives its sessions; empty for any
// other path.
std::string_view subscription_kind_for_path(std::string_view path);

// What one client message asks: its "action" and "symbol" members as sent,
// null when absent.
struct SubscriptionMessage {
    lib::Json action;
    lib::Json symbol;

    bool is_subscribe() const { return is_action(_SUBSCRIBE); }
    bool is_unsubscribe() const { return is_action(_UNSUBSCRIBE); }

private:
    bool is_action(std::string_view name) const {
        return action.is_string() && action.get_ref<const std::string&>() == name;
    }
};

// Reads one received message text. Throws lib::JsonParseError for a text
// that is not exactly one JSON value, std::invalid_argument for a value that
// is not an object.
SubscriptionMessage read_subscription_message(std::string_view text);

// The answer to a subscribe or an unsubscribe: action, symbol (as sent) and
// success, in that order.
std::string subscription_answer(const SubscriptionMessage& message, bool success);

// The session's steps run on the connection's strand. Its answers and the
// forwarded updates share the socket's one queue, so each goes out whole and
// in the order queued. When the socket closes, all of its subscriptions end.
class WsSession : public std::enable_shared_from_this<WsSession> {
public:
    WsSession(boost::asio::ip::tcp::socket&& socket, ServerCore& core, std::string_view subscription_type);

    // Completes the handshake of `request` (already read), then serves.
    void run(boost::beast::http::request<boost::beast::http::string_body> request);

private:
    // One received message (text, or binary holding JSON): carry out its
    // action and queue the answer. A message that fails is logged at DEBUG
    // and answered with nothing.
    void handle_message(const std::string& text);
    void on_run();
    void on_accept(boost::beast::error_code ec);
    void do_read();
    void on_read(boost::beast::error_code ec, std::size_t bytes);
    void wake();
    void on_wake();
    void do_write();
    void on_write(boost::beast::error_code ec, std::size_t bytes);
    void finish();
    // Holds small writes back into full TCP segments while a burst drains.
    void set_corked(bool corked);

    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
    boost::beast::flat_buffer buffer_;
    boost::beast::http::request<boost::beast::http::string_body> request_;
    ServerCore& core_;
    const std::string subscription_type_;
    std::shared_ptr<ClientSocket> socket_;
    std::deque<std::string> batch_;  // taken from the socket, being written
    bool writing_ = false;
    bool corked_ = false;
    bool dropped_ = false;  // closed for falling behind
    bool finished_ = false;
};

}  // namespace rest
