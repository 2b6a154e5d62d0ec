/*
 * Shows a member's weapon and school levels beside the party rows, with two entries that lead on
 * to the slot screen or the category screen. On opening it takes the party slot from the member
 * selection in the stack and fills the level rows from that character's record. Input then moves
 * only between the two entries. The party rows panel exists only from OnOpen to OnClose.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "input/command_code.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/party_rows_panel.h"
#include "menu/screens/party/party_screens.h"
#include "menu/screens/skills/skill_screens.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kSkillsCaption = 2;
constexpr std::array<std::string_view, 2> kEntries{"msg_system_1612_Entry", "msg_system_1613_Entry"};
// Runs parallel to kEntries: the cursor indexes both, so the two must keep the same order and
// length.
constexpr std::array<ScreenId, 2> kEntryScreens{static_cast<ScreenId>(22), static_cast<ScreenId>(23)};
/// The first school; the six schools follow it in order.
constexpr int kFirstSchool = 9;
/// The name of the first weapon family; the other four follow it.
constexpr int kFirstFamilyName = 146;
/// Two rows show the schools that the member has begun.
constexpr int kSchoolRows = 2;

std::string LevelName(int row) {
    return fmt::format("msg_system_none_Level{}_right", row + 1);
}

/// The weapon families' captions name themselves; the schools' are set as they are shown.
std::string LevelCaptionName(int row) {
    // Row 0 gives "msg_system_146_LevelCaption1" and row 1 "msg_system_147_LevelCaption2"; rows
    // from kLevelACount on carry "none" in place of the message number. The suffix counts on
    // through both groups.
    return row < CharacterRecord::kLevelACount
               ? fmt::format("msg_system_{}_LevelCaption{}", kFirstFamilyName + row, row + 1)
               : fmt::format("msg_system_none_LevelCaption{}", row + 1);
}

std::string LevelIconName(int row) {
    return fmt::format("pic_none_LevelIcon{}", row + 1);
}

}  // namespace

SkillMenuScreen::SkillMenuScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    _touchNames.assign(kEntries.begin(), kEntries.end());
}

// Defined here, where PartyRowsPanel is a complete type, as its owning pointer needs in order to
// destroy it.
SkillMenuScreen::~SkillMenuScreen() = default;

void SkillMenuScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kSkillsCaption, 2);
    // Built anew on each opening from the current root, and before ShowMember, which looks up an
    // icon by the panel's naming.
    _partyRows = std::make_unique<PartyRowsPanel>(GetRoot(), -1);
    // Without a member selection in the stack, the slot stays as it was.
    if (const auto* members = FindStackedScreen<const MemberSelectScreen>()) {
        _memberSlot = members->GetMemberSlot();
    }
    SetItemByName(kEntries.at(static_cast<std::size_t>(_cursor)), true, true);
    ShowMember();
    SetCommandButtons(1, 0, 3, true);
}

void SkillMenuScreen::OnClose() {
    _partyRows.reset();
}

void SkillMenuScreen::ShowMember() {
    if (const auto icon = FindChild<UiIconWidget>(PartyRowsPanel::IconName(_memberSlot))) {
        icon->SetMotionState(IconMotion::Dance);
    }
    ShowValues();
}

void SkillMenuScreen::ShowValues() {
    const int member = MenuData::GetPartyMemberId(_memberSlot);
    // A slot may yield an id that is no character; the check comes before the record is fetched,
    // and the rows are then left untouched.
    if (!IsCharacter(member)) {
        return;
    }
    const CharacterRecord& record = GameMain::Character(member);
    // White on the dark plate.
    for (int row = 0; row < kLevelRows; ++row) {
        if (const auto caption = FindChild<UiLabel>(LevelCaptionName(row))) {
            caption->SetColorByIndex(LabelColor::White);
        }
        if (const auto label = FindChild<UiLabel>(LevelName(row))) {
            label->SetColorByIndex(LabelColor::White);
            // Only the weapon rows get their number here; the rows below are filled by the schools
            // loop.
            if (row < CharacterRecord::kLevelACount) {
                label->SetText(fmt::format("{}", record.LevelA(row)));
            }
        }
    }
    // The schools begun, in their order; a third and later are left out.
    int row = CharacterRecord::kLevelACount;
    // The variable row is both the next free row and, after the loop, the end of the filled ones.
    // With school levels 0, 3, 0, 2, 1, schools 1 and 3 take the two rows as types 10 and 12, and
    // the loop ends before school 4 is read.
    for (int school = 0; school < CharacterRecord::kLevelBCount && row < kLevelRows; ++school) {
        const int level = record.LevelB(school);
        // A school not begun uses up no row, so the ones shown close up without gaps.
        if (level <= 0) {
            continue;
        }
        const int type = kFirstSchool + school;
        if (const auto label = FindChild<UiLabel>(LevelName(row))) {
            label->SetText(fmt::format("{}", level));
        }
        if (const auto caption = FindChild<UiLabel>(LevelCaptionName(row))) {
            caption->SetMessage(MessageCategory::System, MenuData::GetLookupValue(type));
        }
        if (const auto icon = FindChild<UiSprite>(LevelIconName(row))) {
            icon->SetTextureFromCache(MenuData::GetSkillKindName(type), false);
        }
        ++row;
    }
    // Shows or hides number, caption and icon together. With one school begun, row is kLevelACount
    // + 1: the first school row is visible, the second is hidden along with whatever it held
    // before.
    for (int school = 0; school < kSchoolRows; ++school) {
        const int at = CharacterRecord::kLevelACount + school;
        for (const std::string& name : {LevelName(at), LevelCaptionName(at), LevelIconName(at)}) {
            if (const auto widget = FindChildWidget(name)) {
                widget->SetVisible(at < row);
            }
        }
    }
}

void SkillMenuScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other =
            [this](int code) {
                // The entries form a single column, so the sound and the new highlight come only
                // when the cursor really moved.
                if (MoveGridCursor(_cursor, code, 1, static_cast<int>(kEntries.size()))) {
                    PlaySe17();
                    SetItemByName(kEntries.at(static_cast<std::size_t>(_cursor)), true, true);
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Decide();
                }
            },
    });
}

// Entry 0 opens screen 22 and entry 1 screen 23. No member is passed on, and this screen never
// changes the slot, so there is nothing to write back.
void SkillMenuScreen::Decide() {
    PlaySe17();
    RequestScreen(kEntryScreens.at(static_cast<std::size_t>(_cursor)), false);
}

}  // namespace ember
