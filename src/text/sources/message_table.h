#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/sources/message_category.h"

namespace ember {

/// The game's display texts, by category, id (from 1) and language (0 Japanese, 1 English).
///
/// A text may hold tags, as in "Found <item>!". Set their values just before fetching it: the next fetch that leaves
/// no tag behind, even of a text without tags, forgets them all.
class MessageTable {
public:
    static constexpr int kCurrentLanguage = -1;

    /// Reads both languages; the first fetch does so if nobody has. Throws `DataError` for a missing or malformed
    /// file, and then keeps what it held.
    static void Load();

    /// The text with its tags replaced, or the empty text for a message that does not exist.
    /// Any language but 0 and 1 means the current one.
    static std::string GetText(MessageCategory category, int id, int language = kCurrentLanguage);
    static std::string GetTextInCurrentLanguage(MessageCategory category, int id);
    /// The language must be 0 or 1.
    static std::string GetTextForLanguage(MessageCategory category, int id, int language);

    /// Whether every language holds the message.
    static bool Covers(MessageCategory category, int id);

    /// The name is given without its brackets.
    static void SetPlaceholder(std::string_view name, std::string_view value);

    /// Replaces "<name>" tags, then "{name}" tags. Stops, keeping the placeholders, at an unknown name, at a tag
    /// whose value leads back to itself, and at a closing bracket that comes before its opening one.
    static void ExpandTags(std::string& text);

    /// The names of the tags that a fetch of this message leaves unreplaced.
    static std::vector<std::string> GetTagNames(MessageCategory category, int id);
};

}  // namespace ember
