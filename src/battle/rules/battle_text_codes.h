#pragma once

#include <array>
#include <string_view>

/// The army battles' message texts as the content builder writes them and the battle reads them: one file for each
/// text language, a message a line, its number the line's. A text's control codes are a dollar sign and two
/// hexadecimal digits; a code that takes an argument is followed by a second such group.
namespace ember::BattleTextCode {

inline constexpr std::array<std::string_view, 2> kMessageFiles{"army/messages_ja.txt", "army/messages_en.txt"};
/// Each side's name by the id of its leader, a line each.
inline constexpr std::array<std::string_view, 2> kSideNameFiles{"army/side_names_ja.txt", "army/side_names_en.txt"};
/// The leaders' ids, each with its side's name; then the line that names the party's own army, where "{}" stands for
/// the party's name.
inline constexpr int kLeaderIds = 88;
inline constexpr int kPartyArmyName = kLeaderIds;
inline constexpr int kSideNameLines = kLeaderIds + 1;

inline constexpr int kFirstCode = 0x24;
inline constexpr int kLastCode = 0x47;
inline constexpr int kWaitWithArrow = 0x37;
inline constexpr int kWaitQuietly = 0x45;
inline constexpr int kMinimumMessages = 236;
/// The information page, typed whole in one frame: it must end by waiting quietly.
inline constexpr int kInformationPage = 235;

/// The codes that take an argument group after their own.
constexpr bool TakesArgument(int code) {
    switch (code) {
        case 0x25:
        case 0x26:
        case 0x2B:
        case 0x2C:
        case 0x31:
        case 0x32:
        case 0x36:
        case 0x39:
        case 0x3A:
        case 0x3C:
        case 0x3E:
        case 0x3F:
        case 0x40:
            return true;
        default:
            return false;
    }
}

}  // namespace ember::BattleTextCode
