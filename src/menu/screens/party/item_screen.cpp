/*
 * Runs the party's bag as one screen with four modes: the paged list, the choice of a member, a
 * use on the whole party and the question before an entry goes into the storage. OnUpdate passes
 * keys, buttons and touches to OnConfirm, OnBack, OnMove and OnTouch, which act by _mode.
 * _selectedIndex changes its meaning with the mode, from bag index to member row to Yes or No, so
 * _rememberedIndex and _rememberedMember keep the places to return to. After a use or a store,
 * Recount brings count, page and row back into agreement with the bag.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "core/util/parse.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/party/party_screens.h"
#include "menu/shared_menu_screen_base.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kCaptionIndex = 0;
constexpr std::string_view kDetailName = "msg_system_none_DetailName";
/// The frame of the nine labels that describe the chosen entry, below the list.
constexpr std::string_view kDetailFrame = "pic_help_frame";
/// English captions are longer: the first pair of a weapon's or a worn piece's figures starts further left, and the
/// counts stand a little further from the row's end.
constexpr float kDetailCaptionX = -192.88f;
constexpr float kWideDetailCaptionX = -249.86f;
constexpr float kEnglishCountShift = -8.0f;
constexpr std::string_view kMemberFrame = "pic_detail_frame_2";
/// The store question, which also tells what a use put into a member's hands until the next key.
constexpr int kStoreQuestion = 1530;
constexpr int kHeldNotice = 1538;
/// What a use that changes nothing says in the same place: an item that only the story uses, and one that would mend
/// nothing on the member chosen.
constexpr int kNotUsableNotice = 1540;
/// What the list shows for an empty bag.
constexpr int kNoneText = 1531;
constexpr int kNoEffectNotice = 1541;
/// The notice stands in a frame of its own under the list, clear of the member's values beside it, broken into the
/// lines of its label.
constexpr float kHeldNoticeX = -200;
constexpr float kHeldNoticeY = -152;
constexpr std::string_view kNoticeFrame = "pic_detail_frame_3";
// The first name is the question line, which ShowNotice also borrows for its notices. The other
// two are the answers in the order of _selectedIndex, 0 for Yes and 1 for No.
constexpr std::array<std::string_view, 3> kPrompt{"msg_system_1530_Prompt_center", "msg_system_53_Yes",
                                                  "msg_system_54_No"};
/// The chosen member's name and values, over the place of the description while a member is chosen.
constexpr std::string_view kMemberInfoName = "msg_character_none_MemberInfo";
constexpr std::array<std::string_view, 6> kMemberValues{"val_hp_0_Info_right",         "val_maxHp_0_Info_right",
                                                        "val_life_0_Info_right",       "val_maxLife_0_Info_right",
                                                        "val_maxPointsA_0_Info_right", "val_maxPointsB_0_Info_right"};
constexpr std::array<std::string_view, 6> kMemberCaptions{"msg_system_160_Info",      "msg_system_161_Info",
                                                          "msg_system_162_Info",      "msg_system_163_Info",
                                                          "val_slash_0_Info1_center", "val_slash_0_Info2_center"};
/// Beside the Points A row or the Points B row of a member whose one kind of points far outweighs the other.
constexpr std::string_view kSpecialMarker = "pic_marker_1";
constexpr std::string_view kPointsARow = "msg_system_162_Info";
constexpr std::string_view kPointsBRow = "msg_system_163_Info";
// Entries of this band go through UseRecoveryItem; UseOnMember treats an entry of any other band
// as something to put on the member.
constexpr int kBandMenuItems = 4;
/// While the whole party takes an item, no row answers a touch.
constexpr int kNoTouchGroup = 3;
// The second command button: in the list it marks an entry to swap and, with one marked, ends the swap; while a
// member is chosen it puts the entry into the storage.
constexpr int kSwapPicture = 8;
constexpr int kDonePicture = 4;
constexpr int kStorePicture = 15;
/// The storage keeps what fits of a stack; the rest is lost, as the red question warns.
constexpr int kStoreAll = MenuData::kMaxCount;

// Rows count from 0 in the code and from 1 in the widget names, so row 0 is the label ending in
// Name1. The three helpers below follow the same rule.
std::string RowName(int row) {
    return fmt::format("msg_system_none_Name{}", row + 1);
}

std::string CountName(int row) {
    return fmt::format("msg_system_none_Count{}", row + 1);
}

std::string IconName(int row) {
    return fmt::format("pic_none_Icon{}", row + 1);
}

std::string MemberName(int row) {
    return fmt::format("msg_system_none_Member{}", row + 1);
}

// Pages count from 0. A count equal to kRows still gives page 0 and one more entry gives page 1;
// an empty bag also has its one page 0.
int LastPage(int count) {
    return count > 0 ? (count - 1) / ItemScreen::kRows : 0;
}

}  // namespace

// The order of the touch sets fixes the numbers given to SelectClickGroup: 0 for the rows, 1 for
// the members, 2 for Yes and No, and 3 for the empty set in which no touch finds a name.
ItemScreen::ItemScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    std::vector<std::string> rows;
    for (int row = 0; row < kRows; ++row) {
        rows.push_back(RowName(row));
    }
    std::vector<std::string> members;
    for (int slot = 0; slot < MenuManager::GetPartyCount() && slot < kMemberRows; ++slot) {
        members.push_back(MemberName(slot));
    }
    _touchNameSets = {rows, members, {std::string(kPrompt[1]), std::string(kPrompt[2])}, {}};
    _touchNames = rows;
    _entryCount = MenuData::CountActiveEntries();
    _lastPage = LastPage(_entryCount);
}

void ItemScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kCaptionIndex, 2);
    for (const std::string_view name : kPrompt) {
        if (const auto label = FindChild<UiLabel>(name)) {
            label->SetColorByIndex(LabelColor::Red);
        }
    }
    for (int slot = 0; slot < kMemberRows; ++slot) {
        if (const auto label = FindChild<UiLabel>(MemberName(slot))) {
            const int member = MenuManager::GetPartyMemberId(slot);
            if (member == MenuManager::kNoMember) {
                label->SetVisible(false);
            } else {
                // Messages are numbered one above the ids, so member 0 shows message 1. The item
                // names further down use the same step.
                label->SetMessage(MessageCategory::Character, member + 1);
            }
        }
    }
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        for (int row = 0; row < kRows; ++row) {
            MoveChildLocalX(CountName(row), kEnglishCountShift);
        }
    }
    // RefreshPage draws the swap marker from these two values, so they are reset before it runs.
    _swapMarked = false;
    _markedIndex = 0;
    SetPromptVisible(false);
    SetNoticeFrameVisible(false);
    SetMemberPanelVisible(false);
    SetDetailVisible(false);
    SelectClickGroup(0);
    RefreshPage();
    MarkListRow();
    SetCommandButtons(1, kSwapPicture, 3, true);
}

void ItemScreen::OnClose() {
    SetMemberPanelVisible(false);
}

void ItemScreen::OnUpdate() {
    // A notice of what a use did stays until the player does anything else.
    if (_heldNoticeShown && (InputManager::GetInputCode() > 0 || InputManager::IsAnyTouchBegan())) {
        // This has to run before the commands are handled. The key that uses an item also counts
        // as input, so hiding afterwards would remove the new notice in the update that showed it.
        // The same key still does its own work below.
        HideHeldNotice();
    }
    HandleListCommands({
        .confirm = [this] { OnConfirm(); },
        .back = [this] { OnBack(); },
        .other = [this](int code) { OnMove(code); },
        .touch = [this](std::string_view name) { OnTouch(name); },
        // The confirm button sorts the bag; the confirm key uses the chosen item.
        .confirmButtonCode = CommandCode::kFourth,
    });
}

// The fourth command and the paging commands are tested before the mode, because OnSortCommand and
// OnPage check the mode themselves. Members stand in one column and the two answers side by side,
// hence the 1 or 2 given to MoveGridCursor. With the whole party marked there is no cursor to
// move.
void ItemScreen::OnMove(int code) {
    if (code == CommandCode::kFourth) {
        OnSortCommand();
    } else if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage) {
        OnPage(code == CommandCode::kNextPage ? 1 : -1);
    } else if (_mode == Mode::List) {
        MoveListCursor(code);
    } else if (_mode != Mode::WholeParty && MoveGridCursor(_selectedIndex, code, _mode == Mode::Member ? 1 : 2,
                                                           static_cast<int>(_touchNames.size()))) {
        PlaySe17();
        if (_mode == Mode::Member) {
            MarkMemberRow();
        } else {
            SetItemByName(_touchNames[static_cast<std::size_t>(_selectedIndex)], true, true);
        }
    }
}

void ItemScreen::OnTouch(std::string_view name) {
    if (_mode == Mode::WholeParty) {
        return;
    }
    if (_mode == Mode::List) {
        // The tap is tried on a copy, so a row past the end of the bag leaves _row as it was. A
        // second tap on the chosen row acts as confirm, which also ends a swap when one is marked.
        int row = _row;
        const bool again = SelectByName(row, _touchNames, name);
        if (_page * kRows + row < _entryCount) {
            if (again) {
                OnConfirm();
            } else {
                PlaySe17();
                _row = row;
                _selectedIndex = _page * kRows + row;
                MarkListRow();
            }
        }
    } else if (SelectByName(_selectedIndex, _touchNames, name)) {
        OnConfirm();
    } else if (std::ranges::find(_touchNames, name) != _touchNames.end()) {
        // Outside the list the cursor is drawn again only when the tapped name belongs to the
        // current set; other names fall through without a sound.
        PlaySe17();
        _mode == Mode::Member ? MarkMemberRow() : SetItemByName(_touchNames[_selectedIndex], true, true);
    }
}

// Up and down walk through the whole bag and not just the page, wrapping at both ends: with 12
// entries, up from index 0 goes to 11 and down from 11 goes to 0.
void ItemScreen::MoveListCursor(int code) {
    if (_entryCount == 0) {
        return;
    }
    int index = _selectedIndex;
    if (code == CommandCode::kUp) {
        index = index > 0 ? index - 1 : _entryCount - 1;
    } else if (code == CommandCode::kDown) {
        index = index + 1 < _entryCount ? index + 1 : 0;
    } else if (code == CommandCode::kLeft || code == CommandCode::kRight) {
        OnPage(code == CommandCode::kLeft ? -1 : 1);
        return;
    } else {
        return;
    }
    if (index == _selectedIndex) {
        // A list of one entry has nowhere to go.
        return;
    }
    PlaySe17();
    _selectedIndex = index;
    _row = index % kRows;
    // The rows are filled again only when the step crosses into another page; within a page,
    // moving the mark and the description is enough.
    if (index / kRows != _page) {
        _page = index / kRows;
        RefreshPage();
    }
    MarkListRow();
    NotifyCursorMoved();
}

void ItemScreen::OnPage(int step) {
    if (_mode != Mode::List || _lastPage == 0) {
        return;
    }
    PlaySe17();
    // Adding the number of pages before the remainder keeps the left side from going negative.
    // With three pages, a step back from page 0 gives (0 - 1 + 3) % 3 = 2, and a step on from page
    // 2 gives 6 % 3 = 0.
    _page = (_page + step + _lastPage + 1) % (_lastPage + 1);
    // The cursor keeps its row unless the new page is shorter. Going from row 2 to a last page of
    // two entries lands on that page's row 1, so _row is worked out again from the index.
    _selectedIndex = std::min(_page * kRows + _row, _entryCount - 1);
    _row = _selectedIndex % kRows;
    RefreshPage();
    MarkListRow();
}

// One button with several tasks. While a member or the whole party is chosen it asks the store
// question; in the list the first press marks an entry and the second ends the swap.
void ItemScreen::OnSortCommand() {
    if (_mode == Mode::Member || _mode == Mode::WholeParty) {
        // The question can be reached from two modes, so the one to go back to on No is kept here
        // before _mode changes.
        _previousMode = _mode;
        EnterStoreConfirm();
        return;
    }
    if (_mode != Mode::List) {
        return;
    }
    if (_entryCount == 0) {
        PlaySe2();
        return;
    }
    if (!_swapMarked) {
        PlaySe17();
        _swapMarked = true;
        _markedIndex = _selectedIndex;
        RefreshPage();
        SetCommandButton(1, kDonePicture);
        return;
    }
    _swapMarked = false;
    // Ending the swap on the marked entry itself changes nothing in the bag. OnBack relies on this
    // branch to cancel.
    if (_selectedIndex == _markedIndex) {
        PlaySe3();
    } else {
        PlaySe10();
        MenuData::SwapInventorySlots(_selectedIndex, _markedIndex);
    }
    // RefreshPage clears this slot only while _swapMarked is set, and the flag has just been
    // dropped, so the marker must be taken away here.
    SlotPanel().ClearSlot(1);
    RefreshPage();
    MarkListRow();
    SetCommandButton(1, kSwapPicture);
}

// A marked swap is tested before the mode, so confirm ends the swap instead of using the entry.
// The mark is made in list mode alone, and BeginUse cannot be reached while it stands.
void ItemScreen::OnConfirm() {
    if (_entryCount == 0) {
        PlaySe2();
    } else if (_swapMarked) {
        OnSortCommand();
    } else if (_mode == Mode::Member || _mode == Mode::WholeParty) {
        UseOnMember();
    } else if (_mode == Mode::StorePrompt) {
        PlaySe5();
        if (_selectedIndex == 0) {
            StoreItem();
        } else {
            // ReturnToMemberChoice reads _mode to decide how to draw the choice, so the mode is
            // put back before the call.
            _mode = _previousMode;
            ReturnToMemberChoice();
        }
    } else {
        BeginUse();
    }
}

void ItemScreen::OnBack() {
    if (_mode == Mode::Member || _mode == Mode::WholeParty) {
        PlaySe3();
        ReturnToList();
    } else if (_mode == Mode::StorePrompt) {
        PlaySe3();
        _mode = _previousMode;
        ReturnToMemberChoice();
    } else if (_swapMarked) {
        // Making the marked index equal to the cursor sends OnSortCommand down its path without a
        // swap, so cancelling shares the cleanup of a finished swap.
        _markedIndex = _selectedIndex;
        OnSortCommand();
    } else {
        PlaySe3();
        Manager().SetFlags(false, false);
        RequestScreenObject(ScreenId::None);
    }
}

void ItemScreen::BeginUse() {
    const int band = MenuData::GetInventoryBand(_selectedIndex);
    // The bag index is saved before the member choice takes over _selectedIndex. From here on
    // UseOnMember, StoreItem and Recount work with the saved index.
    _rememberedIndex = _selectedIndex;
    if (band == MenuData::kNoBand) {
        PlaySe2();
        return;
    }
    _mode = Mode::Member;
    if (band == kBandMenuItems) {
        const ItemData* data = MasterData::FindRow32(MenuData::GetInventoryId(_selectedIndex));
        // An item without a row, or one that the menu cannot use, stays in the single member mode.
        // UseOnMember then refuses it with a notice when a member is confirmed.
        if (data != nullptr && data->_usableInMenu && data->_scope == ItemData::kScopeEveryone) {
            _mode = Mode::WholeParty;
        }
    }
    EnterMemberChoice();
    PlaySe17();
}

// Called with _mode already set to Member or WholeParty. It is also the way back from the store
// question for the whole party, since that question has cleared the marks.
void ItemScreen::EnterMemberChoice() {
    SetPageButtonsEnabled(false, true);
    SlotPanel().SetSlotValue(6, 40);
    // The entry being used gets a mark of its own in slot 6, because slot 0 moves from the list to
    // the members.
    SlotPanel().ShowSlot(FindChildWidget(RowName(_row)), 6, 1);
    HighlightPanel().ClearEntry(0);
    ShowDetail(-1);
    // This shows the names together with the values, so it has to come before the whole party
    // branch, which hides the values again.
    SetMemberPanelVisible(true);
    if (_mode == Mode::WholeParty) {
        // Everybody takes the effect, so every member is marked and no member can be chosen.
        _selectedIndex = 0;
        SelectClickGroup(kNoTouchGroup);
        for (int slot = 0; slot < MenuManager::GetPartyCount() && slot < kMemberRows; ++slot) {
            SlotPanel().SetSlotValue(slot, 20);
            SlotPanel().ShowSlot(FindChildWidget(MemberName(slot)), slot, 0);
        }
        // Nobody is chosen, so no member's values are shown.
        SetMemberInfoVisible(false);
    } else {
        _selectedIndex = 0;
        SelectClickGroup(1);
        MarkMemberRow();
    }
    _clickInput = false;
    SetCommandButton(1, kStorePicture);
}

// Tries the change first and takes one from the entry only if it worked, so a refused use costs
// nothing. For the whole party _selectedIndex is 0, and the first member's id stands in the call.
void ItemScreen::UseOnMember() {
    const ProgressRecord& progress = GameMain::Progress();
    if (_rememberedIndex < 0 || _rememberedIndex >= _entryCount) {
        PlaySe2();
        return;
    }
    const int id = progress._bagItems[_rememberedIndex];
    const int member = MenuManager::GetPartyMemberId(_selectedIndex);
    if (member == MenuManager::kNoMember) {
        PlaySe2();
        return;
    }
    int cameOff = kNoItem;
    if (MenuData::GetBand(id) == kBandMenuItems) {
        const ItemData* data = MasterData::FindRow32(id);
        if (data == nullptr || !data->_usableInMenu) {
            PlaySe2();
            ShowNotice(kNotUsableNotice, member, id);
            return;
        }
        // False means that the item did nothing for this member; the notice says so and the count
        // stays.
        if (!ProgressRecord::UseRecoveryItem(id, member)) {
            PlaySe2();
            ShowNotice(kNoEffectNotice, member, id);
            return;
        }
        PlaySe7();
    } else {
        const int slot = MenuData::FindEquipSlot(member, id);
        // Both refusals come before the member's equipment is touched: no slot for this item, or a
        // replaced piece for which the bag would have no room.
        if (slot < 0 || !CanTakeBack(GameMain::Character(member).Equip(slot))) {
            PlaySe2();
            return;
        }
        // The return value is the piece that was replaced. It is negative when the slot was empty,
        // and then nothing goes back into the bag.
        cameOff = MenuData::SetValueByType(member, slot, id);
        PlaySe10();
        ShowNotice(kHeldNotice, member, id);
    }
    ProgressRecord& bag = GameMain::Progress();
    // The last piece of a stack removes the whole entry, so that no entry with a count of 0 stays
    // in the list; a count of 3 just becomes 2.
    const bool emptied = bag._bagCounts[_rememberedIndex] <= 1;
    if (emptied) {
        MenuData::RemoveInventorySlot(_rememberedIndex);
    } else {
        --bag._bagCounts[_rememberedIndex];
    }
    if (cameOff >= 0) {
        // The old piece is added after the used one has left. With a full bag, the place freed by
        // a removed entry is the one it needs, as CanTakeBack reckoned.
        MenuData::AddItem(cameOff, 1);
    }
    Recount();
    if (_mode != Mode::WholeParty) {
        ShowMemberInfo();
    }
    // While some of the stack remains the member choice stays open, so the next confirm uses
    // another piece of the same entry. An emptied entry leaves nothing to use and leads back to
    // the list.
    if (emptied) {
        ReturnToList();
    }
}

// Answers for the state before the use, so UseOnMember must ask before it changes a count. An
// empty equipment slot, given as a negative item, always passes.
bool ItemScreen::CanTakeBack(int item) const {
    if (item < 0) {
        return true;
    }
    // It needs a slot of its own unless the bag holds it already or the used entry empties one, and a full count
    // takes no more.
    const int held = MenuData::GetInventoryCount(item);
    if (held > 0) {
        return held < MenuData::kMaxCount;
    }
    // With every slot taken and the used entry at a count of 1, the answer is yes, because that
    // entry goes first. At a count of 2 the entry stays, and the answer is no.
    return _entryCount < ProgressRecord::kBagSize || GameMain::Progress()._bagCounts[_rememberedIndex] == 1;
}

void ItemScreen::ShowMemberInfo() {
    const int member = MenuManager::GetPartyMemberId(_selectedIndex);
    if (member == MenuManager::kNoMember) {
        SetMemberPanelVisible(false);
        return;
    }
    if (const auto name = FindChild<UiLabel>(kMemberInfoName)) {
        name->SetMessage(MessageCategory::Character, member + 1);
    }
    for (const std::string_view value : kMemberValues) {
        if (const auto label = FindChild<UiLabel>(value)) {
            label->SetValueIndex(member);
        }
    }
    // This comes last because SetMemberInfoVisible shows the marker along with the values; here it
    // is shown or hidden to suit the member.
    ShowSpecialisationMarker(*this, member, kSpecialMarker, kPointsARow, kPointsBRow);
}

void ItemScreen::EnterStoreConfirm() {
    _mode = Mode::StorePrompt;
    // The answer cursor takes over _selectedIndex, so the member row is kept for
    // ReturnToMemberChoice.
    _rememberedMember = _selectedIndex;
    // What does not fit is lost, so the question opens on No.
    _selectedIndex = 1;
    SetMemberPanelVisible(false);
    ShowDetail(_rememberedIndex);
    SetPromptVisible(true);
    SelectClickGroup(2);
    // Slot 0 is left out because it becomes the mark on the answer, and the loop also stops before
    // the last slot. ReturnToList clears that last one as well.
    for (int slot = 1; slot < MenuSlotPanel::kSlotCount - 1; ++slot) {
        SlotPanel().ClearSlot(slot);
    }
    SlotPanel().SetSlotValue(0, 0);
    SetItemByName(kPrompt[2], true, true);
    SetCommandButton(1, 0);
}

// Recount must follow the move at once, as the entry may be gone and _rememberedIndex may point
// past the end. ReturnToList then places the cursor from the corrected index.
void ItemScreen::StoreItem() {
    MenuData::MoveToStorage(_rememberedIndex, false, kStoreAll);
    _mode = Mode::List;
    Recount();
    SetPromptVisible(false);
    ReturnToList();
}

// The caller has already put _mode back. A single member needs only the panel and the cursor
// again, while the whole party needs each of its marks, which EnterMemberChoice sets.
void ItemScreen::ReturnToMemberChoice() {
    SetPromptVisible(false);
    if (_mode == Mode::WholeParty) {
        EnterMemberChoice();
        return;
    }
    _selectedIndex = _rememberedMember;
    SelectClickGroup(1);
    // The member's values stand where the question showed the item's description.
    ShowDetail(-1);
    SetMemberPanelVisible(true);
    MarkMemberRow();
    SetCommandButton(1, kStorePicture);
}

void ItemScreen::ReturnToList() {
    _mode = Mode::List;
    // _page and _row were left alone during the member choice and still belong to the list, so
    // only the index has to be restored. It is held within the bag, and is 0 when the bag is
    // empty.
    _selectedIndex = _entryCount > 0 ? std::min(_rememberedIndex, _entryCount - 1) : 0;
    SelectClickGroup(0);
    SetPageButtonsEnabled(true, true);
    for (int slot = 1; slot < MenuSlotPanel::kSlotCount; ++slot) {
        SlotPanel().ClearSlot(slot);
    }
    SetMemberPanelVisible(false);
    MarkListRow();
    SetCommandButton(1, kSwapPicture);
}

// Run this after the number of entries may have changed and before the list is shown again. With
// five entries and the cursor on index 4, losing that entry leaves a count of 4 and moves the
// cursor to index 3.
void ItemScreen::Recount() {
    _entryCount = MenuData::CountActiveEntries();
    _lastPage = LastPage(_entryCount);
    if (_rememberedIndex >= _entryCount) {
        // An emptied list keeps its cursor at the first place rather than before it.
        _rememberedIndex = std::max(_entryCount - 1, 0);
    }
    // Page and row both come from the remembered index, so the cursor moves to the page before
    // when the last page loses its only entry.
    _page = std::min(_rememberedIndex / kRows, _lastPage);
    _row = _rememberedIndex % kRows;
    RefreshPage();
}

void ItemScreen::RefreshPage() {
    ShowPageNumber(_page + 1);
    ShowPageCount(_lastPage + 1);
    if (_swapMarked) {
        // The marker is taken off first and put back below only if the marked entry is on this
        // page. Paging away during a swap hides it, and paging back shows it again.
        SlotPanel().ClearSlot(1);
    }
    const ProgressRecord& progress = GameMain::Progress();
    for (int row = 0; row < kRows; ++row) {
        const int index = _page * kRows + row;
        const auto name = FindChild<UiLabel>(RowName(row));
        const auto count = FindChild<UiLabel>(CountName(row));
        const bool used = index < _entryCount;
        // An empty bag says so where its first entry would stand.
        const bool none = _entryCount == 0 && index == 0;
        if (name) {
            name->SetVisible(used || none);
            // A row past the list answers no touch, so that a tap below the last entry leaves the cursor alone.
            name->SetTouchAreaEnabled(used);
            if (used) {
                name->SetMessage(MessageCategory::Item, progress._bagItems[index] + 1);
                name->SetColorByIndex(SharedMenuScreenBase::NameColor(progress._bagItems[index]));
            } else if (none) {
                name->SetMessage(MessageCategory::System, kNoneText);
                name->SetColorByIndex(LabelColor::Black);
            }
            if (used && _swapMarked && index == _markedIndex) {
                SlotPanel().SetSlotValue(1, 40);
                SlotPanel().ShowSlot(name, 1, MenuSlotPanel::kKeepStyle);
            }
        }
        if (count) {
            count->SetVisible(used);
            count->SetText(used ? fmt::format("{}", progress._bagCounts[index]) : std::string());
        }
        if (const auto icon = FindChild<UiSprite>(IconName(row))) {
            icon->SetVisible(used);
            if (used) {
                icon->SetTextureFromCache(MenuData::GetIconTextureName(progress._bagItems[index]), false);
            }
        }
    }
}

// Any index outside the bag hides the description; callers pass -1 for that. The id of 0 set in
// that case is not looked up, because the method returns before using it.
void ItemScreen::ShowDetail(int index) {
    const bool shown = index >= 0 && index < _entryCount;
    const int id = shown ? GameMain::Progress()._bagItems[index] : 0;
    if (const auto name = FindChild<UiLabel>(kDetailName)) {
        name->SetVisible(shown);
        if (shown) {
            name->SetMessage(MessageCategory::Item, id + 1);
        }
    }
    if (const auto frame = FindChildWidget(kDetailFrame)) {
        frame->SetVisible(shown);
    }
    if (!shown) {
        SetDetailVisible(false);
        return;
    }
    const MenuData::DetailNames& names = MenuData::DetailWidgetNames();
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        const int band = MenuData::GetBand(id);
        // The caption is placed again for each entry shown, since neighbouring entries can belong
        // to bands with different positions.
        MenuData::MoveDetailCaption(GetRoot(), names, band == 1 || band == 3 ? kWideDetailCaptionX : kDetailCaptionX);
    }
    MenuData::ShowEntryDetails(GetRoot(), id, names);
}

void ItemScreen::SetDetailVisible(bool visible) const {
    for (const std::string& name : MenuData::DetailWidgetNames()) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(visible);
        }
    }
}

// Fills the placeholders of a system message and shows it on the question's own label, so
// HideHeldNotice has to give the label its text and place back before the question can be asked.
void ItemScreen::ShowNotice(int message, int member, int item) {
    const auto line = FindChild<UiLabel>(kPrompt[0]);
    if (!line) {
        return;
    }
    std::string text = MessageTable::GetText(MessageCategory::System, message);
    text = ReplaceAll(text, "<name>", MenuData::GetCharacterName(member));
    text = ReplaceAll(text, "<item>", MessageTable::GetText(MessageCategory::Item, item + 1));
    line->SetText(text);
    line->WrapToWidth();
    line->SetVisible(true);
    SetNoticeFrameVisible(true);
    // The home position is saved only when no notice is up. A second notice in a row would
    // otherwise save the notice's place as the home of the question.
    if (!_heldNoticeShown) {
        _promptX = line->GetLocalPosition().x;
        _promptY = line->GetLocalPosition().y;
    }
    SetLocalX(line.get(), kHeldNoticeX);
    SetLocalY(line.get(), kHeldNoticeY);
    _heldNoticeShown = true;
}

void ItemScreen::HideHeldNotice() {
    _heldNoticeShown = false;
    SetNoticeFrameVisible(false);
    if (const auto line = FindChild<UiLabel>(kPrompt[0])) {
        SetLocalX(line.get(), _promptX);
        SetLocalY(line.get(), _promptY);
        line->SetMessage(MessageCategory::System, kStoreQuestion);
        line->WrapToWidth();
        // Outside the store question the line disappears with the notice; inside it the line
        // stays, now with the question's text.
        line->SetVisible(_mode == Mode::StorePrompt);
    }
}

void ItemScreen::SetNoticeFrameVisible(bool visible) const {
    if (const auto frame = FindChildWidget(kNoticeFrame)) {
        frame->SetVisible(visible);
    }
}

void ItemScreen::SetPromptVisible(bool visible) {
    // A notice still standing is undone first, which returns the label to the question's wording
    // and position before it is made visible.
    if (visible && _heldNoticeShown) {
        HideHeldNotice();
    }
    for (const std::string_view name : kPrompt) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(visible);
        }
    }
    if (const auto line = FindChild<UiLabel>(kPrompt[0]); line && visible) {
        line->WrapToWidth();
    }
}

void ItemScreen::SetMemberPanelVisible(bool visible) {
    if (const auto frame = FindChildWidget(kMemberFrame)) {
        frame->SetVisible(visible);
    }
    for (int slot = 0; slot < kMemberRows; ++slot) {
        if (const auto label = FindChildWidget(MemberName(slot))) {
            // Even when the panel is shown, rows without a member stay hidden.
            label->SetVisible(visible && MenuManager::GetPartyMemberId(slot) != MenuManager::kNoMember);
        }
    }
    SetMemberInfoVisible(visible);
}

void ItemScreen::SetMemberInfoVisible(bool visible) {
    // The chosen member's values take the place of the description.
    for (const auto& names :
         {std::span<const std::string_view>(kMemberValues), std::span<const std::string_view>(kMemberCaptions)}) {
        for (const std::string_view name : names) {
            if (const auto widget = FindChildWidget(name)) {
                widget->SetVisible(visible);
            }
        }
    }
    // The marker is switched together with the name, whoever the member is. When showing,
    // ShowMemberInfo has to follow so that ShowSpecialisationMarker can correct it.
    for (const std::string_view name : {kMemberInfoName, kSpecialMarker}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(visible);
        }
    }
}

void ItemScreen::MarkListRow() {
    // An empty bag has no row to mark, so the mark, the selection and the description all go.
    if (_entryCount == 0) {
        SlotPanel().ClearSlot(0);
        HideSelection();
        ShowDetail(-1);
        return;
    }
    SlotPanel().SetSlotValue(0, 40);
    SetItemByName(RowName(_row), true, true);
    ShowDetail(_selectedIndex);
}

void ItemScreen::MarkMemberRow() {
    // With no names the upper bound below would be -1, under the lower bound of 0, which
    // std::clamp does not allow.
    if (_touchNames.empty()) {
        return;
    }
    _selectedIndex = std::clamp(_selectedIndex, 0, static_cast<int>(_touchNames.size()) - 1);
    SlotPanel().SetSlotValue(0, 20);
    SetItemByName(_touchNames[static_cast<std::size_t>(_selectedIndex)], true, true);
    ShowMemberInfo();
}

// MemberSelectScreen is registered under seven ids and reads its own id to decide who may be
// chosen and which screen follows, so a new id here also needs its place in GetTarget.
void RegisterPartyScreens(ScreenFactory& factory) {
    factory.Register<ItemScreen>({static_cast<ScreenId>(27)});
    factory.Register<MemberSelectScreen>(
        {static_cast<ScreenId>(13), static_cast<ScreenId>(15), static_cast<ScreenId>(18), static_cast<ScreenId>(20),
         static_cast<ScreenId>(60), static_cast<ScreenId>(63), static_cast<ScreenId>(69)});
    factory.Register<StatusScreen>({static_cast<ScreenId>(14)});
    factory.Register<EquipSlotsScreen>({static_cast<ScreenId>(16)});
    factory.Register<MemberSlotListScreen>({static_cast<ScreenId>(17)});
}

}  // namespace ember
