// The handler workers: every task runs, whether a worker watches the queue or sleeps when it comes.
#include "dtc_client/handler_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

namespace {

using namespace std::chrono_literals;

class HandlerPoolTasks : public testing::TestWithParam<std::chrono::microseconds> {};

// One task at a time, each waited for: the workers go from running a task to
// watching the queue, and to sleep whenever the next one is slow to come.
TEST_P(HandlerPoolTasks, one_after_another_each_runs) {
    dtc_client::HandlerPool pool(3, "test-pool", GetParam());
    for (int i = 0; i < 2000; ++i) {
        std::promise<int> ran;
        auto result = ran.get_future();
        pool.submit([&ran, i] { ran.set_value(i); });
        ASSERT_EQ(result.get(), i);
    }
}

// A burst, then the pool goes: what is still queued runs before the workers end.
TEST_P(HandlerPoolTasks, a_burst_runs_whole_before_the_pool_ends) {
    std::atomic<int> ran{0};
    {
        dtc_client::HandlerPool pool(3, "test-pool", GetParam());
        for (int i = 0; i < 20000; ++i) pool.submit([&ran] { ran.fetch_add(1); });
    }
    EXPECT_EQ(ran.load(), 20000);
}

INSTANTIATE_TEST_SUITE_P(Spins, HandlerPoolTasks, testing::Values(0us, 100us),
                         [](const auto& info) { return "spin_" + std::to_string(info.param.count()) + "us"; });

}  // namespace
