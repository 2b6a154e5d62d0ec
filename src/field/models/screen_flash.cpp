/*
 * Arms a timed colour fill and paints it one update at a time. Start sets the length and colours
 * and rewinds the count; each Update blends the colours by the count, moves high map models below
 * the fill and queues the fill, until the count reaches the length and the flash goes idle.
 */
#include "field/models/screen_flash.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "field/models/model_object.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

// The subtraction is done in int, so a falling channel works too: 200 to 100 at 0.5 gives 150. The
// fraction is cut off.
std::uint8_t Between(std::uint8_t from, std::uint8_t to, float t) {
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * t));
}

}  // namespace

float ScreenFlash::Start(int frames, engine::Color32 from, engine::Color32 to) {
    SetLength(frames);
    SetColors(from, to);
    _active = true;
    return _step;
}

void ScreenFlash::SetLength(int frames) {
    _frameCount = std::max(1, frames);
    _step = 1.0f / static_cast<float>(_frameCount);
    _frame = 0;
}

void ScreenFlash::SetColors(engine::Color32 from, engine::Color32 to) {
    _from = from;
    _to = to;
}

void ScreenFlash::Update() {
    if (!_active) {
        return;
    }
    const float t = std::clamp(_step * static_cast<float>(_frame), 0.0f, 1.0f);
    _color = {Between(_from.r, _to.r, t), Between(_from.g, _to.g, t), Between(_from.b, _to.b, t),
              Between(_from.a, _to.a, t)};
    LowerMapModels();
    ScreenManager::FillScreenColor(kQueue, _color);
    // With four frames t takes the values 0, 0.25, 0.5 and 0.75.
    if (++_frame >= _frameCount) {
        _active = false;
    }
}

void ScreenFlash::LowerMapModels() const {
    // The map behind a battle or a staged scene; the field's own map is not drawn meanwhile and keeps its queues.
    const TileMap* background = GameMain::Preset().Background();
    if (background == nullptr) {
        return;
    }
    for (const auto& model : background->models) {
        if (model->GetLowestRenderQueue() >= kModelFloor) {
            model->SetRenderQueueRecursive(kModelQueue);
        }
    }
}

}  // namespace ember
