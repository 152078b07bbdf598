// A fixed set of named worker threads that run queued tasks in any order.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dtc_client {

class HandlerPool {
public:
    // The threads start with the first task; each is named `name`. A worker
    // that finds the queue empty watches it for `spin` before it sleeps:
    // waking a sleeping thread costs the submitter a system call, several
    // microseconds, which a stream of tasks a few microseconds apart would
    // pay for every task.
    HandlerPool(unsigned threads, std::string name, std::chrono::microseconds spin = {});
    // Runs what is still queued, then joins the workers.
    ~HandlerPool();

    HandlerPool(const HandlerPool&) = delete;
    HandlerPool& operator=(const HandlerPool&) = delete;

    // Queues a task and returns at once. A task must not let an exception
    // escape: the pool reports nothing for it.
    void submit(std::function<void()> task);

private:
    void work();

    // Watches the queue for up to spin_; true once it holds a task or the pool closes.
    bool watch_queue() const;

    const unsigned thread_count_;
    const std::string name_;
    const std::chrono::microseconds spin_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    // Whether tasks_ holds a task or the pool closes, read without the lock by watching workers.
    std::atomic<bool> stirred_{false};
    // Workers asleep on ready_, under mutex_.
    unsigned sleeping_ = 0;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

// One pause of a thread that spins on a value another thread is about to
// change: a few dozen cycles, without a system call where the processor has
// an instruction for it.
void cpu_relax();

// Names the calling thread (shown by debuggers and ps); no-op where unsupported.
void set_current_thread_name(const std::string& name);

}  // namespace dtc_client
