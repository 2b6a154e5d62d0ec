// A colour that covers the whole screen for a while.

#include "render/fades/color_fade.h"

#include <algorithm>

#include "render/screen_manager.h"

namespace ember {
namespace {

// Counter units a frame. Lengths are given in these units, not in frames.
constexpr int kStep = 2;

engine::Color32 Grey(int value, int alpha) {
    return {value, value, value, alpha};
}

// The result is cut towards zero, so halfway from 0 to 255 gives 127. At t = 1 it is exactly `to`,
// for values in the range of a colour.
int Blend(int from, int to, float t) {
    return static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * t);
}

}  // namespace

void ColorFade::Begin(engine::Color32 from, engine::Color32 to, int length, Mode mode) {
    _counter = 0;
    _from = from;
    _to = to;
    _length = length;
    _mode = mode;
}

// The colour channels rise along with alpha, since the start is clear black: halfway to an opaque
// red, the colour is {127, 0, 0, 127}.
void ColorFade::Start(int r, int g, int b, int a, int length) {
    Begin({0, 0, 0, 0}, {r, g, b, a}, length, Mode::Hold);
}

// It starts at the target of the fade before, even if that fade was still on its way there.
void ColorFade::StartFromCurrent(int r, int g, int b, int a, int length) {
    Begin(_to, {r, g, b, a}, length, Mode::Hold);
}

void ColorFade::StartFromWhite(int r, int g, int b, int a, int length) {
    Begin({255, 255, 255, 0}, {r, g, b, a}, length, Mode::Hold);
}

void ColorFade::Release(int length) {
    Begin(_to, {0, 0, 0, 0}, length, Mode::Release);
}

void ColorFade::InitFrom(int alpha, int length, bool white) {
    const int value = white ? 255 : 0;
    Begin(Grey(value, 0), Grey(value, alpha), length, Mode::Hold);
}

void ColorFade::InitTo(int alpha, int length, bool white) {
    const int value = white ? 255 : 0;
    Begin(Grey(value, alpha), Grey(value, 0), length, Mode::Release);
}

// A length of 0 or less counts as complete, which also keeps the division from meeting a zero.
engine::Color32 ColorFade::CurrentColor() const {
    const float t =
        _length <= 0 ? 1.0F : std::clamp(static_cast<float>(_counter) / static_cast<float>(_length), 0.0F, 1.0F);
    return {Blend(_from.r, _to.r, t), Blend(_from.g, _to.g, t), Blend(_from.b, _to.b, t), Blend(_from.a, _to.a, t)};
}

void ColorFade::Update(int queue) {
    // The cap makes the counter land exactly on the length, as the equality tests here and in
    // `IsDone` need: a length of 5 runs 2, 4, 5.
    _counter = std::min(_counter + kStep, _length);
    if (_mode == Mode::Idle) {
        return;
    }
    // A finished release has reached a clear colour, so it switches off without drawing. A held
    // fade goes on drawing its target each frame.
    if (_mode == Mode::Release && _counter == _length) {
        _mode = Mode::Idle;
        return;
    }
    ScreenManager::FillScreenColor(queue, CurrentColor());
}

}  // namespace ember
