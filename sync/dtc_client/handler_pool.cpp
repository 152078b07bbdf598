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

HandlerPool::HandlerPool(unsigned threads, std::string name, std::chrono::microseconds spin)
    : thread_count_(threads == 0 ? 1 : threads), name_(std::move(name)), spin_(spin) {}

HandlerPool::~HandlerPool() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        stirred_.store(true, std::memory_order_release);
    }
    ready_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void HandlerPool::submit(std::function<void()> task) {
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
        tasks_.push_back(std::move(task));
        stirred_.store(true, std::memory_order_release);
        // A watching or busy worker takes it without being woken.
        if (sleeping_ == 0) return;
    }
    ready_.notify_one();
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
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        stirred_.store(closing_ || !tasks_.empty(), std::memory_order_release);
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace dtc_client
