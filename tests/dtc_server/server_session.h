// One WebSocket connection of the test DTC server: handshake, read loop, scripted answers and a write queue.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "dtc_server/flood.h"
#include "dtc_server/server_state.h"

namespace dtc_test {

class ServerSession : public std::enable_shared_from_this<ServerSession> {
public:
    ServerSession(boost::asio::ip::tcp::socket&& socket, std::shared_ptr<ServerState> state);
    ~ServerSession();

    void run();
    // All may be called from any thread; they run on the connection's strand.
    void disconnect(DisconnectMode mode);
    void push(std::string text);
    void push_binary(std::string bytes);
    // Starts a flood (replacing one that runs), or ends the one that runs.
    void flood(const Flood& flood);
    void stop_flood();
    // Reads nothing more from the peer (after the read under way) until `pause_reading(false)`.
    void pause_reading(bool paused);
    // Whether a flood waits for the peer: its write is under way, and every
    // byte that TCP has sent is acknowledged while more wait unsent, which
    // only a peer's closed receive window causes.
    std::future<bool> held_back();

private:
    struct Outgoing {
        // logged_on marks the point of the queue where the logon answer has gone out.
        enum class Kind { text, binary, close, drop, stall, logged_on } kind = Kind::text;
        std::string text;
    };
    // When the items of an answer go out, measured from the request: all at once by default.
    struct Timing {
        int delay_ms = 0;     // before the first
        int spread_ms = 0;    // from the first to the last, evenly
        int pause_after = 0;  // a pause after this many items (0: none)...
        int pause_ms = 0;     // ...of this long

        bool timed() const { return delay_ms > 0 || spread_ms > 0 || (pause_after > 0 && pause_ms > 0); }
    };
    // An answer sent later or over a while: item i of n goes out at start + spread * i / (n - 1) (every item at
    // start when the spread is 0), plus the pause once i items have gone out.
    struct SpreadBatch {
        std::vector<Outgoing> items;
        std::size_t next = 0;
        std::chrono::steady_clock::time_point start;
        std::chrono::nanoseconds spread{0};
        std::size_t pause_after = 0;
        std::chrono::nanoseconds pause{0};
        std::shared_ptr<boost::asio::steady_timer> timer;

        std::chrono::steady_clock::time_point due(std::size_t i) const;
    };
    struct Stream {
        int request_type = 0;  // 101 market data, 102 market depth
        Json symbol_id;
        std::shared_ptr<boost::asio::steady_timer> timer;
        std::size_t next = 0;
        int sent = 0;
    };

    void on_run();
    void on_accept(boost::beast::error_code ec);
    void do_read();
    void on_read(boost::beast::error_code ec, std::size_t bytes);
    void handle(const ReceivedFrame& frame);
    void handle_logon(const Scenario& scenario);
    void handle_subscription(const Scenario& scenario, const Json& request);
    void stop_stream(const std::string& key);
    void do_stream(const std::string& key);
    void on_stream_tick(const std::string& key, boost::beast::error_code ec);
    void do_heartbeat();
    void on_heartbeat_tick(boost::beast::error_code ec);
    void on_disconnect_timer(DisconnectMode mode, boost::beast::error_code ec);
    bool disconnect_applies(const Scenario& scenario) const;

    // The queue item that ends the connection the way `mode` says.
    static Outgoing disconnect_item(DisconnectMode mode);
    // `answer` as written on the wire, followed by the policy's extra copies of it.
    static std::vector<Outgoing> answer_batch(const std::vector<Json>& answer, const ReplyPolicy& policy);
    // The timing a policy gives an answer; `slow`: whether its delay, spread and pause apply to this one.
    static Timing timing_of(const ReplyPolicy& policy, bool slow = true);
    // Sends a batch now, or as `timing` says; a batch keeps its order and is never interleaved, unless it is
    // spread or paused: then it still keeps its order, but other answers may go out before or between its
    // items, unless the scenario keeps answers in order.
    void send_batch(std::vector<Outgoing> batch, const Timing& timing);
    // Sends the items of a delayed or spread batch that are due, and waits for the next one.
    void send_due(const std::shared_ptr<SpreadBatch>& batch);
    void enqueue(Outgoing item);
    void do_write();
    void on_write(boost::beast::error_code ec, std::size_t bytes);
    void on_flood_write(boost::beast::error_code ec, std::size_t bytes);
    // Reports the flood messages written since the last report.
    void report_flood(bool done);
    bool socket_held_back();
    void on_close(boost::beast::error_code ec);
    void shut_down(const std::string& reason);

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
    std::shared_ptr<ServerState> state_;
    std::deque<Outgoing> queue_;
    bool writing_ = false;
    bool closing_ = false;
    bool closed_ = false;
    // Half a frame has gone out: nothing more is ever sent on this connection.
    bool stalled_ = false;
    std::string half_frame_;
    bool registered_ = false;
    bool logged_on_ = false;
    std::size_t connection_ = 0;
    std::size_t since_script_ = 0;
    std::size_t frames_read_ = 0;
    boost::asio::steady_timer heartbeat_timer_;
    boost::asio::steady_timer disconnect_timer_;
    std::map<std::string, Stream> streams_;
    // Answers kept in order: the first is going out, the others wait for it.
    std::deque<std::shared_ptr<SpreadBatch>> in_order_;

    struct Running {
        Flood flood;
        FloodTexts texts;
        std::size_t sent = 0;
        std::size_t reported = 0;
        std::size_t unreported_bytes = 0;
    };
    std::optional<Running> flood_;
    std::string flood_text_;
    bool writing_flood_ = false;
    bool read_pending_ = false;
    bool reading_paused_ = false;
};

}  // namespace dtc_test
