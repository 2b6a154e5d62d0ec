#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "sound_driver/files/common_layout.h"
#include "sound_driver/foundation/dynamic_value.h"

namespace QARN::Sd {

/// The bytes of a file from some place to its end. It owns nothing, and no access leaves the file: what lies beyond
/// reads as zeros. So even a file that passes its checks and is damaged in a subtler way is safe to read.
class FileView {
public:
    FileView() = default;
    FileView(void* data, std::size_t size) : _data(static_cast<std::uint8_t*>(data)), _size(data ? size : 0) {}

    explicit operator bool() const { return _size > 0; }
    const std::uint8_t* Data() const { return _data; }
    std::size_t Size() const { return _size; }

    FileView From(std::size_t offset) const {
        return offset < _size ? FileView(_data + offset, _size - offset) : FileView();
    }
    FileView First(std::size_t size) const { return {_data, std::min(size, _size)}; }
    bool Holds(std::size_t offset, std::size_t size) const { return offset <= _size && size <= _size - offset; }

    template <class T>
    T Read(std::size_t offset = 0) const {
        std::array<std::uint8_t, sizeof(T)> bytes{};
        if (offset < _size) {
            std::memcpy(bytes.data(), _data + offset, std::min(sizeof(T), _size - offset));
        }
        return std::bit_cast<T>(bytes);
    }

    /// Entry `index` of an array that begins here.
    template <class T>
    T Element(std::size_t index) const {
        return Read<T>(index * sizeof(T));
    }

    /// For the few notes that the driver keeps in a bank.
    template <class T>
    void Write(std::size_t offset, const T& value) const {
        if (Holds(offset, sizeof(T))) {
            std::memcpy(_data + offset, &value, sizeof(T));
        }
    }

    /// Whether a name at `offset` ends inside the file.
    bool HoldsName(std::size_t offset) const;
    /// Empty when it does not.
    std::string_view Name(std::size_t offset) const;

    /// The chunk with this tag, for a file whose chunk table lies at `tableOffset`; empty when there is none.
    FileView FindChunk(std::size_t tableOffset, int chunkCount, Tag tag) const;
    /// Whether that table, and the start of every chunk in it, lie inside the file.
    bool HoldsChunks(std::size_t tableOffset, int chunkCount) const;

private:
    std::uint8_t* _data = nullptr;
    std::size_t _size = 0;
};

/// The base of every view of a record: where it lies, and a copy of its fixed part. An empty view tests false and
/// reads as zeros.
template <class Layout>
class BaseClass {
public:
    BaseClass() : BaseClass(FileView()) {}
    explicit BaseClass(FileView bytes) : _bytes(bytes), _raw(bytes.Read<Layout>()) {}

    explicit operator bool() const { return static_cast<bool>(_bytes); }
    const Layout& Raw() const { return _raw; }
    FileView Bytes() const { return _bytes; }

protected:
    bool HoldsHeader() const { return _bytes.Holds(0, sizeof(Layout)); }

    FileView _bytes;
    Layout _raw;
};

/// A chunk of records of one kind. A missing chunk has none.
template <class Record>
class Chunk : public BaseClass<CHUNKHEADER> {
public:
    /// With `oldRecordSize`, a chunk of version 0 holds an array of records of that size in place of its table.
    explicit Chunk(FileView bytes = {}, std::size_t oldRecordSize = 0)
        : BaseClass(bytes), _recordSize(_raw.version == 0 ? oldRecordSize : 0) {}

    int Count() const { return _raw.count; }

    /// Empty for an index that the chunk does not have.
    Record Get(std::int64_t index) const {
        return index >= 0 && index < Count() ? Record(_bytes.From(OffsetOf(index))) : Record();
    }

    std::size_t OffsetOf(std::size_t index) const {
        return _recordSize != 0 ? _raw.tableOffset + index * _recordSize
                                : _bytes.From(_raw.tableOffset).template Element<std::uint32_t>(index);
    }

    /// Whether the table and all records lie inside the file.
    bool IsIntact() const {
        if (!*this) {
            return true;
        }
        if (!HoldsHeader() || !_bytes.Holds(_raw.tableOffset, Count() * sizeof(std::uint32_t))) {
            return false;
        }
        for (int index = 0; index < Count(); ++index) {
            if (!Get(index).IsIntact()) {
                return false;
            }
        }
        return true;
    }

private:
    std::size_t _recordSize;
};

/// The value at `x` of a curve through points in ascending order. Each point's shape leads to the next.
template <class Point>
float EvaluateCurve(FileView points, int count, float x) {
    x = x > 0.0f ? std::min(x, 1.0f) : 0.0f;
    int low = 0;
    for (int high = count - 1; low < high;) {
        const int middle = (low + high + 1) / 2;
        if (points.Element<Point>(middle).x <= x) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const auto left = points.Element<Point>(low);
    const auto right = points.Element<Point>(low + 1);
    if (low == count - 1 || left.x == right.x) {
        return left.y;
    }
    return left.y + ShapeCurve(left.shape, (x - left.x) / (right.x - left.x)) * (right.y - left.y);
}

}  // namespace QARN::Sd
