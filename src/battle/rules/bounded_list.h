#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

namespace ember {

/// A list of at most `Capacity` values in place, so that a battle frame allocates nothing. Adding to a full list
/// throws: that is an error of the rules, never of the player.
template <typename T, std::size_t Capacity>
class BoundedList {
public:
    static constexpr int kCapacity = static_cast<int>(Capacity);

    int Size() const { return _count; }
    bool IsEmpty() const { return _count == 0; }
    bool IsFull() const { return _count == kCapacity; }
    void Clear() { _count = 0; }

    const T& operator[](int index) const { return _items.at(Checked(index)); }
    T& operator[](int index) { return _items.at(Checked(index)); }
    const T& Front() const { return (*this)[0]; }

    void PushBack(const T& value) { Insert(_count, value); }
    void PushFront(const T& value) { Insert(0, value); }

    void Insert(int index, const T& value) {
        if (IsFull()) {
            throw std::length_error("battle list is full");
        }
        if (index < 0 || index > _count) {
            throw std::out_of_range("battle list position");
        }
        for (int i = _count; i > index; --i) {
            _items[static_cast<std::size_t>(i)] = _items[static_cast<std::size_t>(i - 1)];
        }
        _items[static_cast<std::size_t>(index)] = value;
        ++_count;
    }

    void RemoveAt(int index) {
        Checked(index);
        for (int i = index; i + 1 < _count; ++i) {
            _items[static_cast<std::size_t>(i)] = _items[static_cast<std::size_t>(i + 1)];
        }
        --_count;
    }

    /// The first position that holds `value`, or -1.
    int IndexOf(const T& value) const {
        for (int i = 0; i < _count; ++i) {
            if (_items[static_cast<std::size_t>(i)] == value) {
                return i;
            }
        }
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    const T* begin() const { return _items.data(); }
    const T* end() const { return _items.data() + _count; }

private:
    std::size_t Checked(int index) const {
        if (index < 0 || index >= _count) {
            throw std::out_of_range("battle list index");
        }
        return static_cast<std::size_t>(index);
    }

    std::array<T, Capacity> _items{};
    int _count = 0;
};

}  // namespace ember
