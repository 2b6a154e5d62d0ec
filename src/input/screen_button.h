#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "render/sprite_2d.h"

namespace ember {

class ScreenButton;
using ScreenButtonHandle = engine::Handle<ScreenButton>;

/// A touch button that looks after itself: it notices its presses, and draws its picture if it has one. The touch area
/// goes by the name of the button's scene object, and is a temporary one of group 0.
class ScreenButton final : public engine::Behaviour {
public:
    /// An invisible area of the virtual screen.
    static ScreenButtonHandle CreateArea(std::string_view name, int x, int y, int width, int height, bool tapEnabled);
    /// One of the menus' button pictures, at half its size, in the current language. A '$' before the picture's name
    /// asks for the Japanese one in either language, as a picture without words may.
    static ScreenButtonHandle CreateImage(std::string_view name, std::string_view image, int x, int y, int flipFlags,
                                          bool tapEnabled);
    /// Removes the touch area at once, and the button at the end of the frame.
    static void Remove(const ScreenButtonHandle& button);

    /// Gives the button its normal and pressed pictures, each drawn at half its size, and puts it at (x, y) as
    /// SetPosition does.
    void InitImage(std::string_view normal, std::string_view pressedPicture, int newX, int newY, int flipFlags);
    /// Moves a button that has a picture. A negative x counts from the right edge of the screen.
    void SetPosition(int newX, int newY);
    /// A disabled button is neither pressed nor drawn.
    void SetEnabled(bool enabled);
    void SetFlipFlags(int flags);
    /// A press made by code.
    void Press() { pressed = true; }

    void Update() override;
    void OnDestroy() override;

    /// From the tap until the finger has left every button. Readers may clear it.
    bool pressed = false;
    /// Off, only Press makes it pressed.
    bool tapEnabled = true;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

private:
    void InitArea(int newX, int newY, int newWidth, int newHeight);
    void AddSprite(std::string_view picture);

    std::vector<Sprite2D> _sprites;  ///< None, or the normal picture and the pressed one.
};

}  // namespace ember
