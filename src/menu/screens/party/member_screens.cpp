/*
 * Lets the player choose a party member for a follow-up screen, and shows one member's status with
 * a way to step through the party. MemberSelectScreen works out in its constructor which slots may
 * be chosen, draws the member under the cursor in SelectSlot and opens the screen given by
 * GetTarget in Decide. StatusScreen takes its slot from the stacked MemberSelectScreen and writes
 * it back on leaving, so the cursor follows the member last viewed. Both fill their labels through
 * ShowMemberStatus and ShowEquipmentTotals.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/panels/party_rows_panel.h"
#include "menu/screens/party/party_screens.h"
#include "menu/screens/skills/skill_screens.h"
#include "render/sprites/character_sprite.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

/// The first command button before a teacher: leave him.
constexpr int kTeacherButton = 9;

constexpr std::string_view kName = "msg_character_none_Name";
constexpr std::string_view kDescription = "msg_characterInfo_none_Description";
constexpr int kLearnerLine = 822;
constexpr int kForgetterLine = 823;
/// Beside the arts row or the spells row of a member who leans far to one kind of points.
constexpr std::string_view kSpecialMarker = "pic_marker_1";
constexpr std::string_view kArtsRow = "msg_system_162_Caption";
constexpr std::string_view kSpellsRow = "msg_system_163_Caption";
// ShowMemberStatus gives each of these labels the member's id, and a label that the current screen
// lacks is passed over. One list can therefore serve both screens.
constexpr std::array<std::string_view, 17> kValues{
    "val_hp_0_right",      "val_maxHp_0_right",        "val_life_0_right",    "val_maxLife_0_right",
    "val_pointsA_0_right", "val_maxPointsA_0_right",   "val_pointsB_0_right", "val_maxPointsB_0_right",
    "val_defence_0_right", "val_magicDefence_0_right", "val_stat1_0_right",   "val_stat2_0_right",
    "val_stat3_0_right",   "val_stat4_0_right",        "val_stat5_0_right",   "val_stat6_0_right",
    "val_stat7_0_right"};

/// A row's touch area takes in the figure on its left and the values under the name.
constexpr int kRowMarginLeft = 56;
constexpr int kRowMarginBottom = 32;

/// The band of the worn equipment's table.
constexpr int kWornBand = 3;
/// The level rows: the five weapon families, then two for the schools begun.
constexpr int kLevelRows = 7;
/// The sign of each weapon family, by the skill type of its first weapon.
constexpr std::array<int, 5> kFamilyTypes{2, 4, 7, 8, 1};
constexpr int kFirstSchool = 9;
/// The member whose fixed gloves give a little more than their table says.
constexpr int kGlovedMember = 4;
constexpr int kGlovesOfTheSeventh = 246;
constexpr int kGlovesBonus = 5;

std::string LevelName(int row) {
    return fmt::format("msg_system_none_Level{}_right", row + 1);
}

std::string LevelIconName(int row) {
    return fmt::format("pic_none_LevelIcon{}", row + 1);
}

std::string LevelCaptionName(int row) {
    return fmt::format("msg_system_none_LevelCaption{}", row + 1);
}

std::string TotalName(int stat) {
    return fmt::format("msg_system_none_Bonus{}_right", stat + 1);
}

std::string TotalMarkName(int stat) {
    return fmt::format("msg_system_1614_BonusMark{}", stat + 1);
}

// A name without a widget is ignored, so callers may pass names for rows that have no such part.
void SetVisible(const MenuScreen& screen, const std::string& name, bool visible) {
    if (const auto widget = screen.FindChildWidget(name)) {
        widget->SetVisible(visible);
    }
}

/// The five weapon levels, and the first two schools that the member has begun, each with its sign.
void ShowLevels(const MenuScreen& screen, int member) {
    // Callers check IsCharacter first, because the record is fetched here without a test of the
    // id.
    const CharacterRecord& record = GameMain::Character(member);
    for (int row = 0; row < CharacterRecord::kLevelACount; ++row) {
        if (const auto label = screen.FindChild<UiLabel>(LevelName(row))) {
            label->SetText(fmt::format("{}", record.LevelA(row)));
        }
        if (const auto icon = screen.FindChild<UiSprite>(LevelIconName(row))) {
            icon->SetTextureFromCache(MenuData::GetSkillKindName(kFamilyTypes.at(static_cast<std::size_t>(row))),
                                      false);
        }
    }
    // The schools continue in the rows after the weapon families. A row is used up only by a
    // school that has been begun, so there are no gaps, and the loop ends once the rows run out.
    int row = CharacterRecord::kLevelACount;
    for (int school = 0; school < CharacterRecord::kLevelBCount && row < kLevelRows; ++school) {
        if (record.LevelB(school) <= 0) {
            continue;
        }
        // Schools follow the weapon families in the numbering of types: school 0 is type 9 and
        // school 2 is type 11. The type gives both the caption and the sign.
        const int type = kFirstSchool + school;
        if (const auto label = screen.FindChild<UiLabel>(LevelName(row))) {
            label->SetText(fmt::format("{}", record.LevelB(school)));
        }
        if (const auto caption = screen.FindChild<UiLabel>(LevelCaptionName(row))) {
            caption->SetMessage(MessageCategory::System, MenuData::GetLookupValue(type));
        }
        if (const auto icon = screen.FindChild<UiSprite>(LevelIconName(row))) {
            icon->SetTextureFromCache(MenuData::GetSkillKindName(type), false);
        }
        ++row;
    }
    // The spare rows are switched both ways, because the member shown before may have filled more
    // or fewer of them. With one school begun, the first spare row shows and the second is hidden.
    for (int left = CharacterRecord::kLevelACount; left < kLevelRows; ++left) {
        for (const std::string& name : {LevelName(left), LevelCaptionName(left), LevelIconName(left)}) {
            SetVisible(screen, name, left < row);
        }
    }
}

/// What the worn equipment adds to each of the seven stats, in blue beside the stat, with its mark; nothing for 0.
void ShowEquipmentTotals(const MenuScreen& screen, int member) {
    std::array<int, CharacterRecord::kStatCount> totals{};
    // The count starts at the second group of slots; what the first group holds adds nothing here.
    for (int slot = CharacterRecord::kSlotsPerGroup; slot < CharacterRecord::kSlotCount; ++slot) {
        const int entry = MenuData::GetEntryValue(member, slot);
        // An entry of another band has no row in the table read below, so it is passed over before
        // the lookup.
        if (MenuData::GetBand(entry) != kWornBand) {
            continue;
        }
        const MasterRow132 row = MasterData::FindRow132(entry);
        for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
            totals.at(static_cast<std::size_t>(stat)) += row._statBonuses[stat];
        }
        if (member == kGlovedMember && entry == kGlovesOfTheSeventh) {
            // The extra goes to the last of the seven stats. If nothing else raises that stat and
            // the row itself gives 0, the label shows 5 instead of staying empty.
            totals.back() += kGlovesBonus;
        }
    }
    for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
        const int total = totals.at(static_cast<std::size_t>(stat));
        if (const auto label = screen.FindChild<UiLabel>(TotalName(stat))) {
            // A total of 0 writes an empty text rather than leaving the label alone, which wipes
            // the figure of the member shown before. A negative total is shown with its minus
            // sign.
            label->SetText(total != 0 ? fmt::format("{}", total) : std::string());
            label->SetColorByIndex(LabelColor::Blue);
        }
        if (const auto mark = screen.FindChild<UiLabel>(TotalMarkName(stat))) {
            mark->SetVisible(total != 0);
            mark->SetColorByIndex(LabelColor::Blue);
        }
    }
}

}  // namespace

// Takes a party slot and not a member id. For a slot without a member it returns at once, and the
// labels keep what they showed.
void ShowMemberStatus(const MenuScreen& screen, int slot) {
    const int member = MenuManager::GetPartyMemberId(slot);
    if (member == MenuManager::kNoMember) {
        return;
    }
    if (const auto name = screen.FindChild<UiLabel>(kName)) {
        name->SetMessage(MessageCategory::Character, member + 1);
    }
    if (const auto description = screen.FindChild<UiLabel>(kDescription)) {
        // The name and the values go by the member's id, but this text is looked up by the
        // position in the party.
        description->SetMessage(MessageCategory::CharacterInfo, MenuData::GetMemberValueAtPosition(slot));
    }
    for (const std::string_view value : kValues) {
        if (const auto label = screen.FindChild<UiLabel>(value)) {
            label->SetValueIndex(member);
        }
    }
}

// Shared with the item screen, which passes its own row names. The marker is shown when one
// maximum is at least ten times the other plus 45, and it moves to the height of the row that it
// belongs to.
void ShowSpecialisationMarker(const MenuScreen& screen, int member, std::string_view marker, std::string_view artsRow,
                              std::string_view spellsRow) {
    const auto widget = screen.FindChildWidget(marker);
    if (!widget || !IsCharacter(member)) {
        return;
    }
    const CharacterRecord& record = GameMain::Character(member);
    const int arts = record.Gauge3Max;
    const int spells = record.Gauge4Max;
    // With 3 on the spells side, the arts side needs 10 * 3 + 45 = 75; 74 is not enough. The 45
    // keeps small values from counting, so 9 against 0 shows no marker. Both conditions cannot
    // hold at once for maxima of 0 or more.
    const bool leansToArts = arts >= 10 * spells + 45;
    const bool leansToSpells = spells >= 10 * arts + 45;
    widget->SetVisible(leansToArts || leansToSpells);
    // When neither side leads, the row found here is not used, since the marker has just been
    // hidden. Only the height changes; the marker keeps its own x and z.
    if (const auto row = screen.FindChildWidget(leansToArts ? artsRow : spellsRow); row && widget->IsVisible()) {
        const auto at = widget->GetLocalPosition();
        widget->SetLocalPosition(at.x, row->GetLocalPosition().y, at.z);
    }
}

MemberSelectScreen::MemberSelectScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    for (int slot = 0; slot < MenuManager::GetPartyCount() && slot < kRows; ++slot) {
        _touchNames.push_back(PartyRowsPanel::NameLabel(slot));
        SetTouchMargin(_touchNames.back(), 0, 0, kRowMarginBottom, kRowMarginLeft);
    }
    // One flag for each touch name, all open at first. The screens not tested below leave every
    // member free to be chosen.
    _selectableSlots.assign(_touchNames.size(), 1);
    // Guests of kind 7 travel with the party but keep their skills to themselves: the skill screens pass them by.
    // Before a teacher, only those who may learn the chosen school come forward.
    const int screen = static_cast<int>(id);
    const bool learns = screen == 60 || screen == 69;
    // The chosen school is read from the type list that is still on the stack. Without such a list
    // the test below uses type 0.
    const SkillTypeListScreen* types = learns ? FindStackedScreen<const SkillTypeListScreen>() : nullptr;
    if (learns || screen == 63) {
        for (std::size_t slot = 0; slot < _selectableSlots.size(); ++slot) {
            const int member = MenuManager::GetPartyMemberId(static_cast<int>(slot));
            if (member == MenuManager::kNoMember) {
                continue;
            }
            const bool guest = GameMain::Character(member).KindNo == kGuestKind;
            // Screen 63 bars guests alone; 60 and 69 also bar a member who may not learn the type.
            // The row stays in the list, where ColourRows paints it red and Decide refuses it.
            if (guest || (learns && !MayLearnType(member, types ? types->GetSelectedType() : 0))) {
                _selectableSlots[slot] = 0;
            }
        }
    }
    _clickInput = false;
}

// Each id that opens this screen leads to one follow-up screen. Id 13 has no case of its own and
// takes the default, the status screen.
ScreenId MemberSelectScreen::GetTarget() const {
    switch (static_cast<int>(GetScreenId())) {
        case 15:
            return static_cast<ScreenId>(16);
        case 18:
            return static_cast<ScreenId>(19);
        case 20:
            return static_cast<ScreenId>(22);
        case 60:
            return static_cast<ScreenId>(61);
        case 63:
            return static_cast<ScreenId>(64);
        case 69:
            return static_cast<ScreenId>(70);
        default:
            return static_cast<ScreenId>(14);
    }
}

// Defined here, where the header of PartyRowsPanel is included, because std::unique_ptr needs the
// complete type at the point where it destroys the panel.
MemberSelectScreen::~MemberSelectScreen() = default;

void MemberSelectScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry("pic_none_Caption", 12, 2);
    // The panel must exist before SelectSlot below, which skips the row cursor while there is
    // none.
    _partyRows = std::make_unique<PartyRowsPanel>(GetRoot(), -1);
    ColourRows();
    // The inner maximum keeps the upper bound at 0 for an empty party, so the bounds stay in
    // order.
    _memberSlot = std::clamp(_memberSlot, 0, std::max(MenuManager::GetPartyCount() - 1, 0));
    if (!_touchNames.empty()) {
        SelectSlot();
    }
    // Before a teacher the first button leaves him, as on his own screens.
    const int screen = static_cast<int>(GetScreenId());
    SetCommandButtons(screen == 60 || screen == 63 ? kTeacherButton : 1, 0, 3, true);
}

void MemberSelectScreen::OnClose() {
    // The panel was built on this opening's root, so it goes when the screen closes, and OnOpen
    // builds a new one.
    _partyRows.reset();
}

// Barred members can still be reached with the cursor, so their colour is what tells the player
// beforehand that the choice will be refused.
void MemberSelectScreen::ColourRows() {
    for (std::size_t slot = 0; slot < _selectableSlots.size(); ++slot) {
        if (const auto row = FindChild<UiLabel>(PartyRowsPanel::NameLabel(static_cast<int>(slot)))) {
            row->SetColorByIndex(_selectableSlots[slot] == 0 ? LabelColor::Red : LabelColor::Black);
        }
    }
}

// Redraws everything that depends on _memberSlot, so each change of the slot on the open screen
// has to end here.
void MemberSelectScreen::SelectSlot() {
    SetItemByName(PartyRowsPanel::NameLabel(_memberSlot), true, true);
    if (_partyRows) {
        _partyRows->ShowCursorAt(_memberSlot);
    }
    ShowMemberStatus(*this, _memberSlot);
    // Before a teacher the line under the member says what the choice is for.
    const int screen = static_cast<int>(GetScreenId());
    // This must come after ShowMemberStatus, which has just written the member's own description
    // into the same label.
    if (const auto description = FindChild<UiLabel>(kDescription);
        description && (screen == 60 || screen == 63 || screen == 69)) {
        description->SetMessage(MessageCategory::System, screen == 63 ? kForgetterLine : kLearnerLine);
    }
    const int member = MenuManager::GetPartyMemberId(_memberSlot);
    ShowSpecialisationMarker(*this, member, kSpecialMarker, kArtsRow, kSpellsRow);
    // The levels and totals need a character record, so an id that is not a character's gets
    // neither.
    if (IsCharacter(member)) {
        ShowLevels(*this, member);
        ShowEquipmentTotals(*this, member);
    }
    MoveChosenFigure();
}

void MemberSelectScreen::MoveChosenFigure() {
    // All the figures are put back to idle first, since the one chosen before is not remembered.
    // The chosen one gets its motion afterwards, or the reset would end it at once.
    for (int slot = 0; slot < static_cast<int>(_touchNames.size()); ++slot) {
        if (const auto icon = FindChild<UiIconWidget>(PartyRowsPanel::IconName(slot))) {
            icon->SetSpriteFast(false);
            icon->ResetToIdle();
            // Facing ends the pose that a spin, a dance or a cheer left, so the figure walks on the spot again.
            icon->SetSpriteFacing(Facing::kDown);
        }
    }
    // The skill slots dance, the skills learned cheer, and every other choice spins.
    const int screen = static_cast<int>(GetScreenId());
    const IconMotion motion = screen == 20 ? IconMotion::Dance : screen == 18 ? IconMotion::Cheer : IconMotion::Spin;
    if (const auto icon = FindChild<UiIconWidget>(PartyRowsPanel::IconName(_memberSlot))) {
        icon->SetMotionState(motion);
    }
}

void MemberSelectScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other =
            [this](int code) {
                if (!_touchNames.empty() &&
                    MoveGridCursor(_memberSlot, code, 1, static_cast<int>(_touchNames.size()))) {
                    PlaySe17();
                    SelectSlot();
                }
            },
        .touch =
            [this](std::string_view name) {
                // A touch that does not decide leads to a redraw, even if the slot has stayed the
                // same.
                if (TouchEntry(_memberSlot, name)) {
                    Decide();
                } else {
                    SelectSlot();
                }
            },
    });
}

// The empty party is tested first because at() would throw on an empty list. A refusal plays its
// sound and leaves the cursor where it is, so another member can be chosen straight away.
void MemberSelectScreen::Decide() {
    // A party of none has nobody to choose, and a screen this build lacks is refused rather than left unheard.
    if (_touchNames.empty() || !Manager().Factory().CanBuild(GetTarget()) ||
        _selectableSlots.at(static_cast<std::size_t>(_memberSlot)) == 0) {
        PlaySe2();
        return;
    }
    PlaySe17();
    RequestScreen(GetTarget(), false);
}

StatusScreen::StatusScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    // Without a MemberSelectScreen on the stack, _slot keeps its initial value.
    if (const auto* opener = FindStackedScreen<const MemberSelectScreen>()) {
        _slot = opener->GetMemberSlot();
    }
}

void StatusScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry("pic_none_Caption", 3, 2);
    ShowMemberStatus(*this, _slot);
    ShowMemberSlot(_slot);
    if (const int member = MenuManager::GetPartyMemberId(_slot); IsCharacter(member)) {
        ShowEquipmentTotals(*this, member);
    }
    SetCommandButtons(1, 0, 3, true);
}

// Right and the next page do the same here, as do left and the previous page. There is nothing to
// confirm, so no confirm action is given.
void StatusScreen::OnUpdate() {
    HandleListCommands({
        .back = [this] { Back(); },
        .other =
            [this](int code) {
                if (code == CommandCode::kRight || code == CommandCode::kNextPage) {
                    Step(1);
                } else if (code == CommandCode::kLeft || code == CommandCode::kPreviousPage) {
                    Step(-1);
                }
            },
    });
}

void StatusScreen::Step(int direction) {
    PlaySe17();
    // The party helpers find the neighbouring slot, so this screen does no counting of its own.
    // Everything drawn in OnOpen for the old slot is then drawn again for the new one.
    _slot = direction > 0 ? MenuManager::NextPartySlot(_slot) : MenuManager::PrevPartySlot(_slot);
    ShowMemberStatus(*this, _slot);
    ShowMemberSlot(_slot);
    if (const int member = MenuManager::GetPartyMemberId(_slot); IsCharacter(member)) {
        ShowEquipmentTotals(*this, member);
    }
}

void StatusScreen::Back() {
    PlaySe3();
    if (auto* opener = FindStackedScreen<MemberSelectScreen>()) {
        // The slot is handed over before this screen asks to close, so that the member list holds
        // the new slot when it is next drawn.
        opener->SetMemberSlot(_slot);
    }
    RequestScreenObject(ScreenId::None);
}

}  // namespace ember
