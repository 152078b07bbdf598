#include "dtc_client/dtc_client.h"

#include "dtc/enums/logon_status_enum.h"
#include "dtc/enums/message_types.h"
#include "dtc/enums/request_action_enum.h"
#include "dtc/enums/trade_mode_enum.h"
#include "dtc/message_types/heartbeat.h"
#include "dtc/message_types/historical_price_data_request.h"
#include "dtc/message_types/logon_request.h"
#include "dtc/message_types/market_data_request.h"
#include "dtc/message_types/market_depth_request.h"
#include "dtc/util/message_util.h"
#include "dtc_client/data_message_types.h"
#include "dtc_client/handler_pool.h"
#include "dtc_client/ws_connection.h"
#include "lib/constants.h"
#include "lib/logging.h"
#include "lib/symbol_util.h"
#include "lib/util.h"

#include <boost/asio/post.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <exception>
#include <thread>
#include <cstdlib>

namespace dtc_client {

namespace asio = boost::asio;
using lib::Json;

ConnectionClosedError::ConnectionClosedError() : lib::ClientError("Connection is already closed.") {}

ClientStoppedError::ClientStoppedError() : lib::ClientError("The client is stopping.") {}

Subscription::Subscription(SocketPtr ws, std::string sym, std::int64_t id, std::string type)
    : client_ws(std::move(ws)), symbol(std::move(sym)), symbol_id(id), data_type(std::move(type)) {}

bool Subscription::equals(const Subscription& other) const {
    return client_ws == other.client_ws && symbol == other.symbol && data_type == other.data_type;
}

namespace {

// The command line, in the order the help text lists it.
struct OptionRow {
    const char* short_name;
    const char* long_name;
    const char* help;
    lib::ArgKind kind;
    bool required;
};

constexpr OptionRow OPTIONS[] = {
    {"-n", "--host", "Websocket Host", lib::ArgKind::Text, true},
    {"-p", "--port", "SC Listening Port", lib::ArgKind::Text, true},
    {"-q", "--historyport", "SC Historical Data Port", lib::ArgKind::Text, true},
    {"-r", "--restport", "Local REST Server Port", lib::ArgKind::Integer, false},
    {"-l", "--live", "Live trading mode", lib::ArgKind::Flag, false},
    {"-s", "--simulated", "Simulated trading mode", lib::ArgKind::Flag, false},
    {"-u", "--username", "Server Username", lib::ArgKind::Text, false},
    {"-x", "--password", "Server Password", lib::ArgKind::Text, false},
};

double seconds_since_epoch() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Json optional_text(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json();
}

// A short text of a received text's "Type", for the error of an unknown type.
std::string type_text_of(const std::string& message_text) {
    try {
        const Json parsed = lib::parse_json_strict(message_text);
        if (parsed.is_object()) {
            const auto found = parsed.find(dtc::TYPE);
            if (found != parsed.end()) return found->dump();
        }
    } catch (const std::exception&) {
    }
    return "?";
}

}  // namespace

// ---------------------------------------------------------------- construction

DTCClient::DTCClient(std::vector<std::string> argv, MessageHandler on_message_handler,
                     PostLoginRoutine post_login_thread)
    : on_message_handler_(std::move(on_message_handler)),
      post_login_thread_(std::move(post_login_thread)),
      signals_(ioc_),
      reconnect_timer_(ioc_),
      // Room again: the connection reads on, on its own thread.
      handler_pool_(std::make_unique<HandlerPool>(HANDLER_THREADS, "dtc-handler", HANDLER_SPIN,
                                                  PoolBound{HANDLER_QUEUE_TEXTS, HANDLER_QUEUE_BYTES},
                                                  [this] { asio::post(ioc_, [this] { resume_reading(); }); })) {
    construct(std::move(argv));
}

DTCClient::DTCClient(MessageHandler on_message_handler, PostLoginRoutine post_login_thread)
    : DTCClient(lib::process_arguments(), std::move(on_message_handler), std::move(post_login_thread)) {}

DTCClient::~DTCClient() { join_workers(); }

void DTCClient::join_workers() {
    stop();
    std::unique_ptr<HandlerPool> pool;
    {
        std::lock_guard lock(handler_pool_mutex_);
        pool = std::move(handler_pool_);
    }
    // Stopped: what is still queued only counts itself as routed.
    pool.reset();
    std::lock_guard lock(post_login_mutex_);
    if (post_login_worker_.joinable()) post_login_worker_.join();
}

void DTCClient::construct(std::vector<std::string> argv) {
    arm_signals();

    argv_ = std::move(argv);
    parser_ = std::make_unique<lib::ArgParser>(std::string(CLIENT_NAME));
    add_args();
    std::vector<const char*> pointers;
    pointers.reserve(argv_.size() + 1);
    for (const auto& arg : argv_) pointers.push_back(arg.c_str());
    if (pointers.empty()) pointers.push_back("");
    const lib::ParsedArgs parsed = parser_->parse_args(static_cast<int>(pointers.size()), pointers.data());
    args_.host = parsed.text("host").value_or("");
    args_.port = parsed.text("port").value_or("");
    args_.historyport = parsed.text("historyport").value_or("");
    args_.restport = parsed.integer("restport");
    args_.live = parsed.flag("live");
    args_.simulated = parsed.flag("simulated");
    args_.username = parsed.text("username");
    args_.password = parsed.text("password");

    check_args();

    url_ = lib::sformat("ws://%s:%s", args_.host, args_.port);
    trade_mode_ = args_.live ? dtc::TradeModeEnum::TRADE_MODE_LIVE : dtc::TradeModeEnum::TRADE_MODE_SIMULATED;
    rest_port_ = args_.restport && *args_.restport != 0 ? static_cast<int>(*args_.restport) : DEFAULT_REST_PORT;
    const char* log_data = std::getenv(std::string(LOG_DATA).c_str());
    log_data_ = log_data != nullptr && std::string_view(log_data) == "1" ? true : DEFAULT_LOG_DATA;
}

void DTCClient::add_args() {
    for (const auto& row : OPTIONS) {
        lib::ArgOption option;
        option.short_name = row.short_name;
        option.long_name = row.long_name;
        option.help = row.help;
        option.kind = row.kind;
        option.required = row.required;
        parser_->add_argument(std::move(option));
    }
}

void DTCClient::check_args() const {
    if (args_.live && args_.simulated)
        throw lib::InvalidArgumentsError("Select live or simulated mode but not both");
    if (!args_.live && !args_.simulated) throw lib::InvalidArgumentsError("Select live or simulated mode");
}

void DTCClient::arm_signals() {
    signals_.add(SIGINT);
    signals_.add(SIGTERM);
    // Delivered on the thread that runs `start`, never inside a real signal handler.
    signals_.async_wait([this](const boost::system::error_code& ec, int signal_number) {
        if (!ec) exit(signal_number);
    });
}

// ---------------------------------------------------------------- connection loop

void DTCClient::start() {
    if (stop_) return;
    asio::post(ioc_, [this] { connect_once(); });
    ioc_.run();
}

void DTCClient::stop() {
    {
        std::lock_guard lock(stop_mutex_);
        stop_ = true;
    }
    stop_signalled_.notify_all();
    {
        // Each waiter looks at stop_ under this lock, so none misses it.
        std::lock_guard lock(responses_mutex_);
        for (const auto& [id, entry] : responses_) entry->completed.notify_all();
    }
    on_stopping();
    asio::post(ioc_, [this] { do_stop(); });
}

bool DTCClient::sleep_unless_stopped(std::chrono::milliseconds duration) {
    std::unique_lock lock(stop_mutex_);
    return !stop_signalled_.wait_for(lock, duration, [this] { return stop_.load(); });
}

void DTCClient::exit(int) { stop(); }

void DTCClient::do_stop() {
    boost::system::error_code ignored;
    signals_.cancel(ignored);
    reconnect_timer_.cancel();
    std::shared_ptr<WsConnection> connection;
    {
        std::lock_guard lock(connection_mutex_);
        connection = dtc_ws_;
    }
    if (connection) connection->close();
}

void DTCClient::connect_once() {
    if (stop_) return;
    WsCallbacks callbacks;
    callbacks.on_open = [this] { on_open(); };
    callbacks.on_message = [this](std::string text) { return on_message(std::move(text)); };
    // The frames received before an error or the close are routed first.
    callbacks.on_error = [this](const std::exception& error) {
        wait_frames_routed();
        on_error(error);
    };
    callbacks.on_close = [this] {
        wait_frames_routed();
        on_close();
    };
    callbacks.on_end = [this] { connection_ended(); };
    auto connection =
        std::make_shared<WsConnection>(ioc_, args_.host, args_.port, std::move(callbacks), silence_limit_);
    {
        std::lock_guard lock(connection_mutex_);
        dtc_ws_ = connection;
    }
    ++connections_made_;
    connection->run();
}

void DTCClient::resume_reading() {
    std::shared_ptr<WsConnection> connection;
    {
        std::lock_guard lock(connection_mutex_);
        connection = dtc_ws_;
    }
    // The connection held by the full queue, or its successor, which the
    // queue may have held in turn.
    if (connection && !stop_) connection->resume();
}

void DTCClient::connection_ended() {
    // Stopped, and the connection has ended: what the WebSocket stream still
    // waits for (the time limit of a close handshake that the server never
    // answered, for one) must not keep `start` from returning.
    if (stop_) return ioc_.stop();
    lib::log_error("Connection %s stopped. Restarting...", url_);
    reconnect_timer_.expires_after(RECONNECT_DELAY);
    reconnect_timer_.async_wait([this](const boost::system::error_code& ec) {
        if (!ec) connect_once();
    });
}

// ---------------------------------------------------------------- callbacks

void DTCClient::on_open() {
    lib::log_info("On open");
    dtc::LogonRequest logon({
        .protocol_version = PROTOCOL_VERSION,
        .username = optional_text(args_.username),
        .password = optional_text(args_.password),
        .heartbeat_interval_in_seconds = HEARTBEAT,
        .trade_mode = trade_mode_,
        .client_name = std::string(CLIENT_NAME),
    });
    send(logon);
}

void DTCClient::on_error(const std::exception& error) { lib::log_error("Error %s", error.what()); }

void DTCClient::on_close() { lib::log_info("On close"); }

bool DTCClient::on_message(std::string message_text) {
    // Nothing received after a stop is routed: reading ends here.
    if (stop_) return false;
    // Parsed side by side on the workers, routed in the order of arrival.
    const std::uint64_t number = frames_queued_++;
    std::unique_lock lock(handler_pool_mutex_);
    if (!handler_pool_) {
        lock.unlock();
        // The workers are gone: routed here, and nothing is handed off any more.
        process_frame(number, message_text, false);
        return true;
    }
    const std::size_t bytes = message_text.size();
    std::function<void()> task = [this, number, text = std::move(message_text)] { process_frame(number, text); };
    try {
        return handler_pool_->submit(std::move(task), bytes);
    } catch (const std::exception&) {
        // No worker could take it (none could start, or the queue could not
        // grow); `task` is still whole.
    }
    lock.unlock();
    // Routed and handled here, after the texts before it, so that neither
    // it nor the texts after it are lost.
    task();
    return true;
}

namespace {

// Waits until `routed` reaches `number`, or `stop` is set when given:
// spinning while the texts before it are being parsed (microseconds), then
// with short sleeps.
void wait_for_turn(const std::atomic<std::uint64_t>& routed, std::uint64_t number,
                   const std::atomic<bool>* stop = nullptr) {
    for (int spins = 0; routed.load(std::memory_order_acquire) != number && !(stop && stop->load()); ++spins) {
        if (spins < 4000)
            cpu_relax();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

}  // namespace

void DTCClient::process_frame(std::uint64_t number, const std::string& message_text, bool hand_off) {
    // Once the client stops, a text still queued is neither parsed, routed
    // nor handled: it only takes its turn, so that nothing waits for it.
    MessagePtr message;
    std::exception_ptr error;
    if (!stop_) {
        try {
            message = parse_frame(message_text);
        } catch (...) {
            error = std::current_exception();
        }
    }
    MessagePtr handled;
    wait_for_turn(frames_routed_, number);
    if (!stop_) {
        try {
            if (error) std::rethrow_exception(error);
            handled = route(std::move(message));
        } catch (const std::exception& e) {
            report_routing_error(e);
        } catch (...) {
            report_error(std::runtime_error("unknown error in on_message"));
        }
    }
    frames_routed_.store(number + 1, std::memory_order_release);
    if (handled && hand_off && !stop_) run_handler(std::move(handled));
}

void DTCClient::wait_frames_routed() const {
    // Stopped: the texts still queued are not routed, and their workers may be
    // held by handlers, so there is nothing to wait for.
    wait_for_turn(frames_routed_, frames_queued_, &stop_);
}

void DTCClient::report_routing_error(const std::exception& error) {
    // Every text still queued when a connection ends may need a reply (a
    // heartbeat, a subscription's request): one line says the connection is
    // closed, not one per text. The texts of a connection are all routed
    // before the next one is made.
    if (dynamic_cast<const ConnectionClosedError*>(&error)) {
        const std::uint64_t connection = connections_made_.load();
        if (closed_reported_.exchange(connection) == connection) return;
    }
    report_error(error);
}

void DTCClient::report_error(const std::exception& error) {
    try {
        on_error(error);
    } catch (...) {
        // The error line could not be written; nothing more can be done here.
    }
}

MessagePtr DTCClient::parse_frame(const std::string& message_text) {
    dtc::RecordPtr parsed = dtc::MessageUtil::parse_incoming_message(message_text);
    if (!parsed)
        throw lib::ClientError(lib::sformat("No message class for the received type %s", type_text_of(message_text)));
    return MessagePtr(std::move(parsed));
}

MessagePtr DTCClient::route(MessagePtr message) {
    const dtc::MessageRecord& record = *message;

    if ((log_data_ || !is_data(record)) && lib::log_enabled(lib::LogLevel::DEBUG))
        lib::log_debug("Received %s:\n%s", record.get_message_type_name(), record.to_JSON({.pretty = PRETTY}));

    // A reply to a waiting request whose answer is not complete yet. A reply
    // for a complete answer (a late duplicate) goes on like one whose request
    // no longer waits, so that it cannot spoil the answer.
    if (const auto request_id = dtc::integral_value(record.get(REQUEST_ID))) {
        std::lock_guard lock(responses_mutex_);
        const auto found = responses_.find(*request_id);
        if (found != responses_.end() && !found->second->is_complete()) {
            feed_response(found->second, record, message);
            return nullptr;
        }
    }

    switch (record.message_type()) {
        case dtc::MessageTypes::LOGON_RESPONSE:
            on_logon_response(record);
            return nullptr;
        case dtc::MessageTypes::HEARTBEAT:
            // Left out while the server reads nothing: see WsConnection::send.
            send_frame(dtc::Heartbeat({.current_date_time = seconds_since_epoch()}), FrameKind::heartbeat_reply);
            return nullptr;
        default:
            break;
    }

    if (is_market_data(record) || is_market_depth(record)) forward(record);

    if (!handles_messages()) return nullptr;
    before_hand_off(record);
    return message;
}

void DTCClient::feed_response(const std::shared_ptr<Response>& entry, const dtc::MessageRecord& record,
                              const MessagePtr& shared) {
    // Under the table's lock.
    const Json& total = record.get(TOTAL_NUMBER_MESSAGES);
    if (!total.is_null()) {
        entry->new_message(shared, total);
    } else {
        const Json& is_final = record.get(IS_FINAL_MESSAGE);
        if (!is_final.is_null())
            entry->new_message(shared, nullptr, json_truth(is_final));
        else
            entry->new_message(shared, 1);
    }
    if (entry->is_complete()) entry->completed.notify_all();
}

void DTCClient::on_logon_response(const dtc::MessageRecord& record) {
    const Json& result = record.get("Result");
    if (result.is_boolean() || dtc::integral_value(result) != dtc::LogonStatusEnum::LOGON_SUCCESS)
        throw lib::LogonError();
    is_logon_ = true;
    start_post_login_thread();
}

void DTCClient::start_post_login_thread() {
    if (!has_post_login()) return;
    std::lock_guard lock(post_login_mutex_);
    if (post_login_running_ && post_login_running_->load()) return;
    // The earlier routine has returned; its thread is ending or has ended.
    if (post_login_worker_.joinable()) post_login_worker_.join();
    auto running = std::make_shared<std::atomic<bool>>(true);
    post_login_running_ = running;
    try {
        post_login_worker_ = std::thread([this, running] {
            set_current_thread_name("dtc-post-logon");
            try {
                post_login();
            } catch (const std::exception& error) {
                lib::log_debug("Post-logon routine ended with an error: %s", error.what());
            } catch (...) {
                lib::log_debug("Post-logon routine ended with an unknown error");
            }
            running->store(false);
        });
    } catch (...) {
        running->store(false);
        throw;
    }
}

void DTCClient::run_handler(MessagePtr message) {
    try {
        handle_message(std::move(message));
    } catch (const std::exception& error) {
        lib::log_debug("Message handler ended with an error: %s", error.what());
    } catch (...) {
        lib::log_debug("Message handler ended with an unknown error");
    }
}

void DTCClient::handle_message(MessagePtr message) {
    if (on_message_handler_) on_message_handler_(std::move(message));
}

bool DTCClient::handles_messages() const { return static_cast<bool>(on_message_handler_); }

void DTCClient::post_login() {
    if (post_login_thread_) post_login_thread_();
}

bool DTCClient::has_post_login() const { return static_cast<bool>(post_login_thread_); }

void DTCClient::before_hand_off(const dtc::MessageRecord&) {}

void DTCClient::on_stopping() {}

// ---------------------------------------------------------------- sending

void DTCClient::send(const lib::BaseMessageType& message) { send_frame(message, FrameKind::ordinary); }

bool DTCClient::send_frame(const lib::BaseMessageType& message, FrameKind kind) {
    if (lib::log_enabled(lib::LogLevel::DEBUG))
        lib::log_debug("Sending %s:\n%s", message.get_message_type_name(), message.to_JSON({.pretty = PRETTY}));
    std::string frame = message.to_JSON({.pretty = false, .logging = false});
    frame.push_back('\0');
    std::shared_ptr<WsConnection> connection;
    {
        std::lock_guard lock(connection_mutex_);
        connection = dtc_ws_;
    }
    if (!connection) throw ConnectionClosedError();
    return connection->send(std::move(frame), kind);
}

std::int64_t DTCClient::get_next_request_id() { return ++last_request_id_; }

// ---------------------------------------------------------------- request and response

std::optional<std::vector<Json>> DTCClient::request_response(std::int64_t request_id,
                                                           const lib::BaseMessageType& request) {
    if (request.get_message_type_name() == dtc::HistoricalPriceDataRequest::type_name) return std::nullopt;
    if (!is_logon_) throw lib::LogonError();
    if (stop_) throw ClientStoppedError();

    auto entry = std::make_shared<Response>(request_id);
    // Removes the table's entry only while it is this call's own: a later
    // request under the same id may have replaced it.
    auto remove_own_entry = [&] {
        const auto found = responses_.find(request_id);
        if (found != responses_.end() && found->second == entry) responses_.erase(found);
    };
    {
        std::lock_guard lock(responses_mutex_);
        responses_[request_id] = entry;
    }
    try {
        send(request);
    } catch (...) {
        std::lock_guard lock(responses_mutex_);
        remove_own_entry();
        throw;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RESPONSE_TIMEOUT_MILLIS);
    std::vector<MessagePtr> messages;
    bool complete = false;
    bool stopped = false;
    {
        std::unique_lock lock(responses_mutex_);
        entry->completed.wait_until(lock, deadline, [&] {
            complete = entry->is_complete();
            stopped = stop_.load();
            return complete || stopped;
        });
        remove_own_entry();
        if (complete) messages = std::move(entry->messages);
    }
    // A stop ends the wait at once; the answer no longer matters.
    if (!complete && stopped) throw ClientStoppedError();
    if (!complete) {
        lib::log_warning("Request %s has timed out", request_id);
        throw lib::RequestTimeoutError();
    }
    std::vector<Json> result;
    result.reserve(messages.size());
    for (const auto& message : messages) result.push_back(message->keyed_map(true));
    return result;
}

// ---------------------------------------------------------------- classification

bool DTCClient::is_data(const dtc::MessageRecord& message) { return is_data_type(message.message_type()); }
bool DTCClient::is_market_data(const dtc::MessageRecord& message) {
    return is_market_data_type(message.message_type());
}
bool DTCClient::is_market_depth(const dtc::MessageRecord& message) {
    return is_market_depth_type(message.message_type());
}
bool DTCClient::is_historical_data(const dtc::MessageRecord& message) {
    return is_historical_data_type(message.message_type());
}

// ---------------------------------------------------------------- subscriptions

bool DTCClient::subscriptions_exist_for_symbol(std::string_view symbol, std::string_view data_type) const {
    std::lock_guard lock(subscriptions_mutex_);
    return subscriptions_exist_for_symbol_locked(symbol, data_type);
}

bool DTCClient::subscriptions_exist_for_symbol_locked(std::string_view symbol, std::string_view data_type) const {
    for (const auto& subscription : subscriptions_)
        if (subscription.symbol == symbol && subscription.data_type == data_type) return true;
    return false;
}

bool DTCClient::subscriptions_exist_for_socket(const Subscription& subscription) const {
    std::lock_guard lock(subscriptions_mutex_);
    return subscriptions_exist_for_socket_locked(subscription);
}

bool DTCClient::subscriptions_exist_for_socket_locked(const Subscription& subscription) const {
    for (const auto& listed : subscriptions_)
        if (listed.equals(subscription)) return true;
    return false;
}

void DTCClient::log_subscriptions() const {
    std::lock_guard lock(subscriptions_mutex_);
    log_subscriptions_locked();
}

void DTCClient::log_subscriptions_locked() const {
    if (!lib::log_enabled(lib::LogLevel::DEBUG)) return;
    lib::OrderedJson list = lib::OrderedJson::array();
    for (const auto& subscription : subscriptions_) {
        lib::OrderedJson entry = lib::OrderedJson::object();
        entry["symbol"] = subscription.symbol;
        entry["dataType"] = subscription.data_type;
        list.push_back(std::move(entry));
    }
    lib::log_debug("Subscriptions: %s", lib::Util::json_dumps(list));
}

std::vector<Subscription> DTCClient::subscriptions() const {
    std::lock_guard lock(subscriptions_mutex_);
    return subscriptions_;
}

bool DTCClient::data_subscribe(const SocketPtr& client_ws, const Json& symbol, std::string_view data_type,
                               int num_levels) {
    if (!symbol.is_string()) throw lib::InvalidArgumentsError("A subscription needs a symbol text");
    const auto& symbol_text = symbol.get_ref<const std::string&>();
    std::lock_guard lock(subscriptions_mutex_);
    const std::int64_t symbol_id = lib::get_symbol_id(symbol_text);
    symbols_[symbol_text] = symbol_id;
    Subscription subscription(client_ws, symbol_text, symbol_id, std::string(data_type));
    if (subscriptions_exist_for_socket_locked(subscription)) {
        lib::log_debug("Subscription already exists.");
        log_subscriptions_locked();
        return true;
    }
    // Only the first subscriber of a symbol and kind opens it at the server;
    // the request goes out before the subscription is listed.
    if (!subscriptions_exist_for_symbol_locked(symbol_text, data_type))
        send_data_request_locked(dtc::RequestActionEnum::SUBSCRIBE, data_type, symbol_text, num_levels);
    subscriptions_.push_back(std::move(subscription));
    subscription_count_ = subscriptions_.size();
    log_subscriptions_locked();
    return true;
}

bool DTCClient::data_unsubscribe(const SocketPtr& client_ws, const Json& symbol, std::string_view data_type) {
    std::lock_guard lock(subscriptions_mutex_);
    return data_unsubscribe_locked(client_ws, symbol, data_type);
}

bool DTCClient::data_unsubscribe_locked(const SocketPtr& client_ws, const Json& symbol,
                                        std::string_view data_type) {
    const std::string* symbol_text = symbol.is_string() ? &symbol.get_ref<const std::string&>() : nullptr;
    const auto id = symbol_text ? symbols_.find(*symbol_text) : symbols_.end();
    if (symbol_text == nullptr || id == symbols_.end() ||
        !subscriptions_exist_for_socket_locked(Subscription(client_ws, *symbol_text, 0, std::string(data_type)))) {
        lib::log_debug("Subscription does not exist.");
        log_subscriptions_locked();
        return true;
    }
    remove_subscription_locked(Subscription(client_ws, *symbol_text, id->second, std::string(data_type)));
    // The last subscriber's leaving closes the symbol and kind at the server;
    // a depth request leaves with the default number of levels.
    if (!subscriptions_exist_for_symbol_locked(*symbol_text, data_type))
        send_data_request_locked(dtc::RequestActionEnum::UNSUBSCRIBE, data_type, *symbol_text);
    log_subscriptions_locked();
    return true;
}

void DTCClient::remove_subscription(const Subscription& subscription) {
    std::lock_guard lock(subscriptions_mutex_);
    remove_subscription_locked(subscription);
}

void DTCClient::remove_subscription_locked(const Subscription& subscription) {
    std::erase_if(subscriptions_, [&](const Subscription& listed) { return listed.equals(subscription); });
    subscription_count_ = subscriptions_.size();
}

void DTCClient::data_unsubscribe_all_for_socket(const SocketPtr& client_ws) {
    // The socket's subscriptions as listed now; each unsubscribe is a step of
    // its own, so a failing request leaves the rest listed.
    std::vector<std::pair<std::string, std::string>> held;
    {
        std::lock_guard lock(subscriptions_mutex_);
        for (const auto& subscription : subscriptions_)
            if (subscription.client_ws == client_ws) held.emplace_back(subscription.symbol, subscription.data_type);
    }
    for (const auto& [symbol, data_type] : held) data_unsubscribe(client_ws, symbol, data_type);
}

void DTCClient::send_data_request(int request_action, std::string_view data_type, std::string_view symbol,
                                  int num_levels) {
    std::lock_guard lock(subscriptions_mutex_);
    send_data_request_locked(request_action, data_type, symbol, num_levels);
}

void DTCClient::send_data_request_locked(int request_action, std::string_view data_type, std::string_view symbol,
                                         int num_levels) {
    const auto id = symbols_.find(std::string(symbol));
    const Json symbol_id = id == symbols_.end() ? Json() : Json(id->second);
    if (data_type == SubscriptionDataType::MARKET_DATA) {
        send(dtc::MarketDataRequest(
            {.request_action = request_action, .symbol_id = symbol_id, .symbol = std::string(symbol)}));
    } else if (data_type == SubscriptionDataType::MARKET_DEPTH) {
        send(dtc::MarketDepthRequest({.request_action = request_action,
                                      .symbol_id = symbol_id,
                                      .symbol = std::string(symbol),
                                      .num_levels = num_levels}));
    }
}

void DTCClient::forward(const dtc::MessageRecord& record) {
    if (subscription_count_.load() == 0) return;
    const auto symbol_id = dtc::integral_value(record.get("SymbolID"));
    if (!symbol_id) return;

    // Every subscriber of the symbol, whatever its kind (market-data and
    // market-depth sockets of a symbol both receive its updates).
    std::vector<Subscription> matches;
    {
        std::lock_guard lock(subscriptions_mutex_);
        for (const auto& subscription : subscriptions_)
            if (subscription.symbol_id == *symbol_id &&
                (subscription.data_type == SubscriptionDataType::MARKET_DATA ||
                 subscription.data_type == SubscriptionDataType::MARKET_DEPTH))
                matches.push_back(subscription);
    }
    if (matches.empty()) return;

    Json update = record.keyed_map(true);
    const std::string symbol_key(SYMBOL);
    const lib::TextForm form = lib::record_form(false);
    for (const auto& subscription : matches) {
        // One removed while the walk went on (its socket failed) is skipped.
        if (!subscriptions_exist_for_socket(subscription)) continue;
        update[symbol_key] = subscription.symbol;
        std::string text = lib::write_json(update, form);
        try {
            subscription.client_ws->send_text(std::move(text));
        } catch (const SocketClosedError& error) {
            lib::log_warning(error.what());
            data_unsubscribe_all_for_socket(subscription.client_ws);
        }
    }
}

std::ostream& operator<<(std::ostream& out, const DTCClient& client) {
    return out << "<DTCClient " << client.url() << ">";
}

}  // namespace dtc_client
