#pragma once

#include <string>

#include "text/windows/window_frame.h"

namespace ember {

/// A framed caption at the top left of the screen: the notice of the battle's command pages when the special command
/// is barred. Its text is chosen in the language of the moment it is created.
class MenuHeaderPanel {
public:
    static constexpr int kX = 145;
    static constexpr int kY = 5;
    /// Wide enough for the English notice at the size of the game's text.
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 60;

    void Create();
    void Release();
    /// Only while visible.
    void Draw();
    void SetVisible(bool visible);
    bool IsVisible() const { return _visible; }
    const std::string& Caption() const { return _caption; }

private:
    WindowFrame _frame;
    bool _visible = false;
    std::string _caption;
};

/// A line over a half-transparent band near the top of the screen, naming the entry that a page works on: the
/// formation that the party stands in, on the pages that change it.
class MenuCaptionWindow {
public:
    static constexpr int kX = 155;
    static constexpr int kY = 40;
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 64;
    /// The band stops short of the frame's bottom edge.
    static constexpr int kFillShortfall = 12;

    void Create();
    void Release();
    /// Only while visible.
    void Draw();
    void SetVisible(bool visible);
    bool IsVisible() const { return _visible; }
    void SetEntryText(int row) { _text = GetEntryName(row); }
    const std::string& Text() const { return _text; }
    /// A formation's name in the current language, after the heading of its group when the formations' table has it.
    static std::string GetEntryName(int row);

private:
    WindowFrame _frame;
    std::string _text;
    bool _visible = false;
};

}  // namespace ember
