#include "CustomDTCClient/history_answers.h"

#include <algorithm>
#include <utility>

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

HistoryAnswers::HistoryAnswers(std::chrono::milliseconds quiet, std::chrono::milliseconds unconfirmed_quiet)
    : quiet_(quiet), unconfirmed_quiet_(std::max(quiet, unconfirmed_quiet)) {}

void HistoryAnswers::begin_cycle() {
    std::lock_guard hold(mutex_);
    answers_.clear();
}

void HistoryAnswers::expect(std::int64_t request_id, std::string account) {
    std::lock_guard hold(mutex_);
    if (find(request_id)) return;
    Answer& answer = answers_.emplace_back();
    answer.request_id = request_id;
    answer.account = std::move(account);
}

void HistoryAnswers::follow(std::int64_t history_request, std::int64_t request_id) {
    std::lock_guard hold(mutex_);
    if (Answer* answer = find(history_request)) answer->followers.push_back(request_id);
}

void HistoryAnswers::trade_received(std::int64_t request_id, Clock::time_point at) {
    bool started = false;
    {
        std::lock_guard hold(mutex_);
        if (Answer* answer = find(request_id)) {
            started = answer->received++ == 0;
            answer->last_received = std::max(answer->last_received, at);
            // A reply that came before this trade says nothing of the trades after it.
            answer->confirmed = false;
        }
    }
    // A wait on an answer that had received nothing waits for the deadline
    // only; from its first trade on it follows the writes.
    if (started) changed_.notify_all();
}

void HistoryAnswers::request_rejected(std::int64_t request_id) {
    {
        std::lock_guard hold(mutex_);
        Answer* answer = find(request_id);
        if (!answer) return;
        answer->ended = true;
    }
    changed_.notify_all();
}

void HistoryAnswers::reply_received(std::int64_t request_id) {
    bool changed = false;
    {
        std::lock_guard hold(mutex_);
        for (Answer& answer : answers_) {
            if (std::find(answer.followers.begin(), answer.followers.end(), request_id) == answer.followers.end())
                continue;
            changed = changed || !answer.confirmed || !answer.replied;
            answer.replied = answer.confirmed = true;
        }
    }
    // A waiter may now need a shorter quiet time.
    if (changed) changed_.notify_all();
}

bool HistoryAnswers::admit(std::optional<std::int64_t> request_id) {
    std::lock_guard hold(mutex_);
    return admit_locked(request_id);
}

bool HistoryAnswers::admit_locked(std::optional<std::int64_t> request_id) {
    if (request_id && find(*request_id)) return true;
    ++other_trades_;
    return false;
}

std::vector<bool> HistoryAnswers::admit_each(std::span<const std::optional<std::int64_t>> request_ids) {
    std::vector<bool> admitted;
    admitted.reserve(request_ids.size());
    std::lock_guard hold(mutex_);
    for (const auto& request_id : request_ids) admitted.push_back(admit_locked(request_id));
    return admitted;
}

std::uint64_t HistoryAnswers::take_other_trades() {
    std::lock_guard hold(mutex_);
    return std::exchange(other_trades_, 0);
}

void HistoryAnswers::trades_written(std::span<const std::int64_t> request_ids,
                                    const std::optional<std::string>& error) {
    bool changed = false;
    {
        std::lock_guard hold(mutex_);
        for (const std::int64_t request_id : request_ids) {
            Answer* answer = find(request_id);
            // A trade of an earlier cycle, or an answer its cycle never reported.
            if (!answer || answer->written == answer->received) continue;
            ++answer->written;
            if (error && !answer->error) answer->error = *error;
            changed = true;
        }
    }
    if (changed) changed_.notify_all();
}

void HistoryAnswers::store_failed(const std::string& account, const std::string& error) {
    bool changed = false;
    {
        std::lock_guard hold(mutex_);
        for (Answer& answer : answers_)
            if (answer.account == account && !answer.error) {
                answer.error = error;
                changed = true;
            }
    }
    if (changed) changed_.notify_all();
}

void HistoryAnswers::connection_lost(Clock::time_point at) {
    {
        std::lock_guard hold(mutex_);
        for (Answer& answer : answers_) {
            if (answer.received == 0) {
                answer.ended = true;
                continue;
            }
            // An answer not whole yet will never be: the rest of it went with the connection.
            const auto needed = quiet_needed(answer);
            if (!needed || at - answer.last_received < *needed) answer.interrupted = true;
        }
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

HistoryAnswers::State HistoryAnswers::state_of(std::int64_t request_id, Clock::time_point deadline,
                                               Clock::time_point now) const {
    std::lock_guard hold(mutex_);
    return state_locked(find(request_id), deadline, now);
}

HistoryAnswers::State HistoryAnswers::wait_for(std::int64_t request_id, Clock::time_point deadline) {
    std::unique_lock hold(mutex_);
    for (;;) {
        const auto now = Clock::now();
        const Answer* answer = find(request_id);
        const State state = state_locked(answer, deadline, now);
        if (state != State::arriving || now >= deadline) return state;
        // Nothing received yet, trades still to be written or no later reply
        // yet: woken when the answer starts, they are written or a reply
        // comes; otherwise the answer is whole at the end of its quiet time,
        // unless another trade comes meanwhile.
        const auto needed = quiet_needed(*answer);
        const bool woken = answer->received == 0 || answer->received > answer->written || !needed;
        const auto wake = woken ? deadline : std::min(deadline, answer->last_received + *needed);
        changed_.wait_until(hold, wake);
    }
}

std::optional<std::string> HistoryAnswers::error_of(std::int64_t request_id) const {
    std::lock_guard hold(mutex_);
    const Answer* answer = find(request_id);
    return answer ? answer->error : std::nullopt;
}

HistoryAnswers::Answer* HistoryAnswers::find(std::int64_t request_id) { return answer_in(answers_, request_id); }

const HistoryAnswers::Answer* HistoryAnswers::find(std::int64_t request_id) const {
    return answer_in(answers_, request_id);
}

HistoryAnswers::State HistoryAnswers::state_locked(const Answer* answer, Clock::time_point deadline,
                                                   Clock::time_point now) const {
    if (stopped_) return State::stopped;
    // No such request this cycle: nothing of it can be in trades_temp.
    if (!answer) return State::whole;
    if (answer->error) return State::not_stored;
    if (answer->interrupted) return State::interrupted;
    if (answer->received > answer->written) return State::arriving;
    if (answer->received == 0) return answer->ended || now >= deadline ? State::whole : State::arriving;
    const auto needed = quiet_needed(*answer);
    if (!needed || now - answer->last_received < *needed) return State::arriving;
    return State::whole;
}

std::optional<HistoryAnswers::Clock::duration> HistoryAnswers::quiet_needed(const Answer& answer) const {
    if (answer.confirmed) return quiet_;
    if (answer.replied) return unconfirmed_quiet_;
    return std::nullopt;
}

}  // namespace custom_dtc_client
