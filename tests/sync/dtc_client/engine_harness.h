// Runs a DTC client engine against the test DTC server on loopback, and records what reaches its hooks.
#pragma once

#include "dtc/message_types/trade_accounts_request.h"
#include "dtc_client/dtc_client.h"
#include "dtc_server/server.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine_test {

using namespace std::chrono_literals;

// Polls `done` until it holds or `timeout` passes; the generous bounds of
// these tests only guard against a hang.
inline bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A command line for a client of the server at `port`: host, port and
// history port, followed by `extra` (the mode and the rest).
inline std::vector<std::string> client_argv(std::uint16_t port, std::vector<std::string> extra = {"-s"}) {
    std::vector<std::string> argv{"dtc_client", "-n", "127.0.0.1", "-p", std::to_string(port), "-q", "11098"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

// Every message the engine hands off, in the order the workers got them.
class MessageSink {
public:
    dtc_client::MessageHandler handler() {
        return [this](dtc_client::MessagePtr message) {
            std::lock_guard lock(mutex_);
            messages_.push_back(std::move(message));
        };
    }
    std::vector<dtc_client::MessagePtr> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::size_t count_of_type(int type) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& m : messages_)
            if (m->message_type() == type) ++n;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<dtc_client::MessagePtr> messages_;
};

// Runs `start` on a thread of its own; stops and joins it when it goes.
class RunningClient {
public:
    explicit RunningClient(dtc_client::DTCClient& client) : client_(client), thread_([this] { client_.start(); }) {}
    ~RunningClient() { stop(); }
    void stop() {
        client_.stop();
        if (thread_.joinable()) thread_.join();
    }
    bool joinable() const { return thread_.joinable(); }

private:
    dtc_client::DTCClient& client_;
    std::thread thread_;
};

// A bridge socket that keeps what it is sent, or refuses it as closed.
class RecordingSocket : public dtc_client::SubscriberSocket {
public:
    void send_text(std::string text) override {
        std::lock_guard lock(mutex_);
        if (closed_) throw dtc_client::SocketClosedError("socket is closed");
        texts_.push_back(std::move(text));
    }
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    std::vector<std::string> texts() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    mutable std::mutex mutex_;
    bool closed_ = false;
    std::vector<std::string> texts_;
};

// The frames of one type the server received, in order.
inline std::vector<dtc_test::ReceivedFrame> frames_of_type(const dtc_test::Server& server, int type) {
    std::vector<dtc_test::ReceivedFrame> out;
    for (auto& frame : server.frames())
        if (frame.type() == type) out.push_back(frame);
    return out;
}

// Whether a request sent now is answered: the connection is open and logged on.
inline bool answers_a_request(dtc_client::DTCClient& client) {
    try {
        const auto id = client.get_next_request_id();
        return client.request_response(id, dtc::TradeAccountsRequest({.request_id = id})).has_value();
    } catch (const lib::ClientError&) {
        return false;
    }
}

}  // namespace engine_test
