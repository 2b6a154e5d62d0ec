#pragma once

#include <cstddef>
#include <iterator>
#include <list>

#include "sound_driver/foundation/memory.h"
#include "zoht.h"

// None of these locks: their owners guard them.

namespace QARN::Sd {

/// A list of fixed capacity whose entries keep their index for as long as they are in it. It is walked in the order
/// of insertion; entries may be added during a walk, and are then reached by it.
template <class T, MemoryCategory Category = MemoryCategory::Driver>
class FixedList {
public:
    static constexpr int kNone = -1;

    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const FixedList* list, int index) : _list(list), _index(index) {}

        const T& operator*() const { return _list->_nodes[_index].data; }
        Iterator& operator++() {
            _index = _list->_nodes[_index].next;
            return *this;
        }
        Iterator operator++(int) {
            const Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        const FixedList* _list = nullptr;
        int _index = kNone;
    };

    ZohtStatus Initialize(int capacity) {
        Release();
        if (capacity <= 0) {
            return ZOHT_REFUSED;
        }
        _nodes.resize(capacity);
        Reset();
        return ZOHT_OK;
    }

    void Release() {
        FreeStorage(_nodes);
        Reset();
    }

    void Reset() {
        _first = _last = _firstFree = kNone;
        _count = 0;
        for (int index = Capacity() - 1; index >= 0; --index) {
            MakeFree(index);
        }
    }

    /// Takes the index that was given up last. Refused when the list is full.
    ZohtStatus Add(int* outIndex, T data) {
        if (IsFull()) {
            return ZOHT_REFUSED;
        }
        const int index = _firstFree;
        _firstFree = _nodes[index].next;
        _nodes[index] = {.previous = _last, .next = kNone, .inUse = true, .data = data};
        (_last == kNone ? _first : _nodes[_last].next) = index;
        _last = index;
        ++_count;
        if (outIndex != nullptr) {
            *outIndex = index;
        }
        return ZOHT_OK;
    }

    ZohtStatus Remove(int index) {
        if (!IsInUse(index)) {
            return ZOHT_REFUSED;
        }
        const NODE& node = _nodes[index];
        (node.previous == kNone ? _first : _nodes[node.previous].next) = node.next;
        (node.next == kNone ? _last : _nodes[node.next].previous) = node.previous;
        MakeFree(index);
        --_count;
        return ZOHT_OK;
    }

    /// Walks the list and removes the entries for which `test` holds. `test` may add entries.
    template <class Test>
    void RemoveIf(Test test) {
        for (int index = _first; index != kNone;) {
            const bool goes = test(_nodes[index].data);
            const int next = _nodes[index].next;
            if (goes) {
                Remove(index);
            }
            index = next;
        }
    }

    bool IsInUse(int index) const { return index >= 0 && index < Capacity() && _nodes[index].inUse; }
    T& operator[](int index) { return _nodes[index].data; }
    const T& operator[](int index) const { return _nodes[index].data; }

    int Count() const { return _count; }
    int Capacity() const { return static_cast<int>(_nodes.size()); }
    bool IsFull() const { return _firstFree == kNone; }

    Iterator begin() const { return {this, _first}; }
    Iterator end() const { return {this, kNone}; }

private:
    struct NODE {
        int previous = kNone;
        int next = kNone;
        bool inUse = false;
        T data{};
    };

    void MakeFree(int index) {
        _nodes[index] = {.next = _firstFree};
        _firstFree = index;
    }

    Array<NODE, Category> _nodes;
    int _first = kNone;
    int _last = kNone;
    int _firstFree = kNone;
    int _count = 0;
};

/// First in, first out, with a fixed capacity.
template <class T, MemoryCategory Category = MemoryCategory::Driver>
class FixedQueue {
public:
    ZohtStatus Initialize(int capacity) {
        Release();
        if (capacity <= 0) {
            return ZOHT_OUT_OF_RANGE;
        }
        _ring.resize(capacity);
        return ZOHT_OK;
    }

    void Release() {
        FreeStorage(_ring);
        _head = 0;
        _count = 0;
    }

    ZohtStatus Push(const T& data) {
        if (_count == _ring.size()) {
            return ZOHT_QUEUE_FULL;
        }
        _ring[(_head + _count) % _ring.size()] = data;
        ++_count;
        return ZOHT_OK;
    }

    /// False when the queue is empty.
    bool Pop(T& data) {
        if (_count == 0) {
            return false;
        }
        data = _ring[_head];
        _head = (_head + 1) % _ring.size();
        --_count;
        return true;
    }

    std::size_t Count() const { return _count; }
    /// The entry at this distance from the front.
    const T& operator[](std::size_t place) const { return _ring[(_head + place) % _ring.size()]; }

private:
    Array<T, Category> _ring;
    std::size_t _head = 0;
    std::size_t _count = 0;
};

/// Unbounded, with one allocation an entry.
template <class T, MemoryCategory Category = MemoryCategory::Driver>
using List = std::list<T, CategoryAllocator<T, Category>>;

}  // namespace QARN::Sd
