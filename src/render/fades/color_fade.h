#pragma once

#include "engine/math/color.h"

namespace ember {

/// A colour over the whole virtual screen that moves from one value to another. It advances by 2 a frame, so a length
/// of 20 lasts 10 frames. Any start replaces the fade that runs.
class ColorFade {
public:
    /// What a fade does once its counter reaches its length.
    enum class Mode { Idle = 0, Hold = 1, Release = 2 };

    void Start(int r, int g, int b, int a, int length);
    void StartFromCurrent(int r, int g, int b, int a, int length);
    void StartFromWhite(int r, int g, int b, int a, int length);
    /// From the colour that the fade moved to, back to clear, and then off.
    void Release(int length);
    /// From clear to black (or white) of that alpha, held.
    void InitFrom(int alpha, int length, bool white);
    /// From black (or white) of that alpha to clear, and then off.
    void InitTo(int alpha, int length, bool white);

    bool IsDone() const { return _counter == _length; }
    bool IsShown() const { return _mode != Mode::Idle; }
    /// One frame: advances and draws at that render queue.
    void Update(int queue);
    /// The colour that the next draw shows.
    engine::Color32 CurrentColor() const;

private:
    void Begin(engine::Color32 from, engine::Color32 to, int length, Mode mode);

    int _counter = 0;
    engine::Color32 _from{0, 0, 0, 0};
    engine::Color32 _to{0, 0, 0, 0};
    int _length = 0;
    Mode _mode = Mode::Idle;
};

}  // namespace ember
