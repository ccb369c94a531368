#pragma once
// A small pool of threads that share the items of one task: the stage-damage engine hands it the
// grid stages of a structure, whose Monte Carlo draws are independent of one another (the deviate
// sequence restarts at every stage). The calling thread works as worker 0; every other worker
// draws its deviates from error-band settings of its own.

#include "ErrorBandSettings.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class StageWorkers {
public:
    // count workers in all (the caller included; at least 1).
    explicit StageWorkers(int count);
    ~StageWorkers();
    StageWorkers(const StageWorkers&) = delete;
    StageWorkers& operator=(const StageWorkers&) = delete;

    int count() const { return static_cast<int>(m_threads.size()) + 1; }
    // Runs task(worker, item) for every item from 0 to items - 1 and returns when all are done.
    void run(int items, const std::function<void(int, int)>& task);

private:
    void loop(int worker);
    void work(int worker);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_done;
    const std::function<void(int, int)>* m_task = nullptr;
    int m_items = 0;
    std::atomic<int> m_next{0};
    int m_pending = 0;
    long long m_generation = 0;
    bool m_stop = false;
};
