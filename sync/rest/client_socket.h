// A bridge client socket as the subscription list sees it: a bounded queue of whole text messages.
#pragma once

#include "dtc_client/subscriber_socket.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace rest {

// Messages to one WebSocket client wait here until the connection's writer
// takes them, so that neither the thread that receives DTC messages nor a
// session ever waits for the network. A client that lets more than the
// bound of bytes pile up is too slow to follow the market: its socket is
// closed rather than fed a stream with holes, and the engine then ends its
// subscriptions. The bound counts the bytes not yet taken by the writer, so
// at most twice the bound is held for one client.
class ClientSocket final : public dtc_client::SubscriberSocket {
public:
    // `wake` asks the connection's writer to look at the socket; it is
    // called with the socket's lock held and must only post work.
    ClientSocket(std::size_t max_queued_bytes, std::function<void()> wake);

    // Queues one message and wakes an idle writer. Throws
    // dtc_client::SocketClosedError when the socket is closed, or when this
    // message would pass the bound (which closes the socket).
    void send_text(std::string text) override;

    // Writer side: moves every queued message to the back of `batch`. False
    // when there was none; the writer then counts as idle until the next send.
    bool take_queued(std::deque<std::string>& batch);

    // Closes the socket for sends: queued messages are dropped and the writer
    // is never woken again. Idempotent.
    void close();
    bool closed() const;
    // True when the socket was closed because its client fell too far behind.
    bool overflowed() const;

private:
    const std::size_t max_queued_bytes_;
    mutable std::mutex mutex_;
    std::function<void()> wake_;
    std::deque<std::string> queue_;
    std::size_t queued_bytes_ = 0;
    bool writer_busy_ = false;
    bool closed_ = false;
    std::atomic<bool> overflowed_{false};
};

}  // namespace rest
