/*
 * Times the ribbon with a place's name: a change of map restarts the clock, and each active frame
 * fetches the text and turns the elapsed seconds into an opacity.
 */
#include "text/panels/map_banner.h"

#include <cmath>

#include "engine/app/time.h"
#include "engine/math/vector.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

constexpr float kFadeInEnd = 0.5f;
constexpr float kFadeOutStart = 3.0f;
constexpr float kAsGoodAsOpaque = 0.9999f;

}  // namespace

void MapBanner::Update(int mapId, int nameId) {
    if (mapId != _mapId) {
        _mapId = mapId;
        // A new map with the same name also ends a banner that is still running.
        _active = nameId != _nameId;
        _nameId = nameId;
        _seconds = 0.0f;
    }
    if (!_active) {
        return;
    }
    _text = MessageTable::GetText(MessageCategory::Place, _nameId);
    _active = !_text.empty();
    Fade();
}

void MapBanner::Fade() {
    _seconds += engine::Time::GetDeltaTime();
    _alpha = 1.0f;
    if (_seconds <= kFadeInEnd) {
        const float alpha = std::sin(engine::kPi * _seconds);
        _alpha = alpha >= kAsGoodAsOpaque ? 1.0f : alpha;
    } else if (_seconds >= kFadeOutStart) {
        // The cosine falls from 1 at 3.0 seconds to 0 at 3.5, where the banner ends; the clamp
        // keeps later values from going negative.
        _alpha = engine::Clamp01(std::cos(engine::kPi * (_seconds - kFadeOutStart)));
        _active = _active && _alpha > 0.0f;
    }
}

}  // namespace ember
