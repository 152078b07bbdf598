// The synchronisation client: a DTC client that keeps every real trade account's history, balance and positions in the trades database.
#pragma once

#include "CustomDTCClient/cycle_pauses.h"
#include "CustomDTCClient/db_manager.h"
#include "CustomDTCClient/history_answers.h"
#include "CustomDTCClient/message_handler.h"
#include "dtc_client/dtc_client.h"
#include "lib/json_text.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace custom_dtc_client {

inline constexpr std::string_view DB_NAME = "trades.db";
inline constexpr std::int64_t DEFAULT_REQUEST_ID = 1234;

// Where the client keeps its database, how long its cycle pauses, and how
// long a connection may stay silent before it is closed as dead.
struct ClientSettings {
    std::filesystem::path db_path;
    CyclePauses pauses;
    std::chrono::milliseconds silence_limit = dtc_client::SILENCE_LIMIT;

    // trades.db in the executable's folder, and the shipped pauses and
    // silence limit unless the test-only settings are set.
    static ClientSettings shipped();
};

// Once logged on, one synchronisation thread lists the trade accounts,
// records the real ones (names not beginning "Sim") and then, cycle after
// cycle, asks for each one's trade history, balance and positions, waits for
// the answers and merges the received trades into `trades` by their hash.
// The answers are stored as they arrive by the message handler, on the
// engine's handler workers. All of them share `db`.
//
// An account is merged only from a whole history answer of the cycle's own
// request (see HistoryAnswers for when an answer counts as whole): after the
// fixed answer wait the merge waits on while the account's answer is still
// arriving or has not begun (up to a limit), and
// an account whose answer is still arriving then, or whose connection
// closed in the middle of it, keeps its rows this cycle (one WARNING line
// says why). A database error while storing or merging an account's answers
// is logged at ERROR with the account and leaves it unmerged this cycle; the
// thread goes on, and the next cycle tries again.
class CustomDTCClient : public dtc_client::DTCClient {
public:
    // The program's construction: the process's command line (through the
    // engine, whose failures end the construction), trades.db beside the
    // executable. Sends nothing; `start` connects and logs on.
    CustomDTCClient(std::string symbol, std::string trade_account, std::int64_t start_unix_ts,
                    std::int64_t request_id = DEFAULT_REQUEST_ID);
    // The same with the command line `argv` (argument zero first) and the settings given.
    CustomDTCClient(std::vector<std::string> argv, ClientSettings settings, std::string symbol,
                    std::string trade_account, std::int64_t start_unix_ts,
                    std::int64_t request_id = DEFAULT_REQUEST_ID);

    // Ends the synchronisation thread at its next step and waits for it and
    // for the handler workers, which first store what is still queued.
    ~CustomDTCClient() override;

    // The accounts the server lists, each name once, none empty, in the
    // server's order; empty (after an ERROR line) when the list cannot be had.
    std::vector<std::string> get_trade_accounts();

    // Sends the map as one frame, its members in insertion order.
    void send_json_message(const lib::OrderedJson& map);

    // The synchronisation thread's body: returns only when the client stops
    // (or an error escapes it).
    void post_login_thread();

    // The message handler, on a handler worker.
    void on_message_thread(const dtc_client::MessagePtr& message);

    // Logs the end of the connection, and marks the answers it was carrying as interrupted.
    void on_close() override;

    // Trades the handler has committed to trades_temp so far.
    std::uint64_t staged_trades() const { return handler_.staged_trades(); }
    const CyclePauses& pauses() const { return pauses_; }

    std::string symbol;
    std::string trade_account;  // kept; the cycle works on the listed accounts
    std::int64_t start_unix_ts;
    // The last request id used; only the synchronisation thread changes it.
    std::int64_t request_id;
    DBManager db;

protected:
    void handle_message(dtc_client::MessagePtr message) override;
    bool handles_messages() const override { return true; }
    void post_login() override;
    bool has_post_login() const override { return true; }
    void before_hand_off(const dtc::MessageRecord& message) override;
    void on_stopping() override;

private:
    // One cycle over the real accounts; false when the client stopped during it.
    bool run_cycle(const std::vector<std::string>& real_accounts);
    // Merges the account from the whole answer of `history_request`, or
    // warns and leaves its rows: nothing when the client stopped meanwhile,
    // else false when a database error (logged) left it unmerged. A stop
    // during the merge's writes ends it between two steps with WriteStopped.
    std::optional<bool> merge_account(const std::string& account, std::int64_t history_request,
                                      std::chrono::steady_clock::time_point deadline);
    // Records the account in `accounts`; the error's text when the
    // database refused it (it is tried again next cycle).
    std::optional<std::string> record_account(const std::string& account);
    // Waits `duration`, or less when the client stops; false when it stopped.
    bool pause(std::chrono::milliseconds duration);
    // Ends the pauses and the waits for answers at once, and the database's
    // stepped writes at their next step: the client stops.
    void wake_pauses();

    CyclePauses pauses_;
    HistoryAnswers answers_;
    SyncMessageHandler handler_;
    // Real accounts the database refused to record; only the synchronisation thread uses it.
    std::vector<std::string> unrecorded_;

    std::mutex pause_mutex_;
    std::condition_variable pause_wakeup_;
    bool closing_ = false;
};

}  // namespace custom_dtc_client
