#include <algorithm>
#include <functional>

#include "sound_driver/control/controllers.h"
#include "sound_driver/foundation/platform.h"
#include "sound_driver/sound/sound_base.h"

namespace QARN::Sd::Driver {
namespace {

// The kinds of handle that an operation suits.
using KindList = std::initializer_list<HandleKind>;
constexpr KindList kNoKind = {};
constexpr KindList kSounds = {HandleKind::Sound};
constexpr KindList kSoundsAndMusic = {HandleKind::Sound, HandleKind::Music};
constexpr KindList kSoundsAndInstruments = {HandleKind::Sound, HandleKind::Instrument};
constexpr KindList kAllKinds = {HandleKind::Sound, HandleKind::Music, HandleKind::Instrument};

bool IsZeroOneSlot(int slot) {
    return slot >= 0 && slot < kZeroOneSlots;
}

ZohtSoundState PublicState(const SoundBase& sound) {
    switch (sound.GetState()) {
        case SoundBase::Status::None:
            return ZOHT_SOUND_NONE;
        case SoundBase::Status::Ready:
            return ZOHT_SOUND_PREPARING;
        case SoundBase::Status::Suspended:
            return ZOHT_SOUND_SUSPENDED;
        default:
            return ZOHT_SOUND_PLAYING;
    }
}

}  // namespace

ZohtStatus SoundController::Check(Kinds kinds) const {
    if (_handle == 0) {
        return ZOHT_NO_HANDLE;
    }
    return std::ranges::find(kinds, KindOf(_handle)) != kinds.end() ? ZOHT_OK : ZOHT_REFUSED;
}

ZohtStatus SoundController::Queue(Kinds kinds, ACTION action) const {
    const ZohtStatus status = Check(kinds);
    action.target = _handle;
    return status < 0 ? status : ActionManager::PushAction(action);
}

template <class T, class Read>
ZohtStatus SoundController::Query(Kinds kinds, T& result, T fallback, Read read) const {
    result = fallback;
    if (const ZohtStatus status = Check(kinds); status < 0) {
        return status;
    }
    const auto lock = LockDriver();
    const SoundBase* sound = ActionManager::GetSound(_handle);
    if (sound == nullptr) {
        return ZOHT_REFUSED;
    }
    result = std::invoke(read, *sound);
    return ZOHT_OK;
}

ZohtStatus SoundController::Play(float fadeSeconds, float startSeconds, int curveIndex) const {
    if (KindOf(_handle) == HandleKind::Music) {
        // A music plays from its first section, in its first mode.
        return Queue(kSoundsAndMusic,
                     {.kind = ActionKind::PlayMusicFrom, .value = startSeconds, .seconds = fadeSeconds});
    }
    return Queue(
        kSounds,
        {.kind = ActionKind::PlaySound, .value = startSeconds, .seconds = fadeSeconds, .curveIndex = curveIndex});
}

ZohtStatus SoundController::Stop(float fadeSeconds, int curveIndex) const {
    return Queue(kAllKinds, {.kind = ActionKind::StopSound, .seconds = fadeSeconds, .curveIndex = curveIndex});
}

ZohtStatus SoundController::Suspend(float fadeSeconds, int curveIndex) const {
    return Queue(kAllKinds, {.kind = ActionKind::SuspendSound, .seconds = fadeSeconds, .curveIndex = curveIndex});
}

ZohtStatus SoundController::Resume(float fadeSeconds, int curveIndex) const {
    return Queue(kAllKinds, {.kind = ActionKind::ResumeSound, .seconds = fadeSeconds, .curveIndex = curveIndex});
}

ZohtStatus SoundController::SetVolume(float volume, float seconds, int curveIndex) const {
    return Queue(kAllKinds,
                 {.kind = ActionKind::SetVolume, .value = volume, .seconds = seconds, .curveIndex = curveIndex});
}

ZohtStatus SoundController::SetPitch(float pitch, float seconds) const {
    return Queue(kSoundsAndMusic, {.kind = ActionKind::SetPitch, .value = pitch, .seconds = seconds});
}

ZohtStatus SoundController::SetPanning(const Panning& panning, float seconds) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetPanning,
                             .value = panning.angle,
                             .spread = panning.spread,
                             .height = panning.height,
                             .seconds = seconds});
}

ZohtStatus SoundController::SetZeroOne(int slot, float value, float seconds) const {
    return Queue(IsZeroOneSlot(slot) ? kSoundsAndMusic : kNoKind,
                 {.kind = ActionKind::SetZeroOne, .slot = slot, .value = value, .seconds = seconds});
}

ZohtStatus SoundController::SetSwitchValue(float value) const {
    return Queue(kSoundsAndInstruments, {.kind = ActionKind::SetSwitchValue, .value = value});
}

ZohtStatus SoundController::SetPanSmoothing(bool smooth) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetPanSmoothing, .flag = smooth});
}

ZohtStatus SoundController::SetVolumeSmoothing(bool smooth) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetVolumeSmoothing, .flag = smooth});
}

ZohtStatus SoundController::SetEnableLowpass(bool enable) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetEnableLowpass, .flag = enable});
}

ZohtStatus SoundController::SetLowpassValue(float value, float seconds) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetLowpassValue, .value = value, .seconds = seconds});
}

ZohtStatus SoundController::SetDistance(float distance) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetDistance, .value = distance});
}

ZohtStatus SoundController::SetAudibleDistanceRate(float rate) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetAudibleDistanceRate, .value = rate});
}

ZohtStatus SoundController::SetOuterDistanceRate(float rate) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetOuterDistanceRate, .value = rate});
}

ZohtSoundState SoundController::GetState() const {
    ZohtSoundState state{};
    Query(kAllKinds, state, ZOHT_SOUND_NONE, PublicState);
    return state;
}

ZohtHandle SoundController::GetParentBankHandle() const {
    ZohtHandle bank{};
    Query(kAllKinds, bank, ZohtHandle{0}, &SoundBase::GetParentBankHandle);
    return bank;
}

ZohtStatus SoundController::GetPlayLength(float& seconds) const {
    return Query(kAllKinds, seconds, 0.0f,
                 [](const SoundBase& sound) { return sound.GetSoundInterface().GetPlayLength(); });
}

ZohtStatus SoundController::GetElapsedTime(float& seconds) const {
    return Query(kSounds, seconds, 0.0f, &SoundBase::GetElapsedTime);
}

ZohtStatus SoundController::GetVolume(float& volume) const {
    return Query(kAllKinds, volume, 0.0f, &SoundBase::GetVolume);
}

ZohtStatus SoundController::GetPitch(float& pitch) const {
    return Query(kAllKinds, pitch, 1.0f, &SoundBase::GetPitch);
}

ZohtStatus SoundController::GetPanning(Panning& panning) const {
    return Query(kAllKinds, panning, Panning{.angle = 1.0f}, &SoundBase::GetPanning);
}

ZohtStatus SoundController::GetZeroOne(int slot, float& value) const {
    return Query(IsZeroOneSlot(slot) ? kSoundsAndMusic : kNoKind, value, 0.0f,
                 [slot](const SoundBase& sound) { return sound.GetZeroOne(slot); });
}

ZohtStatus SoundController::GetSwitchValue(float& value) const {
    return Query(kSoundsAndInstruments, value, 0.0f, &SoundBase::GetSwitchValue);
}

ZohtStatus SoundController::GetPanSmoothing(bool& smooth) const {
    return Query(kAllKinds, smooth, false, &SoundBase::GetPanSmoothing);
}

ZohtStatus SoundController::GetVolumeSmoothing(bool& smooth) const {
    return Query(kAllKinds, smooth, false, &SoundBase::GetVolumeSmoothing);
}

ZohtStatus SoundController::GetEnableLowpass(bool& enabled) const {
    return Query(kAllKinds, enabled, false, &SoundBase::GetEnableLowpass);
}

ZohtStatus SoundController::GetLowpassValue(float& value) const {
    return Query(kAllKinds, value, 1.0f, &SoundBase::GetLowpassValue);
}

ZohtStatus SoundController::GetDistance(float& distance) const {
    return Query(kAllKinds, distance, 0.0f, [](const SoundBase& sound) { return sound.Distances().distance; });
}

}  // namespace QARN::Sd::Driver
