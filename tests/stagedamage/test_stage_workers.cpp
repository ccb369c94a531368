// The threads that share the structures of a stage-damage run: every item is drawn once, and the
// waiting hook, where the window program lets its events through, runs on the calling thread
// only, after the items it draws itself and while it waits for the others.

#include "StageWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(StageWorkers, EveryItemIsDrawnOnceAndTheHookRunsOnTheCallingThreadOnly)
{
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        StageWorkers workers(count);
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> elsewhere{0};
        int calls = 0;
        workers.setWaitingHook([&] {
            ++calls;
            if (std::this_thread::get_id() != caller) ++elsewhere;
        });
        std::vector<std::atomic<int>> drawn(40);
        workers.run(40, [&](int, int item) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++drawn[static_cast<std::size_t>(item)];
        });
        for (const std::atomic<int>& times : drawn) EXPECT_EQ(times.load(), 1);
        EXPECT_GE(calls, 1);
        EXPECT_EQ(elsewhere.load(), 0);
    }
}

}  // namespace
