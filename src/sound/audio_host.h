#pragma once

#include "engine/scene/behaviour.h"

namespace ember {

/// Runs the audio manager in a scene that does without the game's own start-up.
class AudioHost final : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
};

}  // namespace ember
