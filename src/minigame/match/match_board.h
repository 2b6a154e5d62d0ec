#pragma once

#include <array>

#include "render/sprite_2d.h"

namespace ember {

/// The picture behind a match: a board whose parts scroll and which slides sideways with the gauge, so that the side
/// that is winning pushes it across the screen.
class MatchBoard {
public:
    static constexpr int kScrollingParts = 14;
    /// What a scrolling texture moves each second frame.
    static constexpr float kScrollStep = 2.0f / 15.0f;

    /// Builds the board; without `pictures` it keeps only its numbers.
    void Init(int screenWidth, int screenHeight, bool pictures = false);
    /// Advances the scrolling parts.
    void Step();
    /// Draws the board where the gauge puts it; nothing before `Init` or after `Destroy`.
    void Draw();
    void SetGauge(int gauge) { _gauge = gauge; }
    void Destroy();

    int GetGauge() const { return _gauge; }
    float GetScale() const { return _scale; }
    /// How far the board stands from the middle: 480 × the scale to the left at the player's end.
    float GetX() const;
    float GetScrollOffset() const { return _offset; }
    bool IsBuilt() const { return _built; }

private:
    int _frameToggle = 0;
    int _gauge = 0;
    float _scale = 1;
    float _offset = 0;
    bool _built = false;
    bool _pictures = false;
    Sprite2D _picture;
};

}  // namespace ember
