/*
 * Builds driver files in memory: the header's FileWriter appends bytes, and the functions here lay
 * names, chunks and chunk tables over it. Both table writers reserve their entries first, append
 * the contents on 16-byte boundaries, then patch in each offset.
 */
#include "sound_driver/files/file_writer.h"

#include <stdexcept>
#include <string>

namespace QARN::Sd {

void CheckName(std::string_view name) {
    // A zero byte inside the name would end it early for a reader that stops at the terminator.
    if (name.size() > kMaxPaddedNameLength || name.find('\0') != std::string_view::npos) {
        throw std::invalid_argument("a sound file cannot hold the name '" + std::string(name) + "'");
    }
}

std::size_t FileWriter::AppendName(std::string_view name) {
    CheckName(name);
    const std::size_t offset = AppendBytes(name.data(), name.size());
    // The resize fills with zeros, which supply both terminator and padding.
    _bytes.resize(offset + PaddedNameSize(name.size()));
    return offset;
}

std::vector<std::uint8_t> WriteChunk(const std::vector<std::vector<std::uint8_t>>& records, std::uint8_t version,
                                     bool padTable) {
    FileWriter chunk;
    constexpr std::size_t kTableOffset = 16;
    chunk.Append(CHUNKHEADER{.version = version,
                             .tableOffset = static_cast<std::uint16_t>(kTableOffset),
                             .count = static_cast<std::uint16_t>(records.size())});
    chunk.Align();
    const std::size_t table = chunk.Size();
    for (std::size_t index = 0; index < records.size(); ++index) {
        chunk.Append(std::uint32_t{0});
    }
    if (padTable) {
        chunk.Align();
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        // Offsets count from the chunk's own start, so a finished chunk can be placed anywhere
        // aligned.
        const auto offset = static_cast<std::uint32_t>(chunk.Align());
        chunk.AppendBytes(records[index]);
        chunk.Patch(table + index * sizeof(std::uint32_t), offset);
    }
    chunk.Align();
    return chunk.Take();
}

void AppendChunks(FileWriter& writer, const std::vector<TaggedChunk>& chunks) {
    const std::size_t table = writer.Size();
    for (const TaggedChunk& chunk : chunks) {
        writer.Append(CHUNKTABLEELEMENT{.tag = chunk.tag});
    }
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        // Unlike WriteChunk's offsets, these count from the start of the whole writer.
        const auto offset = static_cast<std::uint32_t>(writer.Align());
        writer.AppendBytes(chunks[index].bytes);
        writer.Patch(table + index * sizeof(CHUNKTABLEELEMENT) + offsetof(CHUNKTABLEELEMENT, chunkOffset), offset);
    }
    writer.Align();
}

}  // namespace QARN::Sd
