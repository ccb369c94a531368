// Runs independent pieces of work (one per tag) on a few threads; work that cannot get a
// thread runs on the caller's. The pieces must not throw.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace xb {

// worthIt false keeps small jobs on the caller's thread, where starting threads would cost more.
template <class Fn>
void forEachInParallel(size_t count, bool worthIt, Fn fn) {
    const size_t hw = std::max<size_t>(1, std::thread::hardware_concurrency());
    const size_t workers = worthIt ? std::min(count, hw) : 1;
    if (workers <= 1 || count < 2) {
        for (size_t i = 0; i < count; ++i) fn(i);
        return;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) fn(i);
    };
    std::vector<std::thread> threads;
    try {
        for (size_t t = 1; t < workers; ++t) threads.emplace_back(work);
    } catch (...) {
        // fewer threads: the caller's own share still covers every piece
    }
    work();
    for (auto& t : threads) t.join();
}

}  // namespace xb
