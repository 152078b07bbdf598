// One attempt at a WebSocket connection to the DTC server: connect, read every text, write queued frames.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <cstddef>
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
    // One received text frame, handed over. Returns whether to read on: false
    // holds the reading (TCP then holds the server back) until `resume`.
    std::function<bool(std::string)> on_message;
    std::function<void(const std::exception&)> on_error;      // connect or read failure, or a callback's error
    std::function<void()> on_close;                           // once, when the connection has ended
    std::function<void()> on_end;                             // after on_close: the run is over
};

// What `send` is given.
enum class FrameKind {
    ordinary,         // must go out
    heartbeat_reply,  // may be left out: the next one says the same
};

// Frames waiting to be written may hold this many bytes (one frame, however
// long, is always taken): far more than senders queue in a burst while the
// writes catch up. More means the server takes nothing any more.
inline constexpr std::size_t SEND_QUEUE_LIMIT = 16 * 1024 * 1024;
// Heartbeat replies waiting to be written, at most. Enough for a burst of
// heartbeats to be answered one for one while the writes catch up; a server
// that reads nothing gets no more queued for it than this, so that its
// heartbeats never fill the queue up against the requests.
inline constexpr std::size_t WAITING_HEARTBEAT_REPLIES = 64;

class WsConnection : public std::enable_shared_from_this<WsConnection> {
public:
    // `silence_limit`: once open, a connection on which no message has
    // arrived for this long is dead, and is closed (0: never).
    // Reading held does not count as silence.
    WsConnection(boost::asio::io_context& ioc, std::string host, std::string port, WsCallbacks callbacks,
                 std::chrono::milliseconds silence_limit = std::chrono::milliseconds(0),
                 std::size_t send_queue_limit = SEND_QUEUE_LIMIT);

    // Starts resolving, connecting and the handshake; the callbacks follow.
    void run();

    // Queues one text frame. From any thread once the connection is open;
    // during on_open only from the io thread, so the logon is the first frame
    // of every connection. Throws ConnectionClosedError otherwise. Frames still
    // queued when the connection ends are dropped.
    //
    // Past `send_queue_limit` bytes waiting, a heartbeat reply is left out
    // (false), as it is while WAITING_HEARTBEAT_REPLIES others wait; any
    // other frame finds the connection dead: it is closed, with one error,
    // and the frame refused with ConnectionClosedError.
    bool send(std::string frame, FrameKind kind = FrameKind::ordinary);

    // Reads on after `on_message` held the reading; from any thread.
    void resume();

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
    void do_resume();
    // Starts the silence wait, due `silence_limit_` after the latest message.
    void arm_silence_timer();
    void on_silence(boost::beast::error_code ec);
    // Closes a connection found dead, after reporting why.
    void give_up(const std::string& why);
    // Closes the socket and ends the connection, which no read reports.
    void end_held();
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

    struct Queued {
        std::string frame;
        FrameKind kind;
    };

    // State and write queue, shared with the sending threads.
    std::mutex mutex_;
    State state_ = State::connecting;
    std::deque<Queued> queue_;
    std::size_t queued_bytes_ = 0;
    std::size_t heartbeat_replies_queued_ = 0;
    bool writing_ = false;
    const std::size_t send_queue_limit_;

    // The frame being written: kept out of the queue so that dropping the
    // queue never frees a buffer the socket still reads from.
    std::string in_flight_;

    // io thread only.
    bool close_requested_ = false;
    bool closing_ = false;
    bool finished_ = false;
    // on_message said to wait: no read is pending.
    bool reading_held_ = false;
    bool binary_frame_seen_ = false;
};

}  // namespace dtc_client
