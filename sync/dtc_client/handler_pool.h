// A fixed set of named worker threads that run queued tasks in any order.
#pragma once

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
    // The threads start with the first task; each is named `name`.
    HandlerPool(unsigned threads, std::string name);
    // Runs what is still queued, then joins the workers.
    ~HandlerPool();

    HandlerPool(const HandlerPool&) = delete;
    HandlerPool& operator=(const HandlerPool&) = delete;

    // Queues a task and returns at once. A task must not let an exception
    // escape: the pool reports nothing for it.
    void submit(std::function<void()> task);

private:
    void work();

    const unsigned thread_count_;
    const std::string name_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

// Names the calling thread (shown by debuggers and ps); no-op where unsupported.
void set_current_thread_name(const std::string& name);

}  // namespace dtc_client
