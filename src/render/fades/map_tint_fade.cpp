/*
 * Moves a tint in a straight line between two colours and hands it to the caller to apply. Each
 * start sets both ends and rewinds the counter; each update then advances it, and the one that
 * reaches the length clears the active flag but still returns the end tint.
 */
#include "render/fades/map_tint_fade.h"

#include <algorithm>

namespace ember {

void MapTintFade::StartDarken(int length) {
    _from = {1, 1, 1, _from.a};
    _to = {0, 0, 0, _to.a};
    _counter = 0;
    _length = length;
    _active = true;
}

void MapTintFade::StartDarkenKeepingBlue(int length) {
    _from = {1, 1, 1, _from.a};
    // Blue keeps the last target's value: 1 after a restore, 0 after a full darkening.
    _to = {0, 0, _to.b, _to.a};
    _counter = 0;
    _length = length;
    _active = true;
}

void MapTintFade::StartRestore(int length) {
    // The last target becomes the start, so this relies on `_to` surviving a finished fade.
    _from = {_to.r, _to.g, _to.b, _from.a};
    _to = engine::kWhite;
    _counter = 0;
    _length = length;
    _active = true;
}

engine::Color MapTintFade::Update() {
    _counter = std::min(_counter + 2, _length);
    const float t =
        _length > 0 ? std::clamp(static_cast<float>(_counter) / static_cast<float>(_length), 0.0F, 1.0F) : 1.0F;
    if (_counter == _length) {
        _active = false;
    }
    return {_from.r + (_to.r - _from.r) * t, _from.g + (_to.g - _from.g) * t, _from.b + (_to.b - _from.b) * t, 1.0F};
}

}  // namespace ember
