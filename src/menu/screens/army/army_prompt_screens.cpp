// The army's prompts: the panel's backdrop (44), its two columns (51), its choice list (52) and their host (50).

#include <fmt/format.h>

#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/screens/army/army_screens.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

using Names = ArmyPanelNames;

constexpr int kWidgets = 7;
/// The first five widgets stand behind the columns' rows; the other two mark the columns.
constexpr int kRowWidgets = 5;
// Two numbers for each of the two columns, the first pair before the second.
constexpr int kNumbers = 4;
constexpr int kColumns = 2;
constexpr int kFrameX = 270;
constexpr int kFrameY = 110;
constexpr int kFrameWidth = 420;
constexpr int kPanelHeight = 300;
constexpr int kRowHeight = 37;
constexpr int kListMargin = 42;
constexpr float kCountX = 143.0f;
constexpr int kCountCaption = 1150;
constexpr int kCommandButton5 = 5;
// What the columns show before a caller fills them.
constexpr int kFirstColumnCharacter = 6;
constexpr int kSecondColumnCharacter = 1;
constexpr int kDefaultTitle = 2;
constexpr int kDefaultNumber = 4000;

std::string OneValue(const std::string& text) {
    return text;
}

std::string OneValue(int value) {
    return fmt::format("{}", value);
}

template <typename Name>
void ForEachLabel(const MenuScreen& screen, int count, Name name, const std::function<void(UiLabel&)>& action) {
    // Labels that the panel lacks are skipped, so a missing one leaves a gap instead of stopping
    // the screen.
    for (int i = 0; i < count; ++i) {
        if (const auto label = screen.FindChild<UiLabel>(name(i))) {
            action(*label);
        }
    }
}

/// Every text of the panel emptied; the decorations and the list shown or hidden.
void ClearPanel(const MenuScreen& screen, bool visible) {
    // Visible labels are blank after this until a caller fills them, which keeps texts of the
    // panel's previous user from showing.
    const auto clear = [visible](UiLabel& label) {
        label.SetText({});
        label.SetVisible(visible);
    };
    ForEachLabel(screen, kColumns, Names::ColumnName, clear);
    ForEachLabel(screen, kColumns, Names::ColumnTitle, clear);
    ForEachLabel(screen, kNumbers, Names::Number, clear);
    ForEachLabel(screen, Names::kRows, Names::Row, clear);
    ForEachLabel(screen, Names::kRows, Names::Caption, clear);
    ForEachLabel(screen, Names::kRows, Names::Count, clear);
    for (int i = 0; i < kWidgets; ++i) {
        if (const auto widget = screen.FindChildWidget(Names::Widget(i))) {
            widget->SetVisible(visible);
        }
    }
}

/// The panel that the backdrop made, or a new one when there is none. False when it is borrowed.
std::shared_ptr<UiGroup> TakePanel(MenuManager& menus, bool& owned) {
    if (const auto shared = menus.FindObjectByName(Names::kRoot, false)) {
        // The caller keeps this as its destroy-on-close flag. A borrowed panel has to outlive the
        // borrower, since the backdrop still holds it and the next screen will look for it by
        // name.
        owned = false;
        return std::dynamic_pointer_cast<UiGroup>(shared);
    }
    owned = true;
    return menus.InstantiatePrefab(Names::kPrefab);
}

}  // namespace

std::string ArmyPanelNames::ColumnName(int column) {
    return fmt::format("msg_character_none_Column{}", column + 1);
}

std::string ArmyPanelNames::ColumnTitle(int column) {
    return fmt::format("msg_armyFormation_none_ColumnTitle{}", column + 1);
}

std::string ArmyPanelNames::Number(int index) {
    return fmt::format("msg_system_none_Number{}_right", index + 1);
}

std::string ArmyPanelNames::Row(int row) {
    return fmt::format("msg_armyFormation_none_Choice{}", row + 1);
}

std::string ArmyPanelNames::Caption(int row) {
    return fmt::format("msg_system_none_Caption{}", row + 1);
}

std::string ArmyPanelNames::Count(int row) {
    return fmt::format("msg_system_none_Count{}_right", row + 1);
}

std::string ArmyPanelNames::Widget(int index) {
    // The second group starts again at 11: index 4 gives pic_row_frame_15, index 5 gives
    // pic_new_mark_11 and index 6 gives pic_new_mark_12.
    return index < kRowWidgets ? fmt::format("pic_row_frame_{}", 11 + index)
                               : fmt::format("pic_new_mark_{}", 11 + index - kRowWidgets);
}

MenuScreenId44::MenuScreenId44(ScreenId id) : MenuScreen(id) {
    _prefabName = Names::kPrefab;
}

// Leaves the panel open but empty and hidden. The column and choice screens find it by its root
// name and show the parts they need.
void MenuScreenId44::OnOpen() {
    ClearPanel(*this, false);
}

MenuScreenId51::MenuScreenId51(ScreenId id) : MenuScreen(id) {}

void MenuScreenId51::OnOpen() {
    bool owned = true;
    // The root comes first, because ClearPanel and the setters below look up their labels through
    // the screen.
    SetRoot(TakePanel(Manager(), owned));
    _destroyRootOnClose = owned;
    _frame.SetStyle(FrameStyle::Dusk);
    _frame.SetPosition(kFrameX, kFrameY);
    _frame.SetSize(kFrameWidth, kPanelHeight);
    ClearPanel(*this, true);
    // The choice list's rows belong to the other screen.
    ForEachLabel(*this, Names::kRows, Names::Count, [](UiLabel& label) { label.SetVisible(false); });
    ForEachLabel(*this, Names::kRows, Names::Row, [](UiLabel& label) { label.SetVisible(false); });
    SetColumnName(0, kFirstColumnCharacter);
    SetColumnName(1, kSecondColumnCharacter);
    for (int column = 0; column < kColumns; ++column) {
        // SetColumnTitle adds one to its value, so this passes 1 in order to show message 2.
        SetColumnTitle(column, kDefaultTitle - 1);
        SetColumnNumbers(column, kDefaultNumber, kDefaultNumber);
    }
}

void MenuScreenId51::SetColumnName(int column, int characterMessage) {
    if (const auto label = FindChild<UiLabel>(Names::ColumnName(column))) {
        label->SetText(OneValue(MessageTable::GetText(MessageCategory::Character, characterMessage)));
        label->SetColorRgb(1.0f, 1.0f, 1.0f);
    }
}

void MenuScreenId51::SetColumnTitle(int column, int value) {
    if (const auto label = FindChild<UiLabel>(Names::ColumnTitle(column))) {
        label->SetMessage(MessageCategory::ArmyFormation, value + 1);
        label->SetColorRgb(1.0f, 1.0f, 1.0f);
    }
}

void MenuScreenId51::SetColumnNumbers(int column, int first, int second) {
    // The numbers are stored pair by pair, so a column's second one lies kColumns further on:
    // column 0 fills numbers 0 and 2, column 1 fills 1 and 3.
    for (const auto& [index, value] : {std::pair{column, first}, std::pair{column + kColumns, second}}) {
        if (const auto label = FindChild<UiLabel>(Names::Number(index))) {
            label->SetText(OneValue(value));
            label->SetColorRgb(1.0f, 1.0f, 1.0f);
        }
    }
}

void MenuScreenId51::OnClose() {
    // A borrowed panel stays alive after this screen closes, so its contents have to be emptied
    // and hidden here.
    ClearPanel(*this, false);
    _frame.Destroy();
}

void MenuScreenId51::OnUpdate() {
    _frame.Draw(false);
}

MenuScreenId52::MenuScreenId52(ScreenId id) : MenuScreen(id) {
    // Minus one marks a place without an entry, and in the counts an entry that shows no count.
    _entryTexts.fill(-1);
    _entryCounts.fill(-1);
    for (int row = 0; row < Names::kRows; ++row) {
        _touchNames.push_back(Names::Row(row));
    }
}

void MenuScreenId52::OnOpen() {
    bool owned = true;
    SetRoot(TakePanel(Manager(), owned));
    _destroyRootOnClose = owned;
    _done = false;
    _helpLine.Init();
    _helpLine.SetVisible(true);
    _helpLine.SetText({});
    SetListVisible(false);
    ForEachLabel(*this, Names::kRows, Names::Count, [](UiLabel& label) {
        MenuScreen::SetLocalX(&label, kCountX);
        label.SetAlignment(TextAlign::Centre);
    });
    // Opening discards the entries, so a caller has to add them after Open, as TapToContinueScreen
    // does.
    _entryTexts.fill(-1);
    _entryCounts.fill(-1);
    _entryCount = 0;
    _frame.SetStyle(FrameStyle::Ember);
    _frame.SetPosition(kFrameX, kFrameY);
    ShowHelp(MenuData::GetSlotId(_cursor));
    SetItemByName(Names::Row(_cursor), true, true);
    // The chosen entry glows in lamplight over its dark window, never dimmed towards black like one out of use.
    HighlightPanel().ResetColors();
    // Sets up the command buttons for the list; the host cleared its own just before opening it.
    SetCommandButtons(0, 0, 3, true);
}

void MenuScreenId52::SetListVisible(bool visible) {
    for (const auto name : {Names::Caption, Names::Row, Names::Count}) {
        ForEachLabel(*this, Names::kRows, name, [visible](UiLabel& label) { label.SetVisible(visible); });
    }
}

// Adds an entry or replaces one, and shows its row. Rows are filled without gaps: with two
// entries, slot 5 lands in row 2 and the count becomes 3, while slot 1 overwrites the second
// entry. A negative text id is ignored, and so is a slot past the end of a full list.
void MenuScreenId52::SetEntry(int slot, int textId, int count) {
    if (textId < 0 || (_entryCount == Names::kRows && slot >= _entryCount)) {
        return;
    }
    const int at = std::min(slot, _entryCount);
    _entryTexts.at(static_cast<std::size_t>(at)) = textId;
    const auto row = FindChild<UiLabel>(Names::Row(at));
    if (row) {
        row->SetMessageId(textId);
        row->SetColorRgb(1.0f, 1.0f, 1.0f);
        row->RegisterTouchArea(true, 0);
        row->SetVisible(true);
    }
    // With a negative count the caption and number stay hidden, and the entry can still be chosen.
    if (count >= 0) {
        _entryCounts.at(static_cast<std::size_t>(at)) = count;
        const auto caption = FindChild<UiLabel>(Names::Caption(at));
        const auto number = FindChild<UiLabel>(Names::Count(at));
        if (caption) {
            caption->SetMessage(MessageCategory::System, kCountCaption);
            caption->SetVisible(true);
        }
        if (number) {
            number->SetText(OneValue(count));
            number->SetVisible(true);
        }
        // A count of zero dims the whole row to half brightness, matching Confirm, which refuses
        // such an entry.
        const float shade = count == 0 ? 0.5f : 1.0f;
        for (const auto& label : {row, caption, number}) {
            if (label) {
                label->SetColorRgb(shade, shade, shade);
            }
        }
    }
    // Only an entry put at the end makes the list longer; a replaced one leaves the length alone.
    if (at == _entryCount) {
        ++_entryCount;
    }
}

// The cursor is tested against the length before its count is read. Only a count of exactly 0
// blocks the choice, so the -1 of an entry without a count passes. The result is the entry's
// message id, not its row. Dismissing the list sets the done flag without touching the result.
void MenuScreenId52::Confirm() {
    // With no entries there is nothing to choose.
    if (_cursor >= _entryCount || _entryCounts.at(static_cast<std::size_t>(_cursor)) == 0) {
        return;
    }
    _result = _entryTexts.at(static_cast<std::size_t>(_cursor));
    _done = true;
}

void MenuScreenId52::ShowHelp(int id) {
    // The id's place in the id list plus one is the message number, the same rule by which the
    // order choice screen finds its descriptions.
    _helpLine.SetText(MessageTable::GetText(MessageCategory::ArmyOrderInfo, MenuManager::IndexInIdList(id) + 1));
    _helpLine.ResetScroll();
}

int MenuScreenId52::GetFrameHeight() const {
    // Three entries, for example, give 3 * 37 + 42 = 153.
    return _entryCount * kRowHeight + kListMargin;
}

void MenuScreenId52::OnUpdate() {
    // A touched button takes precedence: input codes are read only in a frame without one.
    if (const std::string_view name = InputManager::GetTouchedButtonName(0); !name.empty()) {
        // The back button dismisses the list as well, and a touch on the current row chooses it, so that a pointer
        // alone can finish the prompt.
        if (name == MenuCommandPanel::kCommandButton5 || name == MenuCommandPanel::kBackButton) {
            _done = true;
        } else if (SelectByName(_cursor, _touchNames, name)) {
            Confirm();
        } else {
            ShowHelp(MenuData::GetSlotId(_cursor));
        }
    } else if (const int code = InputManager::GetInputCode(false, InputManager::kGameSlot); code > 0) {
        if (code == CommandCode::kCancel) {
            _done = true;
        } else if (code == CommandCode::kConfirm) {
            // The length test keeps the cursor from being moved in an empty list.
            Confirm();
        } else if (_entryCount > 0 && MoveGridCursor(_cursor, code, 1, _entryCount)) {
            SetItemByName(Names::Row(_cursor), true, true);
        }
    }
    // The height is set again on each update because entries arrive after OnOpen, and the frame
    // has to grow with them.
    _frame.SetSize(kFrameWidth, GetFrameHeight());
    _frame.Draw(false);
    _helpLine.Draw();
}

void MenuScreenId52::OnClose() {
    // The labels may belong to a borrowed panel that stays open, so the touch areas that SetEntry
    // registered would otherwise outlast the list.
    ForEachLabel(*this, Names::kRows, Names::Row, [](UiLabel& label) { label.RemoveTouchArea(); });
    _frame.Destroy();
    _helpLine.Destroy();
    Manager().ClearSlotPanels();
    SetListVisible(false);
    Manager().SetPanelState(kCommandButton5, false);
}

TapToContinueScreen::TapToContinueScreen(ScreenId id) : MenuScreen(id) {
    _entryTexts.fill(-1);
    _entryCounts.fill(-1);
}

TapToContinueScreen::~TapToContinueScreen() = default;

void TapToContinueScreen::OnOpen() {
    Manager().RemoveTextObject();
    _state = 0;
    // The backdrop is opened before any panel or list, so that these find its root and borrow it
    // instead of making their own.
    _backdrop = std::make_unique<MenuScreenId44>(static_cast<ScreenId>(44));
    _backdrop->SetPanels(Manager().GetPanels());
    _backdrop->Open();
    ClearEntries();
}

void TapToContinueScreen::OnClose() {
    // The panel and the list close before the backdrop, whose root they may be using.
    ClosePanel();
    if (_choiceList) {
        _choiceList->Close();
        _choiceList.reset();
    }
    if (_backdrop) {
        _backdrop->Close();
    }
}

void TapToContinueScreen::ClearEntries() {
    _entryTexts.fill(-1);
    _entryCounts.fill(-1);
    _entryCount = 0;
}

void TapToContinueScreen::SetMode(int mode) {
    // Translates the caller's mode into the first state of a sequence: mode 1 opens a panel that
    // any released touch ends, mode 2 one that waits for the back button, mode 3 goes straight to
    // the command buttons, and mode 4 opens the choice list. Mode 0 rests.
    constexpr std::array kStates{0, 1, 7, 4, 10};
    // An unknown mode leaves the open panel or list as it stands: its state still steps it every frame.
    if (mode < 0 || mode >= std::ssize(kStates)) {
        return;
    }
    // In these states a panel is open and being stepped, as the list is in state 11. They are
    // closed before the change, since the new state would no longer step them.
    if (_state == 2 || _state == 8) {
        ClosePanel();
    }
    if (_state == 11 && _choiceList) {
        _choiceList->Close();
        _choiceList.reset();
    }
    _state = kStates.at(static_cast<std::size_t>(mode));
}

// Stores an entry for the choice list, which does not exist yet. The entries are handed over in
// state 10, so they have to be added before the update that runs it. Positions close up as in
// SetEntry: with two entries, position 4 becomes 2. A full list ignores positions past its end but
// still replaces earlier ones.
void TapToContinueScreen::AddEntry(int position, int textId, int count) {
    if (position > kEntries - 1 && _entryCount == kEntries) {
        return;
    }
    const int slot = std::min(position, _entryCount);
    if (slot >= kEntries) {
        return;
    }
    _entryTexts.at(static_cast<std::size_t>(slot)) = textId;
    _entryCounts.at(static_cast<std::size_t>(slot)) = count;
    if (slot >= _entryCount) {
        ++_entryCount;
    }
}

void TapToContinueScreen::OpenPanel() {
    _panel = std::make_unique<MenuScreenId51>(static_cast<ScreenId>(51));
    // The new screen gets the host's panels before it opens, as the backdrop and the choice list
    // do.
    _panel->SetPanels(Manager().GetPanels());
    _panel->Open();
}

void TapToContinueScreen::ClosePanel() {
    if (_panel) {
        _panel->Close();
        _panel.reset();
    }
}

void TapToContinueScreen::OnUpdate() {
    // Each update runs one state, and the next one starts on the following update. The panel
    // sequences run 1, 2, 3, 4, 5 and 7, 8, 3, 4, 5, and the list sequence 10, 11, 12, 0. States 0
    // and 5 do nothing and wait for SetMode.
    switch (_state) {
        case 1:
            OpenPanel();
            _state = 2;
            break;
        case 2:
            _panel->Update();
            // A touch released anywhere ends this panel, unlike the one in state 8, which needs
            // the back button.
            if (InputManager::IsAnyTouchReleased()) {
                _state = 3;
            }
            break;
        case 3:
        case 9:
            ClosePanel();
            _state = 4;
            break;
        case 4:
            SetCommandButtons(6, 7, 8, true);
            _state = 5;
            break;
        case 7:
            SetCommandButtons(0, 0, 3, true);
            OpenPanel();
            _state = 8;
            break;
        case 8:
            _panel->Update();
            if (InputManager::GetTouchedButtonName(0) == MenuCommandPanel::kBackButton) {
                _state = 3;
            }
            break;
        case 10:
            SetCommandButtons(0, 0, 0, true);
            _choiceList = std::make_unique<MenuScreenId52>(static_cast<ScreenId>(52));
            _choiceList->SetPanels(Manager().GetPanels());
            _choiceList->Open();
            // Runs after Open, which empties the list. Every place is passed on, and SetEntry
            // ignores the unused ones because their text id is -1.
            for (int i = 0; i < kEntries; ++i) {
                _choiceList->SetEntry(i, _entryTexts.at(static_cast<std::size_t>(i)),
                                      _entryCounts.at(static_cast<std::size_t>(i)));
            }
            _state = 11;
            break;
        case 11:
            _choiceList->Update();
            if (_choiceList->IsDone()) {
                _state = 12;
            }
            break;
        case 12:
            // Emptied here so that the next list does not begin with the entries of this one. The
            // open list keeps its own copy.
            ClearEntries();
            // Read before the list is closed and destroyed, because the result lives in it until
            // then.
            _result = _choiceList->GetResult();
            _choiceList->Close();
            _choiceList.reset();
            _state = 0;
            break;
        default:
            break;
    }
}

}  // namespace ember
