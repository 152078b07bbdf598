// A small WebSocket client for tests: connects to ws://host:port/path, sends texts and collects the text frames.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace dtc_test {

struct WsUrl {
    std::string host;
    std::string port;
    std::string target;  // "/" when the URL has no path
};

// Reads "ws://host:port[/path]"; throws std::invalid_argument for anything else.
WsUrl parse_ws_url(std::string_view url);

class WsClient {
public:
    WsClient();
    ~WsClient();
    WsClient(const WsClient&) = delete;
    WsClient& operator=(const WsClient&) = delete;

    // Connects and completes the handshake on the calling thread, then reads on the client's own thread
    // ("dtc-test-cli"); throws on failure.
    void connect(std::string_view url, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Queues one text frame, sent exactly as given.
    void send(std::string text);
    // The next received text not taken yet, waiting at most timeout.
    std::optional<std::string> next_text(std::chrono::milliseconds timeout);
    // Every text received so far.
    std::vector<std::string> texts() const;
    bool wait_for_texts(std::size_t count, std::chrono::milliseconds timeout) const;
    bool closed() const;
    // Close handshake, waiting at most timeout for its end.
    void close(std::chrono::milliseconds timeout = std::chrono::seconds(2));

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dtc_test
