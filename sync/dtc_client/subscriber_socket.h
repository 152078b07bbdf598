// What the engine needs of a bridge client socket that receives forwarded market data.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace dtc_client {

// The socket is closed or broken. The only error the forwarding step treats
// as the end of a socket's subscriptions; every other error ends the handling
// of the message being forwarded.
class SocketClosedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bridge client socket as the subscription list sees it. The bridge owns
// the connection; the engine holds a shared pointer so that a subscription
// never outlives the object it refers to. Two subscriptions refer to the same
// socket when their pointers are equal.
class SubscriberSocket {
public:
    virtual ~SubscriberSocket() = default;

    // Queues one whole text message for the client and returns at once; it
    // never waits for the network, because it is called on the thread that
    // receives DTC messages. Messages go out in the order they were queued,
    // never interleaved. Throws SocketClosedError once the socket is closed.
    virtual void send_text(std::string text) = 0;
};

using SocketPtr = std::shared_ptr<SubscriberSocket>;

}  // namespace dtc_client
