// The army's overview (45) and its six order slots (48).

#include <fmt/format.h>

#include <array>

#include "core/game_main.h"
#include "input/command_code.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/screens/army/army_screen_parts.h"
#include "menu/screens/army/army_screens.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

using namespace army_screens;

// The cursor is an index into this array: position 0 leads to the settings screen and position 1
// to the slots, so the order here must match the choices in Confirm and ShowHelp.
constexpr std::array<std::string_view, 2> kEntries{"msg_system_1145_Formations", "msg_system_1144_Orders"};
constexpr std::array<std::string_view, 2> kSettingLabels{"msg_armyFormation_none_SettingA",
                                                         "msg_armyFormation_none_SettingB"};
constexpr std::string_view kSlotLabel = "msg_armyOrder_none_Slot";
constexpr std::string_view kDigitLabel = "msg_system_none_Digit";
constexpr std::string_view kHelp = "msg_system_none_Help";
constexpr std::string_view kOrderDescription = "msg_armyOrderInfo_none_Detail";
/// The frame that holds the use limit beside the slots; an order without a limit leaves it away, not empty.
constexpr std::string_view kUsesFrame = "pic_detail_frame_2";
constexpr int kSettingsHelpA = 1141;
constexpr int kSettingsHelpB = 1142;
constexpr int kSlotsHelp = 1143;

/// The name of an order in a slot label: black, red for the fixed order, or the empty-slot text.
void ShowOrderName(UiLabel& label, int id, bool fixed) {
    // Any id of zero or below counts as an empty slot and never reaches the id list.
    if (id <= 0) {
        label.SetMessage(MessageCategory::System, kEmptySlot);
    } else {
        // Message numbers start at 1 while list indexes start at 0, so the order at index 4 takes
        // message 5.
        label.SetMessage(MessageCategory::ArmyOrder, MenuManager::IndexInIdList(id) + 1);
    }
    // The colour is set on both paths, so the result doesn't depend on the colour the label had
    // before.
    if (fixed) {
        label.SetColorRgb(1.0f, 0.0f, 0.0f);
    } else {
        label.SetColorRgb(0.0f, 0.0f, 0.0f);
    }
}

}  // namespace

MenuScreenId45::MenuScreenId45(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    // The touch names keep the order of the entries, so the position found for a touched name can
    // serve directly as the cursor.
    _touchNames.assign(kEntries.begin(), kEntries.end());
}

void MenuScreenId45::OnOpen() {
    Manager().OpenByNumber(1);
    if (const auto caption = FindChildWidget(kCaption)) {
        caption->SetVisible(false);
    }
    ShowMemberSlot(0);
    ShowHeaderAndCommander(*this, false);
    for (int i = 0; i < 2; ++i) {
        ShowSetting(i, MenuData::GetSetting(i));
    }
    // The slots are only displayed here: the touch names hold just the two entries, and choosing a
    // slot happens on the slots screen.
    for (int row = 0; row < kSlots; ++row) {
        const int id = MenuData::GetSlotId(row);
        ShowSlotRow(row, id, MenuData::GetSlotIdDigit(id), MenuData::IsFixedSlotId(id));
    }
    ShowHelp();
    SetItemByName(kEntries.at(static_cast<std::size_t>(_cursor)), true, true);
    SetCommandButtons(0, 0, 3, true);
}

// A negative value means that nothing is set and shows the empty-slot text. Values count from 0
// and messages from 1, so value 0 shows message 1.
void MenuScreenId45::ShowSetting(int index, int value) {
    if (const auto label = FindChild<UiLabel>(kSettingLabels.at(static_cast<std::size_t>(index)))) {
        if (value < 0) {
            label->SetMessage(MessageCategory::System, kEmptySlot);
        } else {
            label->SetMessage(MessageCategory::ArmyFormation, value + 1);
        }
        label->SetColorRgb(0.0f, 0.0f, 0.0f);
    }
}

void MenuScreenId45::ShowSlotRow(int row, int id, int digit, bool fixed) {
    if (const auto label = FindChild<UiLabel>(RowName(kSlotLabel, row))) {
        ShowOrderName(*label, id, fixed);
    }
    if (const auto label = FindChild<UiLabel>(RowName(kDigitLabel, row))) {
        // The count is written only for a filled slot with a limit: digit 3 gives "×3", while an
        // empty slot or a digit of 0 clears the text.
        label->SetText(id > 0 && digit > 0 ? fmt::format("×{}", digit) : std::string());
        label->SetColorRgb(0.0f, 0.0f, 0.0f);
    }
}

// The text depends on the cursor alone, so this has to run again after each change of it. Entry 0
// joins two messages with a line break; the other entry has one.
void MenuScreenId45::ShowHelp() {
    if (const auto label = FindChild<UiLabel>(kHelp)) {
        if (_cursor == 0) {
            label->SetText(MessageTable::GetText(MessageCategory::System, kSettingsHelpA) + "\n" +
                           MessageTable::GetText(MessageCategory::System, kSettingsHelpB));
        } else {
            label->SetText(MessageTable::GetText(MessageCategory::System, kSlotsHelp));
        }
    }
}

void MenuScreenId45::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .back = [this] { Cancel(); },
        .close = [this] { Cancel(); },
        .other =
            [this](int code) {
                if (MoveGridCursor(_cursor, code, 2, 2)) {
                    PlaySe17();
                    ShowHelp();
                    SetItemByName(kEntries.at(static_cast<std::size_t>(_cursor)), true, true);
                }
            },
        .touch =
            [this](std::string_view name) {
                // A true result confirms the entry at once. Otherwise the touch only selects, and
                // the help is written again for the new cursor.
                if (SelectByName(_cursor, _touchNames, name)) {
                    Confirm();
                } else {
                    PlaySe17();
                    ShowHelp();
                }
            },
    });
}

void MenuScreenId45::Confirm() {
    PlaySe17();
    RequestScreen(_cursor == 0 ? kSettingsScreen : kSlotsScreen, false);
}

// Back and close share this handler, so both leave the whole menu for the field.
void MenuScreenId45::Cancel() {
    PlaySe3();
    Manager().BeginClose(MainState::Field, true, false);
}

// One touch name is made for each slot row, in row order, so touch position, cursor and slot
// number are the same value.
MenuScreenId48::MenuScreenId48(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    for (int row = 0; row < kSlots; ++row) {
        _touchNames.push_back(RowName(kSlotLabel, row));
    }
}

void MenuScreenId48::OnOpen() {
    Manager().OpenByNumber(1);
    if (const auto caption = FindChildWidget(kCaption)) {
        caption->SetVisible(false);
    }
    ShowMemberSlot(0);
    ShowHeaderAndCommander(*this, false);
    for (int row = 0; row < kSlots; ++row) {
        const int id = MenuData::GetSlotId(row);
        ShowSlotRow(row, id, MenuData::IsFixedSlotId(id));
    }
    // The description follows the slot under the cursor, which need not be the first one.
    ShowDescription(MenuData::GetSlotId(_cursor));
    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
    SetCommandButtons(1, 4, 3, true);
}

void MenuScreenId48::ShowSlotRow(int row, int id, bool fixed) {
    if (const auto label = FindChild<UiLabel>(RowName(kSlotLabel, row))) {
        ShowOrderName(*label, id, fixed);
    }
}

// Id 0 clears the text instead of looking up a message. The use limit is fetched for the same id,
// and the figure and its frame are updated together so that they can't disagree.
void MenuScreenId48::ShowDescription(int id) {
    if (const auto label = FindChild<UiLabel>(kOrderDescription)) {
        if (id == 0) {
            label->SetText({});
        } else {
            label->SetMessage(MessageCategory::ArmyOrderInfo, MenuManager::IndexInIdList(id) + 1);
        }
    }
    const int uses = MenuData::GetSlotIdDigit(id);
    ShowUses(*this, uses);
    if (const auto frame = FindChildWidget(kUsesFrame)) {
        frame->SetVisible(uses > 0);
    }
}

void MenuScreenId48::OnUpdate() {
    // No handlers are given for back and close, so what those commands do is left to
    // HandleListCommands.
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .other =
            [this](int code) {
                if (MoveGridCursor(_cursor, code, 1, kSlots)) {
                    PlaySe17();
                    AfterMove();
                }
            },
        .touch =
            [this](std::string_view name) {
                if (SelectByName(_cursor, _touchNames, name)) {
                    Confirm();
                } else {
                    PlaySe17();
                    AfterMove();
                }
            },
    });
}

// Keys and touches both end here after a move, which keeps the marked row and the description on
// the same slot.
void MenuScreenId48::AfterMove() {
    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
    ShowDescription(MenuData::GetSlotId(_cursor));
}

// A fixed order can't be changed, and an empty slot can't be filled when the pool has no free id.
// A filled slot that isn't fixed still opens with an empty pool.
void MenuScreenId48::Confirm() {
    const int id = MenuData::GetSlotId(_cursor);
    if (MenuData::IsFixedSlotId(id) || (id == 0 && MenuData::CountFreePoolIds() == 0)) {
        PlaySe2();
        return;
    }
    PlaySe17();
    // The request carries only the screen and a flag, so the chosen slot is left in shared state,
    // and this is done before the request is made.
    MenuSelectionState::slot = _cursor;
    RequestScreen(kSlotChoiceScreen, false);
}

}  // namespace ember
