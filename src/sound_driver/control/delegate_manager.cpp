/*
 * Runs queued delegates one after another, on a worker thread or on the thread that calls
 * RunWaiting. AddDelegate pushes a numbered request and wakes the worker, whose loop drains the
 * queue and then sleeps until more comes or exit is asked for. One mutex guards the queue, the
 * running request and the exit flag, but it is let go around Invoke, so a delegate may itself add
 * others.
 */
#include "sound_driver/control/delegate_manager.h"

#include <condition_variable>

#include "sound_driver/foundation/containers.h"
#include "sound_driver/foundation/platform.h"

namespace QARN::Sd::Driver {
namespace {

struct Request {
    std::uint32_t number = 0;
    IDelegate* delegate = nullptr;
};

std::mutex mutex;
std::condition_variable wakeUp;
FixedQueue<Request> waiting;
Request current;
std::uint32_t lastNumber = 0;
bool exiting = false;
std::thread worker;

void RunWhileWaiting(std::unique_lock<std::mutex>& lock) {
    while (!exiting && waiting.Pop(current)) {
        IDelegate* delegate = current.delegate;
        lock.unlock();
        delegate->Invoke();
        lock.lock();
        // The request stays in current while the lock is open, so that IsExist still finds it
        // during Invoke. Its number stops existing only here, under the lock again.
        current = {};
    }
}

void Work() {
    std::unique_lock lock(mutex);
    while (!exiting) {
        RunWhileWaiting(lock);
        wakeUp.wait(lock, [] { return exiting || waiting.Count() > 0; });
    }
}

}  // namespace

ZohtStatus DelegateManager::Initialize(bool startThread) {
    waiting.Initialize(kMaxWaiting);
    lastNumber = 0;
    exiting = false;
    return startThread ? StartThread(worker, "ZohtDelegate", Work) : ZOHT_OK;
}

void DelegateManager::Release() {
    {
        const std::scoped_lock lock(mutex);
        exiting = true;
        waiting.Release();
    }
    wakeUp.notify_all();
    JoinThread(worker);
}

ZohtStatus DelegateManager::AddDelegate(std::uint32_t& number, IDelegate& delegate) {
    const std::scoped_lock lock(mutex);
    // Zero stands for no request, so UINT32_MAX is followed by 1. A refused push leaves lastNumber
    // alone, and the next request gets that number.
    const std::uint32_t next = lastNumber == UINT32_MAX ? 1 : lastNumber + 1;
    if (waiting.Push({next, &delegate}) != ZOHT_OK) {
        number = 0;
        return ZOHT_REFUSED;
    }
    number = lastNumber = next;
    wakeUp.notify_all();
    return ZOHT_OK;
}

bool DelegateManager::IsExist(std::uint32_t number) {
    const std::scoped_lock lock(mutex);
    for (std::size_t place = 0; place < waiting.Count(); ++place) {
        if (waiting[place].number == number) {
            return true;
        }
    }
    // An idle current holds number 0, which must not pass for a running request.
    return number != 0 && number == current.number;
}

void DelegateManager::RunWaiting() {
    std::unique_lock lock(mutex);
    RunWhileWaiting(lock);
}

}  // namespace QARN::Sd::Driver
