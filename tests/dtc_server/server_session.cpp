/*
 * Plays the scenario on one WebSocket connection: on_read() records each frame, handle() builds
 * its answer, and send_batch() queues it now or on a timer. Whatever is sent, including
 * heartbeats, stream updates and disconnects, passes through enqueue() into one queue that
 * do_write() drains one write at a time; a flood message is made only when that queue is empty.
 * State is touched only on the socket's strand, so the public calls post themselves there. Pending
 * handlers own the session, and shut_down() ends it when a read fails.
 */
#include "dtc_server/server_session.h"

#include <algorithm>
#include <chrono>
#include <utility>

#if defined(__linux__)
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

#include <boost/asio/dispatch.hpp>
#include <boost/asio/write.hpp>
#include <boost/asio/post.hpp>

#include "dtc_server/answer_builder.h"
#include "dtc_server/message_layouts.h"

namespace dtc_test {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using std::chrono::milliseconds;

namespace {

// While the heartbeat interval is 0 the connection still looks at the script now and then, so that a
// script set later can switch heartbeats on.
constexpr int idle_heartbeat_poll_ms = 200;

std::int64_t unix_seconds_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The type check comes first because value() throws on anything but an object. A missing field
// reads as null, which equals neither number, so a response without "Result" is no success.
bool is_successful_logon(const Json& message) {
    return message.is_object() && message.value("Type", Json()) == 2 && message.value("Result", Json()) == 1;
}

}  // namespace

ServerSession::ServerSession(tcp::socket&& socket, std::shared_ptr<ServerState> state)
    : ws_(std::move(socket)),
      state_(std::move(state)),
      heartbeat_timer_(ws_.get_executor()),
      disconnect_timer_(ws_.get_executor()) {}

// registered_ is still set only if shut_down() never ran, which happens when the io_context is
// destroyed along with the handlers that owned the session. The close is therefore reported once.
ServerSession::~ServerSession() {
    if (registered_) state_->session_closed(connection_, "server stopped");
}

// Separate from the constructor because shared_from_this() needs a shared_ptr that already owns
// the session.
void ServerSession::run() {
    net::dispatch(ws_.get_executor(), beast::bind_front_handler(&ServerSession::on_run, shared_from_this()));
}

// Takes its place in the queue, so frames queued earlier still go out first; answers still waiting
// on a timer do not.
void ServerSession::disconnect(DisconnectMode mode) {
    net::post(ws_.get_executor(), [self = shared_from_this(), mode] {
        self->enqueue(disconnect_item(mode));
    });
}

void ServerSession::push(std::string text) {
    net::post(ws_.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
        self->enqueue({Outgoing::Kind::text, std::move(text)});
    });
}

void ServerSession::push_binary(std::string bytes) {
    net::post(ws_.get_executor(), [self = shared_from_this(), bytes = std::move(bytes)]() mutable {
        self->enqueue({Outgoing::Kind::binary, std::move(bytes)});
    });
}

void ServerSession::flood(const Flood& flood) {
    net::post(ws_.get_executor(), [self = shared_from_this(), flood] {
        if (self->closed_ || self->closing_ || self->stalled_) return;
        // A flood that is replaced counts as done, with what it has sent so far.
        if (self->flood_) self->report_flood(true);
        // The reply form is read once here; a script set later does not change a running flood.
        self->flood_.emplace(Running{flood, FloodTexts(flood, self->state_->scenario()->policy(10100).form,
                                                       unix_seconds_now())});
        // If a write is under way, its completion handler calls do_write() and finds the flood
        // there.
        if (!self->writing_) self->do_write();
    });
}

// A message already being written still completes: its bytes live in flood_text_, not in the
// flood_ that is reset here.
void ServerSession::stop_flood() {
    net::post(ws_.get_executor(), [self = shared_from_this()] {
        if (!self->flood_) return;
        self->report_flood(true);
        self->flood_.reset();
    });
}

void ServerSession::pause_reading(bool paused) {
    net::post(ws_.get_executor(), [self = shared_from_this(), paused] {
        self->reading_paused_ = paused;
        // The stream allows one read at a time. If the read from before the pause is still
        // pending, on_read() carries the loop on by itself; before the handshake on_accept()
        // starts the first read.
        if (!paused && !self->read_pending_ && !self->closed_ && self->registered_) self->do_read();
    });
}

// If the server stops before the handler runs, the promise is destroyed unfulfilled and get()
// throws a future_error, which Server::held_back_connections() catches.
std::future<bool> ServerSession::held_back() {
    auto answer = std::make_shared<std::promise<bool>>();
    auto future = answer->get_future();
    net::post(ws_.get_executor(), [self = shared_from_this(), answer] { answer->set_value(self->socket_held_back()); });
    return future;
}

bool ServerSession::socket_held_back() {
    if (!writing_flood_ || closed_) return false;
#if defined(__linux__)
    // In flight: sent and not yet acknowledged; unsent: waiting in the send queue.
    const int fd = beast::get_lowest_layer(ws_).socket().native_handle();
    int queued = 0;
    int unsent = 0;
    if (::ioctl(fd, SIOCOUTQ, &queued) != 0 || ::ioctl(fd, SIOCOUTQNSD, &unsent) != 0) return false;
    // The first count includes the unsent bytes, so equal counts mean that nothing is in flight
    // and the peer takes no more. With 5000 queued and 5000 unsent the connection is held back;
    // with 5000 and 3000, 2000 bytes are still on their way and it is not.
    return unsent > 0 && queued == unsent;
#else
    return false;
#endif
}

// Needs a flood in flood_. Only the growth since the last report is passed on: a flood of 5000
// short messages reports 4096 and then 904.
void ServerSession::report_flood(bool done) {
    state_->note_flood_sent(flood_->sent - flood_->reported, done);
    flood_->reported = flood_->sent;
    flood_->unreported_bytes = 0;
}

void ServerSession::on_run() {
    // The websocket stream keeps its own time limits; the TCP layer's must be off.
    beast::get_lowest_layer(ws_).expires_never();
    // Answers are small and come in bursts; waiting to coalesce them only slows every exchange down.
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
    // No idle limit and no pings: a DTC client only answers heartbeats, and a quiet connection is normal.
    ws_.set_option(websocket::stream_base::timeout{std::chrono::seconds(30), websocket::stream_base::none(), false});
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(beast::http::field::server, "dtc_test_server"); }));
    // One message, one frame: the peer reads each text frame as one message.
    ws_.auto_fragment(false);
    ws_.async_accept(beast::bind_front_handler(&ServerSession::on_accept, shared_from_this()));
}

void ServerSession::on_accept(beast::error_code ec) {
    if (ec) {
        // A start-up probe connects and closes without a handshake; that is not a failure of the server.
        closed_ = true;
        state_->note_probe(ec.message());
        return;
    }
    // Registered only after the handshake, so probes never count as connections. The state gets a
    // weak pointer and does not prolong the session's life.
    const auto reg = state_->register_session(weak_from_this());
    registered_ = true;
    connection_ = reg.connection;
    since_script_ = reg.since_script;

    const auto scenario = state_->scenario();
    // Delay and mode are taken from the script in force at the handshake; a later script does not
    // rearm this timer.
    if (scenario->disconnect.after_ms > 0 && disconnect_applies(*scenario)) {
        disconnect_timer_.expires_after(milliseconds(scenario->disconnect.after_ms));
        disconnect_timer_.async_wait(beast::bind_front_handler(&ServerSession::on_disconnect_timer,
                                                               shared_from_this(), scenario->disconnect.mode));
    }
    do_heartbeat();
    do_read();
}

// At most one read may be pending; read_pending_ lets pause_reading() know whether it may start
// another.
void ServerSession::do_read() {
    read_pending_ = true;
    ws_.async_read(buffer_, beast::bind_front_handler(&ServerSession::on_read, shared_from_this()));
}

void ServerSession::on_read(beast::error_code ec, std::size_t) {
    read_pending_ = false;
    if (ec) {
        // closing_ is tested first because the read also fails after a close of the server's own
        // making.
        shut_down(closing_ ? "closed by the server"
                  : ec == websocket::error::closed ? "closed by the client"
                                                   : ec.message());
        return;
    }
    std::string payload = beast::buffers_to_string(buffer_.data());
    // async_read appends to the buffer, so without this the next message would start with the old
    // one.
    buffer_.consume(buffer_.size());
    const ReceivedFrame frame = state_->record(connection_, ws_.got_text(), std::move(payload));
    ++frames_read_;
    // Comes before the disconnect check so that an immediate answer to the last frame is queued
    // ahead of the disconnect.
    handle(frame);

    const auto scenario = state_->scenario();
    const auto& script = scenario->disconnect;
    // Equality makes this fire once: with after_frames 3 it is the third frame, and a script set
    // after the fourth no longer triggers it.
    if (script.after_frames > 0 && frames_read_ == static_cast<std::size_t>(script.after_frames) &&
        disconnect_applies(*scenario))
        enqueue(disconnect_item(script.mode));
    // While paused the loop ends here, and pause_reading(false) starts it again.
    if (!reading_paused_) do_read();
}

void ServerSession::handle(const ReceivedFrame& frame) {
    const int type = frame.type();
    if (type < 0) return;
    // The local shared_ptr keeps this script alive for the whole call, as policy refers into it
    // and another thread may set a new one.
    const auto scenario = state_->scenario();
    const ReplyPolicy& policy = scenario->policy(type);
    // Applies to logons, heartbeats and subscriptions as well, since it comes before the switch.
    if (policy.withhold) return;

    switch (type) {
        case 1: handle_logon(*scenario); return;
        case 3:
            if (scenario->answer_client_heartbeats)
                send_batch({{Outgoing::Kind::text, write_message(server_heartbeat(unix_seconds_now()), policy.form)}},
                           {policy.delay_ms});
            return;
        case 101:
        case 102: handle_subscription(*scenario, frame.message); return;
        default: break;
    }

    // Answers are counted only when a limit is set. With slow_answers 2, counts 1 and 2 keep the
    // policy's timing and count 3 goes out without it. The count is per type and not per
    // connection.
    const bool slow =
        policy.slow_answers <= 0 || state_->count_answer(type) <= static_cast<std::size_t>(policy.slow_answers);
    send_batch(answer_batch(build_answer(*scenario, frame.message), policy), timing_of(policy, slow));
}

// Of the policy's timing only the delay is used here. The texts to push after the logon travel in
// the same batch, so they share that delay and follow the response.
void ServerSession::handle_logon(const Scenario& scenario) {
    const ReplyPolicy& policy = scenario.policy(1);
    const std::vector<Json> answer =
        policy.messages ? build_answer(scenario, Json{{"Type", 1}}) : std::vector<Json>{logon_response(scenario)};
    bool success = false;
    // Success is judged by the messages that will be sent, so a canned answer can grant or refuse
    // the logon; one successful response among them is enough.
    for (const auto& message : answer) success = success || is_successful_logon(message);

    std::vector<Outgoing> batch = answer_batch(answer, policy);
    if (success) {
        // A marker without bytes: logged_on_ turns true when the queue reaches it, after the
        // response has been written, so no timed heartbeat can overtake the response.
        batch.push_back({Outgoing::Kind::logged_on, {}});
        for (const auto& item : scenario.after_logon)
            batch.push_back({Outgoing::Kind::text, item.is_string() ? item.get<std::string>() : item.dump()});
    } else if (scenario.logon.close_on_failure) {
        batch.push_back({Outgoing::Kind::close, {}});
    }
    send_batch(std::move(batch), {policy.delay_ms});
}

// Action 2 ends a stream, 3 sends each template once, and anything else, including a missing
// action, starts a stream.
void ServerSession::handle_subscription(const Scenario& scenario, const Json& request) {
    const int type = request.at("Type").get<int>();
    const ReplyPolicy& policy = scenario.policy(type);
    const Json action = request.value("RequestAction", Json(1));
    const Json symbol_id = request.value("SymbolID", Json());
    // Type and symbol together name a stream: type 101 with SymbolID 7 gives "101:7", and a
    // request without SymbolID gives "101:null". The same symbol can thus have a market-data and a
    // depth stream side by side.
    const std::string key = std::to_string(type) + ":" + symbol_id.dump();

    // Canned messages go out whatever the action is, and the action is still carried out below.
    if (policy.messages) {
        std::vector<Outgoing> batch;
        for (const auto& message : build_answer(scenario, request))
            batch.push_back({Outgoing::Kind::text, write_message(message, policy.form)});
        send_batch(std::move(batch), {policy.delay_ms});
    }
    if (action == 2) {
        stop_stream(key);
        return;
    }
    const auto& templates = type == 101 ? scenario.market_data : scenario.market_depth;
    if (action == 3) {
        std::vector<Outgoing> batch;
        for (const auto& update : templates)
            batch.push_back({Outgoing::Kind::text, write_message(stream_update(update, symbol_id), policy.form)});
        send_batch(std::move(batch), {policy.delay_ms});
        return;
    }
    // A repeated subscription leaves the running stream as it is, with its position and count.
    if (streams_.count(key)) return;
    Stream stream;
    stream.request_type = type;
    stream.symbol_id = symbol_id;
    stream.timer = std::make_shared<net::steady_timer>(ws_.get_executor());
    streams_.emplace(key, std::move(stream));
    do_stream(key);
}

void ServerSession::stop_stream(const std::string& key) {
    auto it = streams_.find(key);
    if (it == streams_.end()) return;
    // A tick that had already expired may still arrive without an error; on_stream_tick() then
    // finds no entry under the key and stops.
    it->second.timer->cancel();
    streams_.erase(it);
}

// Arms one tick, so the first update comes a full interval after the subscription. The interval is
// read anew each time, and 0 or less becomes 1 ms so that the loop cannot spin.
void ServerSession::do_stream(const std::string& key) {
    auto it = streams_.find(key);
    if (it == streams_.end()) return;
    const int interval = std::max(1, state_->scenario()->stream_interval_ms);
    it->second.timer->expires_after(milliseconds(interval));
    it->second.timer->async_wait(beast::bind_front_handler(&ServerSession::on_stream_tick, shared_from_this(), key));
}

void ServerSession::on_stream_tick(const std::string& key, beast::error_code ec) {
    if (ec || closed_) return;
    auto it = streams_.find(key);
    if (it == streams_.end()) return;
    Stream& stream = it->second;
    const auto scenario = state_->scenario();
    const auto& templates = stream.request_type == 101 ? scenario->market_data : scenario->market_depth;
    // With no templates the stream keeps ticking without sending, so a script set later can fill
    // it.
    if (!templates.empty()) {
        // Templates are used in rotation: with three of them, next 4 picks index 1. Taking the
        // remainder by the current size keeps the index valid after a script change.
        const Json update = stream_update(templates[stream.next % templates.size()], stream.symbol_id);
        ++stream.next;
        ++stream.sent;
        enqueue({Outgoing::Kind::text, write_message(update, scenario->policy(stream.request_type).form)});
        if (scenario->stream_count > 0 && stream.sent >= scenario->stream_count) {
            // Erasing the entry ends the stream and frees the key, so the client can subscribe
            // again. The reference to the stream is dead from here on.
            streams_.erase(it);
            return;
        }
    }
    do_stream(key);
}

void ServerSession::do_heartbeat() {
    const int interval = state_->scenario()->heartbeat_interval_ms;
    heartbeat_timer_.expires_after(milliseconds(interval > 0 ? interval : idle_heartbeat_poll_ms));
    heartbeat_timer_.async_wait(beast::bind_front_handler(&ServerSession::on_heartbeat_tick, shared_from_this()));
}

// The loop runs from the handshake on, but heartbeats go out only after the logon. A changed
// interval takes effect once the wait under way ends.
void ServerSession::on_heartbeat_tick(beast::error_code ec) {
    if (ec || closed_) return;
    const auto scenario = state_->scenario();
    if (scenario->heartbeat_interval_ms > 0 && logged_on_)
        enqueue({Outgoing::Kind::text, write_message(server_heartbeat(unix_seconds_now()), scenario->policy(3).form)});
    do_heartbeat();
}

void ServerSession::on_disconnect_timer(DisconnectMode mode, beast::error_code ec) {
    if (ec || closed_) return;
    enqueue(disconnect_item(mode));
}

// The check for 0 or less comes before the cast, which would turn a negative number into a huge
// one. With connections 1, the first connection since the script was set is affected and the
// second is not.
bool ServerSession::disconnect_applies(const Scenario& scenario) const {
    return scenario.disconnect.connections <= 0 ||
           since_script_ <= static_cast<std::size_t>(scenario.disconnect.connections);
}

ServerSession::Outgoing ServerSession::disconnect_item(DisconnectMode mode) {
    switch (mode) {
        case DisconnectMode::drop: return {Outgoing::Kind::drop, {}};
        case DisconnectMode::stall: return {Outgoing::Kind::stall, {}};
        case DisconnectMode::close: break;
    }
    return {Outgoing::Kind::close, {}};
}

std::vector<ServerSession::Outgoing> ServerSession::answer_batch(const std::vector<Json>& answer,
                                                                 const ReplyPolicy& policy) {
    std::vector<Outgoing> batch;
    // Starts from copy 0, so duplicates 0 sends the answer once and 2 sends it three times, each
    // copy whole before the next begins.
    for (int copy = 0; copy <= policy.duplicates; ++copy)
        for (const auto& message : answer) batch.push_back({Outgoing::Kind::text, write_message(message, policy.form)});
    return batch;
}

// The first item is due at the start and the last after the full spread. Five items over 1000 ms
// fall at 0, 250, 500, 750 and 1000; with pause_after 3 and a 200 ms pause the last two move to
// 950 and 1200. A single item is due at the start, which also avoids dividing by zero.
std::chrono::steady_clock::time_point ServerSession::SpreadBatch::due(std::size_t i) const {
    auto at = start;
    if (items.size() >= 2) {
        const auto last = static_cast<std::int64_t>(items.size() - 1);
        at += spread * static_cast<std::int64_t>(i) / last;
    }
    if (pause_after > 0 && i >= pause_after) at += pause;
    return at;
}

ServerSession::Timing ServerSession::timing_of(const ReplyPolicy& policy, bool slow) {
    if (!slow) return {};
    return {policy.delay_ms, policy.spread_ms, policy.pause_after, policy.pause_ms};
}

// Sends an answer at once or hands it to send_due(). Heartbeats and stream ticks call enqueue()
// directly and are not held up by the order of answers.
void ServerSession::send_batch(std::vector<Outgoing> batch, const Timing& timing) {
    if (batch.empty()) return;
    const bool in_order = state_->scenario()->in_order;
    // An answer without timing still has to line up when earlier ones are waiting in in_order_.
    if (!timing.timed() && in_order_.empty()) {
        for (auto& item : batch) enqueue(std::move(item));
        return;
    }
    auto later = std::make_shared<SpreadBatch>();
    later->items = std::move(batch);
    later->start = std::chrono::steady_clock::now() + milliseconds(timing.delay_ms);
    later->spread = milliseconds(timing.spread_ms);
    later->pause_after = static_cast<std::size_t>(timing.pause_after);
    later->pause = milliseconds(timing.pause_ms);
    later->timer = std::make_shared<net::steady_timer>(ws_.get_executor());
    if (in_order) {
        // A batch stays in in_order_ until its last item is queued, so a size above 1 means that
        // one ahead of it will start it.
        in_order_.push_back(later);
        // Its turn comes when the answers before it have gone out.
        if (in_order_.size() > 1) return;
    }
    send_due(later);
}

void ServerSession::send_due(const std::shared_ptr<SpreadBatch>& batch) {
    // Items are due by the clock, not one pause after another, so the whole
    // answer takes its spread however late each timer fires.
    const auto now = std::chrono::steady_clock::now();
    while (batch->next < batch->items.size() && batch->due(batch->next) <= now)
        enqueue(std::move(batch->items[batch->next++]));
    if (batch->next == batch->items.size()) {
        // Nothing follows from a batch that was sent outside the order.
        if (in_order_.empty() || in_order_.front() != batch) return;
        in_order_.pop_front();
        if (in_order_.empty()) return;
        // The next answer in order: as late as its own timing says, and never before this one ended.
        const auto next = in_order_.front();
        // If the next answer was due to start at 100 ms and this one ended at 300, it starts at
        // 300; had this one ended at 40, it would keep its 100.
        next->start = std::max(next->start, now);
        return send_due(next);
    }
    batch->timer->expires_at(batch->due(batch->next));
    // The handler owns both the session and the batch. shut_down() does not cancel this timer, so
    // the flags are checked when it fires.
    batch->timer->async_wait([self = shared_from_this(), batch](beast::error_code ec) {
        // A closed connection drops what is still to come.
        if (ec || self->closed_ || self->closing_) return;
        self->send_due(batch);
    });
}

// Once a close, drop or stall has begun, new items are discarded. During a write the item just
// waits, as the completion handler calls do_write() again.
void ServerSession::enqueue(Outgoing item) {
    if (closed_ || closing_ || stalled_) return;
    queue_.push_back(std::move(item));
    if (!writing_) do_write();
}

// May be called only when no write is under way, since the stream takes one at a time. Markers are
// handled in the loop, while a write or a disconnect leaves it.
void ServerSession::do_write() {
    while (!queue_.empty()) {
        Outgoing& front = queue_.front();
        switch (front.kind) {
            case Outgoing::Kind::logged_on:
                logged_on_ = true;
                queue_.pop_front();
                continue;
            case Outgoing::Kind::text:
            case Outgoing::Kind::binary:
                writing_ = true;
                ws_.text(front.kind == Outgoing::Kind::text);
                // The item stays at the front until on_write() pops it, because the write reads
                // straight from its text.
                ws_.async_write(net::buffer(front.text),
                                beast::bind_front_handler(&ServerSession::on_write, shared_from_this()));
                return;
            case Outgoing::Kind::close:
                writing_ = true;
                // Set before the handshake starts, so nothing is queued behind the close frame and
                // on_read() names the server as the one that closed.
                closing_ = true;
                queue_.clear();
                ws_.async_close(websocket::close_code::normal,
                                beast::bind_front_handler(&ServerSession::on_close, shared_from_this()));
                return;
            case Outgoing::Kind::stall: {
                // The start of an unmasked text frame that announces 64 bytes of payload, and only 20 of them:
                // the peer's read waits for the rest for ever. Written past the WebSocket stream, which only
                // writes whole frames.
                stalled_ = true;
                queue_.clear();
                // Kept in a member because the buffer must outlive the asynchronous write.
                half_frame_ = std::string("\x81\x40", 2) + R"({"Type": 3, "NumDro)";
                writing_ = true;
                net::async_write(beast::get_lowest_layer(ws_).socket(), net::buffer(half_frame_),
                                 [self = shared_from_this()](beast::error_code, std::size_t) { self->writing_ = false; });
                return;
            }
            case Outgoing::Kind::drop: {
                // No close frame is sent. Closing the socket makes a pending read fail, and
                // on_read() then ends the session.
                closing_ = true;
                queue_.clear();
                beast::error_code ignored;
                auto& socket = beast::get_lowest_layer(ws_).socket();
                socket.shutdown(tcp::socket::shutdown_both, ignored);
                socket.close(ignored);
                writing_ = false;
                return;
            }
        }
    }
    // The flood's next message, made only now: the connection has taken the last one.
    if (flood_ && !closing_ && !closed_ && !stalled_) {
        // Counted once handed to the connection: a flood stopped now has sent it.
        flood_text_ = flood_->texts.text(flood_->sent++);
        // The second flag tells socket_held_back() that the write under way belongs to a flood.
        // Items queued meanwhile wait for this one message at most.
        writing_ = writing_flood_ = true;
        ws_.text(true);
        ws_.async_write(net::buffer(flood_text_),
                        beast::bind_front_handler(&ServerSession::on_flood_write, shared_from_this()));
        return;
    }
    writing_ = false;
}

void ServerSession::on_flood_write(beast::error_code ec, std::size_t) {
    writing_ = writing_flood_ = false;
    if (ec) {
        closing_ = true;
        queue_.clear();
        flood_.reset();
        return;
    }
    // Stopped or replaced while this one was written: that flood is over.
    if (flood_) {
        // A count of 0 never matches, so such a flood runs until it is stopped, replaced or cut
        // off with the connection.
        const bool done = flood_->flood.count > 0 && flood_->sent == flood_->flood.count;
        // In batches: a few thousand messages, or a few long ones.
        flood_->unreported_bytes += flood_text_.size();
        if (done || flood_->sent - flood_->reported >= 4096 || flood_->unreported_bytes >= 16 * 1024 * 1024)
            report_flood(done);
        if (done) flood_.reset();
    }
    // Queued answers go first here; the next flood message follows once the queue is empty.
    do_write();
}

void ServerSession::on_write(beast::error_code ec, std::size_t) {
    writing_ = false;
    if (ec) {
        // The read loop sees the broken connection too and ends the session.
        closing_ = true;
        queue_.clear();
        return;
    }
    // Only now may the text be released, as the write has finished with it.
    queue_.pop_front();
    do_write();
}

// closing_ stays set, so nothing more is sent; the read loop reports the end of the session.
void ServerSession::on_close(beast::error_code) {
    writing_ = false;
}

// The first call wins, and its reason is the one reported. Cancelling the timers makes their
// handlers run with an error and let go of the session, which can then be destroyed.
void ServerSession::shut_down(const std::string& reason) {
    if (closed_) return;
    closed_ = true;
    closing_ = true;
    queue_.clear();
    flood_.reset();
    heartbeat_timer_.cancel();
    disconnect_timer_.cancel();
    for (auto& [key, stream] : streams_) stream.timer->cancel();
    streams_.clear();
    if (registered_) {
        // Cleared so that the destructor does not report the same close again.
        registered_ = false;
        state_->session_closed(connection_, reason);
    }
}

}  // namespace dtc_test
