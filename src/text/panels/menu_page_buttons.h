#pragma once

// The touch buttons of the battle command pages. Positions are world coordinates, as for all widgets.

#include <array>
#include <memory>
#include <string_view>

#include "text/widgets/ui_sprite.h"

namespace ember {

/// One button beside the page. While it has no widget, moving it or changing its picture does nothing.
class MenuPageButton {
public:
    void Destroy() { _widget.reset(); }

    bool IsVisible() const { return _visible; }
    void SetPosition(float x, float y);
    void SetScale(float scale);
    void SetTexture(const engine::TextureHandle& texture, bool resize);

protected:
    std::unique_ptr<UiButtonSprite> _widget;
    bool _visible = false;
};

/// The button that offers to give up the battle. It stays hidden while touch controls are switched off.
class MenuPageWidgetSlot : public MenuPageButton {
public:
    static constexpr std::string_view kButtonName = "page_leave";

    /// It starts hidden.
    void Load();
    /// Once a frame.
    void Refresh();

    void SetVisible(bool visible);
    /// Puts the button back in its corner.
    void ApplyOrigin();
};

/// The back button. While touch controls are switched off there is none, and only the visible flag is kept.
class MenuPageHighlight : public MenuPageButton {
public:
    static constexpr std::string_view kButtonName = "page_back";

    /// It starts hidden.
    void Create();
    void Update();

    void SetVisible(bool visible);
    /// Row 0 is above the help line and row 1 beside it. Any other is the middle of the screen.
    void MoveToRow(int row);
};

/// The buttons for the previous page, the next page and scrolling.
class MenuPageButtons {
public:
    static constexpr std::string_view kPreviousName = "page_previous";
    static constexpr std::string_view kNextName = "page_next";
    static constexpr std::string_view kScrollName = "page_scroll";

    /// They start hidden.
    void Load();
    void Release();
    void Update();
    /// Loads the buttons when their touch areas are missing: before the first use, and after the battle removed the
    /// temporary touch areas between rounds. They come back hidden.
    void RestoreTouchAreas();

    /// The two page buttons, and the key guide's hint for them.
    void SetFirstTwoEnabled(bool enabled);
    void SetThirdEnabled(bool enabled);
    void SetAllEnabled(bool enabled);

private:
    void SetEnabled(int index, bool enabled);

    std::array<std::unique_ptr<UiButtonSprite>, 3> _buttons;
};

/// Switches the three items of the menu manager's command panel that the pages borrow.
class MenuPagePanelSwitch {
public:
    /// Shows or hides the first of them.
    void SetActive(bool active);
    void SetItemActive(int item, bool active);
    static void HideItems();
    /// Hides them and gives them their blank picture.
    static void ResetItems();
    /// Runs the menu manager, if the item that was last switched is on.
    void Update();

private:
    bool _active = false;
};

}  // namespace ember
