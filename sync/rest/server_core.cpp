/*
 * Holds the request workers and the list of open client sockets, and takes both down in a fixed
 * order. Requests enter through run_request and sockets through add_socket, each under its own
 * mutex and after a look at the stopping flag. The flag must be set before close_sockets and
 * join_workers run, or new work could still enter behind them.
 */
#include "rest/server_core.h"

#include "dtc_client/dtc_client.h"
#include "dtc_client/handler_pool.h"
#include "lib/logging.h"

namespace rest {

ServerCore::ServerCore(dtc_client::DTCClient& client, const ServerOptions& options)
    : client_(client),
      max_queued_bytes_(options.max_queued_bytes),
      workers_(std::make_unique<dtc_client::HandlerPool>(options.request_workers, "rest-request")) {}

ServerCore::~ServerCore() {
    set_stopping();
    close_sockets();
    join_workers();
}

std::int64_t ServerCore::get_next_request_id() { return client_.get_next_request_id(); }

void ServerCore::run_request(std::function<void()> task) {
    std::lock_guard lock(workers_mutex_);
    if (!workers_ || stopping()) return;
    workers_->submit([this, task = std::move(task)] {
        // Checked again because the task may have waited in the queue since it was submitted.
        if (stopping()) return;
        try {
            task();
        } catch (const std::exception& error) {
            lib::log_error("Error %s", error.what());
        } catch (...) {
            lib::log_error("Error unknown");
        }
    });
}

void ServerCore::add_socket(const std::shared_ptr<ClientSocket>& socket) {
    {
        std::lock_guard lock(sockets_mutex_);
        if (!stopping()) {
            // Ended sessions leave expired entries; clearing them here keeps the list from growing
            // with every past connection.
            std::erase_if(sockets_, [](const auto& weak) { return weak.expired(); });
            sockets_.push_back(socket);
            return;
        }
    }
    socket->close();
}

void ServerCore::close_sockets() {
    std::vector<std::weak_ptr<ClientSocket>> sockets;
    {
        std::lock_guard lock(sockets_mutex_);
        // Swapping lets the closing below run without the lock, and a second call finds nothing to
        // do.
        sockets.swap(sockets_);
    }
    for (const auto& weak : sockets) {
        const auto socket = weak.lock();
        if (!socket) continue;
        socket->close();
        try {
            client_.data_unsubscribe_all_for_socket(socket);
        } catch (const std::exception& error) {
            lib::log_error("Error %s", error.what());
        }
    }
}

void ServerCore::join_workers() {
    std::unique_ptr<dtc_client::HandlerPool> workers;
    {
        std::lock_guard lock(workers_mutex_);
        workers.swap(workers_);
    }
    // The pool's destructor waits for the running tasks; the queued ones see
    // `stopping` and return at once.
    workers.reset();
}

}  // namespace rest
