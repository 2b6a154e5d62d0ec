#pragma once

#include <array>
#include <memory>

#include "engine/math/vector.h"
#include "input/command_code.h"

namespace ember {

class Sprite2D;

/// The floating direction pad of the field. A finger that lands outside the touch buttons takes hold of it: a drag
/// gives a direction, a release without one confirms, and so does the tap of a second finger meanwhile.
class FieldTouchPad {
public:
    /// Of all the field's touch controls.
    static constexpr int kRenderQueue = 4500;
    static constexpr float kPlaceY = 432.0f;

    /// The pad's left edge, in the bottom left corner of the width in use or else the bottom right.
    static float PlaceX(float widthFraction, bool mirrored);
    /// Which mouse button stands in for a finger.
    static bool UsesLeftButton();

    FieldTouchPad();
    ~FieldTouchPad();

    /// Starts decoding every picture that the pad draws, so that they decode side by side.
    static void DecodePicturesSoon();

    /// `widthFraction` is how much of the screen's width is in use. A later call changes only that. The pictures are
    /// taken when the pad is first drawn: a player who never turns it on never holds them.
    void Load(float widthFraction);
    void Release();
    void Reset();

    /// Once a frame while the field takes input.
    void Update();
    /// The part of `Update` that watches for a second finger's tap.
    void TrackSecondFinger();

    /// This frame's `CommandCode`: a direction, confirm for a tap, or none.
    int GetDirection() const { return _direction; }
    bool IsSecondTap() const { return _secondTap; }

    /// In its corner of the screen.
    void Draw();
    void DrawAt(float x, float y);

private:
    static constexpr int kNoFinger = -1;
    static constexpr int kNoArrow = -1;

    /// The knob, or an arrow.
    struct Piece {
        std::unique_ptr<Sprite2D> normal;
        std::unique_ptr<Sprite2D> lit;
    };

    void FollowFinger();
    void LetGo();
    void LoadPictures();

    Piece _knobPiece;
    std::array<Piece, 4> _arrows;
    int _litArrow = kNoArrow;
    int _direction = CommandCode::kNone;
    bool _secondTap = false;
    engine::Vec2 _knob{};    ///< Virtual pixels from the pad's middle.
    engine::Vec2 _anchor{};  ///< Window pixels; what the drag is measured from.
    int _finger = kNoFinger;
    int _secondFinger = kNoFinger;
    bool _moved = false;
    float _widthFraction = 1.0f;
    bool _loaded = false;
};

}  // namespace ember
