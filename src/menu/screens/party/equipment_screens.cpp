/*
 * Shows and changes what a party member has equipped, in two screens. The slots screen draws the
 * member's slots, steps through the party and swaps two slots of one group. Confirming a slot
 * requests a list, and the list screen reads slot and member from the slots screen stacked with
 * it, offers the fitting bag entries with the slot's own entry first, and writes the choice to the
 * character record. Both screens store the member's stat total in the game state when they open
 * and fill the detail pane through the same helpers.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/characters/new_game_setup.h"
#include "data/master/master_data.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/party/party_screens.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr int kNoneText = 1531;
constexpr auto kListScreen = static_cast<ScreenId>(17);
// The second command button starts a swap of two slots and, while one is under way, ends it.
constexpr int kSwapPicture = 8;
constexpr int kDonePicture = 21;
constexpr std::string_view kBagFullWarning = "msg_system_1611_BagFull_center";
constexpr int kPowerCompareCaption = 490;
/// The defence caption, and the ward caption after it.
constexpr int kDefenceCompareCaption = 491;
/// The band of the worn equipment's table.
constexpr int kWornBand = 3;
/// The bonus row of the favourite weapon "spells", which every member's first stat counts in.
constexpr int kNeutralChoiceRow = 9;

/// A compare line: its caption, the figure now, the arrow and the figure after.
std::array<std::string, 4> CompareNames(int line) {
    return {fmt::format("msg_system_none_CompareCaption{}", line + 1),
            fmt::format("msg_system_none_CompareBefore{}_right", line + 1),
            fmt::format("msg_system_1610_CompareArrow{}_center", line + 1),
            fmt::format("msg_system_none_CompareAfter{}_right", line + 1)};
}

// Slots and rows count from 0 in the code but from 1 in the widget names, so slot 0 is
// msg_system_none_Slot1.
std::string SlotName(int slot) {
    return fmt::format("msg_system_none_Slot{}", slot + 1);
}

std::string RowName(int row) {
    return fmt::format("msg_system_none_Entry{}", row + 1);
}

std::string CountName(int row) {
    return fmt::format("msg_system_none_Count{}", row + 1);
}

// A negative item stands for an empty slot and shows a fixed system text. Item messages count from
// 1, so item 0 shows message 1.
void ShowEntry(UiLabel& label, int item) {
    if (item < 0) {
        label.SetMessage(MessageCategory::System, kNoneText);
    } else {
        label.SetMessage(MessageCategory::Item, item + 1);
    }
}

/// The pane's first caption and figure; two more pairs are made beside them when the screen opens.
constexpr std::string_view kDetailCaption = "msg_system_none_DetailCaption";
constexpr std::string_view kDetailValue = "msg_system_none_DetailValue_right";
/// The first made pair stands this far right of the prefab's pair; the second stays on the prefab's.
constexpr float kDetailPairStep = 197.0f;
/// Member 4 wears a mark on the first slot, with an icon of its own there.
constexpr int kMarkedMember = 4;
constexpr std::string_view kMarkedIcon = "menu/marker.png";
/// The seal beside the first row of the first page, which is always the slot's own entry.
constexpr std::string_view kFirstPageSprite = "pic_none_FirstPage";
constexpr std::string_view kFirstPagePicture = "menu/worn_mark.png";

/// Makes the two further caption and figure pairs of the detail pane, as copies of the prefab's pair.
void AddDetailLabels(const MenuScreen& screen) {
    const std::shared_ptr<UiGroup>& root = screen.GetRoot();
    const auto caption = screen.FindChild<UiLabel>(kDetailCaption);
    const auto value = screen.FindChild<UiLabel>(kDetailValue);
    if (!root || !caption || !value) {
        return;
    }
    const MenuData::DetailNames& names = MenuData::DetailWidgetNames();
    // The pairs are already there, and adding them again would put two widgets of the same name
    // under the root.
    if (root->FindChild<UiLabel>(names[2])) {
        return;
    }
    const engine::Vec3 captionAt = caption->GetLocalPosition();
    const engine::Vec3 valueAt = value->GetLocalPosition();
    for (int pair = 0; pair < 2; ++pair) {
        const float step = pair == 0 ? kDetailPairStep : 0.0f;
        // The names alternate between caption and figure: pair 0 takes names 2 and 3, pair 1 takes
        // 4 and 5.
        auto madeCaption = std::make_shared<UiLabel>(names[static_cast<std::size_t>(2 + 2 * pair)], "");
        caption->CopyLayoutTo(*madeCaption);
        madeCaption->SetText("");
        auto madeValue = std::make_shared<UiLabel>(names[static_cast<std::size_t>(3 + 2 * pair)], "");
        value->CopyLayoutTo(*madeValue);
        madeValue->SetText("");
        madeValue->SetAlignment(TextAlign::Right);
        if (pair == 0) {
            madeCaption->SetLocalPosition(captionAt.x + step, captionAt.y, captionAt.z);
            madeValue->SetLocalPosition(valueAt.x + step, captionAt.y, valueAt.z);
        }
        madeCaption->SetVisible(false);
        madeValue->SetVisible(false);
        root->AddChild(madeCaption);
        root->AddChild(madeValue);
    }
}

void ShowDetail(const MenuScreen& screen, int item) {
    MenuData::ShowEntryDetails(screen.GetRoot(), item, MenuData::DetailWidgetNames());
}

/// Where the slots screen puts the pane's first caption: further left for the longer captions.
float DetailCaptionX(int item) {
    const int band = MenuData::GetBand(item);
    // Band 1 moves in every language but Japanese, the worn band in all of them, though less far
    // in Japanese. A band 1 entry in Japanese therefore stays at -192.88.
    if (GameMain::Language() != LanguageSetting::kJapanese && (band == 1 || band == kWornBand)) {
        return -249.86f;
    }
    if (GameMain::Language() == LanguageSetting::kJapanese && band == kWornBand) {
        return -222.46f;
    }
    return -192.88f;
}

/// The pane's first caption goes where the entry's captions need it; its figure keeps its distance.
void PlaceDetailCaption(const MenuScreen& screen, int item) {
    MenuData::MoveDetailCaption(screen.GetRoot(), MenuData::DetailWidgetNames(), DetailCaptionX(item));
}

std::string SlotIconName(int slot) {
    return fmt::format("pic_none_SlotIcon{}", slot + 1);
}

std::string SlotMarkName(int slot) {
    return fmt::format("pic_new_mark_{}", slot + 1);
}

std::string RowIconName(int row) {
    return fmt::format("pic_none_Icon{}", row + 1);
}

// A negative item hides the icon and leaves its texture as it was, so callers pass -1 to blank a
// row.
void ShowIcon(const MenuScreen& screen, const std::string& name, int item) {
    if (const auto icon = screen.FindChild<UiSprite>(name)) {
        icon->SetVisible(item >= 0);
        if (item >= 0) {
            icon->SetTextureFromCache(MenuData::GetIconTextureName(item), false);
        }
    }
}

// The slot must hold a member: Refresh checks for kNoMember before it calls this.
CharacterRecord& MemberAt(int slot) {
    return GameMain::Character(MenuManager::GetPartyMemberId(slot));
}

// Gives the place in the bag that holds the item, or -1. A place with a count of 0 is passed over
// whatever item number stands in it. Callers rule out the negative number of an empty slot first.
int BagPlaceOf(int item) {
    const ProgressRecord& progress = GameMain::Progress();
    for (int place = 0; place < ProgressRecord::kBagSize; ++place) {
        if (progress._bagCounts[place] > 0 && progress._bagItems[place] == item) {
            return place;
        }
    }
    return -1;
}

// Looks at the last place alone, which relies on the bag filling from the front without gaps.
bool BagIsFull() {
    return GameMain::Progress()._bagCounts[ProgressRecord::kBagSize - 1] > 0;
}

}  // namespace

EquipSlotsScreen::EquipSlotsScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    for (int slot = 0; slot < kSlots; ++slot) {
        _touchNames.push_back(SlotName(slot));
    }
    // Without a member select screen on the stack, the member slot keeps its initial value.
    if (const auto* opener = FindStackedScreen<const MemberSelectScreen>()) {
        _memberSlot = opener->GetMemberSlot();
    }
    _clickInput = false;
}

void EquipSlotsScreen::OnOpen() {
    if (const int member = MenuManager::GetPartyMemberId(_memberSlot); member != MenuManager::kNoMember) {
        GameState::SlotTotal = ComputeSlotTotal(member);
    }
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry("pic_none_Caption", 1, 2);
    // Has to come before Refresh, which fills the detail pane by names that include the labels
    // made here.
    AddDetailLabels(*this);
    Refresh();
    SetCommandButtons(1, kSwapPicture, 3, true);
}

// Cursor moves, member steps and the end of a swap all redraw through here, straight from the
// character record. With no member in the party slot, the widgets are left as they are.
void EquipSlotsScreen::Refresh() {
    if (MenuManager::GetPartyMemberId(_memberSlot) == MenuManager::kNoMember) {
        return;
    }
    const CharacterRecord& member = MemberAt(_memberSlot);
    ShowMemberSlot(_memberSlot);
    const bool marked = MenuManager::GetPartyMemberId(_memberSlot) == kMarkedMember;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (const auto label = FindChild<UiLabel>(SlotName(slot))) {
            ShowEntry(*label, member.Equip(slot));
            label->SetColorByIndex(IsFixedSlot(slot) ? LabelColor::Red : LabelColor::Black);
        }
        ShowIcon(*this, SlotIconName(slot), member.Equip(slot));
        const bool markedSlot = marked && slot == 0;
        if (const auto mark = FindChildWidget(SlotMarkName(slot))) {
            mark->SetVisible(markedSlot);
        }
        // Has to follow ShowIcon, which hides the icon of an empty slot and sets the entry's own
        // texture on a filled one. The marked slot shows its special icon in both cases.
        if (const auto icon = FindChild<UiSprite>(SlotIconName(slot)); icon && markedSlot) {
            icon->SetTextureFromCache(kMarkedIcon, false);
            icon->SetVisible(true);
        }
    }
    SlotPanel().SetSlotValue(0, 40);
    SetItemByName(SlotName(_slot), true, true);
    const int shown = member.Equip(_slot);
    if (shown >= 0) {
        PlaceDetailCaption(*this, shown);
    }
    ShowDetail(*this, shown);
}

void EquipSlotsScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back =
            [this] {
                // During a swap, back gives up the swap and not the screen. The cursor returns to
                // the starting slot first, so that the redraw in EndSwap shows it there.
                if (Swapping()) {
                    _slot = _swapMark;
                    EndSwap(false);
                } else {
                    Back();
                }
            },
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                // While a swap is on, the touch names cover one group, so the cursor is turned
                // into a place within that group and back again. With _swapGroup at 4, slot 5 is
                // place 1, and a touch on place 2 gives slot 6.
                int cursor = Swapping() ? _slot - _swapGroup : _slot;
                const bool again = SelectByName(cursor, _touchNames, name);
                _slot = Swapping() ? cursor + _swapGroup : cursor;
                if (again) {
                    Decide();
                } else {
                    PlaySe17();
                    Refresh();
                }
            },
        // The confirm button starts and ends a swap; the confirm key opens the slot's list.
        .confirmButtonCode = CommandCode::kFourth,
    });
}

void EquipSlotsScreen::Decide() {
    // Confirming while a swap is on completes it and does not open the list.
    if (Swapping()) {
        EndSwap(true);
        return;
    }
    if (IsFixedSlot(_slot)) {
        PlaySe2();
        return;
    }
    PlaySe17();
    // The select screen learns the member shown now, which may differ from the one it opened this
    // screen with.
    if (auto* opener = FindStackedScreen<MemberSelectScreen>()) {
        opener->SetMemberSlot(_memberSlot);
    }
    RequestScreen(kListScreen, false);
}

void EquipSlotsScreen::Move(int code) {
    // A swap takes over the input: the cursor stays within its group, given the places to skip,
    // members cannot be stepped, and the code that starts a swap now completes it.
    if (Swapping()) {
        int cursor = _slot - _swapGroup;
        if (code == CommandCode::kFourth) {
            EndSwap(true);
        } else if (MoveGridCursor(cursor, code, 1, kSwapGroupSize, _swapSkip)) {
            _slot = cursor + _swapGroup;
            PlaySe17();
            Refresh();
        }
    } else if (code == CommandCode::kFourth) {
        StartSwap();
    } else if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage) {
        StepMember(code == CommandCode::kNextPage ? 1 : -1);
    } else if (MoveColumnCursor(_slot, code, kSwapGroupSize, kSlots, false)) {
        PlaySe17();
        Refresh();
    }
}

// A slot is fixed by what it holds, not by its position, so an empty slot, or one without a
// member, is not fixed.
bool EquipSlotsScreen::IsFixedSlot(int slot) const {
    const int member = MenuManager::GetPartyMemberId(_memberSlot);
    if (member == MenuManager::kNoMember) {
        return false;
    }
    const int entry = GameMain::Character(member).Equip(slot);
    if (entry < 0) {
        return false;
    }
    if (slot >= kSwapGroupSize) {
        return MasterData::FindRow132(entry)._locked;
    }
    // The first group takes weapons and guards alike. An entry found among the weapons is judged
    // there, the guard table is asked only after that, and an entry in neither table counts as not
    // fixed.
    if (const WeaponData* weapon = MasterData::FindRow72(entry)) {
        return weapon->_fixed;
    }
    const GuardData* guard = MasterData::FindRow16(entry);
    return guard && guard->_fixed;
}

// StartSwap refuses such a slot as the start of a swap and marks it to be skipped as the target.
bool EquipSlotsScreen::IsMarkedSlot(int slot) const {
    return slot == 0 && MenuManager::GetPartyMemberId(_memberSlot) == kMarkedMember;
}

void EquipSlotsScreen::StartSwap() {
    if (IsFixedSlot(_slot) || IsMarkedSlot(_slot)) {
        PlaySe2();
        return;
    }
    PlaySe17();
    // Both ends of a swap lie in the same group, because the two groups hold entries of different
    // tables.
    _swapGroup = _slot < kSwapGroupSize ? 0 : kSwapGroupSize;
    _swapMark = _slot;
    _touchNames.clear();
    for (int place = 0; place < kSwapGroupSize; ++place) {
        const int slot = _swapGroup + place;
        _swapSkip[static_cast<std::size_t>(place)] = IsFixedSlot(slot) || IsMarkedSlot(slot);
        // A skipped place gets an empty name and is not left out, so that an index into the names
        // is still the place within the group. Dropping it would shift every later place by one.
        _touchNames.push_back(_swapSkip[static_cast<std::size_t>(place)] ? std::string() : SlotName(slot));
    }
    RegisterClickTargets();
    SlotPanel().SetSlotValue(1, 40);
    // The second marker stays on the slot where the swap began while the cursor moves on; EndSwap
    // clears it.
    SlotPanel().ShowSlot(FindChild<UiLabel>(SlotName(_slot)), 1, MenuSlotPanel::kKeepStyle);
    SetCommandButton(1, kDonePicture);
    // Members cannot change during a swap, and StepMember turns such a request down as well.
    SetPageButtonsEnabled(false, true);
}

void EquipSlotsScreen::EndSwap(bool exchange) {
    const int member = MenuManager::GetPartyMemberId(_memberSlot);
    // Confirming on the starting slot changes nothing, so it ends with the same sound as a
    // cancelled swap.
    if (!exchange || _slot == _swapMark || member == MenuManager::kNoMember) {
        PlaySe3();
    } else {
        PlaySe10();
        // The exchange rests on the first call returning the entry it replaced. If the starting
        // slot holds 5 and the cursor's slot 9, the cursor's slot receives 5, the call hands back
        // 9, and the second call puts 9 in the starting slot.
        const int moved = MenuData::SetValueByType(member, _slot, GameMain::Character(member).Equip(_swapMark));
        MenuData::SetValueByType(member, _swapMark, moved);
    }
    _swapGroup = -1;
    _swapSkip = {};
    // The names must cover all slots again and be registered anew, or touches would still be
    // matched against the one group.
    _touchNames.clear();
    for (int slot = 0; slot < kSlots; ++slot) {
        _touchNames.push_back(SlotName(slot));
    }
    RegisterClickTargets();
    SlotPanel().ClearSlot(1);
    SetCommandButton(1, kSwapPicture);
    SetPageButtonsEnabled(true, true);
    Refresh();
}

void EquipSlotsScreen::StepMember(int direction) {
    if (Swapping()) {
        return;
    }
    PlaySe17();
    // The slot cursor stays put, so the same slot is shown for the next member.
    _memberSlot = direction > 0 ? MenuManager::NextPartySlot(_memberSlot) : MenuManager::PrevPartySlot(_memberSlot);
    Refresh();
}

void EquipSlotsScreen::Back() {
    PlaySe3();
    if (auto* opener = FindStackedScreen<MemberSelectScreen>()) {
        opener->SetMemberSlot(_memberSlot);
    }
    RequestScreenObject(ScreenId::None);
}

// Works out the first stat as if the member had made the neutral choice, with worn equipment
// added. With a stat of 50, a neutral bonus of 2 and bonuses of 3 and 4 for the member's own
// choices, the base is 50 + 2 - 3 - 4 = 45; a worn piece that gives 5 brings it to 50.
int ComputeSlotTotal(int member) {
    const CharacterRecord& record = GameMain::Character(member);
    // The bonus tables count their rows from 1; a member who never made the choice has no row to take off.
    const auto bonus = [](const auto& table, int row) {
        // Row 9 reads index 8; a row below 1 or past the end of the table counts as 0.
        return row >= 1 && row <= static_cast<int>(table.size()) ? table[row - 1].stats[0] : 0;
    };
    int total = record.Stat1;
    total += bonus(NewGameSetup::ChoiceBBonus, kNeutralChoiceRow);
    total -= bonus(NewGameSetup::ChoiceABonus, record.ChoiceA);
    total -= bonus(NewGameSetup::ChoiceBBonus, record.ChoiceB);
    for (int slot = EquipSlotsScreen::kSwapGroupSize; slot < EquipSlotsScreen::kSlots; ++slot) {
        const int entry = record.Equip(slot);
        // The band is checked before the lookup, so an entry outside the worn equipment's table
        // adds nothing and is not searched for there.
        if (MenuData::GetBand(entry) == kWornBand) {
            total += MasterData::FindRow132(entry)._statBonuses[0];
        }
    }
    return total;
}

// Two character records stand for the two forms of one member. Putting the form change item on the
// first form switches to the second, and taking it off the second switches back. Confirming an
// unchanged entry, or changing any other one, returns without effect.
void ChangeFormForEntry(int member, int before, int after) {
    const bool putOn = member == kFirstForm && after == kFormChangeItem && before != after;
    const bool takenOff = member == kSecondForm && before == kFormChangeItem && before != after;
    if (!putOn && !takenOff) {
        return;
    }
    const int from = putOn ? kFirstForm : kSecondForm;
    const int to = putOn ? kSecondForm : kFirstForm;
    ProgressRecord& progress = GameMain::Progress();
    // Both lists must name the same form, so the number is replaced in each; a list without it is
    // left alone.
    for (auto* list : {&progress._members, &progress._formationSlots}) {
        if (const auto at = std::ranges::find(*list, from); at != list->end()) {
            *at = to;
        }
    }
    // The whole record is copied, equipment included, so the new form carries on with what the old
    // one has at this moment.
    GameMain::Character(to) = GameMain::Character(from);
    progress._swapped16and41 = putOn;
}

MemberSlotListScreen::MemberSlotListScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
    _clickInput = false;
    // The slots screen has to be at position 1 of the stack. If it is not, or the party slot has
    // no member, the list stays empty, a case that marking, comparing and confirming each check
    // for.
    const auto* slots = dynamic_cast<const EquipSlotsScreen*>(GetStackedScreen(1));
    if (!slots) {
        return;
    }
    _slot = slots->GetSlot();
    _memberSlot = slots->GetMemberSlot();
    const int member = MenuManager::GetPartyMemberId(_memberSlot);
    if (member == MenuManager::kNoMember) {
        return;
    }
    const ProgressRecord& progress = GameMain::Progress();
    // Slots 0 to 3 use the first list. The second counts its slots from 0 again, so slot 5 asks it
    // for slot 1.
    _entries =
        _slot < 4 ? progress.BuildCandidateListA(_slot, member) : progress.BuildCandidateListB(_slot - 4, member);
    _current = GameMain::Character(member).Equip(_slot);
    // The slot's own entry is taken out of the candidates and put back at the front. It appears
    // once, and index 0 can stand for taking it off in CompareValues and Confirm.
    std::erase_if(_entries, [this](const BagEntry& entry) { return entry.itemId == _current; });
    const int place = _current >= 0 ? BagPlaceOf(_current) : -1;
    // The count covers the equipped piece and those in the bag: two in the bag give 3, none gives
    // 1. An empty slot goes in as a negative item with a count of 0.
    _entries.insert(_entries.begin(),
                    {_current, _current >= 0 ? (place >= 0 ? progress._bagCounts[place] : 0) + 1 : 0});
    // The list has at least one entry by now, so this cannot fall below 0. With 10 rows to a page,
    // 10 entries end on page 0 and 11 on page 1.
    _lastPage = (static_cast<int>(_entries.size()) - 1) / kRows;
}

void MemberSlotListScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry("pic_none_Caption", 1, 2);
    const int member = MenuManager::GetPartyMemberId(_memberSlot);
    if (member != MenuManager::kNoMember) {
        GameState::SlotTotal = ComputeSlotTotal(member);
    }
    if (const auto firstPage = FindChild<UiSprite>(kFirstPageSprite)) {
        firstPage->SetTextureFromCache(kFirstPagePicture, false);
    }
    ShowMemberSlot(_memberSlot);
    // A count of 1 means the bag holds no other piece of this kind, so taking it off would need a
    // place of its own. An empty slot has a count of 0 and gives no warning.
    _bagFull = BagIsFull() && !_entries.empty() && _entries.front().count == 1;
    if (const auto warning = FindChild<UiLabel>(kBagFullWarning)) {
        warning->SetColorByIndex(LabelColor::Red);
        warning->SetVisible(_bagFull);
    }
    ShowPageCount(_lastPage + 1);
    AddDetailLabels(*this);
    FillPage();
    MarkRow();
    SetCommandButtons(1, 0, 3, true);
}

void MemberSlotListScreen::FillPage() {
    ShowPageNumber(_page + 1);
    if (const auto firstPage = FindChildWidget(kFirstPageSprite)) {
        firstPage->SetVisible(_page == 0);
    }
    SetPageButtonsEnabled(_lastPage > 0, true);
    for (int row = 0; row < kRows; ++row) {
        const int index = _page * kRows + row;
        const bool used = index < static_cast<int>(_entries.size());
        if (const auto label = FindChild<UiLabel>(RowName(row))) {
            label->SetVisible(used);
            if (used) {
                ShowEntry(*label, _entries[static_cast<std::size_t>(index)].itemId);
            }
        }
        ShowIcon(*this, RowIconName(row), used ? _entries[static_cast<std::size_t>(index)].itemId : -1);
        if (const auto count = FindChild<UiLabel>(CountName(row))) {
            // Rows past the end of the list and the entry of an empty slot both come to 0, which
            // hides the figure.
            const int held = used ? _entries[static_cast<std::size_t>(index)].count : 0;
            count->SetVisible(held > 0);
            count->SetText(fmt::format("{}", held));
        }
    }
}

void MemberSlotListScreen::MarkRow() {
    if (_entries.empty()) {
        return;
    }
    SlotPanel().SetSlotValue(0, 40);
    // The selection counts through the whole list, and the remainder is the row on the page: with
    // 10 rows, entry 23 stands in row 3.
    SetItemByName(RowName(_selected % kRows), true, true);
    const int entry = _entries[static_cast<std::size_t>(_selected)].itemId;
    PlaceDetailCaption(*this, entry);
    ShowDetail(*this, entry);
    ShowComparePane();
}

// Returns the figures before and after for the first compare line, then the same for the second.
// An index outside the list gives four zeros.
std::array<int, 4> MemberSlotListScreen::CompareValues(int index) const {
    if (index < 0 || index >= static_cast<int>(_entries.size())) {
        return {};
    }
    const int entry = _entries[static_cast<std::size_t>(index)].itemId;
    // The slot's own entry, first in the list, stands for taking it off.
    const int after = index == 0 ? -1 : entry;
    // The first group compares the entries' own values and has no second line, so the last two
    // figures stay 0.
    if (_slot < EquipSlotsScreen::kSwapGroupSize) {
        return {MenuData::GetRecord72Value(_current), MenuData::GetRecord72Value(after), 0, 0};
    }
    const int member = MenuManager::GetPartyMemberId(_memberSlot);
    int first = 0;
    int second = 0;
    if (member != MenuManager::kNoMember) {
        MenuData::GetEquipmentTotals(member, first, second);
    }
    int nowFirst = 0;
    int nowSecond = 0;
    MenuData::GetRecord132Pair(_current, nowFirst, nowSecond);
    int thenFirst = 0;
    int thenSecond = 0;
    MenuData::GetRecord132Pair(after, thenFirst, thenSecond);
    // Worn equipment compares the member's totals, changed by the difference between the two
    // pieces. With a total of 100, a current piece of 12 and a chosen one of 20, the line shows
    // 100 and 108.
    return {first, first + thenFirst - nowFirst, second, second + thenSecond - nowSecond};
}

void MemberSlotListScreen::ShowComparePane() {
    const std::array<int, 4> values = CompareValues(_selected);
    const bool worn = _slot >= EquipSlotsScreen::kSwapGroupSize;
    for (int line = 0; line < 2; ++line) {
        const bool shown = line == 0 || worn;
        // Worn equipment uses captions 491 and 492 for its two lines; the first group has the one
        // line, with 490.
        const int caption = worn ? kDefenceCompareCaption + line : kPowerCompareCaption;
        for (const std::string& name : CompareNames(line)) {
            if (const auto widget = FindChildWidget(name)) {
                widget->SetVisible(shown);
            }
        }
        if (!shown) {
            continue;
        }
        const std::array<std::string, 4> names = CompareNames(line);
        if (const auto label = FindChild<UiLabel>(names[0])) {
            label->SetMessage(MessageCategory::System, caption);
        }
        const int before = values[static_cast<std::size_t>(2 * line)];
        const int after = values[static_cast<std::size_t>(2 * line + 1)];
        if (const auto label = FindChild<UiLabel>(names[1])) {
            label->SetText(fmt::format("{}", before));
        }
        if (const auto label = FindChild<UiLabel>(names[3])) {
            label->SetText(fmt::format("{}", after));
        }
    }
}

// Equips the entry at the index, or takes the current one off for index 0. A false result means
// that nothing was changed.
bool MemberSlotListScreen::Confirm(int index) {
    const int member = MenuManager::GetPartyMemberId(_memberSlot);
    if (member == MenuManager::kNoMember || index < 0 || index >= static_cast<int>(_entries.size())) {
        return false;
    }
    const int old = GameMain::Character(member).Equip(_slot);
    const int chosen = index == 0 ? -1 : _entries[static_cast<std::size_t>(index)].itemId;
    // What comes off needs a place in the bag unless the bag holds it already, or the chosen entry frees one.
    // An empty slot gives nothing back.
    const bool needsPlace = old >= 0 && BagPlaceOf(old) < 0;
    // A count of 1 means the last piece leaves the bag, so its place becomes free. With a full
    // bag, choosing an entry of which the bag holds two is refused if the old piece needs a place.
    const bool freesPlace = chosen >= 0 && _entries[static_cast<std::size_t>(index)].count == 1;
    if (needsPlace && BagIsFull() && !freesPlace) {
        return false;
    }
    // The piece that comes off takes the place in the bag that the chosen one frees, else the first free one.
    MenuData::SetValueByType(member, _slot, chosen, true);
    // Has to come after the equipment is written: the record is copied whole to the other form,
    // and an earlier call would carry the old entry over.
    ChangeFormForEntry(member, old, chosen);
    return true;
}

void MemberSlotListScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                // The touch works on rows, so the page is added back to get the list index. A
                // touch on a row past the end leaves the selection alone; otherwise MarkRow would
                // read beyond the entries.
                int row = _selected % kRows;
                if (SelectByName(row, _touchNames, name)) {
                    Decide();
                } else if (_page * kRows + row < static_cast<int>(_entries.size())) {
                    _selected = _page * kRows + row;
                    PlaySe17();
                    MarkRow();
                }
            },
    });
}

void MemberSlotListScreen::Decide() {
    const int old = _current;
    // A refused choice leaves the list open, so the player can pick another entry.
    if (!Confirm(_selected)) {
        PlaySe2();
        return;
    }
    // Index 0 has two sounds: one for an empty slot, where nothing came off, and another for a
    // piece that was taken off.
    if (_selected > 0) {
        PlaySe10();
    } else if (old < 0) {
        PlaySe3();
    } else {
        PlaySe6();
    }
    RequestScreenObject(ScreenId::None);
}

void MemberSlotListScreen::Move(int code) {
    int row = _selected % kRows;
    // Kept to tell a page turn from a move within the page: the rows are filled again only for the
    // former, while the marker and the panes follow every move.
    const int page = _page;
    if (!MovePagedGridCursor(row, _page, code, kRows, static_cast<int>(_entries.size()), 1, 0)) {
        return;
    }
    _selected = _page * kRows + row;
    PlaySe17();
    if (_page != page) {
        FillPage();
    }
    MarkRow();
}

}  // namespace ember
