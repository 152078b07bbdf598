// What the test server's connections share: the current script, the received frames, counters and the open sessions.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dtc_server/received_frame.h"
#include "dtc_server/scenario.h"

namespace dtc_test {

class ServerSession;

struct ServerStats {
    std::size_t connections = 0;       // WebSocket handshakes completed
    std::size_t open_connections = 0;
    std::size_t probes = 0;            // connections that ended before a WebSocket handshake
    std::size_t frames = 0;
    std::size_t frame_violations = 0;  // frames that are not one text frame ending in exactly one NUL
    std::size_t parse_errors = 0;      // frames whose JSON part is not a JSON object
    std::size_t flood_sent = 0;        // flood messages written so far (counted in batches while a flood runs)
    std::size_t floods_done = 0;       // floods that sent their count, or were stopped
};

struct ServerEvent {
    bool warning = false;
    std::string text;
};

using FramePredicate = std::function<bool(const ReceivedFrame&)>;

class ServerState {
public:
    explicit ServerState(Scenario scenario);

    std::shared_ptr<const Scenario> scenario() const;
    // Takes effect at the next decision of every connection; connection counting for the disconnect
    // script starts again.
    void set_scenario(Scenario scenario);

    struct Registration {
        std::size_t connection = 0;    // 1-based over the server's life
        std::size_t since_script = 0;  // 1-based since the script was last set
    };
    Registration register_session(std::weak_ptr<ServerSession> session);
    void session_closed(std::size_t connection, const std::string& reason);
    void note_probe(const std::string& reason);
    // Counts one more answer to a request of `type` since the script was set, over every connection; returns
    // its number, 1 for the first.
    std::size_t count_answer(int type);
    // Flood messages written (a batch of them); `done` when the connection's flood has ended.
    void note_flood_sent(std::size_t messages, bool done);

    // Checks and parses one frame, keeps it and hands it to the frame sink; returns the kept copy.
    ReceivedFrame record(std::size_t connection, bool text, std::string payload);

    std::vector<ReceivedFrame> frames() const;
    std::optional<ReceivedFrame> wait_for_frame(const FramePredicate& matches, std::chrono::milliseconds timeout,
                                                std::size_t after_seq) const;
    bool wait_for_stats(const std::function<bool(const ServerStats&)>& done, std::chrono::milliseconds timeout) const;
    ServerStats stats() const;
    std::vector<std::shared_ptr<ServerSession>> open_sessions() const;

    // Sinks are called with the state's lock held, so they must not call back into the state.
    void set_frame_sink(std::function<void(const ReceivedFrame&)> sink);
    void set_event_sink(std::function<void(const ServerEvent&)> sink);
    void event(bool warning, std::string text) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::shared_ptr<const Scenario> scenario_;
    std::vector<ReceivedFrame> frames_;
    std::vector<std::pair<std::size_t, std::weak_ptr<ServerSession>>> sessions_;
    ServerStats stats_;
    std::size_t since_script_ = 0;
    std::map<int, std::size_t> answers_since_script_;
    std::function<void(const ReceivedFrame&)> frame_sink_;
    std::function<void(const ServerEvent&)> event_sink_;
};

}  // namespace dtc_test
