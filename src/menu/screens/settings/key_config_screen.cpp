/*
 * Shows the bindings of the commands as a grid of cells, with pad buttons, keyboard keys and mouse
 * buttons side by side, and lets the player change them. The cells are numbered column by column,
 * so _cursor / kRows is the column. Confirm starts a wait by setting _captureState to 1; from then
 * on OnUpdate hands the frames to PollCapture until a press is stored or Back ends the wait.
 * Changes go straight into the options in memory, and the columns and the help line are drawn
 * again from there. Back saves the options when no wait is running.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "core/option_data.h"
#include "engine/input/input.h"
#include "input/command_code.h"
#include "input/controller_mapping.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/settings/settings_screens.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kCaptionIndex = 8;
constexpr std::string_view kPrompt = "msg_system_1445_Prompt_center";
constexpr int kPromptShown = 1445;
constexpr int kPromptWaiting = 1448;
constexpr int kLeftButtonText = 1429;
constexpr int kRightButtonText = 1428;
constexpr float kIconScale = 0.2f;
constexpr float kCaptionScale = 0.8f;
constexpr float kCaptionX = -253.51f;
constexpr float kMouseCellScale = 0.82f;
// The icons of the cells take the numbers 1 to 22, so those of the help line start at 23.
constexpr int kHelpIconBase = 23;
/// The touch group that holds only the shared command buttons while a cell waits for a key.
constexpr int kWaitingGroup = 1;
/// The reset chord.
constexpr int kResetChordA = CommandCode::kThird;
constexpr int kResetChordB = CommandCode::kNextPage;

/// The row captions, then the three column heads.
constexpr std::array<std::string_view, 14> kCaptions{
    "msg_system_1430_Row",         "msg_system_1431_Row",        "msg_system_1432_Row", "msg_system_1433_Row",
    "msg_system_1434_Row",         "msg_system_1435_Row",        "msg_system_1436_Row", "msg_system_1437_Row",
    "msg_system_1438_Row",         "msg_system_1439_Row",        "msg_system_1440_Row", "msg_system_1424_Head_center",
    "msg_system_1425_Head_center", "msg_system_1426_Head_center"};
/// Shown and hidden with the prompt: the texts of the help line.
constexpr std::array<std::string_view, 3> kPromptGroup{"msg_system_1441_Help_center", "msg_system_1442_Help_center",
                                                       "msg_system_1443_Help_center"};
constexpr std::string_view kSeparatorPicture = "slider_track";

/// The help line: the reset chord, three paging commands, and the command that has no key.
const std::array<std::vector<int>, 3> kHelpGroups{std::vector<int>{6, 8}, std::vector<int>{7, 9, 10},
                                                  std::vector<int>{11}};

std::string ConnectorName(int number) {
    return fmt::format("msg_system_1427_Plus{}_center", number);
}

std::string SeparatorName(int number) {
    return fmt::format("pic_none_Bar{}", number);
}

/// The pad button of a command: the last that triggers it, else the first.
int PadButtonOf(int action) {
    // The table is indexed by pad button and holds commands, the reverse of what is asked here,
    // hence the search. With the command at entries 2 and 5 the result is 5; with the command at
    // no entry it is 0.
    const auto& table = GameMain::Options().keysA;
    int button = 0;
    for (std::size_t index = 0; index < table.size(); ++index) {
        if (table[index] == action) {
            button = static_cast<int>(index);
        }
    }
    return button;
}

int KeyOf(int action) {
    // This table runs the other way, from command to key, so no search is needed. at() checks the
    // range, so a command past the end throws instead of reading a stray value.
    return GameMain::Options().keysB.at(static_cast<std::size_t>(action));
}

}  // namespace

std::string KeyConfigScreen::MouseCellName(int number) {
    return fmt::format("msg_system_none_{}_Mouse_center", number);
}

KeyConfigScreen::KeyConfigScreen(ScreenId id) : MenuScreen(id) {
    // Read once, when the screen is built: a controller connected later does not open the pad
    // column of this object.
    _controllerConnected = engine::Input::GetControllerCount() >= 1;
    _prefabName = kPrefab;
    _touchNames.reserve(kCellCount);
    // The order of these names is the order of the cells: 0 to 10 are pad icons, 11 to 21 key
    // icons and 22 to 32 mouse labels. _cursor, _skip and the swap cells all count on it.
    for (int number = 1; number <= 2 * kRows; ++number) {
        _touchNames.push_back(fmt::format("{}{}", kIconPrefix, number));
    }
    for (int number = 1; number <= kRows; ++number) {
        _touchNames.push_back(MouseCellName(number));
    }
    // In the mouse column the cursor may stop on the two swap cells alone. Cell 26 is label 26 -
    // 22 + 1 = 5 and cell 27 is label 6, the two that RefreshMouseColumn starts from.
    for (int cell = 2 * kRows; cell < kCellCount; ++cell) {
        _skip[static_cast<std::size_t>(cell)] = cell != kSwapConfirmCell && cell != kSwapCancelCell;
    }
}

std::shared_ptr<UiSprite> KeyConfigScreen::Icon(int number) const {
    return FindChild<UiSprite>(fmt::format("{}{}", kIconPrefix, number));
}

void KeyConfigScreen::SetIcon(int number, const std::string& picture) {
    if (const auto icon = Icon(number)) {
        icon->SetTextureFromCache(MenuPicturePath(picture), true);
        icon->SetScale(kIconScale, kIconScale);
    }
}

void KeyConfigScreen::OnOpen() {
    Manager().OpenByNumber(1);
    for (std::size_t index = 0; index < kCaptions.size(); ++index) {
        if (const auto caption = FindChild<UiRectWidget>(kCaptions[index])) {
            caption->SetScale(kCaptionScale, kCaptionScale);
            // The first eleven captions belong to the rows and share one x; the column heads after
            // them keep the place the prefab gives them.
            if (index < kRows) {
                SetLocalX(caption.get(), kCaptionX);
            }
        }
    }
    Manager().SetPanelEntry(kCaption, kCaptionIndex, 2);
    for (int number = 1; number <= kRows; ++number) {
        if (const auto cell = FindChild<UiRectWidget>(MouseCellName(number))) {
            cell->SetScale(kMouseCellScale, kMouseCellScale);
        }
    }
    for (int number = 1; number <= 3; ++number) {
        if (const auto separator = FindChild<UiSprite>(SeparatorName(number))) {
            separator->SetTextureFromCache(MenuPicturePath(kSeparatorPicture), false);
        }
    }
    // What the cursor skips must not answer a touch either, so both go by the same _skip.
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (_skip[static_cast<std::size_t>(cell)]) {
            InputManager::SetButtonEnabled(_touchNames[static_cast<std::size_t>(cell)], false);
        }
    }
    RefreshColumns();
    LayoutHelpLine();
    // The offset goes by column: cell 26 lies in column 26 / 11 = 2 and takes 30.
    SlotPanel().SetSlotValue(0, _columnOffsets[static_cast<std::size_t>(_cursor / kRows)]);
    SlotPanel().SetLeftAnchored(true, 0);
    SetItemByName(_touchNames[static_cast<std::size_t>(_cursor)], true, true);
    SetCommandButtons(0, 0, 3, true);
}

void KeyConfigScreen::OnUpdate() {
    StepBlink();
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    // A wait takes the whole frame: moves, confirm and the reset chord are not looked at until it
    // ends.
    if (_captureState == 1) {
        // The press is tried as a binding before Cancel is looked at, so a press that is taken
        // here does not also run Back.
        if (PollCapture()) {
            return;
        }
        if (touched == MenuCommandPanel::kBackButton || InputManager::GetInputCode() == CommandCode::kCancel) {
            Back();
        }
        return;
    }
    if (InputManager::IsButtonPressed(kResetChordA) && InputManager::IsButtonPressed(kResetChordB)) {
        PlaySe17();
        // The defaults have to be in the options before the rest runs, since the columns and the
        // help line are read back from there.
        GameMain::Options().SetDefaultKeys();
        ControllerMapping::Apply();
        RefreshColumns();
        LayoutHelpLine();
    }
    if (touched.empty()) {
        const int code = InputManager::GetInputCode();
        if (code <= 0) {
            return;
        }
        if (code == CommandCode::kCancel) {
            Back();
        } else if (code == CommandCode::kConfirm) {
            Confirm();
        } else if (MoveColumnCursor(_cursor, code, kRows, kCellCount, false, _skip)) {
            PlaySe17();
            SlotPanel().SetSlotValue(0, _columnOffsets[static_cast<std::size_t>(_cursor / kRows)]);
            SetItemByName(_touchNames[static_cast<std::size_t>(_cursor)], true, true);
        }
        return;
    }
    if (touched == MenuCommandPanel::kBackButton) {
        Back();
    } else if (SelectByName(_cursor, _touchNames, touched)) {
        Confirm();
    } else {
        SlotPanel().SetSlotValue(0, _columnOffsets[static_cast<std::size_t>(_cursor / kRows)]);
        PlaySe17();
    }
}

void KeyConfigScreen::Confirm() {
    const int cell = _cursor;
    // Without a controller there is no pad press to wait for, so the pad column refuses with a
    // sound of its own.
    if (!_controllerConnected && cell < kRows) {
        PlaySe2();
        return;
    }
    PlaySe17();
    if (cell == kSwapConfirmCell || cell == kSwapCancelCell) {
        auto& mouse = GameMain::Options().keysC;
        // Both cells do the same swap. Exchanging the two values, rather than setting one, keeps
        // the two commands on different buttons: 0 and 1 become 1 and 0.
        std::swap(mouse[0], mouse[1]);
        RefreshMouseColumn();
        SetItemByName(_touchNames[static_cast<std::size_t>(cell)], true, true);
        return;
    }
    if (cell >= 2 * kRows) {
        return;
    }
    // What is set up from here on is undone in two places, at the end of PollCapture and in Back;
    // a step added here needs its counterpart in both.
    _captureState = 1;
    StartBlink(cell);
    InputManager::SetPadSuspended(true);
    // With another group active the cells no longer answer touches. The command buttons move to
    // that group too, so the back button can still end the wait.
    InputManager::SetActiveGroup(kWaitingGroup);
    MenuCommandPanel::AssignButtonsToGroup(kWaitingGroup);
    if (cell >= kRows) {
        ShowHelpArea(false);
    }
}

// Returns false while nothing is pressed, and the wait goes on. Returns true once a binding is
// stored and the normal state is back.
bool KeyConfigScreen::PollCapture() {
    const int cell = _cursor;
    if (cell < kRows) {
        const int button = ControllerMapping::FindPressedPadAction();
        if (button < 0) {
            return false;
        }
        PlaySe17();
        ControllerMapping::AssignPadCommand(cell, button);
        // A pad button holds one command, so giving it to this row can change what another row
        // shows. That is why the whole column is drawn again.
        RefreshButtonColumn();
        LayoutHelpLine();
    } else {
        const int key = ControllerMapping::FindPressedKey();
        if (key < 0) {
            return false;
        }
        PlaySe17();
        // Key cells start at 11, so cell 15 binds command 15 - 11 = 4. Pad cells start at 0 and
        // are commands as they stand.
        ControllerMapping::AssignKey(cell - kRows, key);
        RefreshKeyColumn();
        ShowHelpArea(true);
        LayoutHelpLine();
        ControllerMapping::Apply();
    }
    StartBlink(-1);
    InputManager::SetPadSuspended(false);
    InputManager::SetActiveGroup(0);
    MenuCommandPanel::AssignButtonsToGroup(0);
    _captureState = 0;
    return true;
}

// During a wait this drops the wait and keeps the old binding, and the screen stays open.
// Otherwise it saves and leaves.
void KeyConfigScreen::Back() {
    PlaySe3();
    if (_captureState == 1) {
        InputManager::SetActiveGroup(0);
        MenuCommandPanel::AssignButtonsToGroup(0);
        InputManager::SetPadSuspended(false);
        StartBlink(-1);
        // The help texts were hidden for a key cell but not for a pad cell. Showing them twice
        // changes nothing, so the cell is not checked.
        ShowHelpArea(true);
        LayoutHelpLine();
        _captureState = 0;
        return;
    }
    OptionData::Save();
    RequestScreenObject(ScreenId::None);
}

// Takes the cell that shall blink, or -1 to stop. The old target gets its full alpha back first,
// since it may have been stopped half faded.
void KeyConfigScreen::StartBlink(int cell) {
    if (_blinkTarget) {
        _blinkTarget->SetAlpha(1.0f);
        _blinkTarget.reset();
    }
    // Mouse cells are labels, not icons, and do not blink. Icons count from 1, so cell 15 is icon
    // 16.
    if (cell >= 0 && cell < 2 * kRows) {
        _blinkTarget = Icon(cell + 1);
        _blinkAlpha = 1.0f;
        _blinkStep = -0.1f;
    }
}

void KeyConfigScreen::StepBlink() {
    if (!_blinkTarget) {
        return;
    }
    // From 1.0 the alpha runs 0.9, 0.8 and so on down to 0, then up again. The clamp sets the
    // bound exactly, whatever rounding has added up, and the step changes its sign just there.
    _blinkAlpha += _blinkStep;
    if (_blinkAlpha >= 1.0f) {
        _blinkAlpha = 1.0f;
        _blinkStep = -_blinkStep;
    } else if (_blinkAlpha <= 0.0f) {
        _blinkAlpha = 0.0f;
        _blinkStep = -_blinkStep;
    }
    _blinkTarget->SetAlpha(_blinkAlpha);
}

void KeyConfigScreen::RefreshColumns() {
    RefreshButtonColumn();
    RefreshKeyColumn();
    RefreshMouseColumn();
}

void KeyConfigScreen::RefreshButtonColumn() {
    for (int row = 0; row < kRows; ++row) {
        SetIcon(row + 1, ControllerMapping::GetPadButtonLabel(PadButtonOf(row)));
        if (!_controllerConnected) {
            // Half alpha marks the column that Confirm refuses while no controller is connected.
            if (const auto icon = Icon(row + 1)) {
                icon->SetAlpha(0.5f);
            }
        }
    }
}

void KeyConfigScreen::RefreshKeyColumn() {
    for (int row = 0; row < kRows; ++row) {
        // The key icons follow the eleven pad icons: row 0 is icon 12 and row 10 is icon 22.
        SetIcon(row + kRows + 1, ControllerMapping::GetKeyName(KeyOf(row)));
    }
}

void KeyConfigScreen::RefreshMouseColumn() {
    const auto& mouse = GameMain::Options().keysC;
    for (std::size_t entry = 0; entry < mouse.size(); ++entry) {
        const auto label = FindChild<UiLabel>(MouseCellName(5 + static_cast<int>(entry)));
        if (!label) {
            continue;
        }
        // Entry 0 goes to label 5 and entry 1 to label 6. A value other than 0 or 1 leaves the
        // label's text as it was.
        if (mouse[entry] == 1) {
            label->SetMessageId(kRightButtonText);
        } else if (mouse[entry] == 0) {
            label->SetMessageId(kLeftButtonText);
        }
    }
}

void KeyConfigScreen::ShowHelpArea(bool show) {
    for (const std::string_view name : kPromptGroup) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(show);
        }
    }
    // The prompt stays visible and changes its text instead, so there is still a line to read
    // during the wait.
    if (const auto prompt = FindChild<UiLabel>(kPrompt)) {
        prompt->SetMessageId(show ? kPromptShown : kPromptWaiting);
    }
}

// Sets out each group from left to right: the pad buttons in the first pass, then a separator and
// the keys of the same commands in the second. x is the right edge of what is placed so far, while
// widgets are placed by their centres, hence the half widths. It has to run again after a change
// of binding, because the pictures can differ in width.
void KeyConfigScreen::LayoutHelpLine() {
    // The counters run on across the groups and go up even where a widget is missing, so the
    // numbers stay in step with the prefab's names. The first group uses icons 23 to 26, and the
    // second starts at 27.
    int icons = 0;
    int connectors = 0;
    int separators = 0;
    for (const std::vector<int>& group : kHelpGroups) {
        float x = 0.0f;
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                if (const auto separator = FindChild<UiRectWidget>(SeparatorName(++separators))) {
                    const float width = separator->GetWidth();
                    x += width / 2;
                    SetLocalX(separator.get(), x);
                    x += width / 2;
                }
            }
            for (std::size_t index = 0; index < group.size(); ++index) {
                const int action = group[index];
                if (index > 0) {
                    if (const auto connector = FindChild<UiRectWidget>(ConnectorName(++connectors))) {
                        const float width = connector->GetWidth();
                        SetLocalX(connector.get(), x + width / 2);
                        x += width;
                    }
                }
                const int number = kHelpIconBase + icons++;
                // The picture is set before the width is read below, as the layout needs the width
                // of the new one.
                SetIcon(number, pass == 0 ? ControllerMapping::GetPadButtonLabel(PadButtonOf(action))
                                          : ControllerMapping::GetKeyName(KeyOf(action)));
                const auto icon = Icon(number);
                if (!icon) {
                    continue;
                }
                const float width = icon->GetWidth();
                // While x is zero nothing is placed yet, so the first icon keeps the prefab's
                // place and the line starts there. With that icon at -200 and 40 wide, the edge is
                // -180; a connector 20 wide goes to -170, and the next icon, 40 wide, to -140.
                if (x != 0.0f) {
                    x += width / 2;
                    SetLocalX(icon.get(), x);
                } else {
                    x = icon->GetLocalPosition().x;
                }
                x += width / 2;
            }
        }
    }
}

}  // namespace ember
