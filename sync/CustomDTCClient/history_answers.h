// Follows the history answers of the current cycle, so that an account is merged only from a whole answer of its own request.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace custom_dtc_client {

// A history answer carries no count and no end marker: the only sign that it
// is whole is that its trades have stopped coming. The merge deletes every
// unannotated row of the account that the answer did not bring, so merging
// an answer that is still arriving, or whose connection closed in the middle
// of it, deletes the trades that were still to come. Nor can a request that
// has received nothing yet be told from one whose answer starts late, so it
// is waited for like an answer still arriving, up to the merge's deadline;
// only then (or once its request is rejected, or its connection closed) does
// it count as an answer with no trade.
//
// The cycle names the history requests it sends; the receive thread reports
// each trade of one of them as it arrives (before the handler sees it), the
// message handler asks whether a trade belongs to one of them before it
// stages it (a late answer of an earlier request must never be merged as the
// current one), and reports each trade once its group is written to
// trades_temp (or could not be), and the connection reports its end. An
// answer is whole once all its received trades are written and none came
// within the quiet time. Safe from any thread.
class HistoryAnswers {
public:
    using Clock = std::chrono::steady_clock;

    enum class State {
        whole,        // every received trade written and none within the quiet time (or nothing will come)
        arriving,     // a trade within the quiet time, received trades not written yet, or nothing received yet
        interrupted,  // the connection closed while the answer was arriving
        not_stored,   // a database error while storing the account's answers
        stopped,      // the client stops
    };

    explicit HistoryAnswers(std::chrono::milliseconds quiet);

    HistoryAnswers(const HistoryAnswers&) = delete;
    HistoryAnswers& operator=(const HistoryAnswers&) = delete;

    // A new cycle: the earlier cycle's requests are no longer followed, and
    // their trades are no longer admitted.
    void begin_cycle();
    // The cycle is about to send the history request `request_id` of `account`.
    void expect(std::int64_t request_id, std::string account = {});

    // One trade of `request_id` was received (counted in the order of arrival).
    void trade_received(std::int64_t request_id, Clock::time_point at = Clock::now());
    // The server rejected the history request: no trade will come for it.
    void request_rejected(std::int64_t request_id);
    // Whether a received trade belongs to a request of this cycle, and may be
    // staged; a trade of any other request (or of none) is counted instead.
    bool admit(std::optional<std::int64_t> request_id);
    // `admit` for each of a group of trades at once, in order.
    std::vector<bool> admit_each(std::span<const std::optional<std::int64_t>> request_ids);
    // The trades refused by `admit` since the last call.
    std::uint64_t take_other_trades();
    // The handler has written the trades of these requests to trades_temp (a
    // trade refused for its values counts as written, since it is never in
    // trades either), or lost them to the database error `error`.
    void trades_written(std::span<const std::int64_t> request_ids, const std::optional<std::string>& error = {});
    // A database error while storing something of `account` this cycle (its
    // balance, its positions, or trades_temp could not be emptied).
    void store_failed(const std::string& account, const std::string& error);
    // The connection ended: every answer still arriving is interrupted, and
    // a request that has received nothing will receive nothing.
    void connection_lost(Clock::time_point at = Clock::now());
    // The client stops: every wait ends, now and later.
    void stop();

    // The answer's state at `now`, without waiting, for a merge whose wait
    // ends at `deadline` (a request that has received nothing is waited for
    // until then).
    State state_of(std::int64_t request_id, Clock::time_point deadline, Clock::time_point now = Clock::now()) const;
    // Waits while the answer is arriving, until `deadline` at the latest;
    // then its state (arriving only when the deadline came first).
    State wait_for(std::int64_t request_id, Clock::time_point deadline);
    // The first database error that left the answer not stored, if any.
    std::optional<std::string> error_of(std::int64_t request_id) const;

private:
    struct Answer {
        std::int64_t request_id = 0;
        std::string account;
        std::uint64_t received = 0;
        std::uint64_t written = 0;
        Clock::time_point last_received{};
        bool interrupted = false;
        // No trade will come: rejected, or its connection closed before any did.
        bool ended = false;
        std::optional<std::string> error;
    };

    Answer* find(std::int64_t request_id);
    // `admit` under mutex_.
    bool admit_locked(std::optional<std::int64_t> request_id);
    const Answer* find(std::int64_t request_id) const;
    State state_locked(const Answer* answer, Clock::time_point deadline, Clock::time_point now) const;

    const std::chrono::milliseconds quiet_;
    mutable std::mutex mutex_;
    // Woken when an answer starts, trades are written, the connection ends or
    // the client stops; a later received trade only moves the end of the
    // quiet time, which the waiter looks at again when it comes.
    std::condition_variable changed_;
    // One per account of the cycle: a few at most.
    std::vector<Answer> answers_;
    std::uint64_t other_trades_ = 0;
    bool stopped_ = false;
};

}  // namespace custom_dtc_client
