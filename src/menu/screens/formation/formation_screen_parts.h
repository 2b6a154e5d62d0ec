#pragma once

// What the formation screen's source files share: its tables, the names of its children and its fixed numbers.

#include <fmt/format.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_main.h"
#include "data/master/formation_rows.h"
#include "data/progress/progress_record.h"
#include "menu/menu_screen.h"
#include "menu/panels/menu_command_panel.h"
#include "text/windows/window_frame.h"

namespace ember::formation_parts {

constexpr std::string_view kPageButton = "btn_page_scroll";
constexpr std::string_view kGroupLabel = "msg_system_none_Group_center";
constexpr std::string_view kEffectsObject = "msg_system_247_Effects_right";
constexpr std::string_view kEffectsSign = "pic_new_mark_9";

/// The members that each group's formations place; the twelfth formation of five is one that is never learned.
inline const std::array<std::vector<int>, 6> kGroups{{
    {-1},
    {31},
    {29, 30},
    {24, 25, 26},
    {16, 17, 18, 19},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
}};
/// The group sizes offered for each party size, the first the one that fills the party.
inline const std::array<std::vector<int>, 7> kGroupChoices{{{0}, {1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {5}}};

/// For each formation and place, the corner of the stat box beside the member who stands there.
constexpr std::array<std::array<int, 6>, kFormationCount> kSlotOffsetRows{{
    {0, 0, 0, 0, 0, 8},   {2, 3, 0, 0, 0, 8},   {0, 1, 7, 0, 0, 8}, {13, 0, 0, 0, 0, 8}, {4, 5, 0, 0, 0, 8},
    {0, 15, 18, 0, 0, 8}, {9, 0, 0, 0, 0, 8},   {2, 3, 4, 5, 0, 8}, {0, 0, 0, 0, 0, 8},  {0, 0, 0, 0, 0, 8},
    {10, 0, 0, 0, 0, 8},  {0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 8, 8},   {0, 0, 0, 0, 8, 8}, {0, 14, 0, 0, 8, 8}, {0, 0, 0, 0, 8, 8},
    {0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},  {0, 0, 0, 8, 8, 8},
    {0, 0, 0, 8, 8, 8},   {0, 0, 0, 8, 8, 8},   {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},  {0, 0, 8, 8, 8, 8},
    {0, 0, 8, 8, 8, 8},   {11, 12, 0, 0, 0, 0},
}};
constexpr std::array<std::array<float, 2>, 23> kStatBoxOffsets{{
    {-190, 15},    {-208, 15},   {-136, 49.4}, {-136, -19.4}, {-100, 49.4},  {-100, -19.4}, {-8, -2.2},   {-208, -2.2},
    {-100, -36.6}, {-136, 66.6}, {-224, 15},   {-172, -19.4}, {-82, -36.6},  {-172, 15},    {-244, -2.2}, {-190, -2.2},
    {-136, -53.8}, {-82, -105},  {-172, -2.2}, {-82, -53.8},  {-118, -36.6}, {-136, -36.6}, {-100, -105},
}};

/// The screen's origin in the grid's screen pixels.
constexpr float kGridOriginX = 630;
constexpr float kGridOriginY = 270;
constexpr float kMarkerDrop = 32;
/// Over the map the bottom row of command buttons stands higher and closer together, clear of the screen's edges.
constexpr float kButtonRowY = -225;
constexpr float kButtonRowX = 245;
constexpr int kIconBaseQueue = 2650;
constexpr int kMovingQueue = 9000;
constexpr float kSettled = 0.1f;
constexpr int kRowHeight = 38;
constexpr int kFramePadding = 22;
constexpr int kListFrameWidth = 450;
/// The frames of the caption, of the list and of the formation's name, in screen pixels.
constexpr std::array<std::array<int, 4>, 3> kFrameRects{{{215, 50, 280, 64}, {155, 116, 450, 250}, {565, 20, 255, 64}}};
constexpr std::array<FrameStyle, 3> kFrameStyles{FrameStyle::Dusk, FrameStyle::Dusk, FrameStyle::Moss};
constexpr int kListFrame = 1;

constexpr int kGroupCaptions = 609;
constexpr int kEffectsCaption = 246;
constexpr int kEffectsHeaderHelp = 65;
/// The key guide's slot for the keys that change the group, and their hint; the other modes leave it empty.
constexpr int kGroupGuideSlot = 6;
constexpr int kGroupGuide = 5;
/// The formation's moves above this one are all the party's joint attacks, which the list shows as one.
constexpr int kLastSingleEffect = 54;
constexpr int kJointEffects = 64;

/// The speed that a place adds, and the modifier that its marker shows.
constexpr std::array<std::array<int, 2>, 7> kSpeedModifiers{
    {{2, 1}, {0, 0}, {5, 2}, {10, 3}, {-3, -1}, {-5, -2}, {-10, -3}}};
/// The marker pictures for the modifiers +1 to +3, then -1 to -3.
constexpr std::array<std::string_view, 6> kMarkerParts{"up1", "up2", "up3", "down1", "down2", "down3"};
constexpr std::array<int, 7> kMarkerIndex{6, 5, 4, 0, 1, 2, 3};

/// The commands of the touch buttons.
enum class TouchCommand { PreviousGroup, NextGroup, Page, Details, Back, Effects };

inline const std::map<std::string_view, TouchCommand>& TouchCommands() {
    static const std::map<std::string_view, TouchCommand> commands{
        {MenuScreen::kPrevPageButton, TouchCommand::PreviousGroup},
        {MenuScreen::kNextPageButton, TouchCommand::NextGroup},
        {kPageButton, TouchCommand::Page},
        {MenuCommandPanel::kCommandButton3, TouchCommand::Details},
        {MenuCommandPanel::kCommandButton5, TouchCommand::Back},
        {MenuCommandPanel::kCloseMenuButton, TouchCommand::Effects},
        {MenuCommandPanel::kBackButton, TouchCommand::Back},
    };
    return commands;
}

inline std::string RowName(int row) {
    return fmt::format("msg_formation_none_Row{}", row + 1);
}

inline std::string IconName(int member) {
    return fmt::format("FormationMember{}", member + 1);
}

inline int PartyCharacter(int member) {
    return GameMain::Progress()._formationSlots[member];
}

}  // namespace ember::formation_parts
