#pragma once

#include <string_view>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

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

    /// Whether a control was used in the latest pass.
    static bool HasChanged();
};

}  // namespace engine
