#pragma once

#include "engine/math/color.h"

namespace ember {

/// A colour laid over the whole screen that moves from one colour towards another over a number of updates, above
/// the scene and the 3D models of the map behind it (the battle's or the staged scene's background map). The end
/// colour itself is never drawn.
class ScreenFlash {
public:
    static constexpr int kQueue = 2620;
    /// Map models whose parts all lie at or above kModelFloor are moved to this base, under the flash.
    static constexpr int kModelQueue = 2605;
    static constexpr int kModelFloor = 2600;

    /// Restarts at once. A length below 1 counts as 1. Gives the step of t from one update to the next.
    float Start(int frames, engine::Color32 from, engine::Color32 to);
    void SetLength(int frames);
    void SetColors(engine::Color32 from, engine::Color32 to);
    /// Draws this update's colour and counts the update.
    void Update();

    bool IsActive() const { return _active; }
    engine::Color32 GetColor() const { return _color; }

private:
    void LowerMapModels() const;

    bool _active = false;
    engine::Color32 _color{};
    engine::Color32 _from{};
    engine::Color32 _to{};
    int _frame = 0;
    int _frameCount = 1;
    float _step = 1;
};

}  // namespace ember
