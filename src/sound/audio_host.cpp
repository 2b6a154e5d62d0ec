/*
 * Passes the engine's start, frame, pause and destroy callbacks on to the static audio manager,
 * holds no state of its own, and logs the start and the release.
 */
#include "sound/audio_host.h"

#include "core/util/debug_overlay.h"
#include "sound/audio_manager.h"

namespace ember {

void AudioHost::Start() {
    DebugOverlay::AddLog("Sound: starting");
    AudioManager::Initialize();
}

void AudioHost::Update() {
    AudioManager::Update();
}

void AudioHost::OnApplicationPause(bool paused) {
    if (paused) {
        AudioManager::SuspendDriver();
    } else {
        AudioManager::ResumeDriver();
    }
}

void AudioHost::OnDestroy() {
    DebugOverlay::AddLog("Sound: releasing");
    AudioManager::Release();
}

}  // namespace ember
