// A music's audible properties: each the product of the caller's setting, the category, the record, the mode, the
// zero-one curves, the section's automation and the fades; their advance in every update, and the pushes to voices.

#include <cmath>
#include <utility>

#include "sound_driver/control/environment.h"
#include "sound_driver/mixer/voice_manager.h"
#include "sound_driver/music/music.h"

namespace QARN::Sd::Vesk {
namespace {

using Driver::Voice;

/// The external parameters by which a music's zero-one curves read its own two slots.
constexpr std::string_view kSlotParameters[kZeroOneSlots] = {"zeroone_slot0", "zeroone_slot1"};
// Kept as an int, which is why UpdateZeroOnes switches on the target as an int as well.
constexpr int kTargetLayerVolume = 4;
/// The byte of a zero-one record that names the layer a volume curve scales.
constexpr std::size_t kZeroOneLayerByte = 7;
// Beats per minute that set the grain rate when the meter has no tempo.
constexpr float kTempoWithoutMeter = 120.0f;
/// What the shifter makes of a speed of 0: its highest ratio.
constexpr float kMaxPitchRatio = 512.0f;

// Keeps NaN out of the faders, where it would spread through each product it enters. Infinities
// pass.
bool IsNumber(float value) {
    return !std::isnan(value);
}

}  // namespace

// Takes effect in the next UpdateParameters, which sees the flag and pushes the volume.
void Music::SetCategoryVolume(float volume) {
    _factors.categoryVolume = volume;
    _dirty.volume = true;
}

void Music::SetCategoryPitch(float pitch) {
    _factors.categoryPitch = pitch;
    _dirty.pitch = true;
}

void Music::SetMacroVolume(float volume, float seconds) {
    _faders.macroVolume.SetTarget(volume, seconds);
}

// Sets only where the fader is heading; UpdateParameters moves it and pushes the volume as it
// changes.
ZohtStatus Music::SetVolume(float volume, float seconds, int curveIndex) {
    if (!IsNumber(volume)) {
        return ZOHT_REFUSED;
    }
    _faders.volume.SetTarget(volume, seconds, curveIndex);
    return ZOHT_OK;
}

ZohtStatus Music::SetPitch(float pitch, float seconds) {
    if (!IsNumber(pitch)) {
        return ZOHT_REFUSED;
    }
    _faders.pitch.SetTarget(pitch, seconds);
    return ZOHT_OK;
}

ZohtStatus Music::SetLayerVolume(int layer, float volume, float seconds) {
    if (layer < 0 || layer >= kMaxLayers || !IsNumber(volume)) {
        return ZOHT_REFUSED;
    }
    _faders.layerVolumes[layer].SetTarget(volume, seconds);
    return ZOHT_OK;
}

void Music::SetPanning(const Panning& panning, float seconds) {
    // From version 3 on a record can fix its panning, and the caller's setting is then ignored
    // without an error.
    if (_record.Raw().version > 2 && _record.IsPanningFixed()) {
        return;
    }
    _faders.panAngle.SetTarget(panning.angle, seconds);
    _faders.panSpread.SetTarget(panning.spread, seconds);
    _faders.panHeight.SetTarget(panning.height, seconds);
}

void Music::SetEnableLowpass(bool enable) {
    _factors.lowpassOn = enable;
    _dirty.lowpassSwitch = true;
}

ZohtStatus Music::SetLowpassValue(float value, float seconds) {
    if (!IsNumber(value)) {
        return ZOHT_REFUSED;
    }
    _faders.lowpassValue.SetTarget(value, seconds);
    return ZOHT_OK;
}

// Either this switch or the mode's is enough to turn the grains on, so passing false does not
// silence a mode that wants them.
void Music::SetEnableGranular(bool enable) {
    _factors.granularOn = enable;
    _dirty.granularSwitch = true;
}

void Music::SetGranularSpeed(float speed, float seconds) {
    if (IsNumber(speed)) {
        _faders.granularSpeed.SetTarget(speed, seconds);
    }
}

ZohtStatus Music::SetZeroOne(int slot, float value, float seconds) {
    if (slot < 0 || slot >= kZeroOneSlots || !IsNumber(value)) {
        return ZOHT_OK;
    }
    DynamicValue& fader = _faders.zeroOnes[slot];
    // Repeating the same target does not restart a running fade, unless the new time is shorter.
    // With 0.3 seconds left towards 1.0, a call for 1.0 in 1 second is ignored, and one for 0.1
    // seconds speeds the fade up.
    if (value != fader.Target() || seconds < fader.RemainingSeconds()) {
        fader.SetTarget(value, seconds);
    }
    return ZOHT_OK;
}

float Music::GetVolume() const {
    // Records before version 3 count as full volume.
    const float record = _record.Raw().version >= 3 ? _record.Raw().volume : 1.0f;
    // A plain product, so any factor at 0 silences the music. Section level, automation,
    // transition fades and layer volumes come on top in UpdateVolume.
    return record * _faders.volume.GetValue() * _faders.playFade.GetValue() * _faders.suspendFade.GetValue() *
           _faders.macroVolume.GetValue() * _factors.categoryVolume * _factors.modeVolume * _factors.zeroOneVolume;
}

// Blends the two mode sets for the layer, then scales by the zero-one curve's factor and the
// caller's fader. A layer going from 1.0 to 0.5 at blend 0.5, with a caller's volume of 0.8, gives
// 0.6. The layer must lie in 0 to kMaxLayers - 1; it is not checked here.
float Music::GetLayerVolume(int layer) const {
    const float a = _modes.currentA.layerVolumes[layer];
    const float b = _modes.currentB.layerVolumes[layer];
    return (a + (b - a) * _faders.blend.GetValue()) * _factors.staticLayerVolumes[layer] *
           _faders.layerVolumes[layer].GetValue();
}

// The same blend for the voices of the other section in a transition, from that section's own pair
// of mode sets.
float Music::OtherLayerMix(int layer) const {
    const float a = _modes.otherA.layerVolumes[layer];
    const float b = _modes.otherB.layerVolumes[layer];
    return _faders.layerVolumes[layer].GetValue() * (a + (b - a) * _faders.blend.GetValue());
}

float Music::GetPitch() const {
    float pitch = _faders.pitch.GetValue() * _factors.categoryPitch * _factors.modePitch * _factors.zeroOnePitch;
    // In granular music speed is made by playing faster or slower, which also shifts the pitch;
    // UpdateGranularParams sets the shifter against it.
    if (_record.IsGranular()) {
        pitch *= _faders.granularSpeed.GetValue() * _factors.modeGranularSpeed;
    }
    return pitch;
}

Panning Music::GetPanning() const {
    return {_faders.panAngle.GetValue(), _faders.panSpread.GetValue(), _faders.panHeight.GetValue()};
}

float Music::GetZeroOne(int slot) const {
    return slot >= 0 && slot < kZeroOneSlots ? _faders.zeroOnes[slot].GetValue() : 0.0f;
}

bool Music::GetEnableLowpass() const {
    return _factors.lowpassOn || _factors.modeLowpassOn;
}

// The value moves even while the filter is off, so switching it on finds the current value.
float Music::GetLowpassValue() const {
    return _faders.lowpassValue.GetValue() * _factors.modeLowpass * _factors.zeroOneLowpass;
}

ZohtStatus Music::GetExternalParameter(float& value, std::string_view name) const {
    value = 0.0f;
    // The music's own slots come first and hide an environment parameter of the same name.
    for (int slot = 0; slot < kZeroOneSlots; ++slot) {
        if (name == kSlotParameters[slot]) {
            value = _faders.zeroOnes[slot].GetValue();
            return ZOHT_OK;
        }
    }
    const std::optional<float> found = Driver::Environment::GetExternalParameter(name);
    if (!found) {
        return ZOHT_REFUSED;
    }
    value = *found;
    return ZOHT_OK;
}

// Pushes ----------------------------------------------------------------------------------------------------------

void Music::UpdateVolume() {
    const float volume = GetVolume();
    const MabFile::Section current = CurrentSection();
    const float automation = _faders.automation.GetValue();
    const float other = _faders.otherAutomation.GetValue();
    const float fadeIn = _faders.fadeIn.GetValue();
    const float fadeOut = _faders.fadeOut.GetValue();
    // The levels of the two voice sets before the layer mix. The current section brings its own
    // volume and automation; the other set gets its section's volume below, because which section
    // it is depends on the transition's state.
    float currentStart = volume * current.GetVolume() * automation;
    float otherStart = volume * other;
    // The fades change sides at the swap. Before it the other voices are the incoming ones and
    // take fadeIn; after it they are the outgoing ones and take fadeOut. Swapped, with volume 0.8,
    // section volume 0.5, automation 1 and fadeIn 0.25, the current voices start from 0.1.
    switch (_transition.state) {
        case TRANSITION_STATE::Scheduled:
            // While merely scheduled, the current section is not yet faded out.
            otherStart *= fadeIn * _record.GetSection(_transition.active.section).GetVolume();
            break;
        case TRANSITION_STATE::Running:
            otherStart *= fadeIn * _record.GetSection(_transition.active.section).GetVolume();
            currentStart *= fadeOut;
            break;
        case TRANSITION_STATE::Swapped:
            otherStart *= fadeOut * _record.GetSection(_sections.previous).GetVolume();
            currentStart *= fadeIn;
            break;
        case TRANSITION_STATE::HandingOver:
            // Here the current voices follow the other automation and fadeOut, so the level is
            // rebuilt from volume and does not include the value computed above.
            currentStart = volume * other * fadeOut * current.GetVolume();
            break;
        default:
            break;
    }
    for (int layer = 0; layer < kMaxLayers; ++layer) {
        if (Voice* voice = Driver::VoiceManager::GetVoice(_voices.current[layer])) {
            voice->SetVolume(currentStart * GetLayerVolume(layer));
        }
        if (Voice* voice = Driver::VoiceManager::GetVoice(_voices.other[layer])) {
            voice->SetVolume(otherStart * OtherLayerMix(layer));
        }
    }
    // Effects belong to no section or layer: they follow the music's volume and their material's,
    // untouched by the transition fades.
    if (Voice* voice = Driver::VoiceManager::GetVoice(_voices.effect); voice && _voices.effectMaterial) {
        voice->SetVolume(volume * _voices.effectMaterial->volume);
    }
    if (Voice* voice = Driver::VoiceManager::GetVoice(_voices.modeEffect); voice && _voices.modeEffectMaterial) {
        voice->SetVolume(volume * _voices.modeEffectMaterial->volume);
    }
}

void Music::UpdatePitch() {
    const float pitch = GetPitch();
    // Runs over both sets of layer voices and the two effect voices; empty places give null.
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        if (Voice* voice = GetVoiceAt(index)) {
            voice->SetPitch(pitch);
        }
    }
}

void Music::UpdateEnableLowpass() {
    const bool enable = GetEnableLowpass();
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        if (Voice* voice = GetVoiceAt(index)) {
            voice->EnableLowpass(enable);
        }
    }
}

void Music::UpdateLowpassValue() {
    const float value = GetLowpassValue();
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        if (Voice* voice = GetVoiceAt(index)) {
            voice->SetLowpassValue(value);
        }
    }
}

void Music::UpdatePannings() {
    const Panning panning = GetPanning();
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        if (Voice* voice = GetVoiceAt(index)) {
            voice->SetPanning(panning);
        }
    }
}

void Music::UpdateEnableGranular() {
    if (!_record.IsGranular()) {
        return;
    }
    // On if the caller or the mode asks for it. Music without a granular record has returned
    // before this.
    const bool enable = _factors.granularOn || _factors.modeGranularOn;
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        if (Voice* voice = GetVoiceAt(index)) {
            voice->EnableGranular(enable);
        }
    }
}

// The shifter takes back what the speed did to the pitch, in grains that follow the beat.
void Music::UpdateGranularParams() {
    if (!_record.IsGranular()) {
        return;
    }
    constexpr float kGrainsPerBeat = 1.5f;
    const float speed = _faders.granularSpeed.GetValue() * _factors.modeGranularSpeed;
    const float tempo = _grid.meter.hasTempo ? _grid.meter.tempo : kTempoWithoutMeter;
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        if (Voice* voice = GetVoiceAt(index)) {
            // The ratio is the inverse of the speed: 0.5 halves the pitch and the shifter doubles
            // it again. At tempo 120 that speed gives 0.5 * 1.5 * 120 / 60 = 1.5 for the grain
            // rate. A speed of 0 or less would divide by 0 or turn the ratio negative, so it takes
            // the highest ratio instead.
            voice->SetGranularParams(speed > 0.0f ? 1.0f / speed : kMaxPitchRatio,
                                     speed * kGrainsPerBeat * tempo / 60.0f);
        }
    }
}

// The bus of a reverb end is a send of the voice, as the music's record numbers its sends. Its level follows the
// voice's own volume, so a quiet music sends as little to the reverb as it plays dry.
void Music::UpdateReverbSend() {
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        Voice* voice = GetVoiceAt(index);
        if (voice == nullptr) {
            continue;
        }
        // A reverb end under way feeds only its own bus.
        if (_reverbEnd.bus > 0) {
            voice->SetSendVolume(_faders.reverbSend.GetValue(), _reverbEnd.bus, true);
            continue;
        }
        // Otherwise the sends that the record reserves for reverb ends are held at 0, so nothing
        // reaches the reverb before an end is asked for.
        for (int method = 0; method < _record.Raw().endMethodCount; ++method) {
            if (const MAB_END_METHOD end = _record.GetEndMethod(method); end.kind == MAB_END_METHOD::ReverbEnd) {
                voice->SetSendVolume(0.0f, end.bus, false);
            }
        }
    }
}

// Brings the voices fully up to date without regard to the dirty flags, which it neither reads nor
// clears; a flag that is still set causes one more push of the same value.
void Music::PushAllParameters() {
    UpdateVolume();
    UpdatePitch();
    UpdateEnableLowpass();
    UpdateLowpassValue();
    UpdateEnableGranular();
    UpdateGranularParams();
    UpdatePannings();
    UpdateReverbSend();
}

// The update step ---------------------------------------------------------------------------------------------------

void Music::UpdateZeroOnes() {
    for (int index = 0; index < _record.Raw().zeroOneCount; ++index) {
        const AudioBinaryFile::ZeroOne curve = _record.GetZeroOne(index);
        if (!curve) {
            continue;
        }
        float input = 0.0f;
        // A curve whose input is unknown leaves its factor at the last value.
        if (GetExternalParameter(input, curve.InputName()) != ZOHT_OK) {
            continue;
        }
        // The curve's result replaces the factor, so of two curves with the same target the later
        // one in the record counts. The flag is set even for an unchanged value, so a music with
        // such a curve pushes that property in each update.
        const float value = curve.GetValue(input);
        switch (static_cast<int>(curve.Raw().target)) {
            case static_cast<int>(ZeroOneTarget::Volume):
                _factors.zeroOneVolume = value;
                _dirty.volume = true;
                break;
            case static_cast<int>(ZeroOneTarget::Pitch):
                _factors.zeroOnePitch = value;
                _dirty.pitch = true;
                break;
            case kTargetLayerVolume:
                // The layer comes from the file, so a number outside the array is ignored.
                if (const int layer = curve.Bytes().Read<std::uint8_t>(kZeroOneLayerByte); layer < kMaxLayers) {
                    _factors.staticLayerVolumes[layer] = value;
                    _dirty.volume = true;
                }
                break;
            case static_cast<int>(ZeroOneTarget::Lowpass):
                _factors.zeroOneLowpass = value;
                _dirty.lowpassValue = true;
                break;
            default:
                break;
        }
    }
}

// One step of all faders and pushes. The blend and the curves come first because they set dirty
// flags that the rest of this call consumes; run later, their changes would reach the voices one
// update late. Each push is made only if its flag was set or one of its faders moved.
void Music::UpdateParameters(float seconds) {
    if (_faders.blend.IsActive()) {
        // Blend time runs with the pitch, so it stays in step with faster or slower music: at
        // pitch 2 a blend of 1 second takes half a second. The floor of 0.1 lets it finish even
        // when the pitch is 0.
        _faders.blend.Advance(seconds * std::max(GetPitch(), 0.1f));
        UpdateModeParams();
    }
    UpdateZeroOnes();

    // Reads and clears the flag in one go, so a request is served once.
    bool volume = std::exchange(_dirty.volume, false);
    for (Driver::CurvedDynamicValue* fader :
         {&_faders.volume, &_faders.playFade, &_faders.suspendFade, &_faders.macroVolume, &_faders.fadeIn,
          &_faders.fadeOut, &_faders.automation, &_faders.otherAutomation}) {
        // The compound assignment advances each fader even when the volume is already known to
        // have changed; a short-circuiting or would leave the later ones standing.
        volume |= fader->Advance(seconds);
    }
    for (DynamicValue& fader : _faders.layerVolumes) {
        volume |= fader.Advance(seconds);
    }
    if (volume) {
        UpdateVolume();
    }

    const bool pitchDirty = std::exchange(_dirty.pitch, false);
    // Both faders advance in statements of their own for the same reason: within the condition, a
    // set flag would skip them.
    const bool pitchMoved = _faders.pitch.Advance(seconds);
    const bool speedMoved = _faders.granularSpeed.Advance(seconds);
    if (pitchDirty || pitchMoved || speedMoved) {
        UpdatePitch();
    }
    // A mode or category change reaches here through the pitch flag, so a new mode speed also
    // renews the shifter's ratio. A move of the pitch fader alone does not, since the ratio
    // depends on speed and tempo only.
    const bool granularParams = speedMoved || pitchDirty;
    if (_faders.panAngle.IsActive() || _faders.panSpread.IsActive() || _faders.panHeight.IsActive()) {
        _faders.panAngle.Advance(seconds);
        _faders.panSpread.Advance(seconds);
        _faders.panHeight.Advance(seconds);
        UpdatePannings();
    }
    if (std::exchange(_dirty.granularSwitch, false)) {
        UpdateEnableGranular();
    }
    if (granularParams) {
        UpdateGranularParams();
    }
    if (std::exchange(_dirty.lowpassSwitch, false)) {
        UpdateEnableLowpass();
    }
    const bool lowpassMoved = _faders.lowpassValue.Advance(seconds);
    // The fader has advanced above, before this test can stop at a set flag.
    if (std::exchange(_dirty.lowpassValue, false) || lowpassMoved) {
        UpdateLowpassValue();
    }
    if (_faders.reverbSend.Advance(seconds)) {
        UpdateReverbSend();
    }
}

// Automation and the reverb end -------------------------------------------------------------------------------------

int Music::GetVolumeAutomationIndex(std::int32_t sample, const MabFile::Section& section) {
    // The last point that begins strictly before the sample, or -1. With points at 0, 48000 and
    // 96000, sample 48000 still gives index 0; the point that starts exactly there is picked up by
    // UpdateAutomation, which compares with less or equal.
    int found = -1;
    for (int index = 0; index < section.Raw().volumeAutomationCount; ++index) {
        if (static_cast<std::int64_t>(section.GetVolumeAutomation(index).Raw().startSample) < sample) {
            found = index;
        }
    }
    return found;
}

// Puts a fader where the section's automation stands at a given sample, so that a section can be
// entered in the middle of a ramp. The index is left at the point in force, from which
// UpdateAutomation goes on.
void Music::StartAutomation(Driver::CurvedDynamicValue& fader, int& index, const MabFile::Section& section,
                            std::int32_t sample) {
    index = GetVolumeAutomationIndex(sample, section);
    if (index < 0) {
        // Before the first point, or without points, a section plays at its own level: the fader may hold what the
        // section that used it before brought it to.
        fader = Driver::CurvedDynamicValue(1.0f);
        return;
    }
    // A ramp begins at the level the point before it leads to, or at full volume for the first
    // point.
    const float before = index > 0 ? section.GetVolumeAutomation(index - 1).Raw().targetVolume : 1.0f;
    const MAB_VOLUME_AUTOMATION_HEADER point = section.GetVolumeAutomation(index).Raw();
    fader = Driver::CurvedDynamicValue(before);
    fader.SetTarget(point.targetVolume, point.duration, point.curveType);
    // Skips the part of the ramp already gone by. For a point at 48000, a sample of 96000 and a
    // rate of 48000, the fader moves on by 1 second; a straight 2 second ramp from 1 to 0 then
    // stands at 0.5.
    fader.Advance(static_cast<float>(sample - static_cast<std::int32_t>(point.startSample)) / _sampleRate);
}

void Music::UpdateAutomation() {
    // Starts the next point once the position has reached it, at most one point per update; points
    // that lie closer together are taken in successive updates. Beyond the last point the fader
    // keeps its level.
    const auto follow = [this](Driver::CurvedDynamicValue& fader, int& index, const MabFile::Section& section,
                               std::int32_t position) {
        const int next = index + 1;
        if (next >= section.Raw().volumeAutomationCount) {
            return;
        }
        const MAB_VOLUME_AUTOMATION_HEADER point = section.GetVolumeAutomation(next).Raw();
        if (static_cast<std::int64_t>(point.startSample) <= position) {
            fader.SetTarget(point.targetVolume, point.duration, point.curveType);
            index = next;
        }
    };
    follow(_faders.automation, _faders.automationIndex, CurrentSection(), _sections.position);
    // The other automation moves only while the other section sounds: the incoming section before
    // the swap and the previous one after it, both measured by the transition's own position.
    if (_transition.state == TRANSITION_STATE::Running) {
        follow(_faders.otherAutomation, _faders.otherAutomationIndex, _record.GetSection(_transition.active.section),
               _sections.transitionPosition);
    } else if (_transition.state == TRANSITION_STATE::Swapped) {
        follow(_faders.otherAutomation, _faders.otherAutomationIndex, _record.GetSection(_sections.previous),
               _sections.transitionPosition);
    }
}

// Plans an ending in which the music is faded into a reverb bus and then stopped. It only fixes
// the bus, the fades and the start sample; UpdateReverbEnd carries them out.
ZohtStatus Music::CoreReverbEnd(int bus, float sendFadeSeconds, float stopFadeSeconds) {
    // Bus 0 stands for no reverb end. From version 4 on the record states how many sends it has,
    // and a bus beyond them is refused, as is a second end while one is active.
    if (bus == 0 || !HasRecord() || (_record.Raw().version >= 4 && bus > _record.Raw().auxSendCount) ||
        _reverbEnd.active) {
        return ZOHT_REFUSED;
    }
    SyncPointParam point;
    // The send fade's length in samples is asked for as lead before the sync point: a fade of 0.5
    // seconds at 48000 needs 24000 samples.
    const auto lead = static_cast<std::int32_t>(std::trunc(static_cast<float>(_sampleRate) * sendFadeSeconds));
    const auto sync = static_cast<SYNC_TYPE>(CurrentSection().Raw().syncType);
    if (const ZohtStatus status = CalcSampleDelay(point, sync, lead); status != ZOHT_OK) {
        return status;
    }
    _reverbEnd = {.bus = bus,
                  .startSample = point.currentSample + point.delay,
                  .sendFade = sendFadeSeconds,
                  .stopFade = stopFadeSeconds,
                  .timing = point.timing,
                  .active = true};
    // The music is going to end, so a transition still waiting to be planned is dropped.
    _transition.pending = {};
    return ZOHT_OK;
}

// Works in two stages told apart by the send fader alone: first the send rises to 1, then the
// music itself is stopped, so the dry sound fades only when the reverb is fully fed.
void Music::UpdateReverbEnd() {
    // True only before the send has begun to rise; once the fader is active or above 0, the fade
    // is not started again.
    if (!_faders.reverbSend.IsActive() && _faders.reverbSend.GetValue() <= 0.0f &&
        _sections.position >= _reverbEnd.startSample) {
        _faders.reverbSend.SetTarget(1.0f, _reverbEnd.sendFade);
    }
    if (_faders.reverbSend.GetValue() >= 1.0f) {
        Stop(_reverbEnd.stopFade, kNoCurve);
    }
}

}  // namespace QARN::Sd::Vesk
