#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace xb {

namespace {

struct Job {
    size_t count = 0;
    void (*piece)(void*, size_t) = nullptr;
    void* context = nullptr;
    std::atomic<size_t> next{0};
    size_t wanted = 0;   // workers the job can use
    size_t helpers = 0;  // workers in it (under the pool's lock)
};

void work(Job& job) {
    for (size_t i = job.next++; i < job.count; i = job.next++) job.piece(job.context, i);
}

class WorkerPool {
public:
    explicit WorkerPool(size_t workers) {
        try {
            for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { serve(); });
        } catch (...) {
            // fewer workers: every caller still runs the pieces no worker takes
        }
    }

    size_t size() const { return threads_.size(); }

    void run(Job& job) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            queue_.push_back(&job);
        }
        for (size_t i = 0; i < job.wanted; ++i) wake_.notify_one();
        work(job);
        // Once the job has left the queue no worker joins it; the caller waits for those in it.
        std::unique_lock<std::mutex> hold(lock_);
        const auto queued = std::find(queue_.begin(), queue_.end(), &job);
        if (queued != queue_.end()) queue_.erase(queued);
        finished_.wait(hold, [&] { return job.helpers == 0; });
    }

private:
    void serve() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [&] { return !queue_.empty(); });
            Job* job = queue_.front();
            if (++job->helpers == job->wanted) queue_.pop_front();
            hold.unlock();
            work(*job);
            hold.lock();
            if (--job->helpers == 0) finished_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_, finished_;
    std::deque<Job*> queue_;  // jobs that can use another worker
    std::vector<std::thread> threads_;
};

WorkerPool& workers() {
    // Started at the first use and kept for the life of the process (never destroyed, so that no
    // worker outlives it at exit); idle workers wait and cost nothing.
    static WorkerPool* const pool = new WorkerPool(std::max<size_t>(1, std::thread::hardware_concurrency()) - 1);
    return *pool;
}

}  // namespace

void runPieces(size_t count, void (*piece)(void*, size_t), void* context) {
    Job job;
    job.count = count;
    job.piece = piece;
    job.context = context;
    if (count < 2) {
        work(job);
        return;
    }
    WorkerPool& pool = workers();
    job.wanted = std::min(count - 1, pool.size());
    if (job.wanted == 0) {
        work(job);
        return;
    }
    pool.run(job);
}

}  // namespace xb
