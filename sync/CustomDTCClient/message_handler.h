// The synchronisation client's message handler: stores each received trade, balance and position as it arrives.
#pragma once

#include "CustomDTCClient/db_manager.h"
#include "CustomDTCClient/history_answers.h"
#include "lib/base_message_type.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace custom_dtc_client {

// Runs on the client engine's handler workers, several at once, one call per
// received message that no waiting request, logon or heartbeat consumed:
//   10102 historical trade   INFO, staged in trades_temp with its hash
//   10101 history reject     ERROR, nothing stored
//   401   trade account      INFO, nothing stored
//   600   balance update     INFO, account_balance row replaced
//   306   position update    INFO, positions row added
//   any other type           DEBUG only
//
// Trades are committed in groups: a trade that arrives while another worker
// is writing joins the queue, and the writer commits everything queued in
// one transaction. Each commit of the encrypted file costs about a
// millisecond of disk syncs, so a history answer of thousands of trades, one
// transaction each, would not be stored before its account is merged; with
// the groups it is stored as fast as it arrives, and a trade is never held
// back waiting for others (an idle writer commits it at once).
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

private:
    // Works out the trade's row and queues it (and sets `queued`), then
    // writes the queue unless another worker already does.
    void stage_trade(const lib::Json& trade, std::optional<std::int64_t> request_id, bool& queued);
    void report_written(std::span<const std::int64_t> request_ids, const std::optional<std::string>& error);
    // Runs one store of the account's balance or positions.
    template <typename Store>
    void store_for_account(const lib::Json& map, Store&& store);

    DBManager& db_;
    HistoryAnswers* const answers_;
    std::mutex queue_mutex_;
    std::vector<StagedRow> pending_;
    // The request id of each queued trade, in the same order.
    std::vector<std::optional<std::int64_t>> pending_requests_;
    bool writing_ = false;
    std::atomic<std::uint64_t> staged_{0};
};

}  // namespace custom_dtc_client
