/*
 * Builds and runs a small modal dialog that either asks whether to quit or shows a single notice.
 * Opening it creates its own text group and panels, remembers the active touch group and shuts the
 * game's input slot; closing it undoes all of this, so the two calls must come as a pair. Each
 * update draws the dialog and then takes one touch or one command. The answer to the owner is a
 * flag that says the dialog is finished, except that accepting the question ends the application
 * directly.
 */
#include "menu/screens/dialogs/quit_confirm_screen.h"

#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "render/screen_manager.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kTitleName = "QuitDialogTitle";
constexpr std::string_view kYesName = "QuitDialogYes";
constexpr std::string_view kNoName = "QuitDialogNo";
constexpr std::string_view kSlotTag = "slot";
constexpr int kQuestion = 1251;
constexpr int kYes = 1252;
constexpr int kNo = 1253;
constexpr int kWindowQueue = 8500;
constexpr int kPointerOrder = 9100;
constexpr float kTextDepth = 17.0f;
constexpr float kHighlightDepth = 20.0f;

// Kinds without a case of their own share the default: the unreadable automatic slot, 112, gets
// message 1527.
int NoticeMessage(int kind) {
    switch (kind) {
        case QuitConfirmScreen::kNoRoom:
            return 1505;
        case QuitConfirmScreen::kSlotUnreadable:
            return 1539;
        case QuitConfirmScreen::kSlotUnwritten:
            return 1532;
        case QuitConfirmScreen::kAutoSlotUnwritten:
            return 1533;
        case QuitConfirmScreen::kSettingsUnwritten:
            return 1534;
        case QuitConfirmScreen::kSettingsReset:
            return 1543;
        default:
            return 1527;
    }
}

// The label starts without text; the caller sets its message afterwards. The width matters because
// the text is centred within it.
std::shared_ptr<UiLabel> MakeLabel(std::string_view name, float width, float x, float y) {
    auto label = std::make_shared<UiLabel>(std::string(name), "", engine::Rect{0, 0, width, 27.9538f});
    label->SetPosition(x, y);
    label->SetColorRgb(1, 1, 1);
    label->SetAlignment(TextAlign::Centre);
    label->SetDepth(kTextDepth);
    // The window lies in the overlay queue, over all ordinary text; its own texts must lie over it.
    label->SetDrawFlags(TextFlags::kOverlay);
    return label;
}

}  // namespace

// The kind also serves as the screen id. The quit question starts on the second answer, No, so a
// confirm pressed straight away closes the dialog and doesn't end the game.
QuitConfirmScreen::QuitConfirmScreen(int kind, int slot)
    : MenuScreen(static_cast<ScreenId>(kind)), _kind(kind), _slot(slot), _cursor(kind == kQuit ? 1 : 0) {}

QuitConfirmScreen::~QuitConfirmScreen() {
    // This covers a dialog destroyed without OnClose. OnClose clears the pointer, so the group
    // isn't released twice.
    if (_group) {
        _group->Release();
    }
}

void QuitConfirmScreen::OnOpen() {
    // Left white, the chosen answer glows in the tone of its own text rather than dimming like one out of use.
    _highlights = std::make_shared<MenuFivePanel>();
    _highlights->GetEntry(0)->SetDepth(kHighlightDepth);
    _pointer = std::make_shared<MenuSlotPanel>();
    _pointer->SetSlotSortingOrder(kPointerOrder, 0);
    // The manager's set of panels is copied and only two members are replaced, so marks made by
    // this dialog go to its own pointer and highlight while the other panels stay shared.
    MenuPanels panels = MenuManager::GetInstance().GetPanels();
    panels.slots = _pointer;
    panels.highlights = _highlights;
    SetPanels(panels);

    _group = std::make_shared<UiGroup>("QuitDialog");
    auto title = MakeLabel(kTitleName, 200.7646f, 0, 40);
    _group->AddChild(title);
    if (_kind == kQuit) {
        auto yes = MakeLabel(kYesName, 80, 0, -50);
        auto no = MakeLabel(kNoName, 80, 0, -90);
        for (const auto& choice : {yes, no}) {
            choice->RegisterTouchArea(true, kTouchGroup);
            _group->AddChild(choice);
        }
        title->SetMessage(MessageCategory::System, kQuestion);
        yes->SetMessage(MessageCategory::System, kYes);
        no->SetMessage(MessageCategory::System, kNo);
        _touchNames = {std::string(kYesName), std::string(kNoName)};
    } else {
        // The notice of a record that cannot be read says which one, so that the player knows what was refused.
        MessageTable::SetPlaceholder(kSlotTag, _slot == kNoSlot ? std::string() : std::to_string(_slot));
        // The placeholder is filled before the message that may use it is set; without a slot it
        // is an empty string.
        title->SetMessage(MessageCategory::System, NoticeMessage(_kind));
        _touchNames.clear();
    }
    _frame.SetStyle(FrameStyle::Dusk);
    _frame.SetPosition(240, 135);
    _frame.SetSize(480, 270);
    _frame.SetRenderQueue(kWindowQueue);

    // The previous touch group is kept so that OnClose can put it back.
    _savedGroup = InputManager::GetActiveGroup();
    InputManager::SetActiveGroup(kTouchGroup);
    InputManager::SetSlotDisabled(InputManager::kGameSlot, true);
    // A notice has no touch names, so its cursor of 0 fails this test and nothing is marked.
    if (_cursor >= 0 && _cursor < static_cast<int>(_touchNames.size())) {
        SetItemState(_group->FindChildByName(_touchNames[static_cast<std::size_t>(_cursor)]), true, true);
    }
    // The menu's own pointer would otherwise stay up beside the dialog's. OnClose turns it on
    // again under the same test.
    if (MenuManager::Exists()) {
        MenuManager::GetInstance().GetSlotPanel().GetGameObject()->SetActive(false);
    }
}

// The group and both panels belong to the dialog, so it updates and draws them itself. They exist
// only between OnOpen and OnClose.
void QuitConfirmScreen::OnUpdate() {
    _frame.Draw();
    for (UiWidget* widget : {static_cast<UiWidget*>(_group.get()), static_cast<UiWidget*>(_highlights.get()),
                             static_cast<UiWidget*>(_pointer.get())}) {
        widget->Update();
        widget->Draw();
    }
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    if (!touched.empty()) {
        if (SelectByName(_cursor, _touchNames, touched)) {
            Confirm();
        } else {
            PlaySe17();
            SetItemState(_group->FindChildByName(touched), true, true);
        }
        // A touch uses up this update, so a command arriving at the same time is not acted on as
        // well.
        return;
    }
    // OnOpen has shut the game's slot, so commands are read from the dialog's slot.
    const int code = InputManager::GetInputCode(false, InputManager::kDialogSlot);
    // Cancel closes every kind of dialog and never quits.
    if (code == CommandCode::kCancel) {
        PlaySe3();
        _done = true;
    } else if (code == CommandCode::kConfirm) {
        Confirm();
    } else if (code > 0 && MoveGridCursor(_cursor, code, 1, static_cast<int>(_touchNames.size()))) {
        PlaySe17();
        SetItemState(_group->FindChildByName(_touchNames[static_cast<std::size_t>(_cursor)]), true, true);
    }
}

// On a notice, confirming just closes it. On the question, answer 0 asks the application to quit
// and leaves the finished flag unset; answer 1 only sets the flag.
void QuitConfirmScreen::Confirm() {
    if (_kind != kQuit) {
        _done = true;
        return;
    }
    if (_cursor == 0) {
        PlaySe17();
        engine::Application::Quit();
        return;
    }
    PlaySe3();
    _done = true;
}

void QuitConfirmScreen::OnClose() {
    // Both names are removed for every kind, although only the quit question registers them.
    for (const std::string_view name : {kYesName, kNoName}) {
        InputManager::RemoveButton(name);
    }
    if (_group) {
        _group->Release();
        _group = nullptr;
    }
    _frame.Destroy();
    _highlights->Release();
    _pointer->Release();
    InputManager::SetActiveGroup(_savedGroup);
    InputManager::SetSlotDisabled(InputManager::kGameSlot, false);
    if (MenuManager::Exists()) {
        MenuManager::GetInstance().GetSlotPanel().GetGameObject()->SetActive(true);
    }
}

}  // namespace ember
