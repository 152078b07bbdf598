/*
 * Holds the script, the received frames, the counters and the sessions behind one mutex. Changes
 * to frames and counters are made in a locked block that ends before changed_ is notified, and
 * wait_for_frame and wait_for_stats then test their conditions again. Event texts come last,
 * because event() locks the same non-recursive mutex. The number that register_session hands out
 * ties a connection's frames, events and closing together.
 */
#include "dtc_server/server_state.h"

#include <algorithm>

namespace dtc_test {

ServerState::ServerState(Scenario scenario)
    : scenario_(std::make_shared<const Scenario>(std::move(scenario))) {}

// The caller shares ownership, so the script it is reading stays valid after set_scenario has put
// another in its place.
std::shared_ptr<const Scenario> ServerState::scenario() const {
    std::lock_guard lock(mutex_);
    return scenario_;
}

// The new script is built before the lock is taken. The swap and both resets happen under one
// lock, so no count made for the old script is carried into the new one.
void ServerState::set_scenario(Scenario scenario) {
    auto next = std::make_shared<const Scenario>(std::move(scenario));
    std::lock_guard lock(mutex_);
    scenario_ = std::move(next);
    since_script_ = 0;
    answers_since_script_.clear();
}

// A type seen for the first time starts at 0 in the map, so its first answer gets 1.
std::size_t ServerState::count_answer(int type) {
    std::lock_guard lock(mutex_);
    return ++answers_since_script_[type];
}

void ServerState::note_flood_sent(std::size_t messages, bool done) {
    {
        std::lock_guard lock(mutex_);
        stats_.flood_sent += messages;
        if (done) ++stats_.floods_done;
    }
    changed_.notify_all();
}

ServerState::Registration ServerState::register_session(std::weak_ptr<ServerSession> session) {
    Registration reg;
    {
        std::lock_guard lock(mutex_);
        reg.connection = ++stats_.connections;
        reg.since_script = ++since_script_;
        ++stats_.open_connections;
        // Sessions are held weakly, so this list keeps none alive; entries whose session is
        // already destroyed are dropped here.
        std::erase_if(sessions_, [](const auto& entry) { return entry.second.expired(); });
        sessions_.emplace_back(reg.connection, std::move(session));
    }
    changed_.notify_all();
    event(false, "connection " + std::to_string(reg.connection) + " opened");
    return reg;
}

void ServerState::session_closed(std::size_t connection, const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        // The counter is unsigned: going below 0 would wrap to a huge number.
        if (stats_.open_connections > 0) --stats_.open_connections;
        std::erase_if(sessions_, [connection](const auto& entry) { return entry.first == connection; });
    }
    changed_.notify_all();
    event(false, "connection " + std::to_string(connection) + " closed (" + reason + ")");
}

void ServerState::note_probe(const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        ++stats_.probes;
    }
    changed_.notify_all();
    event(false, "connection closed before a WebSocket handshake (" + reason + ")");
}

ReceivedFrame ServerState::record(std::size_t connection, bool text, std::string payload) {
    ReceivedFrame frame;
    frame.received_at = std::chrono::steady_clock::now();
    frame.connection = connection;
    frame.text = text;
    const FrameCheck check = check_frame(payload, text);
    frame.problem = check.problem;
    bool parse_error = false;
    // A frame without a problem is parsed even when its text is empty, and then counts as a parse
    // error. A faulty frame without JSON text counts as a violation only. The last argument makes
    // parse return a discarded value instead of throwing, which is_object() rejects.
    if (!check.json_text.empty() || check.problem == FrameProblem::none) {
        Json parsed = Json::parse(check.json_text, nullptr, false);
        if (parsed.is_object()) frame.message = std::move(parsed);
        else parse_error = true;
    }
    frame.payload = std::move(payload);

    ReceivedFrame copy;
    {
        std::lock_guard lock(mutex_);
        // Numbering, storing and the sink call share one lock, so the sink sees frames in the
        // order of their numbers, starting at 1.
        frame.seq = ++stats_.frames;
        if (frame.problem != FrameProblem::none) ++stats_.frame_violations;
        if (parse_error) ++stats_.parse_errors;
        frames_.push_back(frame);
        copy = frames_.back();
        if (frame_sink_) frame_sink_(copy);
    }
    changed_.notify_all();
    if (copy.problem != FrameProblem::none)
        event(true, "frame " + std::to_string(copy.seq) + " of connection " + std::to_string(connection) + ": " +
                        std::string(problem_text(copy.problem)));
    if (parse_error)
        event(true, "frame " + std::to_string(copy.seq) + " of connection " + std::to_string(connection) +
                        ": not a JSON object");
    return copy;
}

std::vector<ReceivedFrame> ServerState::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

std::optional<ReceivedFrame> ServerState::wait_for_frame(const FramePredicate& matches,
                                                         std::chrono::milliseconds timeout,
                                                         std::size_t after_seq) const {
    std::unique_lock lock(mutex_);
    std::optional<ReceivedFrame> found;
    // The predicate runs with the lock held, so `matches` must not call back into the state.
    // Frames that are already stored count too; after_seq 0 admits them all. On a timeout `found`
    // stays empty.
    changed_.wait_for(lock, timeout, [&] {
        for (const auto& frame : frames_)
            if (frame.seq > after_seq && matches(frame)) {
                found = frame;
                return true;
            }
        return false;
    });
    return found;
}

bool ServerState::wait_for_stats(const std::function<bool(const ServerStats&)>& done,
                                 std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return done(stats_); });
}

ServerStats ServerState::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

std::vector<std::shared_ptr<ServerSession>> ServerState::open_sessions() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<ServerSession>> out;
    // A session that is being destroyed fails to lock and is left out; the returned pointers keep
    // the others alive.
    for (const auto& [connection, weak] : sessions_)
        if (auto session = weak.lock()) out.push_back(std::move(session));
    return out;
}

void ServerState::set_frame_sink(std::function<void(const ReceivedFrame&)> sink) {
    std::lock_guard lock(mutex_);
    frame_sink_ = std::move(sink);
}

void ServerState::set_event_sink(std::function<void(const ServerEvent&)> sink) {
    std::lock_guard lock(mutex_);
    event_sink_ = std::move(sink);
}

void ServerState::event(bool warning, std::string text) const {
    std::lock_guard lock(mutex_);
    if (event_sink_) event_sink_(ServerEvent{warning, std::move(text)});
}

}  // namespace dtc_test
