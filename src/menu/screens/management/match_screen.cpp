#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/game_main.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/screens/management/match_screens.h"
#include "minigame/management_game.h"
#include "minigame/match/match_controller.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

using Mode = ManagementGameScreen76::Mode;

constexpr std::array<std::string_view, 3> kAreaLabels{
    "msg_system_none_PlayerWords_center", "msg_system_none_RivalWords_center", "msg_system_none_BoardWords_center"};
constexpr std::array<std::string_view, 2> kSecondLines{"msg_system_none_PlayerWords2_center",
                                                       "msg_system_none_RivalWords2_center"};
constexpr std::string_view kPlayerTotal = "msg_system_none_PlayerTotal";
constexpr std::string_view kRivalTotal = "msg_system_none_RivalTotal";
constexpr std::string_view kPlayerCaption = "msg_system_1377_PlayerCaption";
constexpr std::string_view kRivalCaption = "msg_system_1378_RivalCaption";
constexpr std::string_view kEntryName = "msg_system_none_Title_center";
constexpr std::string_view kOwner = "msg_system_none_Owner";
constexpr std::string_view kBoardWords = "msg_system_none_BoardWords_center";
constexpr std::array<std::string_view, 2> kPopupLines{"msg_system_none_Popup1_center", "msg_system_none_Popup2_center"};
/// The words of the five commands, and of the withdrawing one.
constexpr std::array<int, 6> kCommandWords{1090, 1091, 1379, 1380, 1381, 1095};
constexpr int kWithdrawKind = 5;
/// The buttons at the sides: the left one lifts the commands off the board and puts them back, the right one asks
/// whether to withdraw. Pictures 7 and 11, the other screens' sort and page buttons, said neither.
constexpr int kViewButton = MenuCommandPanel::kViewPicture;
constexpr int kWithdrawButton = MenuCommandPanel::kWithdrawPicture;
constexpr std::string_view kNumberKey = "number";
constexpr std::string_view kValueKey = "value";
constexpr std::string_view kEntryKey = "entry";
constexpr std::string_view kMoveKey = "move";
/// The result's words for what the match's end takes: a holding that changed hands, and the purse's change.
constexpr int kHoldingGivenUpWords = 1344;
constexpr int kPursePaidWords = 1345;
constexpr int kPurseGainedWords = 1346;

// The command board's place, in the screen's pixels from its top-left corner.
constexpr int kFrameLeft = 520;
constexpr int kFrameTop = 100;
constexpr int kFrameRight = 888;
constexpr int kFrameMargin = 128;
constexpr int kWithdrawBottom = 174;
constexpr int kFrameQueue = 3000;
constexpr int kFrameAlpha = 200;
// The pop-up of a result line.
constexpr std::array<int, 4> kPopupRect{272, 196, 688, 312};
/// A line of English longer than this goes on to the second line.
constexpr float kLineWidth = 780;
constexpr int kJapaneseLineLength = 20;

constexpr std::array<int, 5> kResultWords{1338, 1340, 1342, 1343, 1337};
/// How long the result stands before a key may take it away.
constexpr int kResultHoldFrames = 45;
/// How long the bidding's growing hotter stands over the board before the level's words take the place back: two
/// seconds, long enough to read.
constexpr int kLevelUpHoldFrames = 120;

std::string RowName(int row) {
    return fmt::format("msg_system_none_Command{}", row + 1);
}

/// Splits a long text over two lines: English at the blank that passes the width, Japanese after twenty characters,
/// or twenty-one when the twenty-first is the full stop.
std::pair<std::string, std::string> SplitLines(const std::string& text, const UiLabel& label) {
    if (TradeScreen::IsEnglish()) {
        std::string first;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t next = text.find(' ', at + 1);
            if (next == std::string::npos) {
                next = text.size();
            }
            UiLabel probe("Probe", text.substr(0, next));
            probe.SetRect(0, 0, label.GetBaseWidth(), label.GetBaseHeight());
            if (!first.empty() && probe.MeasureWidth() > kLineWidth) {
                break;
            }
            first = text.substr(0, next);
            at = next;
        }
        if (at >= text.size()) {
            return {text, {}};
        }
        return {first, text.substr(at + 1)};
    }
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    if (static_cast<int>(characters.size()) <= kJapaneseLineLength) {
        return {text, {}};
    }
    int cut = kJapaneseLineLength;
    if (characters.size() > static_cast<std::size_t>(cut) && characters[static_cast<std::size_t>(cut)] == "。") {
        ++cut;
    }
    std::string first;
    std::string second;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        (static_cast<int>(index) < cut ? first : second) += characters[index];
    }
    return {first, second};
}

}  // namespace

ManagementGameScreen76::ManagementGameScreen76(ScreenId id) : TradeScreen(id) {
    _prefabName = kPrefab;
    for (int row = 0; row < kMaxRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
}

ManagementGameScreen76::~ManagementGameScreen76() = default;

void ManagementGameScreen76::OnOpen() {
    // The board of the match stands where the parchment would. The screens before the match are gone, and with them
    // whatever their cursors pulsed.
    Manager().RemoveTextObject();
    // The room is dark: the key guide's words are written light, as the entry's name is.
    Manager().GetGuidePanel().SetLightText(true);
    HighlightPanel().ClearAll();
    // The trader's line reads as one: the name with its possessive, the pile's caption and its total.
    SetText(kOwner, MenuData::GetOwnerNameWithSuffix());
    LayInOneLine({kOwner, kPlayerCaption, kPlayerTotal});
    PutCaptionBefore(kRivalCaption, kRivalTotal);
    const int entry = ManagementGame::GetMatchEntry();
    const int rival = ManagementGame::GetRivalIndex();
    SetText(kEntryName, rival >= 0 && rival < 20 ? MenuData::GetEntryName(rival) : MenuData::GetCategory16Text(entry));
    // Above the table, on the dark of the room.
    SetColour(kEntryName, LabelColor::White);
    _ridingLabels.clear();
    // Labels of one line ride as one, so that a line stopped at the screen's edge keeps its words apart.
    for (const RidingLabel side :
         {RidingLabel{kBoardWords, true, 0}, RidingLabel{kRivalCaption, true, 1}, RidingLabel{kRivalTotal, true, 1},
          RidingLabel{kOwner, false, 2}, RidingLabel{kPlayerCaption, false, 2}, RidingLabel{kPlayerTotal, false, 2}}) {
        if (const auto label = Label(side.name)) {
            _ridingLabels.push_back({side.name, side.rivals, side.line, label->GetLocalPosition().x});
        }
    }
    _popup.Init(kPopupRect[0], kPopupRect[1], kPopupRect[2], kPopupRect[3]);
    _popup.SetRenderQueue(kFrameQueue);
    _popup.SetFlags(false);
    for (const std::string_view line : kPopupLines) {
        Show(line, false);
    }
    _levelUpHold = 0;
    _heldLevel.reset();
    ShowMessage(2, 5, ManagementGame::GetMatchLevel());
    BuildCommandList();
    _commandFrame.Init(kFrameLeft, kFrameTop, kFrameRight, _rowCount * kRowHeight + kFrameMargin);
    _commandFrame.SetRenderQueue(kFrameQueue);
    _commandFrame.SetAlpha(kFrameAlpha);
    SetListActive(false);
    if (_firstOpen) {
        SetCommandButton(0, 0);
    }
    _mode = Mode::Idle;
    // A command chosen before a choosing screen took over is spent: back from that screen it must not open it again.
    _confirmed = false;
    _ready = true;
}

void ManagementGameScreen76::OnClose() {
    _popup.Release();
    _commandFrame.Release();
    _ready = false;
}

void ManagementGameScreen76::OnLateUpdate() {
    KeepWordsOnTheirCloths();
    _popup.Draw();
    _commandFrame.Draw();
}

void ManagementGameScreen76::KeepWordsOnTheirCloths() {
    // The screen's half width less a margin that keeps the words on the cloth: no word is pushed past it.
    constexpr float kEdge = 450;
    const float shift = GameMain::Match().GetBoard().GetX();
    // Where each line would stand on its cloth, and how far the edge pushes it back: as far as its farthest word.
    std::array<float, kRidingLines> pushed{};
    const auto riddenX = [shift](const RidingLabel& riding) {
        // The rival's words ride left with the rival's cloth as the trader pushes it off, the trader's right.
        return riding.x + (riding.rivals ? std::min(shift, 0.0F) : std::max(shift, 0.0F));
    };
    for (const RidingLabel& riding : _ridingLabels) {
        if (const auto label = Label(riding.name)) {
            const float x = riddenX(riding);
            const float push = KeepWordsWithin(*label, x, kEdge) - x;
            float& line = pushed.at(static_cast<std::size_t>(riding.line));
            if (std::abs(push) > std::abs(line)) {
                line = push;
            }
        }
    }
    for (const RidingLabel& riding : _ridingLabels) {
        const auto label = Label(riding.name);
        if (!label) {
            continue;
        }
        // The result is the bidding's, not a side's: it stands in the board's middle, over what was won.
        if (_mode == Mode::Results && riding.name == kBoardWords) {
            SetLocalX(label.get(), 0);
            continue;
        }
        SetLocalX(label.get(), riddenX(riding) + pushed.at(static_cast<std::size_t>(riding.line)));
    }
}

float KeepWordsWithin(const UiLabel& label, float x, float edge) {
    // Both the words' width and the box's already carry the label's scale.
    const float width = label.MeasureWidth();
    const float box = label.GetWidth();
    const TextAlign align = label.GetAlignment();
    // Where the drawn words start, from the label's middle.
    const float start = align == TextAlign::Left ? -box / 2 : align == TextAlign::Right ? box / 2 - width : -width / 2;
    x = std::max(x, -edge - start);
    return std::min(x, edge - start - width);
}

void ManagementGameScreen76::BuildCommandList() {
    const int before = _rowCount;
    _rowCount = 0;
    const int entry = ManagementGame::GetMatchEntry();
    const bool free = entry == ManagementGame::kFreeEntry;
    const auto add = [&](int kind, bool when) {
        if (when && _rowCount < kMaxRows) {
            _rowKinds[static_cast<std::size_t>(_rowCount++)] = kind;
        }
    };
    add(0, !ManagementGame::GetPlayerEntries().empty());
    add(1, !ManagementGame::GetItemList().empty());
    add(2, !free && !ManagementGame::GetMoveList().empty());
    add(3, !free && ManagementGame::GetMatchFunds() > 0);
    add(4, !free && !MenuData::GetIdsFromByteList(true).empty());
    if (_rowCount != before) {
        _cursor = 0;
    }
    ShowRows();
}

void ManagementGameScreen76::BuildWithdrawList() {
    _rowCount = 1;
    _rowKinds[0] = kWithdrawKind;
    ShowRows();
}

void ManagementGameScreen76::ShowRows() {
    const bool active = _mode == Mode::Commands || _mode == Mode::Withdraw;
    for (int row = 0; row < kMaxRows; ++row) {
        const bool shown = row < _rowCount;
        ShowRow(RowName(row), shown && active);
        if (shown) {
            SetMessage(RowName(row), MessageCategory::System,
                       kCommandWords.at(static_cast<std::size_t>(_rowKinds[static_cast<std::size_t>(row)])));
        }
    }
}

void ManagementGameScreen76::SetListActive(bool active) {
    _commandFrame.SetFlags(active);
    for (int row = 0; row < kMaxRows; ++row) {
        ShowRow(RowName(row), active && row < _rowCount);
    }
    if (!active) {
        HideSelection();
        SetCommandButtons(kViewButton, 0, 0, false);
        return;
    }
    _firstOpen = false;
    if (_cursor < _rowCount) {
        SetItemByName(RowName(_cursor), true, false);
    }
    SetCommandButtons(kViewButton, 4, kWithdrawButton, false);
}

void ManagementGameScreen76::SetValue(int phase) {
    _mode = static_cast<Mode>(phase);
    SetListActive(_mode == Mode::Commands || _mode == Mode::Withdraw);
}

int ManagementGameScreen76::GetChosenCommand() const {
    return _cursor >= 0 && _cursor < _rowCount ? _rowKinds[static_cast<std::size_t>(_cursor)] : 0;
}

void ManagementGameScreen76::BeginRetreat() {
    _mode = Mode::Inactive;
    SetListActive(false);
}

void ManagementGameScreen76::OnUpdate() {
    _confirmed = false;
    StepLevelUpHold();
    if (_mode == Mode::Inactive) {
        return;
    }
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    const int code = touched.empty() ? InputManager::GetInputCode(false, InputManager::kGameSlot) : 0;
    if (_mode == Mode::Idle || _mode == Mode::Menu) {
        if (!_firstOpen && (touched == MenuCommandPanel::kCloseMenuButton || code == CommandCode::kStart)) {
            ToggleMenu();
        }
        return;
    }
    if (_mode == Mode::Results) {
        if (_resultIndex == 0 && !_resultLines.empty()) {
            PlaySe5();
            ShowNextResultLine();
        }
        if (_resultHold > 0) {
            --_resultHold;
            return;
        }
        if (touched == MenuCommandPanel::kConfirmButton || code == CommandCode::kConfirm) {
            Confirm();
        }
        return;
    }
    if (!touched.empty()) {
        if (touched == MenuCommandPanel::kBackButton) {
            ToggleWithdraw();
        } else if (touched == MenuCommandPanel::kConfirmButton) {
            Confirm();
        } else if (touched == MenuCommandPanel::kCloseMenuButton) {
            ToggleMenu();
        } else if (SelectByName(_cursor, std::span(_touchNames).first(static_cast<std::size_t>(_rowCount)), touched)) {
            PlaySe17();
            Confirm();
        }
        return;
    }
    switch (code) {
        case CommandCode::kConfirm:
            Confirm();
            break;
        case CommandCode::kCancel:
            if (_mode == Mode::Withdraw) {
                ToggleWithdraw();
            }
            break;
        case CommandCode::kThird:
            ToggleWithdraw();
            break;
        case CommandCode::kStart:
            ToggleMenu();
            break;
        default:
            if (code > 0 && MoveGridCursor(_cursor, code, 1, _rowCount)) {
                PlaySe17();
                SetItemByName(RowName(_cursor), true, false);
            }
            break;
    }
}

void ManagementGameScreen76::Confirm() {
    if (_mode == Mode::Results && !_resultLines.empty()) {
        PlaySe5();
        ShowNextResultLine();
    } else if (_mode == Mode::Withdraw) {
        PlaySe5();
        _retreatConfirmed = true;
    } else {
        PlaySe17();
        _confirmed = true;
    }
}

void ManagementGameScreen76::ToggleWithdraw() {
    const bool withdrawing = _mode == Mode::Withdraw;
    if (withdrawing) {
        PlaySe3();
        _mode = Mode::Commands;
        BuildCommandList();
        // The question's single row is no change of the commands: the cursor comes back to where it stood.
        _cursor = _savedCursor < _rowCount ? _savedCursor : 0;
        _commandFrame.SetRect(kFrameLeft, kFrameTop, kFrameRight, _rowCount * kRowHeight + kFrameMargin);
        SetItemByName(RowName(_cursor), true, false);
        SetCommandButtons(kViewButton, 4, kWithdrawButton, false);
    } else if (_mode == Mode::Commands) {
        PlaySe17();
        _mode = Mode::Withdraw;
        _savedCursor = _cursor;
        _cursor = 0;
        BuildWithdrawList();
        _commandFrame.SetRect(kFrameLeft, kFrameTop, kFrameRight, kWithdrawBottom);
        SetItemByName(RowName(0), true, false);
        SetCommandButtons(kViewButton, 4, 3, false);
    }
}

void ManagementGameScreen76::ToggleMenu() {
    PlaySe10();
    if (_mode == Mode::Menu) {
        GameMain::SetOverlayMenuFlag(false);
        _mode = _savedMode;
        if (_mode != Mode::Idle) {
            SetListActive(true);
            SetCommandButtons(kViewButton, 4, _mode == Mode::Commands ? kWithdrawButton : 3, false);
        }
    } else {
        GameMain::SetOverlayMenuFlag(true);
        _savedMode = _mode;
        _mode = Mode::Menu;
        SetListActive(false);
    }
}

void ManagementGameScreen76::ShowResult(Result result) {
    _mode = Mode::Results;
    // The result takes the board's words for good: no level waits to come back over it.
    _levelUpHold = 0;
    _heldLevel.reset();
    _resultIndex = 0;
    _resultHold = kResultHoldFrames;
    for (const std::string_view label : kAreaLabels) {
        Show(label, false);
    }
    for (const std::string_view label : kSecondLines) {
        Show(label, false);
    }
    SetListActive(false);
    Show(kAreaLabels[2], true);
    SetMessage(kAreaLabels[2], MessageCategory::System, kResultWords.at(static_cast<std::size_t>(result)));
    SetCommandButtons(0, 4, 0, false);
}

void ManagementGameScreen76::AddResultLine(ResultLine line, std::int64_t value) {
    _resultLines.emplace_back(static_cast<int>(line), value);
}

void ManagementGameScreen76::ShowNextResultLine() {
    const auto [kind, value] = _resultLines.front();
    _resultLines.pop_front();
    ++_resultIndex;
    _popup.SetFlags(true);
    if (kind == static_cast<int>(ResultLine::EntryGained) || kind == static_cast<int>(ResultLine::HoldingGivenUp)) {
        SetMessage(kPopupLines[0], MessageCategory::System,
                   kind == static_cast<int>(ResultLine::EntryGained) ? 1339 : kHoldingGivenUpWords);
        SetText(kPopupLines[1], MenuData::GetCategory16Text(static_cast<int>(value)));
    } else if (kind == static_cast<int>(ResultLine::PurseChanged)) {
        SetMessage(kPopupLines[0], MessageCategory::System, value < 0 ? kPursePaidWords : kPurseGainedWords);
        SetText(kPopupLines[1], MenuData::FormatNumber(value < 0 ? -value : value, false));
    } else {
        MessageTable::SetPlaceholder(kMoveKey,
                                     MessageTable::GetText(MessageCategory::TradeMove, static_cast<int>(value) + 1));
        SetText(kPopupLines[0], MessageTable::GetText(MessageCategory::System, 1341));
        SetText(kPopupLines[1], {});
    }
    Show(kPopupLines[0], true);
    Show(kPopupLines[1], true);
}

void ManagementGameScreen76::ShowPlayerMessage(Message message, std::int64_t value) {
    ShowMessage(0, static_cast<int>(message), value);
}

void ManagementGameScreen76::ShowRivalMessage(Message message, std::int64_t value) {
    ShowMessage(1, static_cast<int>(message), value);
}

void ManagementGameScreen76::ShowLevelUpMessage() {
    ShowMessage(2, 6, 0);
    _levelUpHold = kLevelUpHoldFrames;
    _heldLevel.reset();
}

void ManagementGameScreen76::ShowLevelMessage(int level) {
    // The match names the new level as soon as its queue empties; the words of the level-up stand until read first.
    if (_levelUpHold > 0) {
        _heldLevel = level;
        return;
    }
    ShowMessage(2, 5, level);
}

void ManagementGameScreen76::StepLevelUpHold() {
    // The menu over the board holds the bidding, and the words with it.
    if (_mode == Mode::Menu || _levelUpHold == 0 || --_levelUpHold > 0) {
        return;
    }
    if (_heldLevel) {
        ShowMessage(2, 5, *_heldLevel);
        _heldLevel.reset();
    }
}

void ManagementGameScreen76::SetPlayerTotal(std::int64_t amount) {
    if (_ready) {
        SetText(kPlayerTotal, MenuData::FormatNumber(amount, false));
    }
}

void ManagementGameScreen76::SetRivalTotal(std::int64_t amount) {
    if (_ready) {
        SetText(kRivalTotal, MenuData::FormatNumber(amount, false));
    }
}

void ManagementGameScreen76::ShowMessage(int area, int kind, std::int64_t value) {
    const int entry = ManagementGame::GetMatchEntry();
    const std::string number = MenuData::FormatNumber(value, false);
    std::string text;
    const auto system = [](int id) { return MessageTable::GetText(MessageCategory::System, id); };
    const auto match = [](int id) { return MessageTable::GetText(MessageCategory::SpareA, id); };
    switch (kind) {
        case 0:
            MessageTable::SetPlaceholder(kNumberKey, number);
            text = value <= 0 ? system(1336) : match(79);
            break;
        case 1:
            // The holding called on, by its name: a number alone tells the trader nothing.
            MessageTable::SetPlaceholder(kValueKey, MenuData::GetCategory16Text(static_cast<int>(value)));
            text = system(1331);
            break;
        case 2:
            text = system(1332);
            break;
        case 3:
            MessageTable::SetPlaceholder(kEntryKey, MenuData::GetCategory16Text(entry));
            text = match(static_cast<int>(value) + 1);
            break;
        case 4:
            MessageTable::SetPlaceholder(kNumberKey, number);
            text = system(1333);
            break;
        case 5:
            text = MenuData::FormatOrdinal(static_cast<int>(value)) + "  " + MenuData::GetCategory16Text(entry);
            break;
        case 6:
            text = system(1087);
            break;
        case 7:
            text = match(89);
            break;
        case 8:
            text = match(100 + static_cast<int>(value));
            break;
        case 9:
            MessageTable::SetPlaceholder(kEntryKey, MenuData::GetCategory16Text(entry));
            MessageTable::SetPlaceholder(
                kMoveKey, MessageTable::GetText(MessageCategory::TradeMove, static_cast<int>(value) + 1));
            text = match(87);
            break;
        default:
            return;
    }
    const auto label = Label(kAreaLabels.at(static_cast<std::size_t>(area)));
    if (!label) {
        return;
    }
    label->SetVisible(true);
    if (area == 2) {
        label->SetText(text);
        return;
    }
    const auto [first, second] = SplitLines(text, *label);
    label->SetText(first);
    SetText(kSecondLines.at(static_cast<std::size_t>(area)), second);
    Show(kSecondLines.at(static_cast<std::size_t>(area)), true);
}

}  // namespace ember
