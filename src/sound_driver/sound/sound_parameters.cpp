// A sound's parameters: how they are set, composed, and handed down to its sequences.

#include <algorithm>
#include <cmath>

#include "sound_driver/control/environment.h"
#include "sound_driver/sound/sound.h"

namespace QARN::Sd::Driver {
namespace {

/// How fast a smoothed volume or pan may move, in units a second.
constexpr float kSmoothingRate = 5.0f;

// Both ends count as inside. A NaN fails the comparisons and is therefore refused.
bool IsWithin(float value, float minimum, float maximum) {
    return value >= minimum && value <= maximum;
}

template <class Value>
void Smooth(Value& value, bool smooth) {
    if (smooth) {
        // At five units a second, a jump from 0 to 1 is spread over at least 0.2 seconds, even
        // when the request asks for no fade.
        value.LimitRate(kSmoothingRate, kSmoothingRate);
    } else {
        value.UnlimitRate();
    }
}

/// Advances all of them, and says whether any was moving.
template <class... Values>
bool AdvanceAll(float seconds, Values&... values) {
    // Adds the results instead of joining them with ||, which would stop at the first moving value
    // and leave the later ones standing still for this pass.
    return (static_cast<int>(values.Advance(seconds)) + ...) > 0;
}

}  // namespace

ZohtStatus Sound::SetVolume(float volume, float seconds, int curveIndex) {
    if (!IsWithin(volume, 0.0f, 1.0f)) {
        return ZOHT_REFUSED;
    }
    // A record can fix its volume, but a sound inside another sound's track still follows that
    // track. A request ignored here counts as accepted, since its value was in range.
    if (!_record.IsVolumeFixed() || HasParentTrack()) {
        _inherited.volume.SetTarget(volume, seconds, curveIndex);
    }
    return ZOHT_OK;
}

ZohtStatus Sound::SetPitch(float pitch, float seconds) {
    if (!IsWithin(pitch, kMinPitch, kMaxPitch)) {
        return ZOHT_REFUSED;
    }
    _inherited.pitch.SetTarget(pitch, seconds);
    return ZOHT_OK;
}

void Sound::SetPanning(const Panning& panning, float seconds) {
    if (_record.IsPanningFixed()) {
        return;
    }
    if (IsWithin(panning.angle, -1.0f, 1.0f)) {
        const float current = _inherited.panAngle.GetValue();
        // The stored angle is not wrapped and may run past 1, which lets a fade cross the seam.
        // From 0.9 to a requested -0.9 the difference is -1.8, which wraps to 0.2, so the target
        // becomes 1.1; GetPanning wraps that back to -0.9.
        _inherited.panAngle.SetTarget(current + WrapAngle(panning.angle - WrapAngle(current)), seconds);
    }
    if (IsWithin(panning.spread, -1.0f, 1.0f)) {
        _inherited.panSpread.SetTarget(panning.spread, seconds);
    }
    if (IsWithin(panning.height, -1.0f, 1.0f)) {
        _inherited.panHeight.SetTarget(panning.height, seconds);
    }
}

void Sound::SetPanSmoothing(bool smooth) {
    _panSmoothing = smooth;
    Smooth(_inherited.panAngle, smooth);
    Smooth(_inherited.panSpread, smooth);
    Smooth(_inherited.panHeight, smooth);
}

void Sound::SetVolumeSmoothing(bool smooth) {
    _volumeSmoothing = smooth;
    Smooth(_inherited.volume, smooth);
}

ZohtStatus Sound::SetLowpassValue(float value, float seconds) {
    if (!IsWithin(value, 0.0f, 1.0f)) {
        return ZOHT_REFUSED;
    }
    _inherited.lowpassValue.SetTarget(value, seconds);
    return ZOHT_OK;
}

// A game repeats the same request every frame, which must not keep restarting the fade.
ZohtStatus Sound::SetZeroOne(int slot, float value, float seconds) {
    if (slot < 0 || slot >= kZeroOneSlots) {
        return ZOHT_REFUSED;
    }
    DynamicValue& zeroOne = _inherited.zeroOnes[slot];
    // Only a new target or a shorter time starts the fade again. With a fade to 1 over 2 seconds
    // repeated each frame, 1.5 seconds remain after half a second; the repeated 2 is not less than
    // that and is ignored, while a request for 1 second would take over.
    if (value != zeroOne.Target() || seconds < zeroOne.RemainingSeconds()) {
        zeroOne.SetTarget(value, seconds);
    }
    return ZOHT_OK;
}

void Sound::SetAuxSendBus(int slot, int bus) {
    _sends.auxBuses.Edit()[slot] = bus;
    // Unused slots start from kFullAuxVolumes, so a newly taken one is silenced first and is heard
    // only once the caller sets a volume.
    SetAuxSendVolume(slot, 0.0f);
}

ZohtStatus Sound::SetSendVolumeTo(int bus, float volume, bool add) {
    if (!HasRecord()) {
        return ZOHT_NO_HANDLE;
    }
    if (bus == _record.GetOutputBus()) {
        SetMainOutputVolume(volume);
        return ZOHT_OK;
    }
    // The last condition keeps a bus from taking a second slot when it already has one.
    if (const int free = FindAuxSlot(kFreeBus); add && free >= 0 && FindAuxSlot(bus) < 0) {
        SetAuxSendBus(free, bus);
    }
    // Searched again because the bus may just have been given a slot. It is still missing when
    // `add` was false or no slot was free, and the request is then refused.
    const int slot = FindAuxSlot(bus);
    if (slot < 0) {
        return ZOHT_REFUSED;
    }
    SetAuxSendVolume(slot, volume);
    return ZOHT_OK;
}

ZohtStatus Sound::SetSendVolumeMultiplier(int bus, float value, float seconds) {
    if (!HasRecord()) {
        return ZOHT_NO_HANDLE;
    }
    if (bus == _record.GetOutputBus()) {
        // Unlike SetSendVolumeTo, this never takes a free slot: a bus without a send is refused.
        _sends.mainMultiplier.SetTarget(value, seconds);
    } else if (const int slot = FindAuxSlot(bus); slot >= 0) {
        _sends.auxMultipliers[slot].SetTarget(value, seconds);
    } else {
        return ZOHT_REFUSED;
    }
    return ZOHT_OK;
}

float Sound::GetVolume() const {
    // All factors are multiplied, so any one at zero silences the sound. A record volume of 0.8, a
    // set volume of 0.5 and a category volume of 0.5, with the rest at 1, give 0.2.
    return _record.GetVolume() * _inherited.volume.GetValue() * _inherited.playFade.GetValue() *
           _inherited.suspendFade.GetValue() * _inherited.macroVolume.GetValue() * _inherited.categoryVolume.Get();
}

float Sound::GetPitch() const {
    return _inherited.pitch.GetValue() * _inherited.categoryPitch.Get();
}

Panning Sound::GetPanning() const {
    return {.angle = WrapAngle(_inherited.panAngle.GetValue()),
            .spread = std::clamp(_inherited.panSpread.GetValue(), -1.0f, 1.0f),
            .height = std::clamp(_inherited.panHeight.GetValue(), -1.0f, 1.0f)};
}

float Sound::GetSwitchValue() const {
    const std::string_view name = _record.GetSwitchParameterName();
    // The record names where the value comes from. No name, or "default", means the value set on
    // the sound, "distance" means its distance, and any other name is looked up in the
    // environment, where a missing parameter counts as 0.
    if (name.empty() || name == "default") {
        return _inherited.switchValue;
    }
    return name == "distance" ? Distances().distance : Environment::GetExternalParameter(name).value_or(0.0f);
}

float Sound::GetAuxSendVolume(int slot) const {
    // A free slot reports silence whatever volume is stored for it.
    if (slot >= kMaxAuxSends || _sends.auxBuses.Get()[slot] == kFreeBus) {
        return 0.0f;
    }
    return _sends.auxVolumes.Get()[slot] * _sends.auxMultipliers[slot].GetValue();
}

void Sound::Vary(const Sound& placeholder) {
    // Takes over the progress, the nested suspensions and the parameters, so that requests made
    // while the bank was loading still count for the real sound.
    _state = placeholder._state;
    _suspendState = placeholder._suspendState;
    _suspendCount = placeholder._suspendCount;
    _panSmoothing = placeholder._panSmoothing;
    _volumeSmoothing = placeholder._volumeSmoothing;
    _inherited = placeholder._inherited;

    const Inherited defaults;
    // The placeholder had no record to tell it what is fixed, so it accepted every valid request.
    // What the real record fixes goes back to its default here.
    if (_record.IsVolumeFixed()) {
        _inherited.volume = defaults.volume;
    }
    if (_record.IsPanningFixed()) {
        _inherited.panAngle = defaults.panAngle;
        _inherited.panSpread = defaults.panSpread;
        _inherited.panHeight = defaults.panHeight;
    }
}

void Sound::InitializeParameters() {
    for (int slot = 0; slot < kZeroOneSlots; ++slot) {
        // Only slots of this kind get a limit on how fast they rise and fall; the others follow
        // their requested fades.
        if (const SABSOUNDZEROONEPARAM param = _record.GetZeroOneParam(slot); param.kind == kRateLimitedKind) {
            _inherited.zeroOnes[slot].LimitRate(param.riseRate, param.fallRate);
        }
    }
    AuxBuses buses = kNoAuxBuses;
    AuxVolumes volumes = kFullAuxVolumes;
    for (int slot = 0; slot < _record.GetAuxSendCount(); ++slot) {
        buses[slot] = _record.GetAuxSendBus(slot);
        volumes[slot] = _record.GetAuxSendVolume(slot);
    }
    // A voice reads these from the record itself, so there is nothing to hand down yet.
    _sends.auxBuses = Watched(buses);
    _sends.auxVolumes = Watched(volumes);
}

void Sound::UpdateParameters(float seconds) {
    Inherited& own = _inherited;
    // The setters mostly just set targets. The sequences hear of a new value here, in the next
    // update, and only when something has moved.
    const bool volumeMoved = AdvanceAll(seconds, own.volume, own.playFade, own.suspendFade, own.macroVolume);
    // TakeChange stands first so that it runs even when a fade has moved the volume. Otherwise the
    // category's change would stay pending and be sent again in the next pass.
    if (own.categoryVolume.TakeChange() || volumeMoved) {
        ForEachSequence([volume = GetVolume()](Sequence& sequence) { sequence.SetVolume(volume); });
    }
    // The pitch advances in the initializer, so a change of category pitch cannot skip it.
    if (const bool moved = own.pitch.Advance(seconds); own.categoryPitch.TakeChange() || moved) {
        ForEachSequence([pitch = GetPitch()](Sequence& sequence) { sequence.SetPitch(pitch); });
    }
    if (AdvanceAll(seconds, own.panAngle, own.panSpread, own.panHeight)) {
        ForEachSequence([panning = GetPanning()](Sequence& sequence) { sequence.SetPanning(panning); });
    }
    for (int slot = 0; slot < kZeroOneSlots; ++slot) {
        if (own.zeroOnes[slot].Advance(seconds)) {
            ForEachSequence([&](Sequence& sequence) { sequence.SetZeroOne(slot, GetZeroOne(slot)); });
        }
    }
    if (own.lowpassEnabled.TakeChange()) {
        ForEachSequence([&](Sequence& sequence) { sequence.SetEnableLowpass(GetEnableLowpass()); });
    }
    if (own.lowpassValue.Advance(seconds)) {
        ForEachSequence([&](Sequence& sequence) { sequence.SetLowpassValue(GetLowpassValue()); });
    }
    UpdateSends(seconds);
}

void Sound::UpdateSends(float seconds) {
    if (const bool moved = _sends.mainMultiplier.Advance(seconds); _sends.mainVolume.TakeChange() || moved) {
        const float volume = _sends.mainVolume.Get() * _sends.mainMultiplier.GetValue();
        ForEachSequence([volume](Sequence& sequence) { sequence.SetMainOutputVolume(volume); });
    }
    // Buses go out before volumes, so that a slot's new volume meets its new bus.
    if (_sends.auxBuses.TakeChange()) {
        ForEachSequence([&](Sequence& sequence) { sequence.SetAuxSendBuses(_sends.auxBuses.Get()); });
    }
    bool auxChanged = _sends.auxVolumes.TakeChange();
    AuxVolumes volumes{};
    for (int slot = 0; slot < kMaxAuxSends; ++slot) {
        // `|=` does not short-circuit, so each multiplier advances even after a change has been
        // found. The volumes are then sent as a set, because sequences take all slots at once.
        auxChanged |= _sends.auxMultipliers[slot].Advance(seconds);
        volumes[slot] = GetAuxSendVolume(slot);
    }
    if (auxChanged) {
        ForEachSequence([&](Sequence& sequence) { sequence.SetAuxSendVolumes(volumes); });
    }
}

// The sends reach a new sequence only when they next change.
void Sound::HandDownParameters(Sequence& sequence) const {
    // UpdateParameters sends only changes. Without these calls a sequence started in the middle of
    // a steady stretch would miss the values already in force.
    sequence.SetVolume(GetVolume());
    sequence.SetPitch(GetPitch());
    sequence.SetPanning(GetPanning());
    for (int slot = 0; slot < kZeroOneSlots; ++slot) {
        sequence.SetZeroOne(slot, GetZeroOne(slot));
    }
    sequence.SetEnableLowpass(GetEnableLowpass());
    sequence.SetLowpassValue(GetLowpassValue());
}

// Gives the first match, or -1. Asked for kFreeBus, it finds an unused slot.
int Sound::FindAuxSlot(int bus) const {
    const AuxBuses& buses = _sends.auxBuses.Get();
    const auto* found = std::ranges::find(buses, bus);
    return found == buses.end() ? -1 : static_cast<int>(found - buses.begin());
}

}  // namespace QARN::Sd::Driver
