/*
 * Hands text messages from sending threads to one connection's writer through a queue guarded by a
 * mutex. A send that finds the writer idle calls the wake callback; the writer must then call
 * take_queued until it returns false, because only that marks it idle and lets a later send wake
 * it again.
 */
#include "rest/client_socket.h"

#include <utility>

namespace rest {

ClientSocket::ClientSocket(std::size_t max_queued_bytes, std::function<void()> wake)
    : max_queued_bytes_(max_queued_bytes), wake_(std::move(wake)) {}

void ClientSocket::send_text(std::string text) {
    std::lock_guard lock(mutex_);
    if (closed_) throw dtc_client::SocketClosedError("Client socket is closed");
    // A text that fills the bound exactly still fits: with a bound of 100 and 90 bytes queued, 10
    // more are taken and 11 close the socket.
    if (queued_bytes_ + text.size() > max_queued_bytes_) {
        closed_ = true;
        overflowed_ = true;
        queue_.clear();
        queued_bytes_ = 0;
        // The writer closes the connection.
        if (wake_) wake_();
        wake_ = nullptr;
        throw dtc_client::SocketClosedError("Client socket fell too far behind and was closed");
    }
    queued_bytes_ += text.size();
    queue_.push_back(std::move(text));
    if (!writer_busy_) {
        writer_busy_ = true;
        if (wake_) wake_();
    }
}

bool ClientSocket::take_queued(std::deque<std::string>& batch) {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) {
        writer_busy_ = false;
        return false;
    }
    writer_busy_ = true;
    for (auto& text : queue_) batch.push_back(std::move(text));
    queue_.clear();
    queued_bytes_ = 0;
    return true;
}

void ClientSocket::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
    queued_bytes_ = 0;
    wake_ = nullptr;
}

bool ClientSocket::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

bool ClientSocket::overflowed() const { return overflowed_.load(); }

}  // namespace rest
