// One attempt at a WebSocket connection to the DTC server: connect, read every text, write queued frames.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace dtc_client {

// Callbacks of a connection, all called on the io_context's thread, one at a
// time, in the order of the events.
struct WsCallbacks {
    std::function<void()> on_open;                            // handshake done
    std::function<void(const std::string&)> on_message;       // one received text
    std::function<void(const std::exception&)> on_error;      // connect or read failure, or a callback's error
    std::function<void()> on_close;                           // once, when the connection has ended
    std::function<void()> on_end;                             // after on_close: the run is over
};

class WsConnection : public std::enable_shared_from_this<WsConnection> {
public:
    // `silence_limit`: once open, a connection on which no message has
    // arrived for this long is dead, and is closed (0: never).
    WsConnection(boost::asio::io_context& ioc, std::string host, std::string port, WsCallbacks callbacks,
                 std::chrono::milliseconds silence_limit = std::chrono::milliseconds(0));

    // Starts resolving, connecting and the handshake; the callbacks follow.
    void run();

    // Queues one text frame. From any thread once the connection is open;
    // during on_open only from the io thread, so the logon is the first frame
    // of every connection. Throws ConnectionClosedError otherwise. Frames still
    // queued when the connection ends are dropped.
    void send(std::string frame);

    // Ends the connection from any thread: a close handshake when open, the
    // socket closed when it does not answer in time or is not open yet.
    void close();

private:
    enum class State { connecting, opening, open, closed };

    void on_resolve(boost::beast::error_code ec, boost::asio::ip::tcp::resolver::results_type results);
    void on_connect(boost::beast::error_code ec);
    void on_handshake(boost::beast::error_code ec);
    void do_read();
    void on_read(boost::beast::error_code ec, std::size_t bytes);
    void do_write();
    void on_write(boost::beast::error_code ec, std::size_t bytes);
    void do_close();
    // Starts the silence wait, due `silence_limit_` after the latest message.
    void arm_silence_timer();
    void on_silence(boost::beast::error_code ec);
    void fail(boost::beast::error_code ec, const char* step);
    void report(const std::exception& error);
    void finish();

    boost::asio::io_context& ioc_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
    // Limits the wait for the server's answer to our close.
    boost::asio::steady_timer close_timer_;
    // Runs out when nothing has arrived for `silence_limit_`.
    boost::asio::steady_timer silence_timer_;
    std::chrono::milliseconds silence_limit_;
    // When the latest message arrived (or the connection opened); the timer
    // is moved on only when it runs out, not at every message, which would
    // cost a system call each.
    std::chrono::steady_clock::time_point last_received_{};
    std::string host_;
    std::string port_;
    WsCallbacks callbacks_;

    // State and write queue, shared with the sending threads.
    std::mutex mutex_;
    State state_ = State::connecting;
    std::deque<std::string> queue_;
    bool writing_ = false;

    // The frame being written: kept out of the queue so that dropping the
    // queue never frees a buffer the socket still reads from.
    std::string in_flight_;

    // io thread only.
    bool close_requested_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

}  // namespace dtc_client
