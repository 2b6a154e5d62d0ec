#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sound_driver/files/common_layout.h"

namespace QARN::Sd {

/// Lays out a file of the driver's: records are appended as their layouts stand, and offsets are patched in once
/// they are known. Every record begins on a 16-byte boundary, as the readers expect.
class FileWriter {
public:
    std::size_t Size() const { return _bytes.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

    template <class T>
    std::size_t Append(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return AppendBytes(&value, sizeof(T));
    }

    std::size_t AppendBytes(const void* data, std::size_t size) {
        const std::size_t offset = _bytes.size();
        _bytes.resize(offset + size);
        if (size != 0) {
            std::memcpy(_bytes.data() + offset, data, size);
        }
        return offset;
    }

    std::size_t AppendBytes(const std::vector<std::uint8_t>& bytes) { return AppendBytes(bytes.data(), bytes.size()); }

    /// A name, its terminator and the padding that PaddedNameSize gives it.
    std::size_t AppendName(std::string_view name);

    /// Zeros up to the next multiple of `alignment`; returns the new size.
    std::size_t Align(std::size_t alignment = 16) {
        _bytes.resize((_bytes.size() + alignment - 1) / alignment * alignment);
        return _bytes.size();
    }

    template <class T>
    void Patch(std::size_t offset, const T& value) {
        std::memcpy(_bytes.data() + offset, &value, sizeof(T));
    }

private:
    std::vector<std::uint8_t> _bytes;
};

/// The commands of a sequence, a track, a macro or an event, one after another.
class CommandList {
public:
    template <class T>
    CommandList& Add(const T& command) {
        _writer.Append(command);
        return *this;
    }

    const std::vector<std::uint8_t>& Bytes() const { return _writer.Bytes(); }

private:
    FileWriter _writer;
};

/// Throws std::invalid_argument for a name that the padding rule cannot hold.
void CheckName(std::string_view name);

/// Writes a chunk: its header, the table of record offsets and the records, each aligned. `records` are the bytes of
/// each record, laid out to begin at offset 0.
std::vector<std::uint8_t> WriteChunk(const std::vector<std::vector<std::uint8_t>>& records, std::uint8_t version = 1,
                                     bool padTable = true);

/// A chunk of one record for each item, written by `write`, which may take the item's index as well.
template <class Item, class Write>
std::vector<std::uint8_t> WriteRecords(const std::vector<Item>& items, const Write& write) {
    std::vector<std::vector<std::uint8_t>> records;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if constexpr (std::is_invocable_v<Write, const Item&, std::size_t>) {
            records.push_back(write(items[index], index));
        } else {
            records.push_back(write(items[index]));
        }
    }
    return WriteChunk(records);
}

/// An offset or a count in one of the 16-bit fields of a record.
template <class T>
std::uint16_t Narrow(T value) {
    return static_cast<std::uint16_t>(value);
}

struct TaggedChunk {
    Tag tag;
    std::vector<std::uint8_t> bytes;
};

/// Appends a chunk table of `chunks.size()` entries and then the chunks, patching each entry's offset.
void AppendChunks(FileWriter& writer, const std::vector<TaggedChunk>& chunks);

}  // namespace QARN::Sd
