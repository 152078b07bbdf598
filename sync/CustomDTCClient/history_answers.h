// Follows the history answers of the current cycle, so that an account is merged only from a whole answer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace custom_dtc_client {

// A history answer carries no count and no end marker: the only sign that it
// is whole is that its trades have stopped coming. The merge deletes every
// unannotated row of the account that the answer did not bring, so merging
// an answer that is still arriving, or whose connection closed in the middle
// of it, deletes the trades that were still to come.
//
// The cycle names the history requests it sends; the receive thread reports
// each trade of one of them as it arrives (before the handler sees it), the
// message handler reports each trade once its group is written to
// trades_temp (or could not be), and the connection reports its end. An
// answer is whole once all its received trades are written and none came
// within the quiet time. Trades of requests the cycle did not name are not
// followed. Safe from any thread.
class HistoryAnswers {
public:
    using Clock = std::chrono::steady_clock;

    enum class State {
        whole,        // nothing received, or every trade written and none within the quiet time
        arriving,     // a trade within the quiet time, or received trades not written yet
        interrupted,  // the connection closed while the answer was arriving
        not_stored,   // received trades that could not be written (a database error)
        stopped,      // the client stops
    };

    explicit HistoryAnswers(std::chrono::milliseconds quiet);

    HistoryAnswers(const HistoryAnswers&) = delete;
    HistoryAnswers& operator=(const HistoryAnswers&) = delete;

    // A new cycle: the earlier cycle's requests are no longer followed.
    void begin_cycle();
    // The cycle is about to send the history request `request_id`.
    void expect(std::int64_t request_id);

    // The receive thread got one trade of `request_id`.
    void trade_received(std::int64_t request_id, Clock::time_point at = Clock::now());
    // The handler has written the trades of these requests to trades_temp
    // (`stored`; a trade refused for its values counts as written, since it
    // is never in trades either), or lost them to a database error.
    void trades_written(std::span<const std::int64_t> request_ids, bool stored);
    // The connection ended: every answer still arriving is interrupted.
    void connection_lost(Clock::time_point at = Clock::now());
    // The client stops: every wait ends, now and later.
    void stop();

    // The answer's state at `now`, without waiting.
    State state_of(std::int64_t request_id, Clock::time_point now = Clock::now()) const;
    // Waits while the answer is arriving, until `deadline` at the latest;
    // then its state (arriving only when the deadline came first).
    State wait_for(std::int64_t request_id, Clock::time_point deadline);

private:
    struct Answer {
        std::int64_t request_id = 0;
        std::uint64_t received = 0;
        std::uint64_t written = 0;
        Clock::time_point last_received{};
        bool interrupted = false;
        bool lost = false;
    };

    Answer* find(std::int64_t request_id);
    const Answer* find(std::int64_t request_id) const;
    State state_locked(const Answer* answer, Clock::time_point now) const;

    const std::chrono::milliseconds quiet_;
    mutable std::mutex mutex_;
    // Woken when trades are written, the connection ends or the client stops;
    // a newly received trade only moves the end of the quiet time, which the
    // waiter looks at again when it comes.
    std::condition_variable changed_;
    // One per account of the cycle: a few at most.
    std::vector<Answer> answers_;
    bool stopped_ = false;
};

}  // namespace custom_dtc_client
