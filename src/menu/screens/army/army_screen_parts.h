#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "menu/menu_screen.h"

// What the army's screens share: their header, the commander's figure and the names of their children.
namespace ember::army_screens {

constexpr std::string_view kHeader = "msg_system_none_Header_right";
constexpr std::string_view kCaption = "pic_none_Caption";
constexpr std::string_view kPageLabel = "msg_system_none_Page_center";
constexpr std::string_view kPageCountLabel = "msg_system_none_PageCount_center";
constexpr std::string_view kPageSlash = "msg_system_none_PageSlash_center";
constexpr std::string_view kUseCaption = "msg_system_none_UseCaption";
constexpr std::string_view kUseCount = "msg_system_none_UseCount_right";

// System messages of the screens.
constexpr int kFormationsWord = 1145;
constexpr int kOneUse = 1147;
constexpr int kSeveralUses = 1148;
constexpr int kEmptySlot = 1151;
constexpr int kEmptyRow = 1152;

constexpr auto kOverviewScreen = static_cast<ScreenId>(45);
constexpr auto kSettingsScreen = static_cast<ScreenId>(46);
constexpr auto kSettingChoiceScreen = static_cast<ScreenId>(47);
constexpr auto kSlotsScreen = static_cast<ScreenId>(48);
constexpr auto kSlotChoiceScreen = static_cast<ScreenId>(49);

/// How a count stands beside its caption.
inline std::string OneValue(int value) {
    return fmt::format("{}", value);
}

inline std::string RowName(std::string_view prefix, int row) {
    return fmt::format("{}{}", prefix, row + 1);
}

/// The header line; and the army's commander, whose figure the screen has shown, waves on the lists of choices.
void ShowHeaderAndCommander(const MenuScreen& screen, bool waving);
/// The use limit of an order beside its caption; both hidden for an order without one.
void ShowUses(const MenuScreen& screen, int uses);
void ShowPageNumbers(const MenuScreen& screen, int page, int lastPage);

}  // namespace ember::army_screens
