// The HTTP and WebSocket bridge to the engine's DTC session, for local clients, on one port.
#pragma once

#include "rest/server_core.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace dtc_client {
class DTCClient;
}

namespace rest {

class Listener;

// The bridge serves local clients and has no access control, so it never
// listens beyond the loopback interface.
inline constexpr std::string_view REST_BIND_ADDRESS = "127.0.0.1";

// Serves the GET routes under API::API_PREFIX and the two WebSocket
// subscription routes on the engine's rest_port(). The engine does not own
// or start it: whoever wants the bridge builds one beside a client and
// starts it. The client must outlive the bridge.
class RESTServer {
public:
    explicit RESTServer(dtc_client::DTCClient& client, ServerOptions options = {});
    // Stops first.
    ~RESTServer();

    RESTServer(const RESTServer&) = delete;
    RESTServer& operator=(const RESTServer&) = delete;

    // Logs "Starting REST Server", binds REST_BIND_ADDRESS at the client's
    // rest_port() and serves on the bridge's own threads ("rest-io"); returns
    // once listening. Throws boost::system::system_error when the port
    // cannot be bound, std::logic_error when started twice.
    void start();

    // Ends the bridge: stops accepting, closes every WebSocket client and
    // ends its subscriptions, and waits for the bridge's threads, including
    // requests still waiting for the DTC server (at most its time-out).
    // Idempotent; the bridge cannot be started again.
    void stop();

    // The port listened on; 0 before start.
    std::uint16_t port() const;

    // The next request id: 1, 2, 3, ... (drawn from the engine, shared with
    // every other caller numbering its requests there).
    std::int64_t get_next_request_id();

private:
    dtc_client::DTCClient& client_;
    const ServerOptions options_;
    mutable std::mutex mutex_;
    bool started_ = false;
    bool stopped_ = false;
    std::uint16_t port_ = 0;
    std::unique_ptr<ServerCore> core_;
    std::unique_ptr<boost::asio::io_context> ioc_;
    std::shared_ptr<Listener> listener_;
    std::vector<std::thread> io_threads_;
};

}  // namespace rest
