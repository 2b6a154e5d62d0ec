#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace ember {

/// Work on another thread, which its owner polls or hears from through a callback.
class PendingOperation {
public:
    explicit PendingOperation(std::function<void()> onComplete = {});

    /// Once true, everything that the work wrote may be read.
    bool IsDone() const { return _done; }

    /// The callback runs once: here if the work is done already, in `MoveNext` if anybody polls, and otherwise on the
    /// work's own thread.
    void SetOnComplete(std::function<void()> onComplete);
    /// The callback that has yet to run; none once it has.
    std::function<void()> OnComplete() const;

    /// False once the work is done.
    bool MoveNext();
    void Wait();

protected:
    void Complete();

private:
    void RunCallback();

    std::atomic<bool> _done = false;
    std::atomic<bool> _polled = false;
    mutable std::mutex _mutex;
    std::function<void()> _onComplete;
};

}  // namespace ember
