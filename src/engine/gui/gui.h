#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

/// How a control draws its text. A panel's keyboard focus shows as another style.
struct GuiStyle {
    Color text = kWhite;
    Color hoverText = kWhite;                  ///< Under the pointer.
    float fontSize = 13.0f;                    ///< Pixels; 13 is the panels' own size.
    bool alignLeft = false;                    ///< Otherwise centred.
    Color background{0.0f, 0.0f, 0.0f, 0.0f};  ///< Behind the rows of a panel; none while transparent.
};

/// Immediate-mode panels for developers, drawn over the frame. Call these from Behaviour::OnGui.
/// Rectangles are screen pixels from the top-left corner.
class Gui {
public:
    /// The colour of the text that follows; white again in each frame.
    static void SetColor(Color color);

    static void Label(const Rect& rect, std::string_view text);
    static void Box(const Rect& rect, std::string_view text);

    static void Fill(const Rect& rect, Color color);
    /// True in the frame in which it is clicked.
    static bool Button(const Rect& rect, std::string_view text);
    /// Returns the value as the user has left it.
    static float Slider(const Rect& rect, float value, float minimum, float maximum);

    /// Opens a panel that lays out the rows below, top to bottom, and scrolls when they do not fit.
    static void BeginPanel(const Rect& rect, std::string_view title);
    static void EndPanel();

    static void Label(std::string_view text);
    static bool Button(std::string_view text);

    /// Both return the value as the user has left it.
    static bool Toggle(std::string_view text, bool value);
    static float Slider(std::string_view text, float value, float minimum, float maximum);

    // Styled forms of the controls above.
    static void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
    static bool Button(const Rect& rect, std::string_view text, const GuiStyle& style);
    static void Label(std::string_view text, const GuiStyle& style);
    static bool Button(std::string_view text, const GuiStyle& style);

    /// Shows part of a larger area, with a vertical bar. Until EndScrollView, rectangles are measured from the area's
    /// corner. Returns the scroll position as the user has left it; a position that the caller changed is taken.
    static Vec2 BeginScrollView(const Rect& rect, Vec2 scroll, Vec2 contentSize);
    static void EndScrollView();

    /// In a panel: rows that scroll within so many pixels of height, up to EndScrollRows. `toTop` scrolls back up.
    static void BeginScrollRows(float height, bool toTop);
    static void EndScrollRows();
    /// In a panel: the next control stands beside the latest, or lower down by so many pixels.
    static void SameLine();
    static void Space(float pixels);
    /// In a panel: one entry a row, of which `selected` is marked. Returns the entry clicked in this pass, or -1.
    /// Disabled entries are shown dimmed and cannot be clicked.
    static int SelectionGrid(int selected, std::span<const std::string> entries, const GuiStyle& style,
                             bool enabled = true);
    /// In a panel: a line of text that takes letters, digits, '.', '-' and '_' from the keyboard while it has the
    /// focus, which a click gives it. Never grows beyond `maxLength` characters. True when it changed.
    static bool TextField(std::string& text, int maxLength);

    /// Whether a finger, or the mouse while its button is down or comes up, stands over a panel or button of the
    /// latest pass; the game may then leave the pointer to the panels.
    static bool IsPointerOverPanel();

    /// Whether a control was used in the latest pass.
    static bool HasChanged();
};

}  // namespace engine
