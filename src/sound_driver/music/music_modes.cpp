// Modes: mixes of the same music, switched at musical places or blended over a time, and the blend itself.

#include <cmath>

#include "sound_driver/banks/audio_stream.h"
#include "sound_driver/banks/bank.h"
#include "sound_driver/mixer/voice_manager.h"
#include "sound_driver/music/music.h"

namespace QARN::Sd::Vesk {
namespace {

using Driver::Voice;
using Driver::VoiceManager;

// A suspended voice counts as sounding: a paused effect still holds up the next one in SetMode,
// and a paused layer still takes a sample callback. Null gives false, so a looked-up voice can be
// passed straight in.
bool IsSounding(const Voice* voice) {
    return voice != nullptr &&
           (voice->GetState() == Voice::State::Playing || voice->GetState() == Voice::State::Suspended);
}

float Mix(float a, float b, float amount) {
    return a + (b - a) * amount;
}

// A switch has no halfway value, so it is on while a side that has it on can be heard. Off to on
// turns at the first amount above 0, on to off only at exactly 1; at 0.3 both give true.
bool MixSwitch(bool a, bool b, float amount) {
    return b ? a || amount > 0.0f : a && amount != 1.0f;
}

}  // namespace

// Only the layer volumes depend on the section; the other values hold for the whole mode.
ModeParams ModeParams::Read(const MabFile::Music& music, int mode, int section) {
    const MabFile::Mode record = music.GetMode(mode);
    if (!record) {
        // A mode that the music lacks leaves every layer as it is.
        ModeParams neutral;
        neutral.layerVolumes.fill(1.0f);
        return neutral;
    }
    ModeParams params;
    params.layerVolumes = record.GetModeParam(section).layerVolumes;
    params.volume = record.Raw().volume;
    params.pitch = record.GetPitchRatio();
    params.lowpass = record.Raw().lowpass;
    params.granularSpeed = record.Raw().granularSpeed;
    params.lowpassOn = record.EnablesLowpass();
    params.granularOn = record.EnablesGranular();
    return params;
}

// An amount of 0 gives a and 1 gives b. A layer at 0.2 in a and 1.0 in b stands at 0.4 for an
// amount of 0.25.
ModeParams ModeParams::Blend(const ModeParams& a, const ModeParams& b, float amount) {
    ModeParams mixed;
    for (std::size_t layer = 0; layer < mixed.layerVolumes.size(); ++layer) {
        mixed.layerVolumes[layer] = Mix(a.layerVolumes[layer], b.layerVolumes[layer], amount);
    }
    mixed.volume = Mix(a.volume, b.volume, amount);
    mixed.pitch = Mix(a.pitch, b.pitch, amount);
    mixed.lowpass = Mix(a.lowpass, b.lowpass, amount);
    mixed.granularSpeed = Mix(a.granularSpeed, b.granularSpeed, amount);
    mixed.lowpassOn = MixSwitch(a.lowpassOn, b.lowpassOn, amount);
    mixed.granularOn = MixSwitch(a.granularOn, b.granularOn, amount);
    return mixed;
}

// The first mode of that name wins; -1 means there is none, which SetMode and BlendMode refuse
// once the music plays.
int Music::GetModeIndex(std::string_view name) const {
    for (int index = 0; index < _record.Raw().modeCount; ++index) {
        if (_record.GetMode(index).GetName() == name) {
            return index;
        }
    }
    return -1;
}

void Music::ReadModeSets(int section, ModeParams& a, ModeParams& b) const {
    a = ModeParams::Read(_record, _modes.a, section);
    b = ModeParams::Read(_record, _modes.b, section);
}

// Layer volumes are not copied to the factors, because GetLayerVolume mixes them from the same two
// sets at each push. The flags make the next pushes in UpdateParameters carry the rest to the
// voices.
void Music::UpdateModeParams() {
    const ModeParams heard = ModeParams::Blend(_modes.currentA, _modes.currentB, _faders.blend.GetValue());
    _factors.modeVolume = heard.volume;
    _factors.modePitch = heard.pitch;
    _factors.modeLowpass = heard.lowpass;
    _factors.modeGranularSpeed = heard.granularSpeed;
    _factors.modeLowpassOn = heard.lowpassOn;
    _factors.modeGranularOn = heard.granularOn;
    _dirty = {.volume = true, .pitch = true, .lowpassValue = true, .lowpassSwitch = true, .granularSwitch = true};
}

// Freezes what is heard now as the new start and sets the mix of modes a and b at the given factor
// as the new goal. Interrupting a blend therefore makes no jump: if a layer is at 0.5 halfway, the
// next blend begins at 0.5. The caller must set _modes.a and _modes.b beforehand and give the
// fader its target afterwards.
void Music::OnStartModeBlend(float factor) {
    const float now = _faders.blend.GetValue();
    _modes.currentA = ModeParams::Blend(_modes.currentA, _modes.currentB, now);
    _modes.currentB = ModeParams::Blend(ModeParams::Read(_record, _modes.a, _sections.current),
                                        ModeParams::Read(_record, _modes.b, _sections.current), factor);
    // After the swap the other voices belong to the section being left, before it to the one being
    // entered; their layer volumes must come from that section.
    const int other = _transition.state == TRANSITION_STATE::Swapped ? _sections.previous : _sections.next;
    if (other >= 0 && other < _record.Raw().sectionCount) {
        _modes.otherA = ModeParams::Blend(_modes.otherA, _modes.otherB, now);
        _modes.otherB = ModeParams::Blend(ModeParams::Read(_record, _modes.a, other),
                                          ModeParams::Read(_record, _modes.b, other), factor);
    } else {
        _modes.otherA = _modes.otherB = ModeParams{};
    }
    // Must come after both A sets are taken with the old value; at 0 the blend yields exactly
    // those sets, so the sound stays as it was.
    _faders.blend = DynamicValue(0.0f);
}

// Plans a switch to a mode at the musical place that the transition record names. It withdraws
// what an earlier request left planned, finds the mode to leave from, computes the switch sample,
// and either schedules the switch or parks it until the transition's effect can play.
// UpdateModeState calls it again for a parked request, so every step has to bear repetition.
ZohtStatus Music::SetMode(int mode) {
    if (_state == State::None || _state == State::Ready || _state == State::Ended) {
        return ZOHT_REFUSED;
    }
    // Nothing is heard yet, so no transition is needed: a and b both take the mode and the music
    // begins in it.
    if (_state == State::WaitingToPlay || _state == State::WaitingForBank) {
        _modes.a = _modes.b = mode;
        _modes.blendAmount = 1.0f;
        return ZOHT_OK;
    }
    const MODE_STATE state = _modes.state;
    if (mode < 0 || state == MODE_STATE::NotPlaying || mode >= _record.Raw().modeCount) {
        return ZOHT_REFUSED;
    }
    // In these states b names a mode that is not yet fully reached, so asking for b again must go
    // on instead of returning early. The retries from UpdateModeState depend on it.
    const bool waitsOnEffect =
        state == MODE_STATE::Mixed || state == MODE_STATE::WaitingForStream || state == MODE_STATE::WaitingForEffect;
    if (!waitsOnEffect && _modes.b == mode) {
        return ZOHT_OK;
    }
    if (state == MODE_STATE::WaitingForStream && _modes.b != mode) {
        UnloadModeEffectStream();
    }
    // A negative sample withdraws the callback, so that a voice does not report the place of the
    // switch being replaced.
    if (state == MODE_STATE::ExactSwitch) {
        SetSampleCallback(-1, CurrentSection(), _voices.current);
    }
    // A position below 0 belongs to an effect that has not begun, and it goes with the switch it
    // was meant for. One that is already sounding plays on.
    if (Voice* effect = VoiceManager::GetVoice(_voices.modeEffect);
        effect != nullptr && effect->GetCurrentSample() < 0.0) {
        effect->Stop();
        _voices.modeEffect = 0;
        _voices.modeEffectMaterial.reset();
    }
    // The mode that the music leaves, which selects the transition record; normally a.
    int from = _modes.a;
    if (_modes.a == mode) {
        switch (state) {
            case MODE_STATE::SwitchScheduled:
            case MODE_STATE::ExactSwitch:
            case MODE_STATE::WaitingForStream:
            case MODE_STATE::WaitingForEffect:
                // The switch away from a has not happened yet, so going back to a only means
                // dropping the plan.
                _modes.switchSample = -1;
                _modes.b = mode;
                _modes.state = MODE_STATE::Stable;
                return ZOHT_OK;
            case MODE_STATE::Blending:
            case MODE_STATE::Mixed:
                // The sound has already moved towards b, so the way back starts there. While
                // blending from 0 to 2, SetMode(0) uses the transition from 2 to 0.
                from = _modes.b;
                break;
            case MODE_STATE::Stable:
                return ZOHT_OK;
            default:
                return ZOHT_REFUSED;
        }
    }
    if (from == mode) {
        return ZOHT_REFUSED;
    }
    const MAB_MODE_TRANSITION_PARAM transition = _record.GetMode(from).GetModeTransitionParam(mode);
    const auto sync = static_cast<SYNC_TYPE>(transition.syncType);
    if (IsCustomSync(sync)) {
        // A custom sync needs points in the current section; without them there is no place to
        // switch at.
        const MabFile::CustomPointList list = CurrentSection().GetCustomPoints(CustomListOf(sync));
        if (!list || list.Count() == 0) {
            return ZOHT_REFUSED;
        }
    }
    const MeterInfo& meter = _grid.meter;
    const auto unit = static_cast<TIME_UNIT_TYPE>(transition.timeUnit);
    const auto offsetSamples =
        static_cast<std::int32_t>(meter.ConvertTime(transition.syncOffset, unit, TIME_UNIT_TYPE::Samples));
    std::int32_t lead = -offsetSamples;
    const int instrument = transition.effectInstrument;
    if (instrument >= 0) {
        const float effectSync = GetTransitionEffectSyncSec(instrument, -1);
        const float offsetSeconds = meter.ConvertTime(transition.syncOffset, unit, TIME_UNIT_TYPE::Seconds);
        if (offsetSeconds < effectSync) {
            lead = static_cast<std::int32_t>((effectSync - offsetSeconds) * static_cast<float>(_sampleRate)) -
                   offsetSamples;
        }
    }
    SyncPointParam point;
    // A refusal leaves a, b and the state as they were. If an exact switch was planned, its
    // callback is already withdrawn, but UpdateModeState still takes it when the position passes
    // its sample.
    if (const ZohtStatus status = CalcSampleDelay(point, sync, lead); status != ZOHT_OK) {
        return status;
    }
    int material = -1;
    const Driver::Bank* bank = GetParentBank();
    const MabFile::Instrument effect = instrument >= 0 && bank != nullptr
                                           ? bank->GetMabFile().GetInstrumentChunk().Get(instrument)
                                           : MabFile::Instrument();
    if (effect) {
        // There is one slot for a mode effect, so a new effect waits until the old one has
        // finished; UpdateModeState then asks again, and the switch sample is computed afresh.
        if (IsSounding(VoiceManager::GetVoice(_voices.modeEffect))) {
            _modes.b = mode;
            _modes.a = from;
            _modes.blendAmount = 1.0f;
            _modes.state = MODE_STATE::WaitingForEffect;
            return ZOHT_OK;
        }
        if (effect.Raw().selectType == MAB_INSTRUMENT_HEADER::ByIndex) {
            // A point whose value names none of the effect's materials still sounds the instrument's own first one.
            const auto value = static_cast<std::int64_t>(point.pointValue);
            // With two materials, a point value of 1 takes the second, while a value of 3 falls
            // back to the instrument's choice.
            material = value < effect.MaterialCount() ? static_cast<int>(value) : effect.ChooseMaterial(0);
        } else {
            material = effect.ChooseMaterial(0);
        }
        // The material is kept in _voices.modeEffectMaterial so that UpdateModeState can load its
        // stream and repeat the request once it is filled. No switch sample is set until then.
        if (material >= 0 && !IsMaterialStreamFilled(effect.GetInstrumentMaterialAt(material).materialIndex)) {
            _voices.modeEffectMaterial = effect.GetInstrumentMaterialAt(material);
            _modes.b = mode;
            _modes.a = from;
            _modes.blendAmount = 1.0f;
            _modes.state = MODE_STATE::WaitingForStream;
            return ZOHT_OK;
        }
    }
    _modes.b = mode;
    _modes.a = from;
    _modes.blendAmount = 1.0f;
    // The offset shifts the switch away from the sync point: a target of 96000 with an offset of
    // -4800 samples switches at 91200.
    _modes.switchSample = point.targetSample + offsetSamples;
    // Without a blend time the change is a hard cut, so a voice is asked to report the sample. A
    // blend is started by the position check in UpdateModeState instead.
    if (transition.blendTime <= 0.0f) {
        _modes.state = MODE_STATE::ExactSwitch;
        SetSampleCallback(_modes.switchSample, CurrentSection(), _voices.current);
    } else {
        _modes.state = MODE_STATE::SwitchScheduled;
    }
    if (effect && material >= 0) {
        _voices.modeEffectMaterial = effect.GetInstrumentMaterialAt(material);
        PlayTransitionEffect(instrument, static_cast<float>(point.delay + lead) / _sampleRate, _voices.modeEffect,
                             material);
        MakeUpRunOn(std::span(&_voices.modeEffect, 1), point.currentSample);
    }
    return ZOHT_OK;
}

// Moves at once, without waiting for a musical place, to a lasting mix of modes a and b: an amount
// of 0.3 ends at 30 percent b. The state stays Mixed after the fader arrives, and a remains the
// other half of the mix.
ZohtStatus Music::BlendMode(int mode, float amount, float seconds) {
    if (_state == State::None || _state == State::Ready || _state == State::WaitingToPlay ||
        _state == State::WaitingForBank || _state == State::Ended || mode < 0 ||
        _modes.state == MODE_STATE::NotPlaying || mode >= _record.Raw().modeCount || std::isnan(amount)) {
        return ZOHT_REFUSED;
    }
    if (_modes.state == MODE_STATE::ExactSwitch) {
        SetSampleCallback(-1, CurrentSection(), _voices.current);
    }
    _modes.b = mode;
    _modes.blendAmount = std::clamp(amount, 0.0f, 1.0f);
    // Drops a switch that was still scheduled, so it cannot cut into the mix later.
    _modes.switchSample = -1;
    OnStartModeBlend(_modes.blendAmount);
    // Has to follow OnStartModeBlend, which resets the fader to 0. The fader runs to 1 whatever
    // the amount, since the amount is already worked into the goal.
    _faders.blend.SetTarget(1.0f, seconds);
    _modes.state = MODE_STATE::Mixed;
    return ZOHT_OK;
}

// Asks one sounding voice to report a section sample, or with a negative sample clears the request
// on all sounding voices. The first layer whose range covers the sample takes it; if none does,
// the call is refused and no callback is set.
ZohtStatus Music::SetSampleCallback(std::int32_t sample, const MabFile::Section& section, const VoiceSet& voices) {
    if (sample < 0) {
        for (const ZohtHandle handle : voices) {
            if (Voice* voice = VoiceManager::GetVoice(handle); IsSounding(voice)) {
                voice->SetSampleCallback(-1);
            }
        }
        return ZOHT_OK;
    }
    for (int layer = 0; layer < section.Raw().layerCount && layer < kMaxLayers; ++layer) {
        Voice* voice = VoiceManager::GetVoice(voices[layer]);
        const MAB_LAYER_HEADER record = section.GetLayer(layer).Raw();
        const std::int64_t start = record.startOffset;
        // Voices count from their layer's start. A layer that starts at 48000 with an endSample of
        // 96000 covers 48000 to 143999, and section sample 60000 is its sample 12000. The sum is
        // taken in 64 bits, where it cannot overflow.
        if (IsSounding(voice) && sample >= start && sample < start + std::int64_t{record.endSample}) {
            return voice->SetSampleCallback(static_cast<int>(sample - start));
        }
    }
    return ZOHT_REFUSED;
}

// The voice that reached the switch sample says so in a flag; the switch follows in the next update, so it is exact
// to about a block rather than to the sample, and never races the update.
void Music::TakeSampleCallbacks() {
    bool reached = false;
    for (const ZohtHandle handle : _voices.current) {
        if (Voice* voice = VoiceManager::GetVoice(handle)) {
            // The compound assignment asks each voice even after one has answered yes, so no flag
            // is left over for a later switch.
            reached |= voice->TakeSampleCallback();
        }
    }
    if (reached && _modes.state == MODE_STATE::ExactSwitch) {
        OnQuantizeSampleCallback();
    }
}

// Completes a hard switch: b becomes the current mode and is heard in full from this call on. It
// is reached from a voice's flag, from the position check, or when a section change has carried
// the position past the switch; after the first of these the state is Stable, so a second call
// switches nothing.
void Music::OnQuantizeSampleCallback() {
    if (_modes.state == MODE_STATE::ExactSwitch) {
        _modes.a = _modes.b;
        _modes.blendAmount = 0.0f;
        OnStartModeBlend(1.0f);
        // Puts the blend at its end at once; at the 0 that OnStartModeBlend leaves, the old mix
        // would go on sounding.
        _faders.blend = DynamicValue(1.0f);
        UpdateModeParams();
        // Pushed here rather than in the next UpdateParameters, so that all properties change
        // together. The volume and granular switch flags are then cleared because that work is
        // done.
        PushAllParameters();
        _dirty.volume = false;
        _dirty.granularSwitch = false;
        _modes.state = MODE_STATE::Stable;
    }
    _modes.switchSample = -1;
}

void Music::UpdateModeState() {
    // A finished effect is cleared before the states are looked at, so a request in
    // WaitingForEffect can go ahead in this same call.
    if (_voices.modeEffect != 0) {
        const Voice* effect = VoiceManager::GetVoice(_voices.modeEffect);
        if (effect == nullptr || effect->IsFinished()) {
            _voices.modeEffect = 0;
            _voices.modeEffectMaterial.reset();
        }
    }
    switch (_modes.state) {
        case MODE_STATE::SwitchScheduled:
            // The position is only looked at once per update, so a blend may begin a little after
            // its sample.
            if (_modes.switchSample >= 0 && _sections.position >= _modes.switchSample) {
                const MAB_MODE_TRANSITION_PARAM transition = _record.GetMode(_modes.a).GetModeTransitionParam(_modes.b);
                // Starts from the mix heard at this moment, so it must run before SetTarget gives
                // the fader its time and curve.
                OnStartModeBlend(1.0f);
                const float seconds = _grid.meter.ConvertTime(
                    transition.blendTime, static_cast<TIME_UNIT_TYPE>(transition.timeUnit), TIME_UNIT_TYPE::Seconds);
                _faders.blend.SetTarget(1.0f, seconds, transition.blendCurve);
                _modes.switchSample = -1;
                _modes.state = MODE_STATE::Blending;
            }
            return;
        case MODE_STATE::Blending:
            if (!_faders.blend.IsActive()) {
                // With both sets equal the fader's value no longer matters, and the next blend
                // starts from the mode just reached.
                _modes.currentA = _modes.currentB;
                _modes.otherA = _modes.otherB;
                _modes.a = _modes.b;
                _modes.state = MODE_STATE::Stable;
                _modes.blendAmount = 0.0f;
            }
            return;
        case MODE_STATE::ExactSwitch:
            // Also a switch sample that no layer's voice covers is taken once the position has passed it.
            if (_modes.switchSample >= 0 && _sections.position >= _modes.switchSample) {
                OnQuantizeSampleCallback();
            }
            return;
        case MODE_STATE::WaitingForEffect:
            if (_voices.modeEffect == 0) {
                SetMode(_modes.b);
            }
            return;
        case MODE_STATE::WaitingForStream:
            if (!_voices.modeEffectMaterial) {
                // Loading is asked for in each update until it is granted and the stream is
                // filled; only then is the switch planned anew.
                SetMode(_modes.b);
            } else if (LoadMaterialStream(_voices.modeEffectMaterial->materialIndex) &&
                       IsMaterialStreamFilled(_voices.modeEffectMaterial->materialIndex)) {
                SetMode(_modes.b);
            }
            return;
        default:
            return;
    }
}

// Lets go of the stream that a parked switch was waiting for. The material is forgotten even if
// there was no stream to unload.
void Music::UnloadModeEffectStream() {
    Driver::StreamingBank* bank = StreamingParent();
    if (bank != nullptr && _voices.modeEffectMaterial) {
        if (auto* stream = bank->GetLoadingAudioStream(_voices.modeEffectMaterial->materialIndex)) {
            stream->UnloadMaterial();
        }
    }
    _voices.modeEffectMaterial.reset();
}

// Carries a planned switch over to the time line of the section just entered, keeping its distance
// from the transition. A switch at 100000, with the transition at 96000 and an entry at 2000,
// moves to 6000; a result below 0 becomes 0.
void Music::MoveModeSwitchIntoSection(std::int32_t oldTransitionSample, std::int32_t entrySample) {
    if (_modes.state != MODE_STATE::SwitchScheduled && _modes.state != MODE_STATE::ExactSwitch) {
        return;
    }
    _modes.switchSample = std::max(_modes.switchSample - oldTransitionSample + entrySample, 0);
    if (_modes.state == MODE_STATE::ExactSwitch) {
        // The new voices need a callback of their own. If the sample is already reached, none
        // would come in time, so the switch is taken now.
        if (_modes.switchSample > _sections.position) {
            SetSampleCallback(_modes.switchSample, CurrentSection(), _voices.current);
        } else {
            OnQuantizeSampleCallback();
        }
    }
}

}  // namespace QARN::Sd::Vesk
