/*
 * Converts one language's messages between a sorted map and two byte buffers, an index of end
 * offsets and the text itself. Encode walks the categories in order with one growing text size,
 * and Decode walks them back through ReadCategory with the same running offset, so a category
 * can't be read without those before it. The decoded tables have no gaps, which lets Covers and
 * Text look an id up directly.
 */
#include "text/sources/message_file.h"

#include <utf8.h>

#include "engine/platform/errors.h"
#include "storage/byte_reader.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

/// Reads one category's table. `end` carries the last end offset from category to category.
std::vector<std::int32_t> ReadCategory(ByteReader& reader, std::string_view text, std::int32_t& end) {
    const std::int32_t highestId = reader.ReadInt();
    if (highestId < 0 || highestId > kHighestMessageId) {
        throw engine::DataError("a message category has an impossible size");
    }
    std::vector<std::int32_t> ends;
    while (std::ssize(ends) <= highestId) {
        const std::int32_t id = reader.ReadInt();
        const std::int32_t nextEnd = reader.ReadInt();
        if (id < std::ssize(ends) || id > highestId) {
            throw engine::DataError("message ids are out of order");
        }
        if (nextEnd < end || nextEnd > std::ssize(text)) {
            throw engine::DataError("a message lies outside the text file");
        }
        // Checked message by message, since a character split across two messages would pass a
        // check of the whole text.
        if (!utf8::is_valid(text.begin() + end, text.begin() + nextEnd)) {
            throw engine::DataError("a message is not valid UTF-8");
        }
        // Skipped ids get the end of the text before them, which makes them empty: the pairs (1,
        // 2) and (3, 3) from offset 0 give 0, 2, 2, 3.
        ends.resize(id, end);
        ends.push_back(nextEnd);
        end = nextEnd;
    }
    return ends;
}

}  // namespace

MessageFile::Encoded MessageFile::Encode(const Texts& texts) {
    ByteWriter index;
    engine::Bytes bytes;
    for (int number = 0; number < kMessageCategoryCount; ++number) {
        const auto category = static_cast<MessageCategory>(number);
        const auto first = texts.lower_bound({category, 1});
        const auto last = texts.upper_bound({category, kHighestMessageId});
        index.WriteInt(first == last ? 0 : std::prev(last)->first.second);
        if (first == last) {
            // Every table ends with the pair of its highest id, even when that is 0.
            index.WriteInt(0);
            index.WriteInt(static_cast<std::int32_t>(bytes.size()));
        }
        for (auto message = first; message != last; ++message) {
            bytes.insert(bytes.end(), message->second.begin(), message->second.end());
            index.WriteInt(message->first.second);
            index.WriteInt(static_cast<std::int32_t>(bytes.size()));
        }
    }
    return {index.TakeBytes(), std::move(bytes)};
}

MessageFile MessageFile::Decode(engine::ByteView index, engine::ByteView text) {
    MessageFile file;
    file._text = engine::AsText(text);
    ByteReader reader(index);
    std::int32_t end = 0;
    // An index that ends early leaves out the later categories, and Covers then answers false for
    // them.
    while (std::ssize(file._ends) < kMessageCategoryCount && reader.Remaining() > 0) {
        file._ends.push_back(ReadCategory(reader, file._text, end));
    }
    return file;
}

bool MessageFile::Covers(MessageCategory category, int id) const {
    const auto number = static_cast<std::size_t>(category);
    return number < _ends.size() && id >= 1 && id < std::ssize(_ends[number]);
}

std::string_view MessageFile::Text(MessageCategory category, int id) const {
    const std::vector<std::int32_t>& ends = _ends.at(static_cast<std::size_t>(category));
    // Entry id - 1 is where the text before ends, so id 0 throws here. The view points into _text
    // and must not outlive this object.
    const std::int32_t start = ends.at(id - 1);
    return std::string_view(_text).substr(start, ends.at(id) - start);
}

}  // namespace ember
