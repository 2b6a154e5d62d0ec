#pragma once

// The files of the help library, as the game reads them and the content builder writes them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/bytes.h"

namespace ember {

inline constexpr const char* kHelpEntryFile = "text/help.entries";
inline constexpr std::array<const char*, 2> kHelpTextFiles{"text/help_ja.text", "text/help_en.text"};

inline constexpr int kHighestHelpTopic = 837;
inline constexpr int kMaxHelpPages = 255;
inline constexpr int kHelpHeroCount = 8;

/// For each hero, the place of his or her flag in `HelpEntry::heroFlags`.
inline constexpr std::array<int, kHelpHeroCount> kHelpHeroSlots{0, 5, 4, 1, 3, 2, 6, 7};

/// The names that a help page may put in braces, in the order of their words.
enum class HelpTag { Flame = 0, Hero = 1, FirstCharacter = 2, Bullet = 10, Arrow = 11, Star = 12 };
inline constexpr std::array<std::string_view, 13> kHelpTagWords{
    "flame",      "hero",       "character4", "character5", "character6", "character7", "character0",
    "character3", "character1", "character2", "bullet",     "arrow",      "star"};

/// One topic of the help library. Its title is the `HelpTitle` message of the same id.
struct HelpEntry {
    std::uint16_t id = 0;
    std::uint8_t category = 0;
    std::uint8_t subcategory = 0;  ///< A `HelpGroup` message; 0 for none.
    std::uint8_t detail = 0;       ///< A `Place` message shown beside the topic; 0 for none.
    std::array<bool, kHelpHeroCount> heroFlags{};
    std::int32_t firstKey = 0;  ///< The text key of its first page; below 1 when it has no text.
    std::int32_t pageCount = 0;
};

struct HelpPage {
    std::int32_t key = 0;
    std::string text;
};

/// The pages of one language, in the order of their file.
class HelpTexts {
public:
    static engine::Bytes Encode(const std::vector<HelpPage>& pages);

    /// Throws `DataError` for a repeated key, an offset out of order or a text that is not UTF-8.
    static HelpTexts Decode(engine::ByteView file);

    int Count() const { return static_cast<int>(_texts.size()); }

    /// Both throw `DataError` for a key that has no text.
    int PositionOf(std::int32_t key) const;
    const std::string& Text(std::int32_t key) const { return _texts[PositionOf(key)]; }

private:
    std::unordered_map<std::int32_t, int> _positions;
    std::vector<std::string> _texts;
};

/// The ids must increase. Page counts are not stored.
engine::Bytes EncodeHelpEntries(const std::vector<HelpEntry>& entries);

/// The topics by id, with blank ones for the ids that the file skips. A topic's pages run up to the first page of the
/// next topic, which is why this needs the texts. Throws `DataError` when the two files do not fit together.
std::vector<HelpEntry> DecodeHelpEntries(engine::ByteView file, const HelpTexts& texts);

}  // namespace ember
