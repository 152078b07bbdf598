// Writes a long run of rows as a series of short transactions, so that the journal never waits long for the file.
#pragma once

#include "CustomDTCClient/sqlite_db.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>

namespace custom_dtc_client {

// A step ends once it holds this many rows of work, or once the time it has
// held the write lock and what its commit is expected to take reach
// STEP_BUDGET: the journal's store calls wait for the lock meanwhile. The
// commit often takes longer than the rows (each dirty page is enciphered and
// written twice, to the journal file and to the database), and it is
// expected to take as long as the connection's last one.
inline constexpr std::size_t MAX_STEP_ROWS = 50000;
inline constexpr std::chrono::milliseconds STEP_BUDGET{150};
// Steps follow one another with no pause only while the stretch they make,
// counting the next as long as the last, stays within STEP_BUDGET; the next
// one then waits this long first, so that a store call of the journal waiting
// for the lock gets it in between: SQLite's lock is no queue, and a step
// begun right after a commit would win it again and again.
inline constexpr std::chrono::milliseconds STEP_GAP{5};

// How long one step may grow: the limits above, or smaller ones in tests.
struct StepLimits {
    std::size_t max_rows = MAX_STEP_ROWS;
    std::chrono::milliseconds budget = STEP_BUDGET;
};

// Keeps the stretches of one connection's write transactions short.
class WritePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Before a write transaction begins: waits STEP_GAP when the writes
    // since the last pause, and a transaction as long as the last one,
    // would go on for STEP_BUDGET.
    void before_write();
    // After a write transaction ended (committed or not).
    void after_write();
    // After a commit that took `took`.
    void committed(Clock::duration took) { last_commit_ = took; }
    // How long the next commit is expected to take.
    Clock::duration expected_commit() const { return last_commit_; }

private:
    Clock::duration last_commit_{};
    Clock::time_point stretch_began_{};
    Clock::time_point step_began_{};
    Clock::time_point last_ended_{};
    Clock::duration last_step_{};
};

// A long write ended between two steps because the program stops: not a
// database error, the steps written are whole and the rest is left to the
// next run.
class WriteStopped : public std::runtime_error {
public:
    WriteStopped() : std::runtime_error("the write was stopped between two steps") {}
};

// The transactions of one long write. Each step is one transaction that
// leaves a whole file, so a program killed between two steps loses only the
// steps still to come, which the next cycle writes again. A step that is not
// committed (an error, the destructor) rolls back alone; the steps before it
// stay. The caller holds whatever guards the connection.
//
// Once `stop` (when given) is set, the next row that may begin a step
// commits the open step instead and throws WriteStopped, so the write ends
// within one row. The open step is committed rather than rolled back: it
// leaves a whole file either way, its commit is short (a step holds
// STEP_BUDGET of work at most, and less when cut short), and what it wrote
// is not written again by the next run.
class SteppedWrite {
public:
    explicit SteppedWrite(Connection& conn, WritePacer* pacer = nullptr, StepLimits limits = {},
                          const std::atomic<bool>* stop = nullptr);
    ~SteppedWrite();
    SteppedWrite(const SteppedWrite&) = delete;
    SteppedWrite& operator=(const SteppedWrite&) = delete;

    // Opens a step when none is open; call before each row's statements.
    // Once `stop` is set, commits the open step and throws WriteStopped
    // instead, unless the last row kept the step open for this one.
    void begin_row();
    // Counts the row just written, and commits the step when it is full and
    // `may_end` (false keeps rows that belong together in one step).
    void end_row(bool may_end = true);
    // Commits the open step, if any.
    void commit();
    // Whether a step is open (its rows not committed yet).
    bool open() const { return step_.has_value(); }

private:
    bool stopping() const;

    Connection& conn_;
    WritePacer* const pacer_;
    const StepLimits limits_;
    const std::atomic<bool>* const stop_;
    std::optional<TransactionGuard> step_;
    std::size_t rows_ = 0;
    // Whether the last row let the step end after it.
    bool may_end_ = true;
    std::chrono::steady_clock::time_point began_{};
};

}  // namespace custom_dtc_client
