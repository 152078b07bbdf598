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

// A history answer carries no count and no end marker. The merge deletes
// every unannotated row of the account that the answer did not bring, so
// merging an answer that is still arriving, or whose connection closed in the
// middle of it, deletes the trades that were still to come; and a platform
// under load may pause for seconds inside an answer, so trades that have
// stopped coming for a moment are no sign of its end.
//
// What does tell it: a platform that works through its requests in order
// answers the account's balance and positions requests, sent right after the
// history request on the same connection, only once the whole history has
// gone out.
// So an answer counts as whole once it has been quiet for the quiet time and
// a reply to one of those later requests has come after its latest trade.
// A platform that answers them first (before the history, or before the
// history's latest trade) gives no such sign: its answer counts as whole once
// it has been quiet for the longer unconfirmed quiet time. While neither
// later request has been answered at all, the answer may still be going on
// (a pause of an in-order platform), and it is waited for up to the merge's
// deadline.
//
// Nor can a request that has received nothing yet be told from one whose
// answer starts late, so it is waited for like an answer still arriving, up to
// the merge's deadline; only then (or once its request is rejected, or its
// connection closed) does it count as an answer with no trade.
//
// The cycle names the history requests it sends, and the requests it sends
// after each on the same connection; the receive thread reports, in the order
// of arrival, each trade of a history request and each reply to a later
// request (before the handler sees them); the message handler asks whether a
// trade belongs to one of the history requests before it stages it (a late
// answer of an earlier request must never be merged as the current one), and
// reports each trade once its group is written to trades_temp (or could not
// be), and the connection reports its end. An answer is whole once all its
// received trades are written and it is quiet as above. Safe from any thread.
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

    // `quiet`: how long an answer confirmed by a later reply must have been
    // quiet; `unconfirmed_quiet`: how long one whose later replies all came
    // before its latest trade must have been.
    HistoryAnswers(std::chrono::milliseconds quiet, std::chrono::milliseconds unconfirmed_quiet);

    HistoryAnswers(const HistoryAnswers&) = delete;
    HistoryAnswers& operator=(const HistoryAnswers&) = delete;

    // A new cycle: the earlier cycle's requests are no longer followed, and
    // their trades are no longer admitted.
    void begin_cycle();
    // The cycle is about to send the history request `request_id` of `account`.
    void expect(std::int64_t request_id, std::string account = {});
    // The cycle is about to send `request_id` on the same connection after
    // the history request `history_request`, whose answer an in-order
    // platform sends first.
    void follow(std::int64_t history_request, std::int64_t request_id);

    // One trade of `request_id` was received (counted in the order of arrival).
    void trade_received(std::int64_t request_id, Clock::time_point at = Clock::now());
    // The server rejected the history request: no trade will come for it.
    void request_rejected(std::int64_t request_id);
    // A message that is no trade of a history request carried `request_id`
    // (counted in the order of arrival, with the trades): when it replies to
    // a request sent after a history request, that answer's trades so far
    // came before it.
    void reply_received(std::int64_t request_id);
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
        // The requests sent after it on the same connection.
        std::vector<std::int64_t> followers;
        // A reply to one of them has come...
        bool replied = false;
        // ...and none of the answer's trades since.
        bool confirmed = false;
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
    // How long the answer must have been quiet to be whole, as things stand;
    // nothing while no later reply has come.
    std::optional<Clock::duration> quiet_needed(const Answer& answer) const;

    const std::chrono::milliseconds quiet_;
    const std::chrono::milliseconds unconfirmed_quiet_;
    mutable std::mutex mutex_;
    // Woken when an answer starts, trades are written, a later reply comes,
    // the connection ends or the client stops; a later received trade only
    // moves the end of the quiet time, which the waiter looks at again when
    // it comes.
    std::condition_variable changed_;
    // One per account of the cycle: a few at most.
    std::vector<Answer> answers_;
    std::uint64_t other_trades_ = 0;
    bool stopped_ = false;
};

}  // namespace custom_dtc_client
