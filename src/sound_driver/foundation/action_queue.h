#pragma once

#include <mutex>

#include "sound_driver/foundation/containers.h"

namespace QARN::Sd {

/// Carries requests from any thread to the one that acts on them. When the pool of records runs out, further ones are
/// allocated singly; those run after all pooled records.
template <class Action, MemoryCategory Category = MemoryCategory::Driver>
class ActionQueue {
public:
    ZohtStatus Initialize(int poolSize) {
        const std::scoped_lock lock(_mutex);
        return _pending.Initialize(poolSize);
    }

    void Release() {
        const std::scoped_lock lock(_mutex);
        _pending.Release();
        _overflow.clear();
    }

    ZohtStatus Push(const Action& action) {
        const std::scoped_lock lock(_mutex);
        if (_pending.Push(action) == ZOHT_OK) {
            return ZOHT_OK;
        }
        try {
            _overflow.push_back(action);
        } catch (const std::bad_alloc&) {
            return ZOHT_NO_ACTION_RECORD;
        }
        return ZOHT_OK;
    }

    /// False when nothing is waiting.
    bool Pop(Action& action) {
        const std::scoped_lock lock(_mutex);
        if (_pending.Pop(action)) {
            return true;
        }
        if (_overflow.empty()) {
            return false;
        }
        action = _overflow.front();
        _overflow.pop_front();
        return true;
    }

private:
    std::mutex _mutex;
    FixedQueue<Action, Category> _pending;
    List<Action, Category> _overflow;
};

}  // namespace QARN::Sd
