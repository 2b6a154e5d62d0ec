#pragma once

#include <array>
#include <atomic>

namespace QARN::Sd {

/// Hands a set of values from one thread to another, whole and without a lock.
template <class T>
class TripleBuffer {
public:
    explicit TripleBuffer(const T& initial = {}) { _slots.fill(initial); }

    /// For the one writing thread.
    void Publish(const T& values) {
        _slots[_writing] = values;
        _writing = _spare.exchange(_writing | kFresh) & ~kFresh;
    }

    /// For the one reading thread. The reference holds until its next call.
    const T& Latest() {
        if ((_spare.load() & kFresh) != 0) {
            _reading = _spare.exchange(_reading) & ~kFresh;
        }
        return _slots[_reading];
    }

private:
    /// Marks the spare slot as published and not yet read.
    static constexpr unsigned kFresh = 4;

    std::array<T, 3> _slots;
    unsigned _writing = 0;
    std::atomic<unsigned> _spare = 1;
    unsigned _reading = 2;
};

}  // namespace QARN::Sd
