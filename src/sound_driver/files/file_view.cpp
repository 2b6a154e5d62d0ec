/*
 * Looks up names and tagged chunks in a FileView, testing offsets against its size before
 * following them.
 */
#include "sound_driver/files/file_view.h"

namespace QARN::Sd {

bool FileView::HoldsName(std::size_t offset) const {
    return offset < _size && std::memchr(_data + offset, 0, _size - offset) != nullptr;
}

std::string_view FileView::Name(std::size_t offset) const {
    return HoldsName(offset) ? reinterpret_cast<const char*>(_data + offset) : "";
}

FileView FileView::FindChunk(std::size_t tableOffset, int chunkCount, Tag tag) const {
    for (int index = 0; index < chunkCount; ++index) {
        // The first entry wins when a tag occurs twice.
        if (const auto entry = From(tableOffset).Element<CHUNKTABLEELEMENT>(index); entry.tag == tag) {
            return From(entry.chunkOffset);
        }
    }
    return {};
}

bool FileView::HoldsChunks(std::size_t tableOffset, int chunkCount) const {
    // The table is tested first: an entry beyond the end would read as zeros, and a `chunkOffset`
    // of 0 would pass below.
    if (!Holds(tableOffset, chunkCount * sizeof(CHUNKTABLEELEMENT))) {
        return false;
    }
    for (int index = 0; index < chunkCount; ++index) {
        if (!From(From(tableOffset).Element<CHUNKTABLEELEMENT>(index).chunkOffset)) {
            return false;
        }
    }
    return true;
}

}  // namespace QARN::Sd
