/*
 * Moves the pan that the player keeps along a straight line, one frame per update.
 */
#include "sound/pan_sweep.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "sound/audio_manager.h"
#include "sound/sound_player.h"

namespace ember {

void PanSweep::Update() {
    _elapsed += 1.0f;
    // A sweep of 4 frames starts a quarter of the way along.
    const float progress = _duration == 0.0f ? 1.0f : std::clamp(_elapsed / _duration, 0.0f, 1.0f);
    _player->KeepPan(AudioManager::PanAtScreenX(_startX + (_endX - _startX) * progress));
    if (_elapsed >= _duration) {
        engine::Destroy(GetSceneObject());
    }
}

}  // namespace ember
