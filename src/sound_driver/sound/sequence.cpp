/*
 * Plays one sequence of a sound: it carries out the record's commands, evaluates its curves and
 * drives one track at a time. Play only sets the state; the work happens in Update, which goes
 * through start delay, commands, curves, changes for the track, key-on and the check for the end,
 * in that order. The parent sound and the track are held by handle and looked up at each use, so a
 * track that has gone shows as null. SequenceManager owns the sequences in a pool and removes
 * those that have ended.
 */
#include "sound_driver/sound/sequence.h"

#include <algorithm>
#include <cmath>

#include "sound_driver/control/environment.h"
#include "sound_driver/sound/sound_manager.h"
#include "sound_driver/sound/track_manager.h"

namespace QARN::Sd::Driver {
namespace {

HandlePool<Sequence, HandleKind::Sequence> sequences;

/// Curves with the same target multiply; a target without curves is left alone.
void Multiply(std::optional<float>& product, float factor) {
    // The first factor starts from 1, so 0.5 followed by 0.5 gives 0.25. An empty value stays
    // distinct from a factor of 1.
    product = product.value_or(1.0f) * factor;
}

}  // namespace

Sound* Sequence::GetParentSound() const {
    return SoundManager::GetSound(_parentSound);
}

ZohtStatus Sequence::Play(float startOffset, float startDelay) {
    // Works once only, as no method here leads back to Ready.
    if (_state != State::Ready) {
        return ZOHT_REFUSED;
    }
    _state = State::Playing;
    _startOffset = startOffset;
    _startDelay = startDelay;
    return ZOHT_OK;
}

void Sequence::Stop() {
    if (_state != State::Stopping && _state != State::Ended) {
        // With a track the sequence waits in Stopping until that track has gone; without one there
        // is nothing to wait for.
        _state = GetTrack() != nullptr ? State::Stopping : State::Ended;
        StopTrack();
    }
}

void Sequence::Suspend() {
    if (_state == State::Playing) {
        _state = State::Suspended;
    }
    // Done in whatever state the sequence is, so that a track still fading out in Stopping pauses
    // as well.
    if (Track* track = GetTrack()) {
        track->Suspend();
    }
}

void Sequence::Resume() {
    if (_state == State::Suspended) {
        _state = State::Playing;
    }
    if (Track* track = GetTrack()) {
        track->Resume();
    }
}

void Sequence::Update(float seconds) {
    if (_state == State::Ended) {
        return;
    }
    // The update that uses up the delay runs no commands yet. A delay of 0.05 with updates of
    // 0.032 falls to 0.018, then to -0.014, and the third update starts the commands.
    if (_startDelay > 0.0f) {
        _startDelay -= seconds;
    } else if (_state == State::Playing) {
        // The start offset is used up by the first pass, which seeks to it; later passes advance
        // by the elapsed time. An offset of 0 still counts as a seek.
        const std::optional<float> seekTo = std::exchange(_startOffset, std::nullopt);
        ExecuteCommand(seekTo.value_or(seconds), seekTo.has_value());
    }
    ApplyCurves();
    // Comes before the key-on: changes go to the track that is there now, and CoreKeyon gives a
    // new one its values itself.
    HandDownChanges(GetTrack());
    if (_state == State::Playing && (_keyOn.requested || _keyOn.retry)) {
        CoreKeyon();
    }
    if (MayEnd() && GetTrack() == nullptr) {
        _state = State::Ended;
    }
    if (_state == State::Playing) {
        _keyOn.secondsSince += seconds;
    }
}

void Sequence::SetZeroOne(int slot, float value) {
    // Kept for this sequence's own curves, besides being passed to the current track.
    _zeroOnes[slot] = value;
    if (Track* track = GetTrack()) {
        track->SetZeroOne(slot, value);
    }
}

std::optional<float> Sequence::GetExternalParameter(std::string_view name) const {
    if (name == "zeroone_slot0") {
        return _zeroOnes[0];
    }
    if (name == "zeroone_slot1") {
        return _zeroOnes[1];
    }
    if (name == "zeroone_distance") {
        // The parent sound must still exist whenever the distances are read.
        return GetParentSound()->Distances().distance;
    }
    if (name == "zeroone_distance_rate") {
        return GetParentSound()->Distances().audibleRate;
    }
    return Environment::GetExternalParameter(name);
}

std::optional<float> Sequence::Evaluate(const AudioBinaryFile::ZeroOne& curve) const {
    // A curve without points, or one that names a slot beyond the last, gives no value at all, so
    // its target is left as it was rather than set to 0.
    if (curve.Raw().pointCount == 0 || (curve.ReadsSlot() && curve.InputSlot() >= kZeroOneSlots)) {
        return std::nullopt;
    }
    const std::optional<float> input =
        curve.ReadsSlot() ? _zeroOnes[curve.InputSlot()] : GetExternalParameter(curve.InputName());
    return input ? std::optional(curve.GetValue(*input)) : std::nullopt;
}

void Sequence::ApplyCurves() {
    std::optional<float> volume;
    std::optional<float> pitch;
    std::optional<float> lowpass;
    std::optional<float> auxSend;
    bool mutesAtZero = false;
    for (int index = 0; index < _record.GetNumZeroOnes(); ++index) {
        const AudioBinaryFile::ZeroOne curve = _record.GetZeroOne(index);
        const std::optional<float> output = Evaluate(curve);
        const ZeroOneTarget target = curve.Raw().target;
        if (output && target == ZeroOneTarget::Volume) {
            Multiply(volume, *output);
            // One such curve is enough to give the whole product this effect.
            mutesAtZero |= curve.MutesAtZero();
        } else if (output && target == ZeroOneTarget::Pitch) {
            Multiply(pitch, *output);
        } else if (output && target == ZeroOneTarget::Lowpass) {
            Multiply(lowpass, *output);
        } else if (output && target == ZeroOneTarget::AuxSendDecibels) {
            // Decibels become a factor before they are multiplied: -20 gives 0.1, and two curves
            // of -20 give 0.01, the same as -40.
            Multiply(auxSend, std::pow(10.0f, *output / 20.0f));
        }
    }
    if (Track* track = GetTrack()) {
        ApplyEffectCurves(*track);
    }
    if (volume) {
        ApplyCurveVolume(*volume, mutesAtZero);
    }
    if (pitch) {
        _pitch.Edit().fromCurves = *pitch;
    }
    if (lowpass) {
        _lowpassValue.Edit().fromCurves = *lowpass;
        _lowpassEnabled.Edit().fromCurves = true;
    }
    if (auxSend) {
        // Curves drive the first auxiliary send only.
        _auxVolumes.Edit().fromCurves[0] = *auxSend;
    }
}

void Sequence::ApplyCurveVolume(float volume, bool mutesAtZero) {
    _volume.Edit().fromCurves = volume;
    if (!mutesAtZero) {
        return;
    }
    // At 0 the track is stopped instead of playing on in silence, and a key-on that was waiting is
    // withdrawn. Once the volume rises again, the branch below asks for a new one; clearing the
    // mark makes it do so just once.
    if (volume <= 0.0f) {
        StopTrack();
        _keyOn.muted = true;
        _keyOn.requested = false;
    } else if (_keyOn.muted) {
        _keyOn.muted = false;
        _keyOn.requested = true;
    }
}

void Sequence::ApplyEffectCurves(Track& track) const {
    for (int index = 0; index < _record.GetNumZeroOnes(); ++index) {
        const AudioBinaryFile::ZeroOne curve = _record.GetZeroOne(index);
        const SABZEROONEHEADER& header = curve.Raw();
        // These outputs are set one by one and not multiplied, unlike those of the other targets.
        if (const auto output = header.target == ZeroOneTarget::EffectParameter ? Evaluate(curve) : std::nullopt) {
            track.SetEffectParam(header.effectSlot, static_cast<EFFECT_PARAMETER_TYPES>(header.parameterId), *output);
        }
    }
}

// What changes while there is no track is dropped.
void Sequence::HandDownChanges(Track* track) {
    // TakeChange must stand first: it clears the mark even when there is no track. A true result
    // also means that the track is not null, which the branches below rely on.
    const auto changed = [track](auto& value) { return value.TakeChange() && track != nullptr; };
    if (changed(_volume)) {
        track->SetVolume(Volume());
    }
    if (changed(_pitch)) {
        track->SetPitch(Pitch());
    }
    if (changed(_panning)) {
        track->SetPanning(_panning.Get());
    }
    if (changed(_lowpassEnabled)) {
        track->SetEnableLowpass(LowpassEnabled());
    }
    if (changed(_lowpassValue)) {
        track->SetLowpassValue(LowpassValue());
    }
    if (changed(_mainVolume)) {
        track->SetMainOutputVolume(_mainVolume.Get());
    }
    if (changed(_auxBuses)) {
        track->SetAuxSendBuses(_auxBuses.Get());
    }
    if (changed(_auxVolumes)) {
        AuxVolumes volumes{};
        // Bus by bus, the sound's own volume times the factor from the curves.
        std::ranges::transform(_auxVolumes.Get().fromSound, _auxVolumes.Get().fromCurves, volumes.begin(),
                               std::multiplies());
        track->SetAuxSendVolumes(volumes);
    }
}

void Sequence::CoreKeyon() {
    // The old track is told to stop before its handle can be replaced, as it could not be reached
    // through this sequence afterwards.
    StopTrack();
    _keyOn.requested = false;
    _keyOn.retry = false;
    // A curve that rises from 0 can ask for a key-on before any command has run.
    if (!_keyOn.command) {
        return;
    }
    const Sound& sound = *GetParentSound();
    const SabFile::Track record = sound.GetParentBank()->GetSabFile().GetTrackChunk().Get(_keyOn.command->trackIndex);
    const TrackManager::Result result = TrackManager::CreateTrack(_track, sound, record, _keyOn.secondsSince);
    // Only a lack of voices is tried again at the next update; after any other failure the key-on
    // is given up.
    _keyOn.retry = result == TrackManager::Result::NoVoiceFree;
    if (result != TrackManager::Result::Created) {
        return;
    }
    Track& track = *GetTrack();
    // The new track gets its values before Play, so that it starts with them.
    track.SetVolume(Volume());
    track.SetPitch(Pitch());
    track.SetEnableLowpass(LowpassEnabled());
    track.SetLowpassValue(LowpassValue());
    track.SetPanning(_panning.Get());
    track.SetZeroOne(1, _zeroOnes[1]);
    track.SetSwitchValue(sound.GetSwitchValue());
    ApplyEffectCurves(track);
    // A key-on that comes late, after a retry or a mute, passes on how much time has gone by
    // since.
    track.Play(_keyOn.secondsSince);
}

bool Sequence::MayEnd() const {
    if (_state == State::Stopping) {
        return true;
    }
    if (!_commandsEnded) {
        return false;
    }
    // A command that waits for a voice or is muted may still start a track, so the absence of one
    // does not yet mean the end.
    if (!_keyOn.command || !(_keyOn.retry || _keyOn.muted)) {
        return true;
    }
    const bool holds = _keyOn.command->header.version == 0 || _keyOn.command->hold != 0;
    return !holds && _keyOn.command->timeLimit >= _keyOn.secondsSince;
}

Track* Sequence::GetTrack() const {
    return TrackManager::GetTrack(_track);
}

void Sequence::StopTrack() const {
    if (Track* track = GetTrack()) {
        track->Stop();
    }
}

float Sequence::LowpassValue() const {
    // The lower of the two counts, not their product, and never more than 1: 0.8 and 0.5 give 0.5.
    return std::min({1.0f, _lowpassValue.Get().fromSound, _lowpassValue.Get().fromCurves});
}

ZohtStatus SequenceManager::Initialize(int sequenceCount) {
    return sequences.Initialize(sequenceCount);
}

void SequenceManager::Release() {
    sequences.Release();
}

void SequenceManager::Update(float seconds) {
    // Updating and removing are one pass, so a sequence that ends is gone when the pass is over.
    // Keep its handle rather than a pointer between updates.
    sequences.DestroyIf([seconds](Sequence& sequence) {
        sequence.Update(seconds);
        return sequence.GetState() == Sequence::State::Ended;
    });
}

Sequence* SequenceManager::CreateSequence(ZohtHandle parentSound, const SabFile::Sequence& record) {
    // An empty record gives null without taking a place in the pool.
    return record ? sequences.Create(parentSound, record) : nullptr;
}

Sequence* SequenceManager::GetSequence(ZohtHandle handle) {
    return sequences.Find(handle);
}

}  // namespace QARN::Sd::Driver
