#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "text/widgets/ui_quad.h"
#include "text/windows/window_frame.h"

namespace ember {

/// Asks whether to give up the battle. The page that owns it reads the input and names the two answers; those names
/// are also the answers' touch buttons.
class ChoiceListWindow {
public:
    /// Loads the frame, the cursor and the texts. The window starts hidden.
    void Create();
    void Destroy();
    void SetVisible(bool visible);
    bool IsVisible() const { return _visible; }
    void Draw();

    /// A name that is not in the list leaves no answer chosen.
    void SetCursorToItem(std::span<const std::string> names, std::string_view name);
    void SetCursorPosition(int x, int y) { _cursorSprite.SetPosition(x, y); }
    int GetCursor() const { return _cursor; }

    /// Sets `index` to the name's position, or to -1. False only for an empty list.
    static bool FindItem(int& index, std::span<const std::string> names, std::string_view name);
    /// Steps `index` for the up or down command, wrapping round. False for any other command.
    static bool MoveCursor(int& index, int command, int count);

    static void RegisterItemTouchAreas(std::span<const std::string> names);
    static void RemoveItemTouchAreas(std::span<const std::string> names);

private:
    void AdvancePulse();

    bool _visible = false;
    float _pulseBrightness = 1.0f;
    bool _pulseRising = false;
    int _cursor = 1;
    WindowFrame _frame;
    UiQuad _cursorSprite;
    std::array<std::string, 3> _headings;
    std::array<std::string, 2> _choices;
};

}  // namespace ember
