/*
 * Starts coroutines on behalf of other code, reads colours from text, and keeps an object's
 * particles in step with the quit dialog.
 */
#include "text/panels/behaviour_util.h"

#include "core/game_main.h"
#include "core/util/parse.h"
#include "engine/platform/errors.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene_object.h"

namespace ember {

int BehaviourUtil::Run(engine::Coroutine coroutine) {
    return StartCoroutine(std::move(coroutine));
}

engine::Coroutine BehaviourUtil::EmptyRoutine() {
    // This statement alone makes the function a coroutine.
    co_return;
}

engine::Color BehaviourUtil::ParseHexColor(std::string_view text) {
    if (text.size() < std::string_view("rrggbb").size()) {
        throw engine::DataError("a colour needs six hexadecimal digits");
    }
    // Each pair of digits is one channel, so "ff8000" gives 255, 128 and 0.
    return engine::ToColor({ParseHex(text.substr(0, 2)), ParseHex(text.substr(2, 2)), ParseHex(text.substr(4, 2))});
}

void ParticlePauseOnQuit::Update() {
    const engine::ParticleSystemHandle particles = GetSceneObject()->GetComponent<engine::ParticleSystem>();
    if (!particles) {
        return;
    }
    if (GameMain::IsQuitDialogOpen()) {
        particles->Pause();
    } else {
        // Called in every frame without the dialog, not just once after it closes.
        particles->Play();
    }
}

}  // namespace ember
