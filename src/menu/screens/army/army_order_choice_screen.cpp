// The orders that may fill one of the army's slots (49).

#include <fmt/format.h>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/screens/army/army_screen_parts.h"
#include "menu/screens/army/army_screens.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

using namespace army_screens;

constexpr std::string_view kRowLabel = "msg_armyOrder_none_Row";
constexpr std::string_view kCurrent = "msg_armyOrder_none_Current";
constexpr std::string_view kOrderDescription = "msg_armyOrderInfo_none_Detail";
constexpr int kColumns = 2;
/// Slots 0 to 5 belong to the party's six positions; the last two are the army's own.
constexpr int kPartySlots = 6;

}  // namespace

MenuScreenId49::MenuScreenId49(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    for (int row = 0; row < kRows; ++row) {
        // The names are added in row order, so a row number also serves as the index of its touch
        // name.
        _touchNames.push_back(RowName(kRowLabel, row));
    }
}

// Decides whether an entry of the id list may be offered for the selected slot. If slot 2 holds
// order 7 and slot 4 holds order 9, opening slot 2 offers 7 but not 9. An order that none of the
// first six slots holds is offered when its pool flag is set.
bool MenuScreenId49::IsEntryListed(int index) {
    const int id = MenuManager::GetIdListEntry(index);
    const int slot = MenuSelectionState::slot;
    if (id == 0) {
        return false;
    }
    // This must come before the loop, because the selected slot can be one of the six and its own
    // order would then be ruled out.
    if (id == MenuData::GetSlotId(slot)) {
        return true;
    }
    for (int other = 0; other < kPartySlots; ++other) {
        if (MenuData::GetSlotId(other) == id) {
            return false;
        }
    }
    return MenuData::GetPoolFlag(id);
}

void MenuScreenId49::OnOpen() {
    Manager().OpenByNumber(1);
    // The list holds indexes into the id list, not order ids. Message numbers are such an index
    // plus one, and ids are looked up when needed.
    _list.clear();
    for (int index = 0; index < MenuManager::kIdListSize; ++index) {
        if (IsEntryListed(index)) {
            _list.push_back(index);
        }
    }
    _row = 0;
    _page = 0;
    // Subtracting one keeps a full last page from adding an empty one: 2 * kRows entries give last
    // page 1.
    _lastPage = _list.empty() ? 0 : (static_cast<int>(_list.size()) - 1) / kRows;
    const int current = MenuData::GetSlotId(MenuSelectionState::slot);
    // An order that is not in the id list counts as index 0. If that index is not listed either,
    // the cursor stays on the first row of the first page.
    const int place = std::max(MenuManager::IndexInIdList(current), 0);
    for (int position = 0; position < std::ssize(_list); ++position) {
        if (_list[static_cast<std::size_t>(position)] == place) {
            // Row and page split one position, which the other methods put together again as row +
            // page * kRows.
            _row = position % kRows;
            _page = position / kRows;
            break;
        }
    }
    if (const auto caption = FindChildWidget(kCaption)) {
        caption->SetVisible(false);
    }
    ShowMemberSlot(0);
    ShowHeaderAndCommander(*this, true);
    if (const auto label = FindChild<UiLabel>(kCurrent)) {
        if (current == 0) {
            label->SetMessage(MessageCategory::System, kEmptySlot);
        } else {
            label->SetMessage(MessageCategory::ArmyOrder, MenuManager::IndexInIdList(current) + 1);
        }
    }
    // Called after the cursor is set, since filling a page also highlights the current row and
    // shows its description.
    FillPage(_page);
    SetCommandButtons(1, 4, 3, true);
}

void MenuScreenId49::FillPage(int page) {
    for (int row = 0; row < kRows; ++row) {
        const auto label = FindChild<UiLabel>(RowName(kRowLabel, row));
        if (!label) {
            continue;
        }
        const int at = row + page * kRows;
        const bool used = at < std::ssize(_list);
        label->SetColorRgb(0.0f, 0.0f, 0.0f);
        // Rows past the end of the list lose their touch area as well as their text, so a tap
        // cannot select an empty row.
        label->SetTouchAreaEnabled(used);
        if (used) {
            label->SetMessage(MessageCategory::ArmyOrder, _list[static_cast<std::size_t>(at)] + 1);
        } else {
            label->SetText({});
        }
    }
    SetItemByName(_touchNames.at(static_cast<std::size_t>(_row)), true, true);
    RefreshDescription();
    ShowPageNumbers(*this, page, _lastPage);
}

void MenuScreenId49::RefreshDescription() {
    const int at = _row + _page * kRows;
    const auto label = FindChild<UiLabel>(kOrderDescription);
    // An empty list shows no description.
    if (at >= std::ssize(_list)) {
        if (label) {
            label->SetText({});
        }
        ShowUses(*this, 0);
        return;
    }
    const int index = _list[static_cast<std::size_t>(at)];
    if (label) {
        label->SetMessage(MessageCategory::ArmyOrderInfo, index + 1);
    }
    ShowUses(*this, MenuData::GetSlotIdDigit(MenuManager::GetIdListEntry(index)));
}

void MenuScreenId49::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                // A touch on the row that is already current confirms it; a touch on another row
                // just moves the selection there and updates the description.
                if (SelectByName(_row, _touchNames, name)) {
                    Confirm();
                } else {
                    PlaySe17();
                    RefreshDescription();
                }
            },
    });
}

void MenuScreenId49::Move(int code) {
    // Kept because the call below changes both row and page in place. The labels are refilled only
    // if the page differs.
    const int oldPage = _page;
    if (!MovePagedGridCursor(_row, _page, code, kRows, static_cast<int>(_list.size()), kColumns, 0)) {
        return;
    }
    PlaySe17();
    SetItemByName(_touchNames.at(static_cast<std::size_t>(_row)), true, true);
    if (_page != oldPage) {
        FillPage(_page);
    }
    RefreshDescription();
}

void MenuScreenId49::Confirm() {
    const int at = _row + _page * kRows;
    // With nothing listed there is nothing to choose.
    if (at >= std::ssize(_list)) {
        return;
    }
    PlaySe5();
    // Two lookups lead from the cursor to the order: the position gives an id list index, and that
    // index gives the id that is stored in the slot.
    MenuData::SetSlotId(MenuSelectionState::slot, MenuManager::GetIdListEntry(_list[static_cast<std::size_t>(at)]));
    RequestScreenObject(ScreenId::None);
}

// Registers the army screens 45 to 52 in one place. Number 44 is not among them:
// TapToContinueScreen builds that one directly, as it does its own copies of 51 and 52.
void RegisterArmyScreens(ScreenFactory& factory) {
    factory.Register<MenuScreenId45>({kOverviewScreen});
    factory.Register<MenuScreenId46>({kSettingsScreen});
    factory.Register<MenuScreenId47>({kSettingChoiceScreen});
    factory.Register<MenuScreenId48>({kSlotsScreen});
    factory.Register<MenuScreenId49>({kSlotChoiceScreen});
    factory.Register<TapToContinueScreen>({static_cast<ScreenId>(50)});
    factory.Register<MenuScreenId51>({static_cast<ScreenId>(51)});
    factory.Register<MenuScreenId52>({static_cast<ScreenId>(52)});
}

}  // namespace ember
