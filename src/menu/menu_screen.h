#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "menu/cursor_movers.h"
#include "menu/screen_id.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_widget.h"

namespace ember {

class MenuCommandPanel;
class MenuFivePanel;
class MenuGridPanel;
class MenuManager;
class MenuSlotPanel;
class UiLabel;

/// The shared panels that the manager lends to every screen it builds.
struct MenuPanels {
    std::shared_ptr<MenuSlotPanel> slots;
    std::shared_ptr<MenuFivePanel> highlights;
    std::shared_ptr<MenuCommandPanel> commands;
    std::shared_ptr<MenuGridPanel> guide;
};

/// What a list screen does with the player's commands, for `MenuScreen::HandleListCommands`. A command left empty
/// does nothing, except back and close, which have the same meaning on every list.
struct ListCommands {
    std::function<void()> confirm;
    /// Empty: the back cue and one screen back.
    std::function<void()> back;
    /// Empty: the back cue and the menu closes to the field.
    std::function<void()> close;
    /// Every other code: the moves, the page keys and buttons, and the screen's own commands.
    std::function<void(int code)> other;
    /// A touch on anything but the command and page buttons, mostly one of the list's entries.
    std::function<void(std::string_view name)> touch;
    /// The code that the confirm button stands for; on some screens it gives the fourth command.
    int confirmButtonCode = 0;
    /// Reads the keys with their tap cleared.
    bool clearTap = false;
};

/// One menu screen. The manager builds it by number, lends it the shared panels, opens it, updates it every frame
/// while no change of screen is under way, draws it every frame, and closes it when another takes over. A screen that
/// was left for another stays on the manager's stack and is opened again on the way back, so it keeps its cursors in
/// its fields and builds its widgets anew in `OnOpen`.
class MenuScreen {
public:
    using CursorMovedHandler = std::function<void()>;

    explicit MenuScreen(ScreenId id);
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;
    virtual ~MenuScreen();

    void SetPanels(const MenuPanels& panels) { _panels = panels; }

    /// Builds the prefab, registers its touch areas, then `OnOpen`.
    void Open();
    /// `OnClose`, then the prefab goes.
    void Close();
    /// `OnUpdate`, then the pointer follows a released touch area.
    void Update();
    /// Every frame, also while a change of screen or a close is under way.
    void LateUpdate();

    bool IsOpen() const { return _isOpen; }
    ScreenId GetScreenId() const { return _screenId; }
    const std::shared_ptr<UiGroup>& GetRoot() const { return _root; }
    /// Listeners hear of every move of a cursor and of every selection.
    void AddCursorMovedHandler(CursorMovedHandler handler) { _onCursorMoved.push_back(std::move(handler)); }
    std::size_t GetCursorMovedHandlerCount() const { return _onCursorMoved.size(); }

    // ---- Child widgets. Each gives null, or does nothing, without a prefab or without that child.

    /// Throws `DataError` for a child of another class.
    template <typename Widget>
    std::shared_ptr<Widget> FindChild(std::string_view name) const {
        return _root && FindChildWidget(name) ? _root->FindChild<Widget>(name) : nullptr;
    }
    std::shared_ptr<UiWidget> FindChildWidget(std::string_view name) const;
    /// The names that the screen looked for under its prefab and did not find: a prefab and its screen that
    /// disagree. Children that a screen makes itself are not looked up before they exist.
    const std::vector<std::string>& GetMissingChildren() const { return _missingChildren; }
    template <typename Widget>
    std::vector<std::shared_ptr<Widget>> GetAllWidgets() const {
        std::vector<std::shared_ptr<Widget>> widgets;
        if (_root) {
            for (const std::shared_ptr<UiWidget>& child : _root->GetChildren()) {
                if (auto typed = std::dynamic_pointer_cast<Widget>(child)) {
                    widgets.push_back(std::move(typed));
                }
            }
        }
        return widgets;
    }

    /// The names of the six command buttons, and of the page buttons that screens with pages have.
    static constexpr std::string_view kNextPageButton = "btn_page_next";
    static constexpr std::string_view kPrevPageButton = "btn_page_previous";
    static constexpr std::string_view kMemberPortrait = "icon_none_Member";
    static constexpr std::string_view kMemberName = "msg_character_none_Name";

protected:
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}

    MenuManager& Manager() const;
    /// For a screen without a prefab, which builds its page itself; the manager must hold it among its shared
    /// objects, and closing removes it as it would a prefab's.
    void SetRoot(std::shared_ptr<UiGroup> root) { _root = std::move(root); }
    MenuSlotPanel& SlotPanel() const { return *_panels.slots; }
    MenuFivePanel& HighlightPanel() const { return *_panels.highlights; }
    MenuCommandPanel& CommandPanel() const { return *_panels.commands; }
    MenuGridPanel& GuidePanel() const { return *_panels.guide; }

    // ---- Changes of screen.
    void RequestScreen(ScreenId id, bool clearStack);
    /// Back to that screen on the stack; `ScreenId::None` is the one below.
    void RequestScreenObject(ScreenId id);
    /// 1 is the screen that was current before this one.
    MenuScreen* GetStackedScreen(int n) const;
    /// The `n`-th stacked screen of that class, nearest first (see `MenuManager::FindStackedScreen`).
    template <typename Screen>
    Screen* FindStackedScreen(int n = 1) const;

    // ---- Commands.
    /// One frame of a list's input: a released touch, else the keys of the game's own slot. A touch on a command or
    /// page button counts as the key it stands for, so that each command is written once whichever way it came.
    void HandleListCommands(const ListCommands& commands);

    // ---- Touch areas.
    void RegisterClickTargets();
    void SetTouchMargin(std::string_view name, int top, int right, int bottom, int left);
    void SelectClickGroup(int group);

    // ---- Selection: the shared pointer and the blinking copy of a label.
    void SetItemState(const std::shared_ptr<UiWidget>& widget, bool showPointer, bool highlight);
    void SetItemByName(std::string_view name, bool showPointer, bool highlight);
    void HideSelection();
    /// True when the touched entry already was the selected one, which callers take as a confirmation.
    bool SelectByName(int& index, std::span<const std::string> names, std::string_view name);
    /// A touch on one of `_touchNames`: true when it was the chosen one already, which confirms; otherwise the cursor
    /// goes to it, or stays for any other name, with the move cue.
    bool TouchEntry(int& cursor, std::string_view name);

    // ---- Cursor movers (see cursor_movers.h); each tells the listeners of every step.
    bool MoveGridCursor(int& cursor, int direction, int columns, int count, std::span<const bool> skip = {});
    bool MovePagedGridCursor(int& cursor, int& page, int direction, int perPage, int count, int columns, int flags);
    bool MoveScrollCursor(int& cursor, int& top, int direction, int visible, int count);
    bool MoveColumnCursor(int& cursor, int direction, int perColumn, int count, bool linear,
                          std::span<const bool> skip = {});

    // ---- Command and page buttons; in the key guide while the option flag is on.
    void SetCommandButton(int index, int icon);
    void SetCommandButtons(int icon0, int icon1, int icon2, bool pageGuide);
    void SetPageButtonsEnabled(bool enabled, bool updateGuide);
    /// Starts decoding the picture that the prefab's sprite or button of that name loads when the screen is built,
    /// and has it sent to the device before that; a name that loads none asks for nothing.
    static void DecodeWidgetPictureSoon(std::string_view widgetName);

    // ---- Labels and layout.
    void SetLabelMessageId(std::string_view name, int id);
    void SetLabelMessage(std::string_view name, int category, int id);
    void SetLabelAlignment(std::string_view name, int alignment);
    static void SetLocalX(UiWidget* widget, float x);
    static void AddLocalX(UiWidget* widget, float dx);
    static void SetLocalY(UiWidget* widget, float y);
    static void AddLocalY(UiWidget* widget, float dy);
    void SetChildLocalX(std::string_view name, float x);
    void MoveChildLocalX(std::string_view name, float dx);
    void SetChildLocalY(std::string_view name, float y);
    void MoveChildLocalY(std::string_view name, float dy);
    /// A list's page, a slash and the count of pages, on the three children named `kPageLabel`, `kPageSlash` and
    /// `kPageCountLabel`, in the list's light blue.
    static constexpr std::string_view kPageLabel = "msg_system_none_Page_center";
    static constexpr std::string_view kPageSlash = "msg_system_none_PageSlash_center";
    static constexpr std::string_view kPageCountLabel = "msg_system_none_PageCount_center";
    void ShowPageCount(int pages) const;
    void ShowPageNumber(int page) const;
    /// The figure and the name of the member at that party slot, on the children named `kMemberPortrait` and
    /// `kMemberName`; both are hidden for a slot past the party.
    void ShowMemberSlot(int partySlot) const;
    /// A caption with an icon before it: the icon takes the label's left edge, and the label, written from its left,
    /// follows a little after the icon.
    static void PlaceLabelAfterIcon(UiLabel& label, UiRectWidget& icon);
    /// The same for the header children of that label and icon, where the screen has both.
    void PlaceHeader(std::string_view labelName, std::string_view iconName) const;

    // ---- Sound cues of menu category 1.
    static void PlaySe2();  ///< Refused.
    static void PlaySe3();  ///< Back and cancel.
    static void PlaySe5();
    static void PlaySe6();  ///< Back to a stacked screen.
    static void PlaySe7();
    static void PlaySe10();
    static void PlaySe17();  ///< A cursor move, or a touch on another entry.

    void NotifyCursorMoved(int times = 1) const;

    std::string _prefabName;
    std::vector<std::string> _touchNames;
    std::vector<std::vector<std::string>> _touchNameSets;
    bool _clickInput = true;
    bool _destroyRootOnClose = true;

private:
    void ReadTouchMargins(const std::string& name, TouchMargins& margins) const;

    std::vector<CursorMovedHandler> _onCursorMoved;
    std::shared_ptr<UiGroup> _root;
    MenuPanels _panels;
    ScreenId _screenId;
    bool _isOpen = false;
    std::map<std::string, TouchMargins, std::less<>> _touchMargins;
    mutable std::vector<std::string> _missingChildren;
};

}  // namespace ember
