#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/bytes.h"
#include "text/sources/message_category.h"

namespace ember {

inline constexpr int kLanguageCount = 2;
inline constexpr int kHighestMessageId = 9999;

/// By language. The index lists, for each category, its highest id and then pairs of an id and the offset at which
/// its text ends; the text file is the UTF-8 of all texts, back to back.
inline constexpr std::array<const char*, kLanguageCount> kMessageIndexFiles{"text/messages_ja.index",
                                                                            "text/messages_en.index"};
inline constexpr std::array<const char*, kLanguageCount> kMessageTextFiles{"text/messages_ja.text",
                                                                           "text/messages_en.text"};

/// The messages of one language.
class MessageFile {
public:
    using Texts = std::map<std::pair<MessageCategory, int>, std::string>;

    struct Encoded {
        engine::Bytes index;
        engine::Bytes text;
    };

    static Encoded Encode(const Texts& texts);

    /// Throws `DataError` unless every id and offset is in order and every text is valid UTF-8.
    static MessageFile Decode(engine::ByteView index, engine::ByteView text);

    /// Whether the id lies within the category's table. An id that was skipped does, and has the empty text.
    bool Covers(MessageCategory category, int id) const;

    /// The message must be covered.
    std::string_view Text(MessageCategory category, int id) const;

private:
    /// For each category: entry n is where text n ends, and entry 0 where the category starts.
    std::vector<std::vector<std::int32_t>> _ends;
    std::string _text;
};

}  // namespace ember
