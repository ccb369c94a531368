/*
 * Deals out item numbers from one shared atomic counter, so a thread that is done early simply
 * takes more of them. start publishes the task under the mutex and raises the generation, by which
 * a waiting thread tells a new task from the one it has done. finish must follow each start, since
 * it clears the task once the pending count is zero.
 */
#include "StageWorkers.h"

#include <chrono>

StageWorkers::StageWorkers(int count)
{
    for (int w = 1; w < count; ++w) m_threads.emplace_back([this, w] { loop(w); });
}

StageWorkers::~StageWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_start.notify_all();
    }
    for (std::thread& t : m_threads) t.join();
}

void StageWorkers::work(int worker)
{
    for (int item = m_next.fetch_add(1); item < m_items; item = m_next.fetch_add(1)) {
        m_task(worker, item);
        if (worker == 0 && m_waiting) m_waiting();
    }
}

void StageWorkers::loop(int worker)
{
    ErrorBandSettings own;
    setThreadErrorBandSettings(&own);
    long long seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_start.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop) break;
            seen = m_generation;
        }
        work(worker);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_pending == 0) m_done.notify_one();
        }
    }
    setThreadErrorBandSettings(nullptr);
}

void StageWorkers::start(int items, std::function<void(int, int)> task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_task = std::move(task);
    m_items = items;
    m_next.store(0);
    m_pending = static_cast<int>(m_threads.size());
    m_started = true;
    ++m_generation;
    m_start.notify_all();
}

void StageWorkers::finish()
{
    if (!m_started) return;
    work(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_done.wait_for(lock, std::chrono::milliseconds(20), [&] { return m_pending == 0; })) {
        if (!m_waiting) continue;
        // The mutex is released while the hook runs, so that workers can still count themselves
        // out in the meantime.
        lock.unlock();
        m_waiting();
        lock.lock();
    }
    m_task = nullptr;
    m_started = false;
}
