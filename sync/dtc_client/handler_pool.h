// A fixed set of named worker threads that run queued tasks in any order.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dtc_client {

// How much a pool may hold before its submitter should hold back: tasks
// queued or running, and the bytes they were submitted with. 0: no bound.
struct PoolBound {
    std::size_t tasks = 0;
    std::size_t bytes = 0;
};

class HandlerPool {
public:
    // The threads start with the first task; each is named `name`. A worker
    // that finds the queue empty watches it for `spin` before it sleeps:
    // waking a sleeping thread costs the submitter a system call, several
    // microseconds, which a stream of tasks a few microseconds apart would
    // pay for every task.
    //
    // With a `bound`, `submit` says when the pool is full, and `on_room` runs
    // (on a worker, after a task) once the tasks still held, and their bytes,
    // are below half the bound again.
    HandlerPool(unsigned threads, std::string name, std::chrono::microseconds spin = {}, PoolBound bound = {},
                std::function<void()> on_room = {});
    // Runs what is still queued, then joins the workers.
    ~HandlerPool();

    HandlerPool(const HandlerPool&) = delete;
    HandlerPool& operator=(const HandlerPool&) = delete;

    // Queues a task that holds `bytes` and returns at once, whatever the
    // bound: every task is taken. False when the pool is full with it (the
    // submitter should wait for `on_room` before it submits more); true
    // while it has room. A task must not let an exception escape: the pool
    // reports nothing for it.
    //
    // Throws when no worker could start or the queue cannot grow; `task` is
    // then left as it was, so that the caller can run it itself.
    bool submit(std::function<void()>&& task, std::size_t bytes = 0);

private:
    struct Entry {
        Entry(std::function<void()>&& run_, std::size_t bytes_) : run(std::move(run_)), bytes(bytes_) {}
        std::function<void()> run;
        std::size_t bytes;
    };

    void work();

    // Watches the queue for up to spin_; true once it holds a task or the pool closes.
    bool watch_queue() const;
    // Whether what the pool holds reaches the bound (`fill` 1) or half of it (2), under mutex_.
    bool holds_at_least(std::size_t fill) const;

    const unsigned thread_count_;
    const std::string name_;
    const std::chrono::microseconds spin_;
    const PoolBound bound_;
    const std::function<void()> on_room_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Entry> tasks_;
    // Tasks queued or running, and their bytes, under mutex_.
    std::size_t held_tasks_ = 0;
    std::size_t held_bytes_ = 0;
    // A submit has said the pool is full, and on_room_ is still owed.
    bool full_ = false;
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
