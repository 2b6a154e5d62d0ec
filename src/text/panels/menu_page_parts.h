#pragma once

// The pieces of the battle command pages that only show something. Each is loaded when its page opens, drawn once a
// frame, and may be loaded again after its release.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/rect.h"
#include "text/windows/window_frame.h"

namespace ember {

/// The frame around a page's list.
class MenuPageFrame {
public:
    /// Where the frame stands at its tallest, six rows: no list reaches beyond it.
    static constexpr WindowRect kLargestRect{155, 106, 450, 260};
    /// Where the frame stands around a list of so many rows: a row's height each and a margin, six rows at most.
    static constexpr WindowRect RectForRows(int rows) {
        constexpr int kRowPitch = 40;
        constexpr int kMargin = 20;
        const int height = kRowPitch * rows + kMargin;
        return {kLargestRect.x, kLargestRect.y, kLargestRect.width,
                height < kLargestRect.height ? height : kLargestRect.height};
    }

    void Load();
    void Destroy() { _frame.Destroy(); }
    void Draw() { _frame.Draw(); }

    void SetVisible(bool visible) { _frame.SetVisible(visible); }
    void SetSize(int width, int height) { _frame.SetSize(width, height); }
    void SetPosition(int x, int y) { _frame.SetPosition(x, y); }
    void ResetLayout();
    const WindowRect& GetRect() const { return _frame.GetRect(); }

private:
    WindowFrame _frame;
};

/// A value and its maximum on a plaque, with a slash between them.
class MenuPagePoints {
public:
    MenuPagePoints();
    ~MenuPagePoints();

    void Load();
    void Release();
    void Draw();

    void SetValues(int value, int maximum);
    void SetVisible(bool visible) { _visible = visible; }
    /// Icon 0 is the plaque and icon 1 the slash.
    void SetIconPosition(int index, int x, int y);
    /// Where the plaque covers the screen; empty until loaded.
    engine::Rect GetPlaqueArea() const;

private:
    struct Icon {
        std::unique_ptr<Sprite2D> sprite;
        int x = 0;
        int y = 0;
    };

    std::array<Icon, 2> _icons;
    int _value = 0;
    int _maximum = 0;
    bool _visible = false;
};

/// A plaque that says whose turn it is: the party's, or one member's.
class MenuPageTitle {
public:
    MenuPageTitle();
    ~MenuPageTitle();

    void Load();
    void LoadForSelectedUnit();
    void Release();
    void Draw();

    void SetDefaultText();
    void SetTextFromSelectedUnit();
    /// By the unit's place in the battle's list of allies.
    void SetTextFromUnit(int index);
    /// Line feeds become spaces.
    void SetText(std::string_view text);
    const std::string& GetText() const { return _text; }

    /// The character whose name a unit goes by: a second form has that of the first.
    static int GetUnitNameId(int index);

    /// In English the text stays where it is.
    void SetPosition(int x, int y);
    void SetVisible(bool visible) { _visible = visible; }

private:
    std::unique_ptr<Sprite2D> _image;
    int _x = 0;
    int _y = 0;
    bool _visible = false;
    std::string _text;
};

/// Three numbers that a page fills in while the player chooses; -1 is unset.
struct MenuChoice {
    int first = 0;
    int second = 0;
    int third = 0;

    void Reset() { *this = {-1, -1, -1}; }
};

struct MenuChoicePair {
    MenuChoicePair() = default;
    /// The candidate counts only when the first value is 0.
    MenuChoicePair(int firstValue, int candidate) : first(firstValue), second(firstValue == 0 ? candidate : -1) {}

    void Reset() { *this = {-1, -1}; }

    int first = 0;
    int second = 0;
};

}  // namespace ember
