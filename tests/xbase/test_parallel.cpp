// The engine's workers run every piece of a call exactly once and return only when all have run,
// also when several threads call at once and when a piece itself spreads work: tables opened on
// several threads at once, each spreading its records over the same workers.
#include "Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// How often each piece ran.
std::vector<int> runs(size_t count, bool worthIt) {
    std::vector<std::atomic<int>> seen(count);
    xb::forEachInParallel(count, worthIt, [&](size_t i) { ++seen[i]; });
    std::vector<int> out;
    for (auto& s : seen) out.push_back(s.load());
    return out;
}

TEST(EngineWorkers, RunEveryPieceOnce) {
    const struct {
        size_t count;
        bool worthIt;
    } cases[] = {{0, true}, {1, true}, {2, true}, {7, true}, {100000, true}, {1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(runs(c.count, c.worthIt), std::vector<int>(c.count, 1));
    }
}

TEST(EngineWorkers, ServeSeveralCallersAndNestedCalls) {
    constexpr size_t kCallers = 8, kOuter = 16, kInner = 500;
    std::vector<std::atomic<long>> sums(kCallers);
    std::vector<std::thread> callers;
    for (size_t c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            // Each outer piece spreads pieces of its own, as a table opened inside a worker would.
            xb::forEachInParallel(kOuter, true, [&](size_t) {
                xb::forEachInParallel(kInner, true, [&](size_t i) { sums[c] += long(i); });
            });
        });
    for (auto& t : callers) t.join();
    for (size_t c = 0; c < kCallers; ++c) EXPECT_EQ(sums[c].load(), long(kOuter * (kInner * (kInner - 1) / 2))) << c;
}

}  // namespace
