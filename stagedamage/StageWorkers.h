#pragma once
// A small pool of threads that share the items of one task: the stage-damage engine hands it a
// batch of structures, whose Monte Carlo draws are independent of one another (the deviate
// sequence restarts at every stage). The calling thread works as worker 0 when it finishes the
// task; every other worker draws its deviates from error-band settings of its own. While the
// calling thread finishes a task it calls the waiting hook after each item it drew and now and
// then while it waits for the others (the window program lets its events through there).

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
    void run(int items, std::function<void(int, int)> task)
    {
        start(items, std::move(task));
        finish();
    }
    // Hands the items to the other workers and returns at once; the calling thread may do other
    // work meanwhile (not with the task's items). One task at a time.
    void start(int items, std::function<void(int, int)> task);
    // The calling thread takes the items still left, then waits until every item is done.
    void finish();
    // Called on the calling thread only, from finish (none: nothing is called).
    void setWaitingHook(std::function<void()> hook) { m_waiting = std::move(hook); }

private:
    void loop(int worker);
    void work(int worker);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_done;
    std::function<void(int, int)> m_task;
    std::function<void()> m_waiting;
    bool m_started = false;
    int m_items = 0;
    std::atomic<int> m_next{0};
    int m_pending = 0;
    long long m_generation = 0;
    bool m_stop = false;
};
