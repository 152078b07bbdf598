// A stand-in DTC server for tests: WebSocket on 127.0.0.1, DTC JSON encoding, answers played from a scenario.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "dtc_server/flood.h"
#include "dtc_server/received_frame.h"
#include "dtc_server/scenario.h"
#include "dtc_server/server_state.h"

namespace boost::asio {
class io_context;
}

namespace dtc_test {

class Server {
public:
    // Port 0 takes an ephemeral port at the first start; later starts reuse the port taken.
    explicit Server(Scenario scenario = {}, std::uint16_t port = 0);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens and serves on the server's own thread ("dtc-test-srv"); throws when the port cannot be bound.
    void start();
    // Drops every connection and stops listening; the frames and counters stay, and start() may follow.
    void stop();
    bool running() const;
    std::uint16_t port() const;

    // Changing the script while running: each connection reads the current one at its next decision.
    void set_scenario(Scenario scenario);
    std::shared_ptr<const Scenario> scenario() const;

    // Every frame received so far, verbatim, in arrival order.
    std::vector<ReceivedFrame> frames() const;
    // The first frame after after_seq that matches, waiting at most timeout for it.
    std::optional<ReceivedFrame> wait_for_frame(const FramePredicate& matches, std::chrono::milliseconds timeout,
                                                std::size_t after_seq = 0) const;
    std::optional<ReceivedFrame> wait_for_type(int type, std::chrono::milliseconds timeout,
                                               std::size_t after_seq = 0) const;
    bool wait_for_stats(const std::function<bool(const ServerStats&)>& done, std::chrono::milliseconds timeout) const;
    ServerStats stats() const;

    // Closes every open connection (close handshake, or the TCP socket at once); the server keeps listening.
    void disconnect_all(DisconnectMode mode = DisconnectMode::close);
    // Sends one raw text frame, exactly as given, on every open connection.
    void push(std::string text);
    // The same as a binary frame.
    void push_binary(std::string bytes);

    // Floods every open connection: `flood.count` generated messages (or
    // until stop_flood), each made and sent as soon as the connection has
    // taken the one before, with the other answers going out between them.
    // stats() counts them (flood_sent, floods_done).
    void flood(const Flood& flood);
    void stop_flood();
    // Every open connection reads nothing more from its peer (once the read
    // under way ends) until pause_reading(false): the peer's sends then stall.
    void pause_reading(bool paused);
    // Open connections whose flood waits for its peer to read (Linux; 0 elsewhere).
    std::size_t held_back_connections() const;

    void set_frame_sink(std::function<void(const ReceivedFrame&)> sink);
    void set_event_sink(std::function<void(const ServerEvent&)> sink);

private:
    struct Listener;

    std::shared_ptr<ServerState> state_;
    std::uint16_t port_;
    std::unique_ptr<boost::asio::io_context> ioc_;
    std::unique_ptr<Listener> listener_;
    std::thread thread_;
};

}  // namespace dtc_test
