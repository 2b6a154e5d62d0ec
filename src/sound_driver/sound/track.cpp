/*
 * Runs a track's timed commands and passes the resulting volume, pitch, panning and routing to the
 * Core functions. Each shaped value combines a base set from outside with a fade, a random offset
 * and an oscillator. Play must come first and sends the opening values; after that Update sends
 * only what has changed. A stopped track stays in Stopping until its core is gone, and Update then
 * marks it as ended.
 */
#include "sound_driver/sound/track.h"

namespace QARN::Sd::Driver {

using RandomMode = SABTRACKRANDOMCOMMAND::Mode;

bool Track::Shaped::Update(float seconds) {
    // All three are evaluated before they are joined, so none misses its step because another has
    // already changed.
    const bool wasSet = base.TakeChange();
    const bool fades = fade.Advance(seconds);
    const bool sways = oscillator.Update(seconds);
    return wasSet || fades || sways;
}

float Track::Shaped::WithRandomOffset(float value) const {
    if (randomMode == RandomMode::Add) {
        return value + randomValue;
    }
    return randomMode == RandomMode::Multiply ? value * randomValue : value;
}

ZohtStatus Track::Play(float startSeconds) {
    if (_state != State::Ready) {
        return ZOHT_REFUSED;
    }
    _state = State::Playing;
    float startPosition = 0.0f;
    // Runs before the first values are sent, so that whatever the opening commands set is heard
    // from the start. Only this call passes a place for the start position; Update passes null.
    ExecuteCommand(startSeconds, &startPosition);
    CoreSetVolume(GetVolume());
    CoreSetPitch(GetPitch());
    CoreSetPanning(GetPanning());
    return CorePlay(startPosition);
}

void Track::Stop() {
    if (_state != State::Stopping && _state != State::Ended) {
        // With no core there is nothing to wait for, and the track ends at once.
        _state = CoreExist() ? State::Stopping : State::Ended;
        CoreStop();
    }
}

void Track::Suspend() {
    // Only a playing track changes state. One that is stopping keeps its state, so that Update can
    // still end it.
    if (_state == State::Playing) {
        _state = State::Suspended;
    }
    CoreSuspend();
}

void Track::Resume() {
    if (_state == State::Suspended) {
        _state = State::Playing;
    }
    CoreResume();
}

void Track::Update(float seconds) {
    ExecuteCommand(seconds, nullptr);
    // A track without a core lives on while commands remain, unless it was told to stop.
    if ((_commandsEnded || _state == State::Stopping) && !CoreExist()) {
        _state = State::Ended;
    }
    if (_volume.Update(seconds)) {
        CoreSetVolume(GetVolume());
    }
    if (_pitch.Update(seconds)) {
        CoreSetPitch(GetPitch());
    }
    UpdatePanning(seconds);
    HandDownRouting();
}

void Track::SetPanning(const Panning& panning) {
    _angle.base.Set(panning.angle);
    _spread.base.Set(panning.spread);
    _height = panning.height;
}

// A random offset must not make a silent track audible.
float Track::GetVolume() const {
    const float faded = _volume.base.Get() * _volume.fade.GetValue();
    const bool staysSilent = _volume.randomMode == RandomMode::Add && faded <= 0.0f;
    // With a faded volume of 0.5, an added offset of 0.2 and an oscillator at 0.1, the result is
    // 0.7 * 1.1 = 0.77.
    return (staysSilent ? faded : _volume.WithRandomOffset(faded)) * (1.0f + _volume.oscillator.GetValue());
}

float Track::GetPitch() const {
    return _pitch.WithRandomOffset(_pitch.base.Get() * _pitch.fade.GetValue()) * (1.0f + _pitch.oscillator.GetValue());
}

Panning Track::GetPanning() const {
    // The fade is added to the angle but multiplied into the spread: an angle of 0 is a direction
    // like any other, and a product could never move away from it.
    return {.angle = _angle.WithRandomOffset(_angle.base.Get() + _angle.fade.GetValue()) + _angle.oscillator.GetValue(),
            .spread =
                _spread.WithRandomOffset(_spread.base.Get() * _spread.fade.GetValue()) + _spread.oscillator.GetValue(),
            .height = _height,
            .centre = _centre.GetValue(),
            .lowFrequency = _lowFrequency.GetValue()};
}

void Track::UpdatePanning(float seconds) {
    // Comes before the updates below, so that a change it makes to them goes out in the same pass.
    FollowPath(seconds);
    bool changed = _angle.Update(seconds);
    changed |= _spread.Update(seconds);
    changed |= _centre.Advance(seconds);
    changed |= _lowFrequency.Advance(seconds);
    if (changed) {
        CoreSetPanning(GetPanning());
    }
}

void Track::HandDownRouting() {
    if (_lowpassEnabled.TakeChange()) {
        CoreEnableLowpass(_lowpassEnabled.Get());
    }
    if (_lowpassValue.TakeChange()) {
        CoreSetLowpassValue(_lowpassValue.Get());
    }
    if (_mainVolume.TakeChange()) {
        CoreSetMainOutputVolume(_mainVolume.Get());
    }
    // TakeChange clears the flag, so it is asked once before the loop; asked inside, only slot 0
    // would see the change.
    const bool busesChanged = _auxBuses.TakeChange();
    const bool volumesChanged = _auxVolumes.TakeChange();
    for (int slot = 0; slot < kMaxAuxSends; ++slot) {
        if (busesChanged) {
            CoreSetAuxSendBus(slot, _auxBuses.Get()[slot]);
        }
        if (volumesChanged) {
            CoreSetAuxSendVolume(slot, _auxVolumes.Get()[slot]);
        }
    }
}

}  // namespace QARN::Sd::Driver
