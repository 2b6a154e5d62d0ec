/*
 * Moves items between the bag and the storage, one at a time, through two lists and a category
 * menu. One list class serves both directions: its screen id decides whether the rows come
 * straight from the bag or from a copy of the storage's counts. The category menu requests the
 * withdrawing list, whose constructor reads the menu's cursor back from the screen stack. The rows
 * are built before OnOpen shows them, and a decision moves an item, rebuilds the rows and
 * refreshes the display.
 */
#include "menu/screens/storage/storage_screens.h"

#include <fmt/format.h>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr auto kDepositList = static_cast<ScreenId>(73);
constexpr auto kWithdrawList = static_cast<ScreenId>(75);
constexpr auto kCategories = static_cast<ScreenId>(74);
constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kStorageCaption = 21;
/// One at a time, and what the storage cannot take stays in the bag.
constexpr int kOneItem = 1;
constexpr bool kKeepOverflow = true;
constexpr std::string_view kEmptyWords = "msg_system_876_Empty_center";
constexpr int kEmptyBagMessage = 876;
constexpr int kNothingKeptMessage = 877;
constexpr int kWornBand = 3;
constexpr int kMenuItemBand = 4;
constexpr int kWeaponBand = 1;
/// English's longer captions start the three pairs of figures further left: a weapon's and a worn piece's furthest.
constexpr float kEnglishDetailX = -234.8119F;
constexpr float kEnglishArmsDetailX = -291.7907F;
/// The storage is left by the button that leaves the menu, and a choice taken by the usual confirm button: the key
/// guide then names the keys that do it.
constexpr int kLeavePicture = 9;
constexpr int kConfirmPicture = 4;

// Indexed by option in the order of StorageCategory, because the cursor is cast straight to that
// enum; the two have to be reordered together.
constexpr std::array<int, StorageCategoryScreen::kOptions> kOptionMessages{886, 887, 888};

// Options count from 0 and widgets from 1, so option 0 is "msg_system_none_Option1". The same name
// finds the label, the touch target and the item to highlight.
std::string OptionName(int option) {
    return fmt::format("msg_system_none_Option{}", option + 1);
}

}  // namespace

// ---- The lists.

StorageListScreen::StorageListScreen(ScreenId id) : SharedMenuScreenBase(id, kPrefab) {
    // The menu's cursor, 0 to 2, becomes the category. If another screen lies there the cast gives
    // null and the category stays Held, which the deposit list ignores. BuildList filters by the
    // category, so this has to come first.
    if (const auto* categories = dynamic_cast<const StorageCategoryScreen*>(GetStackedScreen(1))) {
        _category = static_cast<StorageCategory>(categories->GetCursor());
    }
    BuildList();
}

bool StorageListScreen::IsDepositing() const {
    return GetScreenId() == kDepositList;
}

// Bands 0 to 2 are Held, 3 is Worn and 4 is Used; a negative band or one above 4 matches no
// category.
bool StorageListScreen::InCategory(int item, StorageCategory category) {
    const int band = MenuData::GetBand(item);
    switch (category) {
        case StorageCategory::Held:
            return band >= 0 && band < kWornBand;
        case StorageCategory::Worn:
            return band == kWornBand;
        case StorageCategory::Used:
            return band == kMenuItemBand;
    }
    return false;
}

// Withdrawing fills two parallel vectors in ascending item id, so one row index fits both. With
// one of item 5 and two of item 9 stored, the rows are 5 and 9; once the last 5 is taken, 9 moves
// up to row 0. Depositing sets just the count and leaves the vectors empty.
void StorageListScreen::BuildList() {
    if (IsDepositing()) {
        SetCount(MenuData::CountActiveEntries());
        return;
    }
    _items.clear();
    _counts.clear();
    const ProgressRecord& progress = GameMain::Progress();
    for (int item = 0; item < kItemIdCount; ++item) {
        if (progress._storage[item] > 0 && InCategory(item, _category)) {
            _items.push_back(item);
            _counts.push_back(progress._storage[item]);
        }
    }
    SetCount(static_cast<int>(_items.size()));
}

// A withdrawing index is not checked here, so it must lie below the count that BuildList set.
int StorageListScreen::ItemAt(int index) const {
    return IsDepositing() ? MenuData::GetInventoryId(index) : _items[static_cast<std::size_t>(index)];
}

int StorageListScreen::ValueAt(int index) const {
    return IsDepositing() ? GameMain::Progress()._bagCounts[index] : _counts[static_cast<std::size_t>(index)];
}

void StorageListScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kStorageCaption, 2);
    Refresh();
    ShowEmptyWords();
    SetCommandButtons(kLeavePicture, kConfirmPicture, 3, true);
}

void StorageListScreen::PlaceDetails(int item) {
    if (GameMain::Language() != LanguageSetting::kEnglish) {
        return;
    }
    const int band = MenuData::GetBand(item);
    MenuData::MoveDetailCaption(GetRoot(), MenuData::DetailWidgetNames(),
                                band == kWeaponBand || band == kWornBand ? kEnglishArmsDetailX : kEnglishDetailX);
}

// The message is set on both kinds of list, so the withdrawing one replaces 876, the number in the
// widget's name, with 877.
void StorageListScreen::ShowEmptyWords() const {
    if (const auto words = FindChild<UiLabel>(kEmptyWords)) {
        words->SetVisible(GetCount() == 0);
        words->SetMessageId(IsDepositing() ? kEmptyBagMessage : kNothingKeptMessage);
    }
}

// Depositing passes a row of the bag, withdrawing an item id. The rebuild follows a refused move
// too, and comes before ShowEmptyWords because that reads the new count.
void StorageListScreen::OnDecide() {
    const bool moved = IsDepositing() ? MenuData::MoveToStorage(GetIndex(), kKeepOverflow, kOneItem)
                                      : MenuData::TakeFromStorage(GetSelectedItem());
    if (moved) {
        PlaySe10();
    } else {
        // The storage holds all it may of the item, or the bag has no room for it.
        PlaySe2();
    }
    BuildList();
    Refresh();
    ShowEmptyWords();
}

// ---- The categories.

StorageCategoryScreen::StorageCategoryScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    for (int option = 0; option < kOptions; ++option) {
        _touchNames.push_back(OptionName(option));
    }
}

void StorageCategoryScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kStorageCaption, 2);
    for (int option = 0; option < kOptions; ++option) {
        SetLabelMessageId(OptionName(option), kOptionMessages[static_cast<std::size_t>(option)]);
    }
    SlotPanel().SetSlotValue(0, 40);
    // The cursor is not reset here, so opening this same object again highlights the earlier
    // choice.
    SetItemByName(OptionName(_cursor), true, true);
    SetCommandButtons(kLeavePicture, kConfirmPicture, 3, true);
}

// Keys move through one column of three options and only highlight. A touch goes to TouchEntry,
// whose result tells whether it also counts as the decision.
void StorageCategoryScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { OnDecide(); },
        .back = [this] { OnCancel(); },
        .close = [this] { OnCloseMenu(); },
        .other =
            [this](int code) {
                if (MoveGridCursor(_cursor, code, 1, kOptions)) {
                    PlaySe17();
                    SetItemByName(OptionName(_cursor), true, true);
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    OnDecide();
                } else {
                    SetItemByName(OptionName(_cursor), true, true);
                }
            },
    });
}

// The choice is not passed along: the requested list looks it up in this screen's cursor, so the
// cursor must already be right.
void StorageCategoryScreen::OnDecide() {
    PlaySe17();
    RequestScreen(kWithdrawList, false);
}

void StorageCategoryScreen::OnCancel() {
    PlaySe3();
    RequestScreenObject(ScreenId::None);
}

void StorageCategoryScreen::OnCloseMenu() {
    PlaySe3();
    Manager().Call5(true);
}

void RegisterStorageScreens(ScreenFactory& factory) {
    // Both ids build the same class, and IsDepositing tells them apart afterwards.
    factory.Register<StorageListScreen>({kDepositList, kWithdrawList});
    factory.Register<StorageCategoryScreen>({kCategories});
}

}  // namespace ember
