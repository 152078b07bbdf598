// The DTC client engine: one DTC session over a WebSocket, with logon, heartbeats, reconnection,
// request matching, market-data subscriptions of bridge sockets and the hand-off of everything else.
#pragma once

#include "dtc/message_types/record.h"
#include "dtc_client/enums.h"
#include "dtc_client/response.h"
#include "dtc_client/subscriber_socket.h"
#include "lib/base_message_type.h"
#include "lib/error.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lib {
class ArgParser;
}

namespace dtc_client {

inline constexpr std::string_view CLIENT_NAME = "DTC Client";
inline constexpr int HEARTBEAT = 120;  // seconds, asked of the server at logon
inline constexpr int PROTOCOL_VERSION = 8;
inline constexpr int RESPONSE_TIMEOUT_MILLIS = 2000;
inline constexpr int DEFAULT_REST_PORT = 8080;
inline constexpr bool PRETTY = true;  // layout of the JSON in debug lines
inline constexpr bool DEFAULT_LOG_DATA = false;
inline constexpr std::string_view LOG_DATA = "LOG_DATA";  // environment switch: "1" logs data messages
inline constexpr std::string_view REQUEST_ID = "RequestID";
inline constexpr std::string_view TOTAL_NUMBER_MESSAGES = "TotalNumberMessages";
inline constexpr std::string_view IS_FINAL_MESSAGE = "IsFinalMessage";
inline constexpr std::string_view SYMBOL = "Symbol";
inline constexpr std::chrono::seconds RECONNECT_DELAY{5};
// A connection on which nothing has arrived for two of the heartbeat
// intervals the logon asks for is dead: it is closed and opened again.
inline constexpr std::chrono::milliseconds SILENCE_LIMIT = 2 * std::chrono::seconds(HEARTBEAT);
// Workers that run the message handler; handlers may run at the same time
// and in any order, so a small fixed pool replaces a thread per message.
// Three: while one writes a history answer to the database, two prepare the
// next messages, and together they keep up with the receive thread.
inline constexpr unsigned HANDLER_THREADS = 4;
// How long an idle handler worker watches for the next message before it
// sleeps: the messages of an answer come microseconds apart, and waking a
// sleeping worker for each one would cost the receive thread more than the
// message itself.
inline constexpr std::chrono::microseconds HANDLER_SPIN{100};
// Received texts waiting for the handler workers, or being routed and
// handled by them, may number this many and hold this many bytes (one text,
// however long, is always taken); the connection reads nothing more until
// they are below half of that, and TCP holds the server back meanwhile. Far
// more than the workers take at once, and a few megabytes at most.
inline constexpr std::size_t HANDLER_QUEUE_TEXTS = 4096;
inline constexpr std::size_t HANDLER_QUEUE_BYTES = 4 * 1024 * 1024;

// `send` was called while no connection is open.
class ConnectionClosedError : public lib::ClientError {
public:
    ConnectionClosedError();  // "Connection is already closed."
};

// A request was waiting, or made, while the client stops.
class ClientStoppedError : public lib::ClientError {
public:
    ClientStoppedError();  // "The client is stopping."
};

// The parsed command line.
struct ClientArgs {
    std::string host;
    std::string port;
    std::string historyport;  // required, not used
    std::optional<long long> restport;
    bool live = false;
    bool simulated = false;
    std::optional<std::string> username;
    std::optional<std::string> password;
};

// One bridge socket's subscription to one symbol and kind. Never changed
// after construction.
struct Subscription {
    Subscription(SocketPtr client_ws, std::string symbol, std::int64_t symbol_id, std::string data_type);

    SocketPtr client_ws;
    std::string symbol;
    std::int64_t symbol_id;
    std::string data_type;

    // Same socket, same symbol, same kind; the symbol id is not compared.
    bool equals(const Subscription& other) const;
};

// The program built on the engine receives every message the engine does not
// consume itself, on a worker thread.
using MessageHandler = std::function<void(MessagePtr message)>;
// Runs on a thread of its own after a successful logon, while no earlier one runs.
using PostLoginRoutine = std::function<void()>;

class WsConnection;
class HandlerPool;
enum class FrameKind;

class DTCClient {
public:
    // Reads the command line `argv` (argument zero first). Ends the process
    // through lib::ProcessExit{2} when it cannot be parsed (after logging the
    // error and the help text); throws lib::InvalidArgumentsError unless
    // exactly one of -l and -s is given. Installs the SIGINT/SIGTERM handling.
    // Either hook may be empty.
    DTCClient(std::vector<std::string> argv, MessageHandler on_message_handler,
              PostLoginRoutine post_login_thread = {});
    // The same, from the arguments lib::init_constants kept.
    explicit DTCClient(MessageHandler on_message_handler, PostLoginRoutine post_login_thread = {});

    // Calls `join_workers`. `start` must have returned first.
    virtual ~DTCClient();

    // Stops, lets the handler workers end (the texts still queued for them
    // are neither routed nor handled), and waits for them and the post-logon
    // thread. A derived program calls it first in its own destructor, so
    // that no hand-off runs on a half destroyed object. Idempotent; no
    // message is handed off afterwards.
    void join_workers();

    DTCClient(const DTCClient&) = delete;
    DTCClient& operator=(const DTCClient&) = delete;

    // Runs the connection loop on the calling thread: connect, log on, route
    // every received text, reconnect RECONNECT_DELAY after every loss.
    // Returns once `stop` (or a signal) has ended it.
    void start();

    // Ends the connection loop from any thread: the open connection is
    // closed, a pending reconnection is cancelled and `start` returns. Also
    // before `start`, which then returns at once. From then on nothing more
    // is read, texts received but not routed yet are dropped, and the wait
    // of `request_response` ends.
    void stop();

    // Handler of SIGINT and SIGTERM, run on the thread that runs `start`;
    // the number is not used. Same as `stop`. A derived program may end its
    // own parts first, and then call this.
    virtual void exit(int signal_number);

    // True once `stop` or a signal has asked the loop to end. A stopped
    // client does not start again.
    bool stopping() const { return stop_.load(); }

    // Pauses the calling thread for `duration`, or less when the client
    // stops meanwhile; true when the whole pause passed. For the pauses of a
    // post-logon routine, so that it ends promptly with the client.
    bool sleep_unless_stopped(std::chrono::milliseconds duration);

    // Writes one message to the server as one text frame (compact JSON, then
    // one NUL), after a DEBUG line with its pretty, password-masked text.
    // Safe from any thread; queues the frame and never waits for the network.
    // Throws ConnectionClosedError when no connection is open.
    virtual void send(const lib::BaseMessageType& message);

    // Sends `request` and waits for its complete answer (at most
    // RESPONSE_TIMEOUT_MILLIS): one keyed map per reply, in order of arrival.
    // Nothing (std::nullopt) for a HistoricalPriceDataRequest, which is not
    // sent. Throws lib::LogonError before logon, lib::RequestTimeoutError on
    // time-out, ClientStoppedError as soon as the client stops, and the
    // error of `send`. Requests waiting at the same time need different ids.
    std::optional<std::vector<lib::Json>> request_response(std::int64_t request_id,
                                                           const lib::BaseMessageType& request);

    // The next request id for callers that number their own requests (the
    // bridge): 1, 2, 3, ... over all callers, never repeated.
    std::int64_t get_next_request_id();

    // ---- subscriptions of bridge sockets ----

    // Subscribes `client_ws` to `symbol` (a JSON text) of `data_type`. The
    // first subscriber of a symbol and kind makes the engine send the
    // SUBSCRIBE request. Always true; throws lib::InvalidArgumentsError when
    // `symbol` is not a text, and the error of `send`.
    bool data_subscribe(const SocketPtr& client_ws, const lib::Json& symbol, std::string_view data_type,
                        int num_levels = 10);
    // Ends one subscription; the last subscriber's leaving sends UNSUBSCRIBE.
    // Always true (also for a subscription that does not exist).
    bool data_unsubscribe(const SocketPtr& client_ws, const lib::Json& symbol, std::string_view data_type);
    // Ends every subscription of a socket that has closed.
    void data_unsubscribe_all_for_socket(const SocketPtr& client_ws);
    // True when any socket holds `symbol` of `data_type`.
    bool subscriptions_exist_for_symbol(std::string_view symbol, std::string_view data_type) const;
    // True when an equal subscription is listed.
    bool subscriptions_exist_for_socket(const Subscription& subscription) const;
    // Removes every listed subscription equal to `subscription`.
    void remove_subscription(const Subscription& subscription);
    // Sends a MarketDataRequest or MarketDepthRequest for `symbol` (which must
    // be in the symbol map); nothing for any other kind.
    void send_data_request(int request_action, std::string_view data_type, std::string_view symbol,
                           int num_levels = 10);
    // DEBUG "Subscriptions: [...]" with each subscription's symbol and kind.
    void log_subscriptions() const;
    // A copy of the subscription list, in the order the subscriptions were added.
    std::vector<Subscription> subscriptions() const;

    // ---- data message classification (by "Type" alone) ----

    // Market-data updates, market-depth updates and historical price data.
    static bool is_data(const dtc::MessageRecord& message);
    static bool is_market_data(const dtc::MessageRecord& message);
    static bool is_market_depth(const dtc::MessageRecord& message);
    static bool is_historical_data(const dtc::MessageRecord& message);

    // ---- state the program built on the engine reads ----

    // True from the first successful logon response on, for good.
    bool is_logon() const { return is_logon_.load(); }
    const ClientArgs& args() const { return args_; }
    // "ws://host:port".
    const std::string& url() const { return url_; }
    // TRADE_MODE_LIVE (3) with -l, TRADE_MODE_SIMULATED (2) with -s.
    int trade_mode() const { return trade_mode_; }
    // The bridge's port: -r when given and not 0, else DEFAULT_REST_PORT.
    int rest_port() const { return rest_port_; }
    // Whether received data messages are written to the debug log.
    bool log_data() const { return log_data_; }
    // How long a connection may stay silent before it is closed as dead.
    std::chrono::milliseconds silence_limit() const { return silence_limit_; }

    // ---- connection callbacks, run on the thread that runs `start` ----

    // Logs "On open" and sends the logon request.
    virtual void on_open();
    // Takes one received text. A handler worker parses it, beside the
    // workers parsing the texts before and after it, and then, strictly in
    // the order of arrival, routes it: waiting request, logon response,
    // heartbeat, forwarding to subscribed sockets, then the message handler,
    // which that worker runs (the receiving thread runs it when no worker
    // can take the text). An error is logged through `on_error`, and the
    // connection goes on; a reply that finds the connection closed is
    // logged once per connection. An error or the close of the connection
    // is reported once the texts before it are routed.
    //
    // Returns whether the connection should read on: false once the texts
    // held by the workers reach HANDLER_QUEUE_TEXTS or HANDLER_QUEUE_BYTES
    // (the connection is resumed when they are below half of that), and once
    // the client stops.
    virtual bool on_message(std::string message_text);
    // Logs "Error %s".
    virtual void on_error(const std::exception& error);
    // Logs "On close".
    virtual void on_close();

    // The command line's options, and its check of the trading mode.
    void add_args();
    void check_args() const;

protected:
    // The message hand-off, run on a worker thread. By default it calls the
    // constructor's hook; a derived program may override it instead, and
    // then also `handles_messages`.
    virtual void handle_message(MessagePtr message);
    // Whether received messages are handed off at all (default: a hook was given).
    virtual bool handles_messages() const;
    // The post-logon routine, run on the post-logon thread. By default it
    // calls the constructor's hook; a derived program may override it (and
    // `has_post_login`). It should return once `stopping()` is true (pause
    // with `sleep_unless_stopped`): the client's destruction waits for it.
    virtual void post_login();
    virtual bool has_post_login() const;
    // Run for each message about to be handed off, in the order of arrival
    // (no two at once), before its worker runs the hand-off. Default: nothing.
    virtual void before_hand_off(const dtc::MessageRecord& message);
    // Sets the silence limit of the connections opened from now on (0: none);
    // before `start`.
    void set_silence_limit(std::chrono::milliseconds limit) { silence_limit_ = limit; }
    // Run by `stop` on the thread that calls it, once `stopping()` is true,
    // so that a derived program's own waits can end at once. Must not block.
    virtual void on_stopping();

private:
    void construct(std::vector<std::string> argv);
    void arm_signals();
    void connect_once();
    void connection_ended();
    void do_stop();
    // Lets the connection read on, once the handler workers have room; on the receive thread.
    void resume_reading();
    void feed_response(const std::shared_ptr<Response>& entry, const dtc::MessageRecord& message,
                       const MessagePtr& shared);
    void on_logon_response(const dtc::MessageRecord& message);
    void start_post_login_thread();
    void forward(const dtc::MessageRecord& message);
    // Parses the text numbered `number` in arrival order, routes it once the
    // texts before it are routed, then runs the handler unless `hand_off` is false.
    void process_frame(std::uint64_t number, const std::string& message_text, bool hand_off = true);
    static MessagePtr parse_frame(const std::string& message_text);
    // The message to hand off, or null once consumed.
    MessagePtr route(MessagePtr message);
    void run_handler(MessagePtr message);
    void report_error(const std::exception& error);
    // A routing error: a closed connection is reported once per connection.
    void report_routing_error(const std::exception& error);
    // Writes the DEBUG line of `message` and queues its frame on the current
    // connection; false when a heartbeat reply was left out (see WsConnection::send).
    bool send_frame(const lib::BaseMessageType& message, FrameKind kind);
    // Returns once every text received so far is routed; on the receive thread.
    void wait_frames_routed() const;
    bool data_unsubscribe_locked(const SocketPtr& client_ws, const lib::Json& symbol,
                                 std::string_view data_type);
    bool subscriptions_exist_for_symbol_locked(std::string_view symbol, std::string_view data_type) const;
    bool subscriptions_exist_for_socket_locked(const Subscription& subscription) const;
    void remove_subscription_locked(const Subscription& subscription);
    void send_data_request_locked(int request_action, std::string_view data_type, std::string_view symbol,
                                  int num_levels = 10);
    void log_subscriptions_locked() const;

    MessageHandler on_message_handler_;
    PostLoginRoutine post_login_thread_;

    std::vector<std::string> argv_;
    std::unique_ptr<lib::ArgParser> parser_;
    ClientArgs args_;
    std::string url_;
    int trade_mode_ = 0;
    int rest_port_ = DEFAULT_REST_PORT;
    bool log_data_ = DEFAULT_LOG_DATA;
    std::chrono::milliseconds silence_limit_ = SILENCE_LIMIT;

    std::atomic<bool> stop_{false};
    std::mutex stop_mutex_;
    std::condition_variable stop_signalled_;
    std::atomic<bool> is_logon_{false};
    std::atomic<std::int64_t> last_request_id_{0};

    // The session's io_context, run by the thread that calls `start`.
    boost::asio::io_context ioc_;
    boost::asio::signal_set signals_;
    boost::asio::steady_timer reconnect_timer_;

    // The connection of the latest attempt.
    mutable std::mutex connection_mutex_;
    std::shared_ptr<WsConnection> dtc_ws_;
    // Connections attempted so far, and the last one whose closed state a
    // routed text's reply has reported.
    std::atomic<std::uint64_t> connections_made_{0};
    std::atomic<std::uint64_t> closed_reported_{0};

    // The table of waiting requests, under its own lock.
    std::mutex responses_mutex_;
    std::unordered_map<std::int64_t, std::shared_ptr<Response>> responses_;

    // The subscription list and the symbol map, under one lock held across
    // each subscribe's or unsubscribe's tests, request and change.
    mutable std::mutex subscriptions_mutex_;
    std::vector<Subscription> subscriptions_;
    std::map<std::string, std::int64_t> symbols_;
    std::atomic<std::size_t> subscription_count_{0};

    // The post-logon thread, and whether its routine still runs.
    std::mutex post_login_mutex_;
    std::thread post_login_worker_;
    std::shared_ptr<std::atomic<bool>> post_login_running_;

    std::mutex handler_pool_mutex_;
    std::unique_ptr<HandlerPool> handler_pool_;
    // Texts received, counted on the receive thread, and texts routed.
    std::uint64_t frames_queued_ = 0;
    std::atomic<std::uint64_t> frames_routed_{0};
};

// "<DTCClient ws://host:port>": the client in a log line, without its settings.
std::ostream& operator<<(std::ostream& out, const DTCClient& client);

}  // namespace dtc_client
