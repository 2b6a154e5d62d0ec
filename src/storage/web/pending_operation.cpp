#include "storage/web/pending_operation.h"

#include <utility>

namespace ember {

PendingOperation::PendingOperation(std::function<void()> onComplete) {
    SetOnComplete(std::move(onComplete));
}

std::function<void()> PendingOperation::OnComplete() const {
    const std::lock_guard lock(_mutex);
    return _onComplete;
}

void PendingOperation::SetOnComplete(std::function<void()> onComplete) {
    {
        const std::lock_guard lock(_mutex);
        _onComplete = std::move(onComplete);
    }
    if (_done) {
        RunCallback();
    }
}

bool PendingOperation::MoveNext() {
    _polled = true;
    if (!_done) {
        return true;
    }
    RunCallback();
    return false;
}

void PendingOperation::Wait() {
    while (MoveNext()) {
        _done.wait(false);
    }
}

void PendingOperation::Complete() {
    _done = true;
    _done.notify_all();
    if (!_polled) {
        RunCallback();
    }
}

void PendingOperation::RunCallback() {
    std::unique_lock lock(_mutex);
    const std::function<void()> callback = std::exchange(_onComplete, nullptr);
    lock.unlock();
    if (callback) {
        callback();
    }
}

}  // namespace ember
