#include "CustomDTCClient/history_answers.h"

#include <algorithm>

namespace custom_dtc_client {

namespace {

// The answer of `request_id` in `answers` (const or not), or nullptr.
template <typename Answers>
auto* answer_in(Answers& answers, std::int64_t request_id) {
    const auto found = std::find_if(answers.begin(), answers.end(),
                                    [&](const auto& answer) { return answer.request_id == request_id; });
    return found == answers.end() ? nullptr : &*found;
}

}  // namespace

HistoryAnswers::HistoryAnswers(std::chrono::milliseconds quiet) : quiet_(quiet) {}

void HistoryAnswers::begin_cycle() {
    std::lock_guard hold(mutex_);
    answers_.clear();
}

void HistoryAnswers::expect(std::int64_t request_id) {
    std::lock_guard hold(mutex_);
    if (!find(request_id)) answers_.push_back(Answer{.request_id = request_id});
}

void HistoryAnswers::trade_received(std::int64_t request_id, Clock::time_point at) {
    std::lock_guard hold(mutex_);
    if (Answer* answer = find(request_id)) {
        ++answer->received;
        answer->last_received = std::max(answer->last_received, at);
    }
}

void HistoryAnswers::trades_written(std::span<const std::int64_t> request_ids, bool stored) {
    bool changed = false;
    {
        std::lock_guard hold(mutex_);
        for (const std::int64_t request_id : request_ids) {
            Answer* answer = find(request_id);
            // A trade of an earlier cycle, or an answer its cycle never reported.
            if (!answer || answer->written == answer->received) continue;
            ++answer->written;
            answer->lost = answer->lost || !stored;
            changed = true;
        }
    }
    if (changed) changed_.notify_all();
}

void HistoryAnswers::connection_lost(Clock::time_point at) {
    {
        std::lock_guard hold(mutex_);
        for (Answer& answer : answers_)
            if (answer.received > 0 && at - answer.last_received < quiet_) answer.interrupted = true;
    }
    changed_.notify_all();
}

void HistoryAnswers::stop() {
    {
        std::lock_guard hold(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

HistoryAnswers::State HistoryAnswers::state_of(std::int64_t request_id, Clock::time_point now) const {
    std::lock_guard hold(mutex_);
    return state_locked(find(request_id), now);
}

HistoryAnswers::State HistoryAnswers::wait_for(std::int64_t request_id, Clock::time_point deadline) {
    std::unique_lock hold(mutex_);
    for (;;) {
        const auto now = Clock::now();
        const Answer* answer = find(request_id);
        const State state = state_locked(answer, now);
        if (state != State::arriving || now >= deadline) return state;
        // Trades still to be written wake the wait when they are; otherwise
        // the answer is whole at the end of its quiet time, unless another
        // trade comes meanwhile.
        const auto wake = answer->received > answer->written ? deadline
                                                             : std::min(deadline, answer->last_received + quiet_);
        changed_.wait_until(hold, wake);
    }
}

HistoryAnswers::Answer* HistoryAnswers::find(std::int64_t request_id) { return answer_in(answers_, request_id); }

const HistoryAnswers::Answer* HistoryAnswers::find(std::int64_t request_id) const {
    return answer_in(answers_, request_id);
}

HistoryAnswers::State HistoryAnswers::state_locked(const Answer* answer, Clock::time_point now) const {
    if (stopped_) return State::stopped;
    // No such request this cycle: nothing of it can be in trades_temp.
    if (!answer) return State::whole;
    if (answer->interrupted) return State::interrupted;
    if (answer->lost) return State::not_stored;
    if (answer->received > answer->written) return State::arriving;
    if (answer->received > 0 && now - answer->last_received < quiet_) return State::arriving;
    return State::whole;
}

}  // namespace custom_dtc_client
