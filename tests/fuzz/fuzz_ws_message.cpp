// Fuzzes the bridge's reading of WebSocket subscription messages: one session's messages, one per line, on both kinds.
#include "dtc_client/dtc_client.h"
#include "fuzz_check.h"
#include "lib/error.h"
#include "lib/logging.h"
#include "rest/ws_session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using lib::Json;

// An engine that never connects; what it would send is written out as it
// would go on the wire, then dropped.
class Client final : public dtc_client::DTCClient {
public:
    Client() : DTCClient({"fuzz", "-n", "127.0.0.1", "-p", "1", "-q", "1", "-s"}, [](dtc_client::MessagePtr) {}) {}
    void send(const lib::BaseMessageType& message) override {
        (void)lib::parse_json_strict(message.to_JSON({.pretty = false, .logging = false}));
    }
};

class Socket final : public dtc_client::SubscriberSocket {
public:
    void send_text(std::string) override {}
};

Client* client = nullptr;

constexpr std::array<std::string_view, 2> KINDS{dtc_client::SubscriptionDataType::MARKET_DATA,
                                                dtc_client::SubscriptionDataType::MARKET_DEPTH};

// What the session does with one message: the answer it queues, or nothing.
void handle(const std::shared_ptr<Socket>& socket, std::string_view kind, std::string_view text) {
    rest::SubscriptionMessage message;
    try {
        message = rest::read_subscription_message(text);
    } catch (const lib::JsonParseError&) {
        return;
    } catch (const std::invalid_argument&) {
        return;
    }
    const bool subscribe = message.is_subscribe();
    if (!subscribe && !message.is_unsubscribe()) return;
    bool success = false;
    try {
        success = subscribe ? client->data_subscribe(socket, message.symbol, kind)
                            : client->data_unsubscribe(socket, message.symbol, kind);
    } catch (const lib::InvalidArgumentsError&) {
        fuzz::check(subscribe && !message.symbol.is_string(), "a subscription refused with a text symbol");
        return;
    }
    fuzz::check(success, "a subscription answered without success");
    const Json answer = lib::parse_json_strict(rest::subscription_answer(message, success));
    fuzz::check(answer.size() == 3 && answer["action"] == message.action && answer["symbol"] == message.symbol,
                "the answer does not repeat the action and symbol as sent");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Debug lines are formatted (and dropped: the log has no handler), as in
    // a bridge that logs them.
    lib::root_logger().set_level(lib::LogLevel::DEBUG);
    client = new Client();
    fuzz::default_stop_signals();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const std::string_view kind : KINDS) {
        const auto socket = std::make_shared<Socket>();
        std::string_view rest = input;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            handle(socket, kind, rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        // The session ends: all of its subscriptions go.
        client->data_unsubscribe_all_for_socket(socket);
    }
    fuzz::check(client->subscriptions().empty(), "a subscription outlived its socket");
    return 0;
}
