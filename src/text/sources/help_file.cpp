/*
 * Reads and writes the two binary formats of the help library: the topic list, and the pages of
 * one language. Pages are found by key through their position in the file, and the topic list
 * relies on those positions, because the number of pages in a topic is derived from where the next
 * topic starts. The texts must therefore be decoded before the topics. Malformed input is refused
 * with a `DataError`.
 */
#include "text/sources/help_file.h"

#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>

#include "engine/platform/errors.h"
#include "storage/byte_reader.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

// Reads 17 bytes in the order that `EncodeHelpEntries` writes them, so the two must change
// together. The page count stays 0 until `CountPages` fills it in.
HelpEntry ReadEntry(ByteReader& reader) {
    HelpEntry entry;
    entry.id = reader.ReadUInt16();
    entry.category = reader.ReadByte();
    entry.subcategory = reader.ReadByte();
    entry.detail = reader.ReadByte();
    for (bool& flag : entry.heroFlags) {
        flag = reader.ReadByte() != 0;
    }
    entry.firstKey = reader.ReadInt();
    return entry;
}

// If two topics start at positions 0 and 3 of five texts, they get 3 and 2 pages. Topics without
// text are passed over and keep 0.
void CountPages(std::vector<HelpEntry>& entries, const HelpTexts& texts) {
    const auto hasText = [](const HelpEntry& entry) { return entry.firstKey >= 1; };
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (!hasText(*entry)) {
            continue;
        }
        const int start = texts.PositionOf(entry->firstKey);
        const auto next = std::find_if(entry + 1, entries.end(), hasText);
        if (next != entries.end()) {
            // This turns negative when the next topic's first page comes earlier in the file,
            // which the check below refuses.
            entry->pageCount = texts.PositionOf(next->firstKey) - start;
        } else if (entries.back().firstKey >= 0) {
            // The last topic with text takes all the remaining pages, unless the list ends in a
            // topic whose key is negative; then its count stays 0.
            entry->pageCount = texts.Count() - start;
        }
        if (entry->pageCount < 0 || entry->pageCount > kMaxHelpPages) {
            throw engine::DataError(fmt::format("help topic {} has {} pages", entry->id, entry->pageCount));
        }
    }
}

}  // namespace

engine::Bytes HelpTexts::Encode(const std::vector<HelpPage>& pages) {
    ByteWriter writer;
    std::string text;
    writer.WriteInt16(static_cast<int>(pages.size()));
    for (const HelpPage& page : pages) {
        text += page.text;
        writer.WriteInt(page.key);
        // The running total is the page's end in bytes: pages of 2 and 3 bytes store 2 and 5. The
        // start is not stored, being the end of the page before.
        writer.WriteInt(static_cast<std::int32_t>(text.size()));
    }
    writer.WriteBytes(engine::AsBytes(text));
    return writer.TakeBytes();
}

HelpTexts HelpTexts::Decode(engine::ByteView file) {
    ByteReader reader(file);
    HelpTexts texts;
    std::vector<std::int32_t> ends(reader.ReadUInt16());
    for (int position = 0; position < std::ssize(ends); ++position) {
        const std::int32_t key = reader.ReadInt();
        ends[position] = reader.ReadInt();
        if (!texts._positions.emplace(key, position).second) {
            throw engine::DataError(fmt::format("help text {} is listed twice", key));
        }
    }

    const std::string_view bytes = engine::AsText(reader.ReadBytes(reader.Remaining()));
    std::int32_t start = 0;
    for (const std::int32_t end : ends) {
        // An end equal to the start is allowed and gives an empty page. A negative end is caught
        // by the first test.
        if (end < start || end > std::ssize(bytes)) {
            throw engine::DataError("a help text lies outside its file");
        }
        const std::string& text = texts._texts.emplace_back(bytes.substr(start, end - start));
        // Checking page by page also catches an offset that cuts a multi-byte character in two.
        if (!utf8::is_valid(text.begin(), text.end())) {
            throw engine::DataError("a help text is not valid UTF-8");
        }
        start = end;
    }
    return texts;
}

int HelpTexts::PositionOf(std::int32_t key) const {
    const auto found = _positions.find(key);
    if (found == _positions.end()) {
        throw engine::DataError(fmt::format("there is no help text {}", key));
    }
    return found->second;
}

engine::Bytes EncodeHelpEntries(const std::vector<HelpEntry>& entries) {
    ByteWriter writer;
    writer.WriteUInt(static_cast<std::uint32_t>(entries.size()));
    for (const HelpEntry& entry : entries) {
        writer.WriteInt16(entry.id);
        writer.WriteByte(entry.category);
        writer.WriteByte(entry.subcategory);
        writer.WriteByte(entry.detail);
        for (const bool flag : entry.heroFlags) {
            writer.WriteByte(flag ? 1 : 0);
        }
        writer.WriteInt(entry.firstKey);
    }
    return writer.TakeBytes();
}

std::vector<HelpEntry> DecodeHelpEntries(engine::ByteView file, const HelpTexts& texts) {
    ByteReader reader(file);
    std::vector<HelpEntry> entries;
    for (std::uint32_t left = reader.ReadUInt(); left > 0; --left) {
        const HelpEntry entry = ReadEntry(reader);
        // The list's size is one more than the last id, so this refuses repeated ids as well as
        // falling ones. The upper limit also bounds how many blanks the loop below can add.
        if (entry.id < entries.size() || entry.id > kHighestHelpTopic) {
            throw engine::DataError(fmt::format("help topic {} is out of order", entry.id));
        }
        // After id 0, an entry with id 3 first gets blanks for 1 and 2, so that each id equals its
        // index.
        while (entries.size() < entry.id) {
            entries.push_back({.id = static_cast<std::uint16_t>(entries.size())});
        }
        entries.push_back(entry);
    }
    CountPages(entries, texts);
    return entries;
}

}  // namespace ember
