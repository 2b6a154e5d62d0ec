#pragma once

#include <memory>

#include "engine/scene/behaviour.h"

namespace ember {

class SoundPlayer;

/// Moves a sound effect across the screen, then destroys its own scene object.
class PanSweep final : public engine::Behaviour {
public:
    PanSweep(std::shared_ptr<SoundPlayer> player, int frames, float startX, float endX)
        : _startX(startX), _endX(endX), _duration(static_cast<float>(frames)), _player(std::move(player)) {}

    void Update() override;

private:
    float _startX;
    float _endX;
    float _elapsed = 0.0f;  ///< Frames, as is the duration.
    float _duration;
    std::shared_ptr<SoundPlayer> _player;
};

}  // namespace ember
