#pragma once

#include "engine/math/color.h"

namespace ember {

/// A colour that multiplies the map behind the battle, moving between white and black. It advances by 2 a frame, as
/// `ColorFade` does, and the frame that completes it applies the final tint, which the map keeps.
class MapTintFade {
public:
    /// From white to black.
    void StartDarken(int length);
    /// From white towards a tint without red and green, whose blue stays as the last tint left it.
    void StartDarkenKeepingBlue(int length);
    /// From the tint reached so far back to white.
    void StartRestore(int length);

    bool IsDone() const { return _counter == _length; }
    bool IsActive() const { return _active; }
    /// One frame: advances and gives the tint for the map, whose alpha is always 1.
    engine::Color Update();

private:
    int _counter = 0;
    int _length = 0;
    engine::Color _from = engine::kWhite;
    engine::Color _to = engine::kWhite;
    bool _active = false;
};

}  // namespace ember
