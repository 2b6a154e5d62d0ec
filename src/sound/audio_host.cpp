#include "sound/audio_host.h"

#include "sound/audio_manager.h"

namespace ember {

void AudioHost::Start() {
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
    AudioManager::Release();
}

}  // namespace ember
