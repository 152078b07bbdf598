// The synchronisation client's message handler: stores each received trade, balance and position as it arrives.
#pragma once

#include "CustomDTCClient/db_manager.h"
#include "CustomDTCClient/history_answers.h"
#include "lib/base_message_type.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace custom_dtc_client {

// Before it begins a step, the writer waits for this many queued trades, as
// long as more keep coming (none for QUEUE_LINGER: it begins with what it has).
inline constexpr std::size_t MIN_STEP_TRADES = 4096;
inline constexpr std::chrono::milliseconds QUEUE_LINGER{2};
// Trades queued for the writer; a worker that finds this many waits until
// the writer takes them. Room for the next step while one is written.
inline constexpr std::size_t MAX_QUEUED_TRADES = 2 * MIN_STEP_TRADES;

// Runs on the client engine's handler workers, several at once, one call per
// received message that no waiting request, logon or heartbeat consumed:
//   10102 historical trade   INFO, staged in trades_temp with its hash
//   10101 history reject     ERROR, nothing stored
//   401   trade account      INFO, nothing stored
//   600   balance update     INFO, account_balance row replaced
//   306   position update    INFO, positions row added
//   any other type           DEBUG only
//
// Trades are committed in steps: a trade that arrives while another worker
// is writing joins the queue; the writer begins a step once MIN_STEP_TRADES
// are queued or the queue has stopped growing for QUEUE_LINGER, adds what is
// queued meanwhile to the open step, and commits it once the queue is empty
// or the step is full (see DBManager::Staging). Each commit of the encrypted
// file costs disk syncs and rewrites every index page its rows touched, so a
// history answer of thousands of trades, one transaction each or one per
// small group, would not be stored before its account is merged; in steps it
// is stored as fast as it arrives, the lock is held only while rows are
// written, and a lone trade waits QUEUE_LINGER at most. While the writer is
// slower than the workers (a long step, a merge holding the database), the
// queue holds MAX_QUEUED_TRADES at most: a worker with a trade waits, and
// with the workers waiting, the engine reads no more.
//
// When given `answers`, it stages only the trades of the current cycle's own
// history requests (asked under the database lock, so that a cycle cannot
// begin between the question and the commit), reports there each trade of a
// history request once the trade's group is written (or lost), so that the
// cycle can tell a whole answer from one whose trades are still queued here,
// and reports a database error while storing an account's balance or
// positions, so that the cycle leaves that account unmerged and says why.
class SyncMessageHandler {
public:
    explicit SyncMessageHandler(DBManager& db, HistoryAnswers* answers = nullptr);

    SyncMessageHandler(const SyncMessageHandler&) = delete;
    SyncMessageHandler& operator=(const SyncMessageHandler&) = delete;

    // Handles one message. A database error, or a trade whose values cannot
    // be stored, passes to the caller (the engine's worker), after the other
    // queued trades have been written.
    void on_message_thread(const lib::BaseMessageType& message);

    // Trades committed to trades_temp so far.
    std::uint64_t staged_trades() const { return staged_.load(); }
    // Trades queued for the writer now.
    std::size_t queued_trades() const;

    // The client stops: a wait for room in the queue ends, now and later;
    // a trade that comes afterwards is not queued, and the writer leaves
    // what is still queued.
    void stop();

private:
    // Works out the trade's row and queues it (and sets `queued`), then
    // writes the queue unless another worker already does.
    void stage_trade(const lib::Json& trade, std::optional<std::int64_t> request_id, bool& queued);
    // Writes the queue until it stays empty; run by one worker at a time.
    void write_queue();
    // Waits, queue unlocked, until MIN_STEP_TRADES are queued or the queue
    // stops growing; `hold` holds queue_mutex_.
    void gather(std::unique_lock<std::mutex>& hold);
    void report_written(std::span<const std::int64_t> request_ids, const std::optional<std::string>& error);
    // Runs one store of the account's balance or positions.
    template <typename Store>
    void store_for_account(const lib::Json& map, Store&& store);

    DBManager& db_;
    HistoryAnswers* const answers_;
    mutable std::mutex queue_mutex_;
    std::vector<StagedRow> pending_;
    // The request id of each queued trade, in the same order.
    std::vector<std::optional<std::int64_t>> pending_requests_;
    bool writing_ = false;
    // Signalled when the writer takes the queue, for the workers waiting for room.
    std::condition_variable room_;
    unsigned waiting_for_room_ = 0;
    bool stopped_ = false;
    std::atomic<std::uint64_t> staged_{0};
};

}  // namespace custom_dtc_client
