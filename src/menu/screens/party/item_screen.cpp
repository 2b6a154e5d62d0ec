#include <fmt/format.h>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/party/party_screens.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kCaptionIndex = 0;
constexpr std::string_view kPageLabel = "msg_system_none_Page_center";
constexpr std::string_view kDetail = "msg_system_none_Detail";
constexpr std::string_view kDetailName = "msg_system_none_DetailName";
constexpr std::string_view kMemberFrame = "pic_detail_frame_2";
constexpr std::array<std::string_view, 3> kPrompt{"msg_system_1530_Prompt_center", "msg_system_53_Yes",
                                                  "msg_system_54_No"};
/// The storage keeps what fits of a stack; the rest is lost, as the red question warns.
constexpr int kStoreAll = MenuData::kMaxCount;

std::string RowName(int row) {
    return fmt::format("msg_system_none_Name{}", row + 1);
}

std::string CountName(int row) {
    return fmt::format("msg_system_none_Count{}", row + 1);
}

std::string MemberName(int row) {
    return fmt::format("msg_system_none_Member{}", row + 1);
}

int CountActive() {
    const ProgressRecord& progress = GameMain::Progress();
    int active = 0;
    while (active < ProgressRecord::kBagSize && progress._bagCounts[active] > 0) {
        ++active;
    }
    return active;
}

int LastPage(int count) {
    return count > 0 ? (count - 1) / ItemScreen::kRows : 0;
}

}  // namespace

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
    _entryCount = CountActive();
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
                label->SetMessage(MessageCategory::Character, member + 1);
            }
        }
    }
    _swapMarked = false;
    _markedIndex = 0;
    SetPromptVisible(false);
    SetMemberPanelVisible(false);
    SelectTouchGroup(0);
    RefreshPage();
    MarkListRow();
    SetCommandButtons(1, 5, 3, true);
}

void ItemScreen::OnClose() {
    SetMemberPanelVisible(false);
}

void ItemScreen::OnUpdate() {
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    if (!touched.empty()) {
        if (touched == MenuCommandPanel::kCloseMenuButton) {
            PlaySe3();
            Manager().CloseToField(true);
        } else if (touched == MenuCommandPanel::kConfirmButton) {
            OnSortCommand();
        } else if (touched == MenuCommandPanel::kBackButton) {
            OnBack();
        } else if (touched == kPrevPageButton) {
            OnPage(-1);
        } else if (touched == kNextPageButton) {
            OnPage(1);
        } else if (_mode == Mode::List) {
            int row = _row;
            const bool again = SelectByName(row, _touchNames, touched);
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
        } else if (SelectByName(_selectedIndex, _touchNames, touched)) {
            OnConfirm();
        } else {
            PlaySe17();
            _mode == Mode::Member ? MarkMemberRow() : SetItemByName(_touchNames[_selectedIndex], true, true);
        }
        return;
    }
    const int code = InputManager::GetInputCode();
    if (code <= 0) {
        return;
    }
    if (code == CommandCode::kConfirm) {
        OnConfirm();
    } else if (code == CommandCode::kCancel) {
        OnBack();
    } else if (code == CommandCode::kThird) {
        PlaySe3();
        Manager().CloseToField(true);
    } else if (code == CommandCode::kFourth) {
        OnSortCommand();
    } else if (_mode == Mode::List && code == CommandCode::kNextPage) {
        OnPage(1);
    } else if (_mode == Mode::List && code == CommandCode::kPreviousPage) {
        OnPage(-1);
    } else if (_mode == Mode::List) {
        MoveListCursor(code);
    } else if (MoveGridCursor(_selectedIndex, code, _mode == Mode::Member ? 1 : 2,
                              static_cast<int>(_touchNames.size()))) {
        PlaySe17();
        if (_mode == Mode::Member) {
            MarkMemberRow();
        } else {
            SetItemByName(_touchNames[static_cast<std::size_t>(_selectedIndex)], true, true);
        }
    }
}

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
    PlaySe17();
    _selectedIndex = index;
    _row = index % kRows;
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
    _page = (_page + step + _lastPage + 1) % (_lastPage + 1);
    _selectedIndex = std::min(_page * kRows + _row, _entryCount - 1);
    _row = _selectedIndex % kRows;
    RefreshPage();
    MarkListRow();
}

void ItemScreen::OnSortCommand() {
    if (_mode == Mode::Member) {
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
        SetCommandButton(1, 4);
        return;
    }
    _swapMarked = false;
    if (_selectedIndex == _markedIndex) {
        PlaySe3();
    } else {
        PlaySe10();
        ProgressRecord& progress = GameMain::Progress();
        std::swap(progress._bagItems[_selectedIndex], progress._bagItems[_markedIndex]);
        std::swap(progress._bagCounts[_selectedIndex], progress._bagCounts[_markedIndex]);
    }
    SlotPanel().ClearSlot(1);
    RefreshPage();
    MarkListRow();
    SetCommandButton(1, 5);
}

void ItemScreen::OnConfirm() {
    if (_entryCount == 0) {
        PlaySe2();
    } else if (_swapMarked) {
        OnSortCommand();
    } else if (_mode == Mode::Member) {
        UseOnMember();
    } else if (_mode == Mode::StorePrompt) {
        PlaySe5();
        if (_selectedIndex == 0) {
            StoreItem();
        } else {
            _mode = Mode::Member;
            ReturnToMemberChoice();
        }
    } else {
        BeginUse();
    }
}

void ItemScreen::OnBack() {
    if (_mode == Mode::Member) {
        PlaySe3();
        ReturnToList();
    } else if (_mode == Mode::StorePrompt) {
        PlaySe3();
        _mode = Mode::Member;
        ReturnToMemberChoice();
    } else if (_swapMarked) {
        _markedIndex = _selectedIndex;
        OnSortCommand();
    } else {
        PlaySe3();
        Manager().SetFlags(false, false);
        RequestReturnTo(ScreenId::None);
    }
}

void ItemScreen::BeginUse() {
    _rememberedIndex = _selectedIndex;
    _mode = Mode::Member;
    _selectedIndex = 0;
    SetPageButtonsEnabled(false, true);
    SlotPanel().SetSlotValue(6, 40);
    SlotPanel().ShowSlot(FindChildWidget(RowName(_row)), 6, 1);
    SelectTouchGroup(1);
    SetMemberPanelVisible(true);
    MarkMemberRow();
    SetCommandButton(1, 12);
    PlaySe17();
}

void ItemScreen::UseOnMember() {
    // No item here has an effect outside battle, so a use is refused and the item is kept.
    PlaySe2();
}

void ItemScreen::EnterStoreConfirm() {
    _mode = Mode::StorePrompt;
    _rememberedMember = _selectedIndex;
    _selectedIndex = 0;
    SetMemberPanelVisible(false);
    SetPromptVisible(true);
    SelectTouchGroup(2);
    SetItemByName(kPrompt[1], true, true);
    SetCommandButton(1, 0);
    PlaySe17();
}

void ItemScreen::StoreItem() {
    MenuData::MoveToStorage(_rememberedIndex, false, kStoreAll);
    _mode = Mode::List;
    Recount();
    SetPromptVisible(false);
    ReturnToList();
}

void ItemScreen::ReturnToMemberChoice() {
    _selectedIndex = _rememberedMember;
    SetPromptVisible(false);
    SelectTouchGroup(1);
    SetMemberPanelVisible(true);
    MarkMemberRow();
    SetCommandButton(1, 12);
}

void ItemScreen::ReturnToList() {
    _mode = Mode::List;
    _selectedIndex = _entryCount > 0 ? std::min(_rememberedIndex, _entryCount - 1) : 0;
    SelectTouchGroup(0);
    SetPageButtonsEnabled(true, true);
    SlotPanel().ClearSlot(6);
    SetMemberPanelVisible(false);
    MarkListRow();
    SetCommandButton(1, 5);
}

void ItemScreen::Recount() {
    _entryCount = CountActive();
    _lastPage = LastPage(_entryCount);
    if (_rememberedIndex >= _entryCount) {
        // An emptied list keeps its cursor at the first place rather than before it.
        _rememberedIndex = std::max(_entryCount - 1, 0);
    }
    _selectedIndex = _rememberedIndex;
    _page = std::min(_rememberedIndex / kRows, _lastPage);
    _row = _rememberedIndex % kRows;
    RefreshPage();
}

void ItemScreen::RefreshPage() {
    if (const auto page = FindChild<UiLabel>(kPageLabel)) {
        page->SetText(fmt::format("{}/{}", _page + 1, _lastPage + 1));
    }
    if (_swapMarked) {
        SlotPanel().ClearSlot(1);
    }
    const ProgressRecord& progress = GameMain::Progress();
    for (int row = 0; row < kRows; ++row) {
        const int index = _page * kRows + row;
        const auto name = FindChild<UiLabel>(RowName(row));
        const auto count = FindChild<UiLabel>(CountName(row));
        const bool used = index < _entryCount;
        if (name) {
            name->SetVisible(used);
            if (used) {
                name->SetMessage(MessageCategory::Item, progress._bagItems[index] + 1);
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
    }
}

void ItemScreen::ShowDetail(int index) {
    const bool shown = index >= 0 && index < _entryCount;
    const int id = shown ? GameMain::Progress()._bagItems[index] : 0;
    for (const std::string_view child : {kDetail, kDetailName}) {
        if (const auto label = FindChild<UiLabel>(child)) {
            label->SetVisible(shown);
            if (shown) {
                label->SetMessage(child == kDetail ? MessageCategory::ItemInfo : MessageCategory::Item, id + 1);
            }
        }
    }
}

void ItemScreen::SetPromptVisible(bool visible) {
    for (const std::string_view name : kPrompt) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(visible);
        }
    }
}

void ItemScreen::SetMemberPanelVisible(bool visible) {
    if (const auto frame = FindChildWidget(kMemberFrame)) {
        frame->SetVisible(visible);
    }
    for (int slot = 0; slot < kMemberRows; ++slot) {
        if (const auto label = FindChildWidget(MemberName(slot))) {
            label->SetVisible(visible && MenuManager::GetPartyMemberId(slot) != MenuManager::kNoMember);
        }
    }
}

void ItemScreen::MarkListRow() {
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
    if (_touchNames.empty()) {
        return;
    }
    _selectedIndex = std::clamp(_selectedIndex, 0, static_cast<int>(_touchNames.size()) - 1);
    SlotPanel().SetSlotValue(0, 20);
    SetItemByName(_touchNames[static_cast<std::size_t>(_selectedIndex)], true, true);
}

void RegisterPartyScreens(ScreenFactory& factory) {
    factory.Register<ItemScreen>({static_cast<ScreenId>(27)});
    factory.Register<MemberSelectScreen>(
        {static_cast<ScreenId>(13), static_cast<ScreenId>(15), static_cast<ScreenId>(20)});
    factory.Register<StatusScreen>({static_cast<ScreenId>(14)});
    factory.Register<EquipSlotsScreen>({static_cast<ScreenId>(16)});
    factory.Register<EquipListScreen>({static_cast<ScreenId>(17)});
}

}  // namespace ember
