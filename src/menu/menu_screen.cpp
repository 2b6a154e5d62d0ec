// MenuScreen: the open, update and close protocol, touch areas and selection.

#include "menu/menu_screen.h"

#include <algorithm>

#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

/// The command code of a command or page button, or 0 for any other name.
int GetButtonCommandCode(std::string_view name, int confirmCode) {
    if (name == MenuCommandPanel::kCloseMenuButton) {
        return CommandCode::kThird;
    }
    if (name == MenuCommandPanel::kConfirmButton) {
        // 0 stands for no replacement, as it does for no command in the result. A screen can thus
        // give the confirm button a code of its own, while the confirm key still sends `kConfirm`.
        return confirmCode != 0 ? confirmCode : CommandCode::kConfirm;
    }
    if (name == MenuCommandPanel::kBackButton) {
        return CommandCode::kCancel;
    }
    if (name == MenuScreen::kNextPageButton) {
        return CommandCode::kNextPage;
    }
    if (name == MenuScreen::kPrevPageButton) {
        return CommandCode::kPreviousPage;
    }
    return 0;
}

}  // namespace

MenuScreen::MenuScreen(ScreenId id) : _screenId(id) {}

MenuScreen::~MenuScreen() = default;

MenuManager& MenuScreen::Manager() const {
    return MenuManager::GetInstance();
}

// The order matters: `RegisterClickTargets` does nothing without a root, and `OnOpen` may rely on
// the root and its touch areas. Names that `OnOpen` adds to the touch lists get no area unless the
// targets are registered again. A bad prefab throws before `_isOpen` is set.
void MenuScreen::Open() {
    if (!_prefabName.empty()) {
        _root = Manager().InstantiatePrefab(_prefabName);
    }
    RegisterClickTargets();
    OnOpen();
    _isOpen = true;
}

void MenuScreen::Close() {
    // Runs first, while the root and its widgets still stand, so that a screen can read from them
    // as it closes.
    OnClose();
    // With the flag off, the root stays both here and among the manager's shared objects, which go
    // on being updated and drawn.
    if (_destroyRootOnClose && _root) {
        Manager().RemoveObject(_root);
        _root = nullptr;
    }
    _isOpen = false;
}

void MenuScreen::Update() {
    // Comes before the touch handling, so a screen that turns `_clickInput` off or changes
    // `_touchNames` here affects this same frame.
    OnUpdate();
    if (!_clickInput || !_root || _touchNames.empty()) {
        return;
    }
    const std::string_view name = InputManager::GetTouchedButtonName(0);
    if (name.empty()) {
        return;
    }
    // `_touchNames` holds the active group's names when the screen uses groups. A touched button
    // that is not listed, such as one of the command panel, selects nothing here.
    for (const std::string& entry : _touchNames) {
        if (entry == name) {
            SetItemState(FindChild<UiWidget>(entry), true, true);
        }
    }
}

void MenuScreen::LateUpdate() {
    OnLateUpdate();
}

void MenuScreen::NotifyCursorMoved(int times) const {
    // The cursor movers pass on how many notifications a move calls for: 2 runs the whole set of
    // handlers twice, 0 not at all.
    for (int time = 0; time < times; ++time) {
        for (const CursorMovedHandler& handler : _onCursorMoved) {
            handler();
        }
    }
}

std::shared_ptr<UiWidget> MenuScreen::FindChildWidget(std::string_view name) const {
    if (!_root) {
        return nullptr;
    }
    std::shared_ptr<UiWidget> child = _root->FindChildByName(name);
    // Each missing name is noted once, however often it is asked for. A call without a root
    // returns earlier and notes nothing.
    if (!child && std::ranges::find(_missingChildren, name) == _missingChildren.end()) {
        _missingChildren.emplace_back(name);
    }
    return child;
}

void MenuScreen::RequestScreen(ScreenId id, bool clearStack) {
    Manager().RequestScreen(id, clearStack);
}

void MenuScreen::RequestScreenObject(ScreenId id) {
    Manager().RequestReturnTo(id);
}

MenuScreen* MenuScreen::GetStackedScreen(int n) const {
    return Manager().GetStackedScreen(n);
}

// ---- Touch areas.

void MenuScreen::SetTouchMargin(std::string_view name, int top, int right, int bottom, int left) {
    // The arguments come as top, right, bottom, left, but the struct is filled as left, top,
    // right, bottom: 1, 2, 3, 4 is stored as 4, 1, 2, 3. A second call for a name replaces the
    // first, and the margins take effect when the click targets are next registered.
    _touchMargins[std::string(name)] = TouchMargins{static_cast<float>(left), static_cast<float>(top),
                                                    static_cast<float>(right), static_cast<float>(bottom)};
}

void MenuScreen::ReadTouchMargins(const std::string& name, TouchMargins& margins) const {
    const auto found = _touchMargins.find(name);
    margins = found == _touchMargins.end() ? TouchMargins{} : found->second;
}

void MenuScreen::RegisterClickTargets() {
    if ((_touchNames.empty() && _touchNameSets.empty()) || !_root) {
        return;
    }
    // Once there are name sets, they alone decide which widgets get an area, and `_touchNames`
    // becomes a copy of the active set.
    const bool grouped = !_touchNameSets.empty();
    for (const std::shared_ptr<UiRectWidget>& widget : GetAllWidgets<UiRectWidget>()) {
        const std::string name = widget->GetName();
        // A name that has left the lists loses its area; a button keeps the one it was made with.
        if (widget->GetKind() != UiWidgetKind::ButtonSprite) {
            widget->RemoveTouchArea();
        }
        TouchMargins margins;
        ReadTouchMargins(name, margins);
        if (grouped) {
            for (std::size_t group = 0; group < _touchNameSets.size(); ++group) {
                const std::vector<std::string>& names = _touchNameSets[group];
                if (std::ranges::find(names, name) != names.end()) {
                    // The set's position is the group number. There is no break, so a widget named
                    // in several sets is registered for each of them.
                    widget->RegisterTouchArea(true, static_cast<int>(group), margins);
                }
            }
        } else if (std::ranges::find(_touchNames, name) != _touchNames.end()) {
            widget->RegisterTouchArea(true, 0, margins);
        }
    }
    if (grouped) {
        const int active = InputManager::GetActiveGroup();
        if (active >= 0 && active < static_cast<int>(_touchNameSets.size())) {
            // `Update` and `TouchEntry` look only at `_touchNames`, so it has to match the group
            // that the input manager has active. If that number fits no set, the list stays as it
            // was.
            _touchNames = _touchNameSets[static_cast<std::size_t>(active)];
        }
    }
}

// Input manager, command buttons and `_touchNames` must change together, or touches would be
// matched against another group's names. The areas need no new registration, as each was
// registered with its group number. A group without a set changes nothing.
void MenuScreen::SelectClickGroup(int group) {
    if (group < 0 || group >= static_cast<int>(_touchNameSets.size())) {
        return;
    }
    InputManager::SetActiveGroup(group);
    MenuCommandPanel::AssignButtonsToGroup(group);
    _touchNames = _touchNameSets[static_cast<std::size_t>(group)];
}

// ---- Selection.

void MenuScreen::SetItemState(const std::shared_ptr<UiWidget>& widget, bool showPointer, bool highlight) {
    // Null and button sprites leave pointer and highlight where they are, yet the handlers below
    // still run. Otherwise `showPointer` off leaves the pointer in place, while `highlight` off,
    // or a widget that is no label, clears the highlight.
    if (widget && widget->GetKind() != UiWidgetKind::ButtonSprite) {
        if (showPointer) {
            SlotPanel().ShowSlot(widget, 0, MenuSlotPanel::kKeepStyle);
        }
        if (highlight && widget->GetKind() == UiWidgetKind::Label) {
            HighlightPanel().SetEntry(std::dynamic_pointer_cast<UiLabel>(widget), 0);
        } else {
            HighlightPanel().ClearEntry(0);
        }
    }
    NotifyCursorMoved();
}

void MenuScreen::SetItemByName(std::string_view name, bool showPointer, bool highlight) {
    SetItemState(FindChild<UiWidget>(name), showPointer, highlight);
}

void MenuScreen::HideSelection() {
    // A null widget empties the pointer's slot. The cursor handlers are not told, unlike in
    // `SetItemState`.
    SlotPanel().ShowSlot(nullptr, 0, MenuSlotPanel::kKeepStyle);
    HighlightPanel().ClearEntry(0);
}

// True means that the name was selected already. False covers both a fresh selection and an
// unknown name, which leaves `index` alone. With names a, b, c and index 0, the first touch on c
// sets 2 and gives false, and the second gives true.
bool MenuScreen::SelectByName(int& index, std::span<const std::string> names, std::string_view name) {
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) {
        return false;
    }
    const int position = static_cast<int>(found - names.begin());
    if (index == position) {
        return true;
    }
    // The handlers run while `index` still holds the old position.
    NotifyCursorMoved();
    index = position;
    return false;
}

// ---- Commands.

void MenuScreen::HandleListCommands(const ListCommands& commands) {
    // A touch goes before the keys: while a button is touched, no input code is read in this call.
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    int code = 0;
    if (!touched.empty()) {
        code = GetButtonCommandCode(touched, commands.confirmButtonCode);
        if (code == 0) {
            if (commands.touch) {
                commands.touch(touched);
            }
            // The name is no command button, so it is an entry of the list. It goes to the
            // screen's own handler, if there is one, and no command follows.
            return;
        }
    } else {
        code = InputManager::GetInputCode(commands.clearTap, InputManager::kGameSlot);
    }
    if (code <= 0) {
        return;
    }
    if (code == CommandCode::kConfirm) {
        if (commands.confirm) {
            commands.confirm();
        }
    } else if (code == CommandCode::kCancel) {
        if (commands.back) {
            commands.back();
        } else {
            PlaySe3();
            // Without a handler of its own, back returns to the screen on top of the stack, which
            // `ScreenId::None` stands for.
            RequestScreenObject(ScreenId::None);
        }
    } else if (code == CommandCode::kThird) {
        if (commands.close) {
            commands.close();
        } else {
            PlaySe3();
            Manager().Call5(true);
        }
    } else if (commands.other) {
        // Page buttons arrive here, as does a replaced confirm code that is none of the three
        // above. Without a handler they are dropped.
        commands.other(code);
    }
}

bool MenuScreen::TouchEntry(int& cursor, std::string_view name) {
    // A touch on the entry already under the cursor gives true without a sound, so the caller can
    // take it as the choice. A first touch only moves the cursor there.
    if (SelectByName(cursor, _touchNames, name)) {
        return true;
    }
    PlaySe17();
    return false;
}

// ---- Cursor movers.

bool MenuScreen::MoveGridCursor(int& cursor, int direction, int columns, int count, std::span<const bool> skip) {
    const CursorMove move = MoveGrid(cursor, direction, columns, count, skip);
    // The handlers run once the mover has finished with the cursor, here and in the three movers
    // below, and so after the change, unlike in `SelectByName`.
    NotifyCursorMoved(move.notifications);
    return move.moved;
}

bool MenuScreen::MovePagedGridCursor(int& cursor, int& page, int direction, int perPage, int count, int columns,
                                     int flags) {
    const CursorMove move = MovePagedGrid(cursor, page, direction, perPage, count, columns, flags);
    NotifyCursorMoved(move.notifications);
    return move.moved;
}

bool MenuScreen::MoveScrollCursor(int& cursor, int& top, int direction, int visible, int count) {
    const CursorMove move = MoveScroll(cursor, top, direction, visible, count);
    NotifyCursorMoved(move.notifications);
    return move.moved;
}

bool MenuScreen::MoveColumnCursor(int& cursor, int direction, int perColumn, int count, bool linear,
                                  std::span<const bool> skip) {
    const CursorMove move = MoveColumns(cursor, direction, perColumn, count, linear, skip);
    NotifyCursorMoved(move.notifications);
    return move.moved;
}

}  // namespace ember
