// What the bridge's connections share: the engine, the request workers and the open client sockets.
#pragma once

#include "rest/client_socket.h"
#include "rest/routes.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace dtc_client {
class DTCClient;
class HandlerPool;
}  // namespace dtc_client

namespace rest {

struct ServerOptions {
    // Threads that run the connections' network work. The routes' waits run
    // elsewhere, so one keeps up with many connections, and hands no strand
    // from thread to thread on every write.
    unsigned io_threads = 1;
    // Threads that run the routes' requests, which wait for the DTC server
    // for up to its time-out; more requests than these wait in line.
    unsigned request_workers = 16;
    // A WebSocket client with more than this many bytes of messages waiting
    // for its writer is closed (see ClientSocket).
    std::size_t max_queued_bytes = 16 * 1024 * 1024;
};

class ServerCore final : public RouteContext {
public:
    ServerCore(dtc_client::DTCClient& client, const ServerOptions& options);
    ~ServerCore() override;

    ServerCore(const ServerCore&) = delete;
    ServerCore& operator=(const ServerCore&) = delete;

    // The engine's numbering, shared with every other caller that numbers
    // its requests through it, so that no two waiting requests meet.
    std::int64_t get_next_request_id() override;
    dtc_client::DTCClient& dtc_client() override { return client_; }

    // Runs `task` on a request worker. Once stopping, tasks not yet started
    // are dropped. What a task lets escape is logged.
    void run_request(std::function<void()> task);

    // A new WebSocket client socket; closed at once when stopping.
    void add_socket(const std::shared_ptr<ClientSocket>& socket);
    // Closes every client socket and ends its subscriptions, so that the
    // engine stops forwarding to them and the DTC server is told.
    void close_sockets();

    std::size_t max_queued_bytes() const { return max_queued_bytes_; }
    bool stopping() const { return stopping_.load(); }
    void set_stopping() { stopping_ = true; }
    // Waits for the running requests; the ones still queued are dropped.
    void join_workers();

private:
    dtc_client::DTCClient& client_;
    const std::size_t max_queued_bytes_;
    std::atomic<bool> stopping_{false};

    std::mutex workers_mutex_;
    std::unique_ptr<dtc_client::HandlerPool> workers_;

    std::mutex sockets_mutex_;
    std::vector<std::weak_ptr<ClientSocket>> sockets_;
};

}  // namespace rest
