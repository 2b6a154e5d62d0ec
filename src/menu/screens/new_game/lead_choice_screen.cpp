/*
 * Runs a choice of two steps on one prefab: `_step` 0 picks a group, `_step` 1 a hero of that
 * group, and `_cursors` keeps a cursor for each. Input works on Cursor(), the cursor of the
 * current step; Decide and Back change `_step` first and then redraw through Refresh, RefreshIcons
 * and MarkCurrent, which all read it. The second Decide writes the hero into the progress record
 * and asks for the name screen. MemberTable turns group and place into a member number, one more
 * than the index that the record stores.
 */
#include "menu/screens/new_game/lead_choice_screen.h"

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/characters/new_game_setup.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/new_game/choice_screen5.h"
#include "render/sprites/character_sprite.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

// The System message of member 1's caption; the others follow in member order, so member 6 reads
// 90 + 6 - 1 = 95.
constexpr int kFirstHeroCaption = 90;
/// The hero that walks the road hooded until the story names her.
constexpr int kStrangerRecord = 7;
constexpr int kStrangerGraphic = 108;
constexpr float kHeroStepGap = 60.0f;
constexpr int kIconQueue = 5000;

constexpr std::array<std::string_view, LeadChoiceScreen::kPerGroup> kIconLabels{"icon_none_1", "icon_none_2",
                                                                                "icon_none_3", "icon_none_4"};
constexpr std::array<std::string_view, LeadChoiceScreen::kPerGroup> kCaptionLabels{
    "msg_system_none_1", "msg_system_none_2", "msg_system_none_3", "msg_system_none_4"};
constexpr std::array<std::string_view, LeadChoiceScreen::kPerGroup> kDescriptionLabels{
    "msg_characterInfo_none_1", "msg_characterInfo_none_2", "msg_characterInfo_none_3", "msg_characterInfo_none_4"};

// Neither index is checked: group must be 0 or 1 and place 0 to 3. Group 1, place 2 gives member
// 7.
int MemberAt(int group, int place) {
    return LeadChoiceScreen::MemberTable[static_cast<std::size_t>(group)][static_cast<std::size_t>(place)];
}

}  // namespace

// The order is that of the group cursor, so entry 0 must stay the title of MemberTable's first
// row.
const std::array<std::string, LeadChoiceScreen::kGroupCount> LeadChoiceScreen::GroupItems{
    "msg_system_105_Group_center", "msg_system_106_Group_center"};
const std::array<std::string, LeadChoiceScreen::kPerGroup> LeadChoiceScreen::NameLabels{
    "msg_character_none_1", "msg_character_none_2", "msg_character_none_3", "msg_character_none_4"};
// Each hero stands in the cell whose start template is their own body: Wren, Isolde, Maren, Tobias / Bram, Corin,
// Pip, Sable.
const std::array<std::array<int, LeadChoiceScreen::kPerGroup>, LeadChoiceScreen::kGroupCount>
    LeadChoiceScreen::MemberTable{{{1, 4, 6, 5}, {3, 2, 7, 8}}};

// The name sets stand in the order of `_step`: groups first, heroes second.
LeadChoiceScreen::LeadChoiceScreen(ScreenId id) : NewGameStepScreen(id) {
    _prefabName = kPrefab;
    _touchNameSets = {{GroupItems.begin(), GroupItems.end()}, {NameLabels.begin(), NameLabels.end()}};
}

// Refresh comes before MarkCurrent because it selects the step's click group, and MarkCurrent
// looks the entry up in `_touchNames`.
void LeadChoiceScreen::OnOpen() {
    Refresh();
    GameMain::Character(kStrangerRecord).ResourceIndex = kStrangerGraphic;
    MarkCurrent(Cursor());
    SetCommandButtons(1, 4, 3, true);
}

// Fits the whole prefab to `_step` and to the group under the first cursor. It can be called at
// any time, but in the group step it also clears the hero cursor.
void LeadChoiceScreen::Refresh() {
    const auto show = [this](std::string_view name, bool visible) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(visible);
        }
    };
    const bool heroStep = _step == 1;
    show(kGroupPanel, !heroStep);
    show(kHeroPanel, heroStep);
    // In the hero step only the chosen group's title stays, as a heading; in the group step both
    // are shown.
    show(GroupItems[0], !heroStep || _cursors[0] == 0);
    show(GroupItems[1], !heroStep || _cursors[0] == 1);
    SelectClickGroup(_step);
    // Each entry into a group thus starts at its first hero, whatever was marked in the group
    // looked at before.
    if (!heroStep) {
        _cursors[1] = 0;
    }
    SlotPanel().SetSlotValue(0, heroStep ? kHeroStepGap : 0.0f);
    // The labels follow the group cursor even before a group is decided on, so moving between the
    // groups previews their heroes.
    for (int place = 0; place < kPerGroup; ++place) {
        const int member = MemberAt(_cursors[0], place);
        const auto at = static_cast<std::size_t>(place);
        if (const auto name = FindChild<UiLabel>(NameLabels[at])) {
            name->SetText(MessageTable::GetText(MessageCategory::Character, member));
        }
        SetIconLabel(place);
        if (const auto caption = FindChild<UiLabel>(kCaptionLabels[at])) {
            caption->SetMessage(MessageCategory::System, kFirstHeroCaption + member - 1);
        }
        if (const auto description = FindChild<UiLabel>(kDescriptionLabels[at])) {
            description->SetMessage(MessageCategory::CharacterInfo, member);
        }
    }
}

// In the group step a moved cursor means four other heroes, so names, captions and descriptions
// must change too; in the hero step the labels stay right and only the figures change pose.
void LeadChoiceScreen::RefreshIcons() {
    if (_step == 0) {
        Refresh();
        return;
    }
    for (int place = 0; place < kPerGroup; ++place) {
        SetIconLabel(place);
    }
}

void LeadChoiceScreen::SetIconLabel(int index) {
    const auto icon = FindChild<UiIconWidget>(kIconLabels[static_cast<std::size_t>(index)]);
    if (!icon) {
        return;
    }
    // The figures of the first eight heroes carry their member ids as graphic numbers.
    icon->SetGraphic(MemberAt(_cursors[0], index) - 1, true);
    // Only the hero under the cursor moves, and only in the hero step; the group step leaves all
    // four at rest.
    if (_step == 1 && _cursors[1] == index) {
        icon->SetMotionState(IconMotion::Flourish);
    } else {
        icon->ResetToIdle();
        // At rest the heroes face the player while a group is chosen, and look left at the chosen one's place
        // while a place is; facing also ends the pose that a flourish left.
        icon->SetSpriteFacing(_step == 1 ? Facing::kLeft : Facing::kDown);
    }
    icon->SetRenderQueue(kIconQueue);
}

// The two groups lie side by side in one row, the four heroes in one column.
void LeadChoiceScreen::OnUpdate() {
    HandleListInput(Cursor(), _step == 0 ? 2 : 1);
}

// Returns true in every case, so the base class never runs its own TouchEntry on the same touch.
bool LeadChoiceScreen::OnOtherTouch(std::string_view name) {
    const int before = Cursor();
    if (SelectByName(Cursor(), _touchNames, name)) {
        Decide();
        return true;
    }
    // SelectByName may move the cursor without deciding; the figures are redrawn only if it did.
    if (Cursor() != before) {
        RefreshIcons();
    }
    PlaySe17();
    return true;
}

// Does the cursor move itself and returns true even when nothing moved. With false, the base class
// would call MoveGridCursor again and one key press could count twice.
bool LeadChoiceScreen::OnOtherCode(int code) {
    // The keys move the cursor as the list input does; only the figures follow it as well.
    if (!MoveGridCursor(Cursor(), code, _step == 0 ? 2 : 1, static_cast<int>(_touchNames.size()))) {
        return true;
    }
    RefreshIcons();
    PlaySe17();
    MarkCurrent(Cursor());
    return true;
}

// In the group step this only opens the hero step; the record is not touched until a hero is
// decided on.
void LeadChoiceScreen::Decide() {
    if (_step == 0) {
        PlaySe17();
        _step = 1;
        Refresh();
        RefreshIcons();
        MarkCurrent(_cursors[1]);
        return;
    }
    const int group = _cursors[0];
    const int place = _cursors[1];
    const int member = MemberAt(group, place);
    ProgressRecord& progress = GameMain::Progress();
    // Templates are numbered row by row through MemberTable, not by member: group 1, place 2 gives
    // 1 * 4 + 2 = 6, although the member there is 7.
    NewGameSetup::SetTemplateIndex(group * kPerGroup + place);
    progress._heroName = MessageTable::GetText(MessageCategory::Character, member);
    // The record counts from 0, the member numbers from 1.
    progress._members[0] = member - 1;
    progress._formationSlots[0] = member - 1;
    progress._memberCount = 1;
    ApplySelections(member);
    PlaySe10();
    RequestScreen(ScreenId::HeroName, false);
}

// Member 4 gets 4 and 5, for example. These are starting values that the two selection screens
// open on and may overwrite. A number outside 1 to 8 leaves the record as it is.
void LeadChoiceScreen::ApplySelections(int member) {
    struct Selections {
        int first;
        int second;
    };
    constexpr std::array<Selections, 8> kByMember{{{0, 0}, {3, 2}, {0, 6}, {4, 5}, {3, 0}, {2, 4}, {1, 4}, {4, 1}}};
    if (member < 1 || member > static_cast<int>(kByMember.size())) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    progress._profileA = kByMember[static_cast<std::size_t>(member - 1)].first;
    progress._profileB = kByMember[static_cast<std::size_t>(member - 1)].second;
}

void LeadChoiceScreen::Back() {
    PlaySe6();
    if (_step == 1) {
        _step = 0;
        // Refresh clears the hero cursor but not the group cursor, so the mark returns to the
        // group that was open.
        Refresh();
        RefreshIcons();
        MarkCurrent(_cursors[0]);
        return;
    }
    // Only the question of a new game lies directly below this step; from a carry-over, back goes to the choice
    // between a new game and a carry-over.
    if (dynamic_cast<ChoiceScreen5*>(GetStackedScreen(1))) {
        RequestScreenObject(ScreenId::None);
    } else {
        RequestScreenObject(ScreenId::NewGameChoice);
    }
}

}  // namespace ember
