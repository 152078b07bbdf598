/*
 * Cuts a long write into short transactions. begin_row opens a step if none is open, end_row
 * counts the row and commits a full step, and the optional WritePacer is told of each step's start
 * and end so it can pause between them.
 */
#include "CustomDTCClient/write_steps.h"

#include <thread>

namespace custom_dtc_client {

void WritePacer::before_write() {
    const auto now = Clock::now();
    // The lock was free for a while: the journal had its chance.
    if (now - last_ended_ >= STEP_GAP) {
        stretch_began_ = step_began_ = now;
        return;
    }
    // Another step as long as the last one still ends within the budget.
    if (now - stretch_began_ + last_step_ < STEP_BUDGET) {
        // With a 150 ms budget, an 80 ms stretch and a 60 ms last step make 140, so no pause; 90
        // and 60 reach 150 and wait.
        step_began_ = now;
        return;
    }
    std::this_thread::sleep_for(STEP_GAP);
    stretch_began_ = step_began_ = Clock::now();
}

void WritePacer::after_write() {
    last_ended_ = Clock::now();
    last_step_ = last_ended_ - step_began_;
}

SteppedWrite::SteppedWrite(Connection& conn, WritePacer* pacer, StepLimits limits, const std::atomic<bool>* stop)
    : conn_(conn), pacer_(pacer), limits_{limits.max_rows == 0 ? 1 : limits.max_rows, limits.budget}, stop_(stop) {}

bool SteppedWrite::stopping() const { return stop_ && stop_->load(std::memory_order_relaxed); }

SteppedWrite::~SteppedWrite() {
    // An open step rolls back with its guard.
    if (step_ && pacer_) {
        // The rollback comes first, so that after_write records a time when the transaction has
        // ended.
        step_.reset();
        pacer_->after_write();
    }
}

void SteppedWrite::begin_row() {
    // may_end_ starts true, so a stop set before the first row throws with nothing written.
    if (may_end_ && stopping()) {
        commit();
        throw WriteStopped();
    }
    if (step_) return;
    if (pacer_) pacer_->before_write();
    step_.emplace(conn_);
    rows_ = 0;
    began_ = std::chrono::steady_clock::now();
}

void SteppedWrite::end_row(bool may_end) {
    ++rows_;
    may_end_ = may_end;
    if (!may_end) return;
    const auto expected_commit = pacer_ ? pacer_->expected_commit() : std::chrono::steady_clock::duration{};
    // If the last commit took 60 ms of a 150 ms budget, the step commits after 90 ms.
    if (rows_ >= limits_.max_rows || std::chrono::steady_clock::now() - began_ + expected_commit >= limits_.budget)
        commit();
}

void SteppedWrite::commit() {
    if (!step_) return;
    const auto start = std::chrono::steady_clock::now();
    // If this throws, step_ stays set and the destructor ends the step.
    step_->commit();
    step_.reset();
    may_end_ = true;
    if (pacer_) {
        pacer_->committed(std::chrono::steady_clock::now() - start);
        pacer_->after_write();
    }
}

}  // namespace custom_dtc_client
