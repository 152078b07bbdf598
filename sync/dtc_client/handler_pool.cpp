#include "dtc_client/handler_pool.h"

#if defined(__linux__)
#include <pthread.h>
#endif
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#include <immintrin.h>
#define DTC_HAVE_PAUSE 1
#endif

namespace dtc_client {

void set_current_thread_name(const std::string& name) {
#if defined(__linux__)
    // Linux keeps at most 15 characters.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
#else
    (void)name;
#endif
}

void cpu_relax() {
#if defined(DTC_HAVE_PAUSE)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

HandlerPool::HandlerPool(unsigned threads, std::string name, std::chrono::microseconds spin, PoolBound bound,
                         std::function<void()> on_room)
    : thread_count_(threads == 0 ? 1 : threads),
      name_(std::move(name)),
      spin_(spin),
      bound_(bound),
      on_room_(std::move(on_room)) {}

HandlerPool::~HandlerPool() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        stirred_.store(true, std::memory_order_release);
    }
    ready_.notify_all();
    for (auto& worker : workers_) worker.join();
}

bool HandlerPool::submit(std::function<void()>&& task, std::size_t bytes) {
    bool room = true;
    {
        std::lock_guard lock(mutex_);
        // Started on demand, so a program that never receives a message to
        // hand off never starts them; a failure to start one leaves the task
        // queued for the workers that did start, and reaches the caller only
        // when none could.
        while (workers_.size() < thread_count_) {
            try {
                workers_.emplace_back([this] { work(); });
            } catch (...) {
                if (workers_.empty()) throw;
                break;
            }
        }
        // Built in place: when the queue cannot grow, `task` is not moved from.
        tasks_.emplace_back(std::move(task), bytes);
        ++held_tasks_;
        held_bytes_ += bytes;
        if (holds_at_least(1)) room = false;
        full_ = full_ || !room;
        stirred_.store(true, std::memory_order_release);
        // A watching or busy worker takes it without being woken.
        if (sleeping_ == 0) return room;
    }
    ready_.notify_one();
    return room;
}

bool HandlerPool::holds_at_least(std::size_t fill) const {
    return (bound_.tasks > 0 && held_tasks_ * fill >= bound_.tasks) ||
           (bound_.bytes > 0 && held_bytes_ * fill >= bound_.bytes);
}

bool HandlerPool::watch_queue() const {
    if (spin_.count() <= 0) return false;
    const auto until = std::chrono::steady_clock::now() + spin_;
    do {
        for (int i = 0; i < 64; ++i) {
            if (stirred_.load(std::memory_order_acquire)) return true;
            cpu_relax();
        }
    } while (std::chrono::steady_clock::now() < until);
    return stirred_.load(std::memory_order_acquire);
}

void HandlerPool::work() {
    set_current_thread_name(name_);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!closing_ && tasks_.empty()) {
            lock.unlock();
            const bool stirred = watch_queue();
            lock.lock();
            if (!stirred && !closing_ && tasks_.empty()) {
                ++sleeping_;
                ready_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
                --sleeping_;
            }
            if (!closing_ && tasks_.empty()) continue;  // another worker took it
        }
        if (tasks_.empty()) return;
        std::size_t bytes = 0;
        {
            Entry entry = std::move(tasks_.front());
            tasks_.pop_front();
            stirred_.store(closing_ || !tasks_.empty(), std::memory_order_release);
            lock.unlock();
            entry.run();
            bytes = entry.bytes;
        }  // what the task held is let go before it stops counting
        lock.lock();
        --held_tasks_;
        held_bytes_ -= bytes;
        // Half the bound, not just below it: the submitter then goes on for a
        // while before it holds back again.
        if (full_ && !holds_at_least(2) && on_room_) {
            full_ = false;
            lock.unlock();
            try {
                on_room_();
            } catch (...) {
                // Owed still: the next task to end tries again.
                lock.lock();
                full_ = true;
                continue;
            }
            lock.lock();
        }
    }
}

}  // namespace dtc_client
