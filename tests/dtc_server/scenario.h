// The script a test DTC server plays: accounts, their history, and how it answers each request type.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dtc_test {

using Json = nlohmann::json;

// How an answer is laid out on the wire: one member per field, or the field values by position under "F".
enum class ReplyForm { keyed, compact };

// What the server does with one request type ("replies" of the scenario, keyed by the request's Type).
struct ReplyPolicy {
    ReplyForm form = ReplyForm::keyed;
    int delay_ms = 0;                          // wait before the answer goes out
    int duplicates = 0;                        // extra copies of the whole answer, sent right after it
    int spread_ms = 0;                         // send the answer's messages evenly over this long (0: at once)
    int slow_answers = 0;                      // delay, spread and pause only the first N answers of this type (0: all)
    int pause_after = 0;                       // pause the answer after this many of its messages (0: no pause)...
    int pause_ms = 0;                          // ...for this long (the rest of a spread answer moves on by as much)
    bool withhold = false;                     // never answer this type
    std::optional<std::string> reject;         // answer with the type's reject message carrying this text
    std::optional<std::vector<Json>> messages; // canned answer replacing the built-in one
};

struct LogonScript {
    Json result = 1;                           // "Result" of the logon response; null leaves it out
    std::string result_text = "Logon successful";
    std::string server_name = "dtc_test_server";
    bool close_on_failure = false;             // close the connection after a refused logon
};

// WebSocket close handshake, the TCP socket closed at once, or half a frame and then silence (the connection
// left open, nothing sent any more, the client's frames still read).
enum class DisconnectMode { close, drop, stall };

struct DisconnectScript {
    int after_frames = 0;                      // close after handling this many received frames (0: never)
    int after_ms = 0;                          // close this long after the handshake (0: never)
    int connections = 1;                       // applies to the first N connections since the script was set (0: all)
    DisconnectMode mode = DisconnectMode::close;
};

struct Scenario {
    LogonScript logon;
    int heartbeat_interval_ms = 0;             // server heartbeats once logged on (0: none)
    bool answer_client_heartbeats = false;     // a DTC client answers every server heartbeat, so this loops if on
    // Answers go out in the order of their requests: one waits until the answers before it, late, spread or
    // paused ones included, have all gone out. Off, a late answer lets later ones go out before or between its
    // messages.
    bool in_order = false;

    std::vector<std::string> accounts;                          // in the order the server lists them
    std::map<std::string, std::vector<Json>> trades;            // account -> HistoricalTradesResponse fields
    std::map<std::string, Json> balances;                       // account -> AccountBalanceUpdate fields
    std::map<std::string, std::vector<Json>> positions;         // account -> PositionUpdate fields
    std::map<std::string, std::vector<Json>> historical_balances; // account -> HistoricalAccountBalanceResponse fields
    std::map<std::string, std::vector<Json>> order_fills;       // account -> HistoricalOrderFillResponse fields
    std::vector<Json> exchanges;                                // ExchangeListResponse fields
    std::map<std::string, Json> security_definitions;           // symbol -> SecurityDefinitionResponse fields

    std::vector<Json> market_data;             // update templates streamed per market-data subscription
    std::vector<Json> market_depth;            // update templates streamed per market-depth subscription
    int stream_interval_ms = 100;
    int stream_count = 0;                      // updates per subscription (0: until unsubscribed)

    std::map<int, ReplyPolicy> replies;        // request Type -> policy; absent types get the default policy
    std::vector<Json> after_logon;             // pushed after a successful logon: texts raw, anything else as JSON
    DisconnectScript disconnect;

    // The policy for a request type (the default one when the script names none).
    const ReplyPolicy& policy(int request_type) const;

    // Strict reading: an unknown member or a value of the wrong kind is an error naming it.
    static Scenario from_json(const Json& value);
    static Scenario load(const std::filesystem::path& file);
    Json to_json() const;
};

}  // namespace dtc_test
