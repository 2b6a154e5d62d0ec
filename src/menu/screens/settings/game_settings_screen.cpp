/*
 * Shows rows of two choices each, some of them stored switches and the last two starting points
 * for other screens. _row is the chosen row and _values holds the chosen side of each. A key or
 * touch changes these and then calls ApplyRow, which marks the choice, reloads the other rows from
 * the stored options and writes the current one, so a switch takes effect without a confirmation.
 * Confirm acts only on the two rows that store nothing.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "core/option_data.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/settings/settings_screens.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kCaptionIndex = 7;
constexpr std::string_view kHelp = "msg_system_none_Help_center";
constexpr std::string_view kHelpFrame = "pic_help_frame";

/// The texts of a row type, all of the system category.
struct RowTexts {
    int caption;
    int first;
    int second;
    int help;
};

// Indexed by row type, not by place on the screen, so the order must match the constants below.
// The first screen row has type 2 and therefore takes the third line.
constexpr std::array<RowTexts, 7> kTexts{{
    {731, 740, 741, 755},
    {732, 742, 743, 756},
    {733, 744, 745, 757},
    {734, 747, 746, 758},
    {1254, 1255, 1256, 1257},
    {1423, 1420, 1421, 1422},
    {735, 749, 748, 759},
}};

/// Its switch is set by the first choice, as is the next one's.
constexpr int kPadShownRow = 2;
constexpr int kPadSideRow = 3;
constexpr int kKeyGuideRow = 4;
constexpr int kSettingsRow = 5;
constexpr int kTitleRow = 6;

/// The English word of the first settings choice is set smaller, its left edge where it was.
constexpr float kNarrowScale = 0.8f;

void NarrowKeepingLeftEdge(const std::shared_ptr<UiLabel>& widget) {
    if (!widget) {
        return;
    }
    // The width is read before scaling because the position is that of the centre. A label 100
    // wide at x 50 that shrinks to 80 moves to 50 - 50 + 40 = 40, and its left edge stays at 0.
    const float oldWidth = widget->GetWidth();
    widget->SetUniformScale(kNarrowScale);
    const engine::Vec3 at = widget->GetLocalPosition();
    widget->SetLocalPosition(at.x - oldWidth / 2 + widget->GetWidth() / 2, at.y, at.z);
}

std::string ItemName(int number) {
    return fmt::format("msg_system_none_Item{}", number);
}

std::string FrameName(int row) {
    return fmt::format("pic_row_frame_{}", row + 1);
}

// Null means that the type has no switch in the progress record; both callers use that to go on to
// their other cases.
bool* ProgressFlag(int type) {
    ProgressRecord& progress = GameMain::Progress();
    switch (type) {
        case 0:
            return &progress._optionFlag0;
        case 1:
            return &progress._optionFlag1;
        case 2:
            return &progress._optionFlag2;
        case 3:
            return &progress._optionFlag3;
        default:
            return nullptr;
    }
}

}  // namespace

const std::array<int, GameSettingsScreen::kRowCount> GameSettingsScreen::RowTypes{
    kPadShownRow, kPadSideRow, kKeyGuideRow, kSettingsRow, kTitleRow};

GameSettingsScreen::GameSettingsScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    // Covers all the slots of the prefab, also those without a row, so a touched name can lie past
    // the last row; TouchChoice checks for that.
    for (int row = 0; row < kRowSlots; ++row) {
        _touchNames.push_back(ItemName(3 * row + 2));
        _touchNames.push_back(ItemName(3 * row + 3));
    }
    for (int row = 0; row < kRowCount; ++row) {
        _values[static_cast<std::size_t>(row)] = GetRowValue(RowTypes[static_cast<std::size_t>(row)]);
    }
    _clickInput = false;
}

int GameSettingsScreen::GetRowValue(int type) {
    if (const bool* flag = ProgressFlag(type)) {
        // Types 0 and 1 show a set flag as the second choice, the others as the first.
        // WriteRowValue must mirror this: for type 2, choice 0 stores true, and true reads back as
        // 0.
        return type < 2 ? (*flag ? 1 : 0) : (*flag ? 0 : 1);
    }
    if (type == kKeyGuideRow) {
        return GameMain::Options().GetFlag() != 0 ? 1 : 0;
    }
    // Rows that store nothing start from a fixed side: the second choice for the title row, the
    // first for the settings row.
    return type == kTitleRow ? 1 : 0;
}

void GameSettingsScreen::WriteRowValue(int type, int value) {
    if (bool* flag = ProgressFlag(type)) {
        *flag = type < 2 ? value == 1 : value == 0;
    } else if (type == kKeyGuideRow) {
        GameMain::Options().SetFlag(value != 0 ? 1 : 0);
        // Comes after the flag is stored, so that the buttons are set again with the new value in
        // force.
        SetCommandButtons(1, 0, 3, true);
    }
}

bool GameSettingsScreen::IsValueRow(int row) {
    // Relies on the numbering of the types: those up to kKeyGuideRow store a value, and the higher
    // ones only lead elsewhere. A new type has to be numbered on the right side of that line.
    return RowTypes[static_cast<std::size_t>(row)] <= kKeyGuideRow;
}

std::string GameSettingsScreen::ChoiceName(int row) const {
    // Each row owns two neighbouring names, so row 3 with value 1 is index 2 * 3 + 1 = 7, which is
    // item 12. Items count three to a row because the caption is among them.
    return _touchNames[static_cast<std::size_t>(2 * row + _values[static_cast<std::size_t>(row)])];
}

void GameSettingsScreen::OnOpen() {
    // The help line fills its frame; its text stands in the middle of it.
    if (const auto help = FindChild<UiLabel>(kHelp)) {
        if (const auto frame = std::dynamic_pointer_cast<UiRectWidget>(FindChildWidget(kHelpFrame))) {
            const engine::Vec3 at = frame->GetLocalPosition();
            help->SetRectCentred(at.x, at.y, frame->GetWidth() - 40, help->GetHeight());
        }
    }
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kCaptionIndex, 2);
    for (int row = 0; row < kRowSlots; ++row) {
        const bool used = row < kRowCount;
        for (const std::string& name : {ItemName(3 * row + 1), ItemName(3 * row + 2), ItemName(3 * row + 3)}) {
            if (const auto widget = FindChildWidget(name); widget && !used) {
                widget->SetVisible(false);
            }
        }
        if (!used) {
            if (const auto frame = FindChildWidget(FrameName(row))) {
                frame->SetVisible(false);
            }
            continue;
        }
        const RowTexts& texts = kTexts[static_cast<std::size_t>(RowTypes[static_cast<std::size_t>(row)])];
        SetLabelMessage(ItemName(3 * row + 1), static_cast<int>(MessageCategory::System), texts.caption);
        SetLabelMessage(ItemName(3 * row + 2), static_cast<int>(MessageCategory::System), texts.first);
        SetLabelMessage(ItemName(3 * row + 3), static_cast<int>(MessageCategory::System), texts.second);
        if (RowTypes[static_cast<std::size_t>(row)] == kSettingsRow &&
            GameMain::Language() == LanguageSetting::kEnglish) {
            NarrowKeepingLeftEdge(FindChild<UiLabel>(ItemName(3 * row + 2)));
        }
        // Rows without a stored value get no lasting highlight; MarkRow gives them one only while
        // they are the current row.
        if (IsValueRow(row)) {
            HighlightPanel().SetEntry(FindChild<UiLabel>(ChoiceName(row)), row);
        }
    }
    MarkRow();
    ShowHelp();
    SetCommandButtons(1, 0, 3, true);
}

void GameSettingsScreen::MarkRow() {
    const auto choice = FindChild<UiLabel>(ChoiceName(_row));
    HighlightPanel().SetEntry(choice, _row);
    SlotPanel().ShowSlot(choice, 0, MenuSlotPanel::kKeepStyle);
}

void GameSettingsScreen::ShowHelp() {
    const RowTexts& texts = kTexts[static_cast<std::size_t>(RowTypes[static_cast<std::size_t>(_row)])];
    if (const auto help = FindChild<UiLabel>(kHelp)) {
        help->SetMessage(MessageCategory::System, texts.help);
    }
}

void GameSettingsScreen::ApplyRow() {
    PlaySe17();
    MarkRow();
    for (int row = 0; row < kRowCount; ++row) {
        // The current row is skipped because its new value is not stored yet, and reading it back
        // would undo the choice. For the other rows, reading puts the two that store nothing back
        // to their starting side.
        if (row == _row) {
            continue;
        }
        _values[static_cast<std::size_t>(row)] = GetRowValue(RowTypes[static_cast<std::size_t>(row)]);
        if (!IsValueRow(row)) {
            HighlightPanel().ClearEntry(row);
        }
    }
    WriteRowValue(RowTypes[static_cast<std::size_t>(_row)], _values[static_cast<std::size_t>(_row)]);
    ShowHelp();
}

void GameSettingsScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .back = [this] { Back(); },
        .close = [this] { Leave(); },
        .other =
            [this](int code) {
                if (code == CommandCode::kLeft || code == CommandCode::kRight) {
                    // Either key flips between 0 and 1, so left and right do the same.
                    _values[static_cast<std::size_t>(_row)] = 1 - _values[static_cast<std::size_t>(_row)];
                    ApplyRow();
                } else if (MoveGridCursor(_row, code, 1, kRowCount)) {
                    ApplyRow();
                }
            },
        .touch = [this](std::string_view name) { TouchChoice(name); },
    });
}

void GameSettingsScreen::TouchChoice(std::string_view name) {
    // Row and side are packed into one number for the selection and unpacked below: 7 is row 7 / 2
    // = 3 and side 7 % 2 = 1. Choices in slots without a row fail the test and change nothing.
    int choice = _values[static_cast<std::size_t>(_row)] + 2 * _row;
    if (SelectByName(choice, _touchNames, name)) {
        Confirm();
    } else if (choice / 2 < kRowCount) {
        _row = choice / 2;
        _values[static_cast<std::size_t>(_row)] = choice % 2;
        ApplyRow();
    }
}

void GameSettingsScreen::Confirm() {
    const int type = RowTypes[static_cast<std::size_t>(_row)];
    const int value = _values[static_cast<std::size_t>(_row)];
    // Value rows match neither case, since ApplyRow has already stored them.
    if (type == kSettingsRow) {
        PlaySe17();
        RequestScreen(value == 0 ? ScreenId::KeyConfig : ScreenId::SoundSettings, false);
    } else if (type == kTitleRow) {
        // The second choice, where this row starts, closes the screen; the restart screen needs a
        // deliberate change to the first.
        if (value == 1) {
            PlaySe3();
            RequestScreenObject(ScreenId::None);
        } else {
            PlaySe17();
            RequestScreen(ScreenId::Restart, false);
        }
    }
}

void GameSettingsScreen::Back() {
    PlaySe3();
    RequestScreenObject(ScreenId::None);
}

void GameSettingsScreen::Leave() {
    PlaySe3();
    Manager().Call5(true);
}

}  // namespace ember
