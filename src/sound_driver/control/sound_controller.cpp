/*
 * Carries out a controller's operations for a handle, which may name a plain sound, a music, an
 * instrument or a positional object. Changes to the first three go through Queue, which checks the
 * handle's kind and pushes an action; queries go through Query, which checks the kind and then
 * reads the sound under the driver's lock. Positional handles are branched off beforehand to the
 * Lay functions, which queue an action for the object or read it. The controller itself only holds
 * the handle, so a sound may be gone by the time it is asked for.
 */
#include <algorithm>
#include <functional>

#include "sound_driver/control/controllers.h"
#include "sound_driver/foundation/platform.h"
#include "sound_driver/positional/sound_object.h"
#include "sound_driver/sound/sound_base.h"

namespace QARN::Sd::Driver {
namespace {

// The kinds of handle that an operation suits.
using KindList = std::initializer_list<HandleKind>;
// An empty list makes Check refuse every handle but 0, which still gets ZOHT_NO_HANDLE. The
// zero-one methods use it to turn a bad slot into an ordinary refusal.
constexpr KindList kNoKind = {};
constexpr KindList kSounds = {HandleKind::Sound};
constexpr KindList kSoundsAndMusic = {HandleKind::Sound, HandleKind::Music};
constexpr KindList kSoundsAndInstruments = {HandleKind::Sound, HandleKind::Instrument};
// Positional is left out on purpose of these checks: an operation that has no branch of its own
// for it refuses such a handle.
constexpr KindList kAllKinds = {HandleKind::Sound, HandleKind::Music, HandleKind::Instrument};

bool IsZeroOneSlot(int slot) {
    return slot >= 0 && slot < kZeroOneSlots;
}

// Active, and any other state without a case here, reads as playing.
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

bool IsPositional(ZohtHandle handle) {
    return KindOf(handle) == HandleKind::Positional;
}

/// A positional object answers for itself what does not need its sound; the rest its sound answers, once it has one.
template <class T, class Read>
ZohtStatus ReadPositional(ZohtHandle handle, T& result, T fallback, Read read) {
    // Set before the object is looked up, so that the caller has a defined value even if the read
    // fails.
    result = fallback;
    return Lay::ReadObject(handle, [&](const Lay::SoundSourceObject& object) { return read(object, result); });
}

// An object without a sound gives ZOHT_REFUSED and the fallback. Otherwise the reader calls the
// same getter on the sound's own controller, which takes the ordinary path through Query. The
// positional layer's lock is thus taken before the driver's, and that order must hold everywhere.
template <class T, class Read>
ZohtStatus ReadPositionalSound(ZohtHandle handle, T& result, T fallback, Read read) {
    return ReadPositional(handle, result, fallback, [&](const Lay::SoundSourceObject& object, T& value) {
        return object.GetSoundHandle() != 0 ? read(object.Sound(), value) : ZOHT_REFUSED;
    });
}

/// The object's own states up to suspended read as they are; a finished object still reads as playing.
ZohtSoundState PositionalState(const Lay::SoundSourceObject& object) {
    const auto state = static_cast<int>(object.GetState());
    // The cast relies on both enums numbering their states alike up to suspended; a new state
    // inserted in either one would break it.
    return state <= ZOHT_SOUND_SUSPENDED ? static_cast<ZohtSoundState>(state) : ZOHT_SOUND_PLAYING;
}

}  // namespace

// Looks at the handle's value alone, so it needs no lock and cannot tell whether the sound still
// exists. Zero is tested first, to give it a status of its own.
ZohtStatus SoundController::Check(Kinds kinds) const {
    if (_handle == 0) {
        return ZOHT_NO_HANDLE;
    }
    return std::ranges::find(kinds, KindOf(_handle)) != kinds.end() ? ZOHT_OK : ZOHT_REFUSED;
}

// Negative statuses are the failures. A handle of the wrong kind is turned away here and queues
// nothing. The target is always set from the handle, so callers leave it out.
ZohtStatus SoundController::Queue(Kinds kinds, ACTION action) const {
    const ZohtStatus status = Check(kinds);
    action.target = _handle;
    return status < 0 ? status : ActionManager::PushAction(action);
}

// `read` may be a lambda, a function or a pointer to a member such as &SoundBase::GetVolume, since
// std::invoke accepts them all. The result is set to the fallback first, so every early return
// leaves it defined.
template <class T, class Read>
ZohtStatus SoundController::Query(Kinds kinds, T& result, T fallback, Read read) const {
    result = fallback;
    if (const ZohtStatus status = Check(kinds); status < 0) {
        return status;
    }
    const auto lock = LockDriver();
    // The lock is held until the return, so the sound cannot be changed by others who take it
    // during the read. A handle of the right kind whose sound is not found is refused.
    const SoundBase* sound = ActionManager::GetSound(_handle);
    if (sound == nullptr) {
        return ZOHT_REFUSED;
    }
    result = std::invoke(read, *sound);
    return ZOHT_OK;
}

// The curve goes along for plain sounds only; the actions for a positional object or a music do
// not carry it.
ZohtStatus SoundController::Play(float fadeSeconds, float startSeconds, int curveIndex) const {
    if (IsPositional(_handle)) {
        return Lay::QueueObjectAction(_handle, Lay::ActionType::Activate, {fadeSeconds, startSeconds});
    }
    if (KindOf(_handle) == HandleKind::Music) {
        // A music plays from its first section, in its first mode.
        return Queue(kSoundsAndMusic,
                     {.kind = ActionKind::PlayMusicFrom, .value = startSeconds, .seconds = fadeSeconds});
    }
    // Sounds alone are accepted at this point, so an instrument's handle is refused, although it
    // can be stopped, suspended and resumed.
    return Queue(
        kSounds,
        {.kind = ActionKind::PlaySound, .value = startSeconds, .seconds = fadeSeconds, .curveIndex = curveIndex});
}

ZohtStatus SoundController::Stop(float fadeSeconds, int curveIndex) const {
    // For a positional object a stop is queued as its Destroy action, with the fade but without
    // the curve.
    if (IsPositional(_handle)) {
        return Lay::QueueObjectAction(_handle, Lay::ActionType::Destroy, {fadeSeconds});
    }
    return Queue(kAllKinds, {.kind = ActionKind::StopSound, .seconds = fadeSeconds, .curveIndex = curveIndex});
}

ZohtStatus SoundController::Suspend(float fadeSeconds, int curveIndex) const {
    if (IsPositional(_handle)) {
        return Lay::QueueObjectAction(_handle, Lay::ActionType::Suspend, {fadeSeconds});
    }
    return Queue(kAllKinds, {.kind = ActionKind::SuspendSound, .seconds = fadeSeconds, .curveIndex = curveIndex});
}

ZohtStatus SoundController::Resume(float fadeSeconds, int curveIndex) const {
    if (IsPositional(_handle)) {
        return Lay::QueueObjectAction(_handle, Lay::ActionType::Resume, {fadeSeconds});
    }
    return Queue(kAllKinds, {.kind = ActionKind::ResumeSound, .seconds = fadeSeconds, .curveIndex = curveIndex});
}

// The positional form lists volume before time, in the order in which the object's action takes
// them.
ZohtStatus SoundController::SetVolume(float volume, float seconds, int curveIndex) const {
    if (IsPositional(_handle)) {
        return Lay::QueueObjectAction(_handle, Lay::ActionType::SetVolume, {volume, seconds});
    }
    return Queue(kAllKinds,
                 {.kind = ActionKind::SetVolume, .value = volume, .seconds = seconds, .curveIndex = curveIndex});
}

ZohtStatus SoundController::SetPitch(float pitch, float seconds) const {
    if (IsPositional(_handle)) {
        return Lay::QueueObjectAction(_handle, Lay::ActionType::SetPitch, {pitch, seconds});
    }
    // Instruments are refused here, while GetPitch does accept them.
    return Queue(kSoundsAndMusic, {.kind = ActionKind::SetPitch, .value = pitch, .seconds = seconds});
}

// The three parts of the panning travel in separate fields of one action, so they are changed
// together. A positional handle is refused, although GetPanning can read through it.
ZohtStatus SoundController::SetPanning(const Panning& panning, float seconds) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetPanning,
                             .value = panning.angle,
                             .spread = panning.spread,
                             .height = panning.height,
                             .seconds = seconds});
}

ZohtStatus SoundController::SetZeroOne(int slot, float value, float seconds) const {
    if (IsPositional(_handle)) {
        return Lay::QueueObjectAction(_handle, Lay::ActionType::SetZeroOne, {value, seconds}, {slot, 0});
    }
    // Slot -1 on a sound's handle selects the empty list and so gives ZOHT_REFUSED, and nothing is
    // queued under a slot out of range.
    return Queue(IsZeroOneSlot(slot) ? kSoundsAndMusic : kNoKind,
                 {.kind = ActionKind::SetZeroOne, .slot = slot, .value = value, .seconds = seconds});
}

ZohtStatus SoundController::SetSwitchValue(float value) const {
    if (IsPositional(_handle)) {
        return Lay::QueueObjectAction(_handle, Lay::ActionType::SetSwitchValue, {value});
    }
    // A music is refused here and in GetSwitchValue alike.
    return Queue(kSoundsAndInstruments, {.kind = ActionKind::SetSwitchValue, .value = value});
}

// From here to SetOuterDistanceRate there is no branch for positional objects, so Check refuses
// their handles.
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

// Unlike volume, pitch or panning, the distance goes without a time of change.
ZohtStatus SoundController::SetDistance(float distance) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetDistance, .value = distance});
}

ZohtStatus SoundController::SetAudibleDistanceRate(float rate) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetAudibleDistanceRate, .value = rate});
}

ZohtStatus SoundController::SetOuterDistanceRate(float rate) const {
    return Queue(kAllKinds, {.kind = ActionKind::SetOuterDistanceRate, .value = rate});
}

ZohtStatus SoundController::SetPosition(float x, float y, float z) const {
    // The positions concern the positional layer alone. Every non-zero handle is passed to it,
    // whatever its kind, so only zero is answered here.
    return _handle == 0 ? ZOHT_NO_HANDLE : Lay::QueueObjectAction(_handle, Lay::ActionType::SetPosition, {x, y, z});
}

ZohtStatus SoundController::MovePosition(float x, float y, float z) const {
    return _handle == 0 ? ZOHT_NO_HANDLE : Lay::QueueObjectAction(_handle, Lay::ActionType::MovePosition, {x, y, z});
}

ZohtStatus SoundController::AddPosition(float x, float y, float z, bool flag) const {
    // The empty braces stand for the whole-number arguments, which this action does not use; they
    // are there so that `flag` can follow.
    return _handle == 0 ? ZOHT_NO_HANDLE
                        : Lay::QueueObjectAction(_handle, Lay::ActionType::AddPosition, {x, y, z}, {}, flag);
}

// The status is dropped, so ZOHT_SOUND_NONE also covers a zero handle and a sound that is no
// longer found.
ZohtSoundState SoundController::GetState() const {
    ZohtSoundState state{};
    if (IsPositional(_handle)) {
        ReadPositional(_handle, state, ZOHT_SOUND_NONE,
                       [](const Lay::SoundSourceObject& object, ZohtSoundState& value) {
                           value = PositionalState(object);
                           return ZOHT_OK;
                       });
        return state;
    }
    Query(kAllKinds, state, ZOHT_SOUND_NONE, PublicState);
    return state;
}

// Has no status to return either: 0 means that there is no bank to name or that the handle could
// not be read.
ZohtHandle SoundController::GetParentBankHandle() const {
    ZohtHandle bank{};
    if (IsPositional(_handle)) {
        ReadPositional(_handle, bank, ZohtHandle{0}, [](const Lay::SoundSourceObject& object, ZohtHandle& value) {
            value = object.GetParentBankHandle();
            return ZOHT_OK;
        });
        return bank;
    }
    Query(kAllKinds, bank, ZohtHandle{0}, &SoundBase::GetParentBankHandle);
    return bank;
}

ZohtStatus SoundController::GetPlayLength(float& seconds) const {
    if (IsPositional(_handle)) {
        // The length stands in the source's record, so an object out of range, with no sound yet, still knows it.
        return ReadPositional(_handle, seconds, 0.0f, [](const Lay::SoundSourceObject& object, float& out) {
            SOUNDPARAMETERS parameters;
            const ZohtStatus status = object.GetSourceParameters(parameters);
            // Copied only on success; otherwise `out` keeps the fallback of 0 and the object's own
            // status is passed on.
            if (status == ZOHT_OK) {
                out = parameters.record.playLength;
            }
            return status;
        });
    }
    return Query(kAllKinds, seconds, 0.0f,
                 [](const SoundBase& sound) { return sound.GetSoundInterface().GetPlayLength(); });
}

// Plain sounds only. If a positional object holds a music, the inner call is refused for the same
// reason.
ZohtStatus SoundController::GetElapsedTime(float& seconds) const {
    if (IsPositional(_handle)) {
        return ReadPositionalSound(_handle, seconds, 0.0f,
                                   [](const SoundController& sound, float& out) { return sound.GetElapsedTime(out); });
    }
    return Query(kSounds, seconds, 0.0f, &SoundBase::GetElapsedTime);
}

// The object is asked for its own volume, so no sound is required here, unlike in GetElapsedTime.
ZohtStatus SoundController::GetVolume(float& volume) const {
    if (IsPositional(_handle)) {
        return ReadPositional(_handle, volume, 0.0f, [](const Lay::SoundSourceObject& object, float& value) {
            return object.GetVolume(value);
        });
    }
    return Query(kAllKinds, volume, 0.0f, &SoundBase::GetVolume);
}

// The fallback is 1, not 0 as for the volume, so a caller that ignores the status is not left with
// a pitch of 0.
ZohtStatus SoundController::GetPitch(float& pitch) const {
    if (IsPositional(_handle)) {
        return ReadPositional(_handle, pitch, 1.0f, [](const Lay::SoundSourceObject& object, float& value) {
            return object.GetPitch(value);
        });
    }
    return Query(kAllKinds, pitch, 1.0f, &SoundBase::GetPitch);
}

ZohtStatus SoundController::GetPanning(Panning& panning) const {
    if (IsPositional(_handle)) {
        // On failure the angle reads as 1 and the other fields keep their defaults.
        return ReadPositionalSound(_handle, panning, Panning{.angle = 1.0f},
                                   [](const SoundController& sound, Panning& out) { return sound.GetPanning(out); });
    }
    return Query(kAllKinds, panning, Panning{.angle = 1.0f}, &SoundBase::GetPanning);
}

ZohtStatus SoundController::GetZeroOne(int slot, float& value) const {
    if (IsPositional(_handle)) {
        return ReadPositional(_handle, value, 0.0f, [slot](const Lay::SoundSourceObject& object, float& out) {
            return object.GetZeroOne(slot, out);
        });
    }
    // Mirrors SetZeroOne: a bad slot picks the empty list, so GetZeroOne is never called on the
    // sound with it.
    return Query(IsZeroOneSlot(slot) ? kSoundsAndMusic : kNoKind, value, 0.0f,
                 [slot](const SoundBase& sound) { return sound.GetZeroOne(slot); });
}

ZohtStatus SoundController::GetSwitchValue(float& value) const {
    if (IsPositional(_handle)) {
        return ReadPositional(_handle, value, 0.0f, [](const Lay::SoundSourceObject& object, float& out) {
            return object.GetSwitchValue(out);
        });
    }
    return Query(kSoundsAndInstruments, value, 0.0f, &SoundBase::GetSwitchValue);
}

// Works on a positional handle once the object has a sound, whereas SetPanSmoothing refuses such a
// handle. The volume smoothing and low-pass pairs behave alike.
ZohtStatus SoundController::GetPanSmoothing(bool& smooth) const {
    if (IsPositional(_handle)) {
        return ReadPositionalSound(_handle, smooth, false,
                                   [](const SoundController& sound, bool& out) { return sound.GetPanSmoothing(out); });
    }
    return Query(kAllKinds, smooth, false, &SoundBase::GetPanSmoothing);
}

ZohtStatus SoundController::GetVolumeSmoothing(bool& smooth) const {
    if (IsPositional(_handle)) {
        return ReadPositionalSound(_handle, smooth, false, [](const SoundController& sound, bool& out) {
            return sound.GetVolumeSmoothing(out);
        });
    }
    return Query(kAllKinds, smooth, false, &SoundBase::GetVolumeSmoothing);
}

ZohtStatus SoundController::GetEnableLowpass(bool& enabled) const {
    if (IsPositional(_handle)) {
        return ReadPositionalSound(_handle, enabled, false,
                                   [](const SoundController& sound, bool& out) { return sound.GetEnableLowpass(out); });
    }
    return Query(kAllKinds, enabled, false, &SoundBase::GetEnableLowpass);
}

// Falls back to 1, also for an object that has no sound yet.
ZohtStatus SoundController::GetLowpassValue(float& value) const {
    if (IsPositional(_handle)) {
        return ReadPositionalSound(_handle, value, 1.0f,
                                   [](const SoundController& sound, float& out) { return sound.GetLowpassValue(out); });
    }
    return Query(kAllKinds, value, 1.0f, &SoundBase::GetLowpassValue);
}

ZohtStatus SoundController::GetDistance(float& distance) const {
    if (IsPositional(_handle)) {
        return ReadPositionalSound(_handle, distance, 0.0f,
                                   [](const SoundController& sound, float& out) { return sound.GetDistance(out); });
    }
    // A lambda rather than a pointer to a member, because the distance is one field of what
    // Distances() returns.
    return Query(kAllKinds, distance, 0.0f, [](const SoundBase& sound) { return sound.Distances().distance; });
}

}  // namespace QARN::Sd::Driver
