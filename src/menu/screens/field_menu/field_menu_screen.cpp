/*
 * Runs the main menu of the field: it fills in the lead member, formation, place and party rows,
 * then turns a touch or a command into a screen request. One cursor ties everything together,
 * since it indexes the entry names, the touch names and the target screens alike. A selected
 * target is checked against the screen factory before it is requested, and a refusal only plays a
 * sound and leaves the menu open. The party rows exist from opening to closing.
 */
#include "menu/screens/field_menu/field_menu_screen.h"

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "text/sources/help_text_table.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kReference = "msg_system_none_Reference";
constexpr std::string_view kLeadIcon = "icon_1";
constexpr std::string_view kLeadName = "msg_character_0_Lead";
constexpr auto kFormationScreen = static_cast<ScreenId>(28);
constexpr auto kHelpScreen = static_cast<ScreenId>(35);
/// The member choice that leads to a member's status.
constexpr auto kStatusChoice = static_cast<ScreenId>(13);
/// Figures stand in front of the menu's backdrop.
constexpr int kIconQueue = 5000;

}  // namespace

// The order must match Targets position by position: cursor 3 marks "msg_system_63_Entry" and
// opens screen 28, the formation.
const std::array<std::string, FieldMenuScreen::kEntryCount> FieldMenuScreen::EntryNames{
    "msg_system_60_Entry", "msg_system_61_Entry", "msg_system_62_Entry", "msg_system_63_Entry",
    "msg_system_64_Entry", "msg_system_65_Entry", "msg_system_66_Entry", "msg_system_69_Entry"};

const std::array<ScreenId, FieldMenuScreen::kEntryCount> FieldMenuScreen::Targets{
    static_cast<ScreenId>(27), static_cast<ScreenId>(20), static_cast<ScreenId>(15), kFormationScreen,
    ScreenId::GameSettings,    ScreenId::Options,         ScreenId::SaveList,        kStatusChoice};

FieldMenuScreen::FieldMenuScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    _touchNames.assign(EntryNames.begin(), EntryNames.end());
}

void FieldMenuScreen::OnOpen() {
    const auto reference = FindChildWidget(kReference);
    const auto icon = FindChild<UiIconWidget>(kLeadIcon);
    const auto label = FindChild<UiLabel>(kLeadName);
    // The row is laid out only when all three widgets are present; otherwise they stay where they
    // were.
    if (reference && icon && label) {
        label->SetAlignment(TextAlign::Left);
        const float x = reference->GetLocalPosition().x;
        icon->SetLocalPosition(x, icon->GetLocalPosition().y, icon->GetLocalPosition().z);
        // Positions are treated as centres, so half of each width is added. With x at -100, an
        // icon 40 wide and a label 120 wide, the label's centre lands at -20 and its left edge at
        // -80, the icon's right edge.
        label->SetLocalPosition(x + icon->GetWidth() / 2 + label->GetWidth() / 2, label->GetLocalPosition().y,
                                icon->GetLocalPosition().z);
        icon->SetRenderQueue(kIconQueue);
    }
    Manager().OpenByNumber(1);
    if (const auto formation = FindChild<UiLabel>(kFormation)) {
        formation->SetMessageId(MenuData::GetVariableTextId());
    }
    if (const auto map = FindChild<UiLabel>(kMap)) {
        map->SetText(GameMain::GetMapName());
    }
    _partyRows = std::make_unique<PartyRowsPanel>(GetRoot(), -1);
    SetItemByName(EntryNames[static_cast<std::size_t>(_cursor)], true, true);
    SetCommandButtons(2, 0, 3, true);
}

void FieldMenuScreen::OnClose() {
    _partyRows.reset();
}

// A touch comes first, and commands are read only when nothing was touched. A code of zero or
// below means no command.
void FieldMenuScreen::OnUpdate() {
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    if (touched.empty()) {
        const int code = InputManager::GetInputCode();
        if (code <= 0) {
            return;
        }
        if (code == CommandCode::kFourth) {
            OpenHelp();
        } else if (code == CommandCode::kCancel || code == CommandCode::kThird) {
            // The close key, which leaves every other menu for the field, leaves this one too.
            Back();
        } else if (code == CommandCode::kConfirm) {
            SelectEntry();
        } else if (MoveGridCursor(_cursor, code, 1, kEntryCount)) {
            PlaySe17();
            SetItemByName(EntryNames[static_cast<std::size_t>(_cursor)], true, true);
        }
        return;
    }
    if (touched == MenuCommandPanel::kBackButton) {
        Back();
    } else if (touched == MenuCommandPanel::kCloseMenuButton) {
        // On this screen the button named for closing the menu opens the help, as the fourth
        // command does.
        OpenHelp();
    } else if (SelectByName(_cursor, _touchNames, touched)) {
        SelectEntry();
    } else {
        // The touch has only moved the cursor to another entry, so nothing opens yet.
        PlaySe17();
    }
}

void FieldMenuScreen::SelectEntry() {
    const ScreenId target = Targets[static_cast<std::size_t>(_cursor)];
    if (target == kFormationScreen) {
        // A value of 1 in the progress record bars the formation entry; any other value lets it
        // through.
        if (GameMain::GetProgressValue(kFormationLockValue) == 1) {
            PlaySe2();
            return;
        }
        Manager().SetFlags(true, false);
    }
    // An entry whose screen this build lacks is refused, rather than left to drop the request unheard.
    if (!Manager().Factory().CanBuild(target)) {
        // The formation branch may already have set the first flag, so it is cleared again before
        // the refusal.
        Manager().SetFlags(false, false);
        PlaySe2();
        return;
    }
    PlaySe17();
    RequestScreen(target, false);
}

void FieldMenuScreen::OpenHelp() {
    // The check comes before the help table is opened, so a refused request leaves the table
    // alone.
    if (!Manager().Factory().CanBuild(kHelpScreen)) {
        PlaySe2();
        return;
    }
    PlaySe17();
    HelpTextTable::Open();
    RequestScreen(kHelpScreen, false);
}

void FieldMenuScreen::Back() {
    PlaySe3();
    Manager().Call5(true);
}

// The factory is asked by id whether it can build a screen, so each id handled by these classes is
// registered here.
void RegisterFieldMenuScreens(ScreenFactory& factory) {
    factory.Register<FieldMenuScreen>({ScreenId::FieldMenu});
    factory.Register<RestartScreen>({ScreenId::Restart});
}

}  // namespace ember
