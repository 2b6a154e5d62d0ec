#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Runs jobs on worker threads, and carries their results back to the main thread.
class ThreadPool {
public:
    using Job = std::function<void()>;

    explicit ThreadPool(int workerCount);
    /// Finishes every job that was queued.
    ~ThreadPool();

    /// The game's pool. The frame loop calls its `RunPosted` once a frame.
    static ThreadPool& Shared();

    /// Queues a job for a worker. An exception that it throws is reported.
    void Run(Job job);

    /// Returns when no job is queued or running. A lock-step run calls it every frame, so that timing cannot matter.
    void WaitUntilIdle();

    /// Queues a job, from any thread, for the next `RunPosted`.
    void Post(Job job);
    void RunPosted();

private:
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _queued;
    std::vector<Job> _posted;
    int _unfinished = 0;
    bool _closing = false;
    std::vector<std::jthread> _workers;  ///< Last, so that they are joined before the rest is destroyed.
};

}  // namespace engine
