#include "dtc_client/ws_connection.h"

#include "dtc_client/dtc_client.h"
#include "lib/logging.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/websocket/error.hpp>
#include <boost/system/system_error.hpp>

#include <chrono>
#include <stdexcept>

namespace dtc_client {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

// Connecting and the handshake each get this long; a server that accepts
// nothing then counts as a failed attempt.
constexpr std::chrono::seconds CONNECT_TIMEOUT{10};
// How long a close handshake may take before the socket is simply closed.
constexpr std::chrono::seconds CLOSE_TIMEOUT{1};
// A read buffer grown past this by a long message is given back afterwards,
// rather than kept for the connection's life.
constexpr std::size_t KEPT_READ_BUFFER = 64 * 1024;

}  // namespace

WsConnection::WsConnection(asio::io_context& ioc, std::string host, std::string port, WsCallbacks callbacks,
                           std::chrono::milliseconds silence_limit, std::size_t send_queue_limit)
    : ioc_(ioc),
      resolver_(ioc),
      ws_(ioc),
      close_timer_(ioc),
      silence_timer_(ioc),
      silence_limit_(silence_limit),
      host_(std::move(host)),
      port_(std::move(port)),
      callbacks_(std::move(callbacks)),
      send_queue_limit_(send_queue_limit) {}

void WsConnection::run() {
    resolver_.async_resolve(host_, port_,
                            [self = shared_from_this()](beast::error_code ec,
                                                        asio::ip::tcp::resolver::results_type results) {
                                self->on_resolve(ec, std::move(results));
                            });
}

void WsConnection::on_resolve(beast::error_code ec, asio::ip::tcp::resolver::results_type results) {
    if (ec) return fail(ec, "resolve");
    if (close_requested_) return fail(asio::error::operation_aborted, "resolve");
    beast::get_lowest_layer(ws_).expires_after(CONNECT_TIMEOUT);
    beast::get_lowest_layer(ws_).async_connect(
        results, [self = shared_from_this()](beast::error_code ec, const asio::ip::tcp::endpoint&) {
            self->on_connect(ec);
        });
}

void WsConnection::on_connect(beast::error_code ec) {
    if (ec) return fail(ec, "connect");
    beast::get_lowest_layer(ws_).expires_never();
    // The DTC server expects no pings from its client, and every message in
    // one frame of its own: Beast would otherwise cut long ones up.
    ws_.set_option(websocket::stream_base::timeout{CONNECT_TIMEOUT, websocket::stream_base::none(), false});
    ws_.auto_fragment(false);
    ws_.text(true);
    ws_.async_handshake(host_ + ":" + port_, "/",
                        [self = shared_from_this()](beast::error_code ec) { self->on_handshake(ec); });
}

void WsConnection::on_handshake(beast::error_code ec) {
    if (ec) return fail(ec, "handshake");
    // Closed while the handshake was finishing: the attempt ends here.
    if (close_requested_) return fail(asio::error::operation_aborted, "handshake");
    {
        std::lock_guard lock(mutex_);
        state_ = State::opening;
    }
    try {
        if (callbacks_.on_open) callbacks_.on_open();
    } catch (const std::exception& error) {
        report(error);
    } catch (...) {
        report(std::runtime_error("unknown error in on_open"));
    }
    bool kick = false;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::opening) state_ = State::open;
        if (state_ == State::open && !writing_ && !queue_.empty()) kick = writing_ = true;
    }
    if (kick) do_write();
    last_received_ = std::chrono::steady_clock::now();
    arm_silence_timer();
    do_read();
}

void WsConnection::arm_silence_timer() {
    if (silence_limit_ <= std::chrono::milliseconds(0) || finished_) return;
    silence_timer_.expires_at(last_received_ + silence_limit_);
    silence_timer_.async_wait([self = shared_from_this()](beast::error_code ec) { self->on_silence(ec); });
}

void WsConnection::on_silence(beast::error_code ec) {
    if (ec || finished_ || close_requested_) return;
    const auto now = std::chrono::steady_clock::now();
    // Not reading is our own silence: the wait begins again when we read.
    if (reading_held_) last_received_ = now;
    // Messages came meanwhile: the wait goes on from the latest one.
    if (now < last_received_ + silence_limit_) return arm_silence_timer();
    // A server that stopped in the middle of a frame, or a link that died
    // without a word, never ends the read: the connection is given up as
    // after any other loss, and the reconnection follows.
    const auto seconds = std::chrono::duration<double>(silence_limit_).count();
    give_up("nothing received from the server for " + lib::sformat("%s", seconds) + " s: the connection is closed");
}

void WsConnection::give_up(const std::string& why) {
    if (finished_ || close_requested_) return;
    report(std::runtime_error(why));
    close_requested_ = true;
    {
        std::lock_guard lock(mutex_);
        state_ = State::closed;
    }
    // The pending read (and write) now fail and end the connection.
    if (reading_held_) return end_held();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
}

void WsConnection::end_held() {
    if (finished_) return;
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    finish();
}

void WsConnection::do_read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
        self->on_read(ec, bytes);
    });
}

void WsConnection::on_read(beast::error_code ec, std::size_t) {
    if (ec) return fail(ec, "read");
    last_received_ = std::chrono::steady_clock::now();
    // DTC messages come in text frames; a binary one is no message, whatever it holds.
    if (!ws_.got_text()) {
        buffer_.consume(buffer_.size());
        if (!binary_frame_seen_)
            lib::log_warning("Binary frame ignored: DTC messages come in text frames "
                             "(further binary frames on this connection are ignored without a warning)");
        binary_frame_seen_ = true;
        if (!finished_) do_read();
        return;
    }
    // The one copy of the text, handed on from here to whoever routes it.
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    if (buffer_.capacity() > KEPT_READ_BUFFER) buffer_.shrink_to_fit();
    bool read_on = true;
    try {
        if (callbacks_.on_message) read_on = callbacks_.on_message(std::move(text));
    } catch (const std::exception& error) {
        report(error);
    } catch (...) {
        report(std::runtime_error("unknown error in on_message"));
    }
    if (finished_) return;
    if (read_on)
        do_read();
    else
        reading_held_ = true;
}

void WsConnection::resume() {
    asio::post(ioc_, [self = shared_from_this()] { self->do_resume(); });
}

void WsConnection::do_resume() {
    // Closing: the close handshake reads what is left, and ends the connection.
    if (!reading_held_ || finished_ || close_requested_) return;
    reading_held_ = false;
    last_received_ = std::chrono::steady_clock::now();
    do_read();
}

bool WsConnection::send(std::string frame, FrameKind kind) {
    bool kick = false;
    bool dead = false;
    {
        std::lock_guard lock(mutex_);
        const bool admitted = state_ == State::open ||
                              (state_ == State::opening && ioc_.get_executor().running_in_this_thread());
        if (!admitted) throw ConnectionClosedError();
        const bool over = !queue_.empty() && queued_bytes_ + frame.size() > send_queue_limit_;
        if (kind == FrameKind::heartbeat_reply) {
            // The replies waiting already tell the server we are here; more
            // would only pile up while it reads nothing.
            if (over || heartbeat_replies_queued_ >= WAITING_HEARTBEAT_REPLIES) return false;
            ++heartbeat_replies_queued_;
        } else if (over) {
            // From now on nothing more is accepted for this connection.
            state_ = State::closed;
            dead = true;
        }
        if (!dead) {
            queued_bytes_ += frame.size();
            queue_.push_back({std::move(frame), kind});
            if (state_ == State::open && !writing_) kick = writing_ = true;
        }
    }
    if (dead) {
        asio::post(ioc_, [self = shared_from_this()] {
            self->give_up("the server has stopped reading: more than " + std::to_string(self->send_queue_limit_) +
                          " bytes wait to be sent, the connection is closed");
        });
        throw ConnectionClosedError();
    }
    if (kick) asio::post(ioc_, [self = shared_from_this()] { self->do_write(); });
    return true;
}

void WsConnection::do_write() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::open || queue_.empty()) {
            writing_ = false;
            return;
        }
        Queued& next = queue_.front();
        queued_bytes_ -= next.frame.size();
        if (next.kind == FrameKind::heartbeat_reply) --heartbeat_replies_queued_;
        in_flight_ = std::move(next.frame);
        queue_.pop_front();
    }
    ws_.async_write(asio::buffer(in_flight_), [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
        self->on_write(ec, bytes);
    });
}

void WsConnection::on_write(beast::error_code ec, std::size_t) {
    if (ec) {
        {
            std::lock_guard lock(mutex_);
            writing_ = false;
        }
        return fail(ec, "write");
    }
    do_write();
}

void WsConnection::close() {
    asio::post(ioc_, [self = shared_from_this()] { self->do_close(); });
}

void WsConnection::do_close() {
    if (finished_ || closing_) return;
    close_requested_ = true;
    State state;
    {
        std::lock_guard lock(mutex_);
        state = state_;
        // From now on nothing more is accepted for this connection.
        if (state_ != State::connecting) state_ = State::closed;
    }
    if (state == State::connecting) {
        // Resolving, connecting or in the handshake: abort, the pending step fails.
        resolver_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        return;
    }
    closing_ = true;
    ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
        // A pending read ends with the stream closed and reports the end; a
        // held connection has none, so the close ends it.
        if (self->reading_held_) self->end_held();
    });
    close_timer_.expires_after(CLOSE_TIMEOUT);
    close_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (ec || self->finished_) return;
        beast::error_code ignored;
        beast::get_lowest_layer(self->ws_).socket().close(ignored);
    });
}

void WsConnection::fail(beast::error_code ec, const char* step) {
    if (finished_) return;
    // A step cut short by the close we asked for is the end we wanted, not an error.
    const bool own_close =
        close_requested_ && (ec == asio::error::operation_aborted || ec == websocket::error::closed);
    if (!own_close) report(boost::system::system_error(ec, step));
    // Any other pending step must end too, so that nothing refers to the socket.
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    finish();
}

void WsConnection::report(const std::exception& error) {
    try {
        if (callbacks_.on_error) callbacks_.on_error(error);
    } catch (...) {
        // The error line could not be written; nothing more can be done here.
    }
}

void WsConnection::finish() {
    finished_ = true;
    {
        std::lock_guard lock(mutex_);
        state_ = State::closed;
        queue_.clear();
        queued_bytes_ = 0;
        heartbeat_replies_queued_ = 0;
    }
    close_timer_.cancel();
    silence_timer_.cancel();
    try {
        if (callbacks_.on_close) callbacks_.on_close();
    } catch (const std::exception& error) {
        report(error);
    } catch (...) {
    }
    if (callbacks_.on_end) callbacks_.on_end();
}

}  // namespace dtc_client
