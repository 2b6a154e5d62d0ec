/*
 * Workers take jobs from one queue and run them unlocked; a second queue holds posted jobs, which
 * run on the thread that calls RunPosted. One mutex guards both queues and the counter. The
 * counter covers jobs queued or running on workers, not posted ones, so an idle pool may still
 * have posted jobs waiting.
 */
#include "engine/platform/thread_pool.h"

#include "engine/platform/errors.h"

namespace engine {
namespace {

void RunReportingErrors(const ThreadPool::Job& job) {
    try {
        job();
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
}

}  // namespace

ThreadPool::ThreadPool(int workerCount) {
    for (int i = 0; i < workerCount; ++i) {
        _workers.emplace_back([this] { Work(); });
    }
}

// The lock ends with this body, before the members go, so the workers can take it to drain the
// queue while they are joined.
ThreadPool::~ThreadPool() {
    const std::scoped_lock lock(_mutex);
    _closing = true;
    _wake.notify_all();
}

ThreadPool& ThreadPool::Shared() {
    constexpr int kWorkerCount = 2;
    static ThreadPool shared(kWorkerCount);
    return shared;
}

void ThreadPool::Run(Job job) {
    const std::scoped_lock lock(_mutex);
    _queued.push_back(std::move(job));
    ++_unfinished;
    _wake.notify_one();
}

void ThreadPool::WaitUntilIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _unfinished == 0; });
}

void ThreadPool::Post(Job job) {
    const std::scoped_lock lock(_mutex);
    _posted.push_back(std::move(job));
}

void ThreadPool::RunPosted() {
    std::vector<Job> jobs;
    {
        const std::scoped_lock lock(_mutex);
        // Swapped out so that the jobs run without the lock and may post more, which wait for the
        // next call.
        jobs.swap(_posted);
    }
    for (const Job& job : jobs) {
        RunReportingErrors(job);
    }
}

void ThreadPool::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _closing || !_queued.empty(); });
        // Closing alone does not end a worker: it leaves only once the queue is empty.
        if (_queued.empty()) {
            return;
        }
        Job job = std::move(_queued.front());
        _queued.pop_front();

        lock.unlock();
        RunReportingErrors(job);
        // Frees what the job captured while the lock is open and before the job counts as
        // finished, so WaitUntilIdle returns only after the captures are gone.
        job = nullptr;
        lock.lock();

        if (--_unfinished == 0) {
            _idle.notify_all();
        }
    }
}

}  // namespace engine
