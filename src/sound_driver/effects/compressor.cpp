/*
 * Provides two effects that work together: one copies its bus's audio into a buffer, the other
 * scales its own block by a gain that follows a detector level. In both, setters change faders,
 * Update moves them, UpdateParameters publishes a parameter set, and Process reads the latest set
 * once per block. Compressor looks up its side-chain source by bus and slot in UpdateParameters,
 * and its Process then reads that effect's buffer directly. The capture therefore has to run
 * earlier in the same pass for the detector to hear the current block.
 */
#include "sound_driver/effects/compressor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound_driver/mixer/audio.h"
#include "sound_driver/mixer/core_system.h"

namespace QARN::Sd::Driver {
namespace {

// The natural logarithm of 10 divided by 20, so that exp() can stand in for a power of 10: -6 dB
// becomes exp(-0.69), about 0.501. kToDecibels is its reciprocal.
constexpr float kFromDecibels = 0.115129255f;
constexpr float kToDecibels = 8.685889f;
/// Keeps the gain away from 0, and is taken off again at the output.
constexpr float kGuard = 1e-25f;
/// Keeps a bus or slot given as a float within an int.
constexpr float kLargestIndex = 1e6f;

float FromDecibels(float decibels) {
    return std::exp(decibels * kFromDecibels);
}
float ToDecibels(float linear) {
    return kToDecibels * std::log(linear);
}
// The cast drops the fraction, so 2.9 gives 2 and -0.5 gives 0. A NaN would survive the clamp, so
// callers have to keep it out, as SetParameter does.
int ToIndex(float value) {
    return static_cast<int>(std::clamp(value, -kLargestIndex, kLargestIndex));
}

}  // namespace

// Sized once for a render block of ZOHT_CHANNELS channels, so Process never has to allocate.
SideChainInput::SideChainInput()
    : _buffer(static_cast<std::size_t>(ZOHT_CHANNELS) * Core::CoreSystem::GetRenderGranularity()) {}

void SideChainInput::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    if (!std::isfinite(value)) {
        return;
    }
    if (parameter == EFFECT_PARAMETER_TYPES::SideChainOffset) {
        // The offset has no fader: seconds is ignored and the new value is published at once,
        // while a moving gain is published by Update.
        _offset = value;
        UpdateParameters();
    } else if (parameter == EFFECT_PARAMETER_TYPES::SideChainGain) {
        _gain.SetTarget(value, seconds);
    }
}

ZohtStatus SideChainInput::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    if (parameter != EFFECT_PARAMETER_TYPES::SideChainGain) {
        return ZOHT_REFUSED;
    }
    value = _gain.GetValue();
    return ZOHT_OK;
}

void SideChainInput::Update(float seconds) {
    if (_gain.Advance(seconds)) {
        UpdateParameters();
    }
}

ZohtStatus SideChainInput::SetPresetCore(FileView preset, std::uint8_t /*format*/, float seconds) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    SetParameter(EFFECT_PARAMETER_TYPES::SideChainGain, preset.Read<Preset>().gain, seconds);
    // Setting the gain does not publish by itself, so it is done here. The offset is not part of
    // the preset and keeps its value.
    UpdateParameters();
    return ZOHT_OK;
}

void SideChainInput::UpdateParameters() {
    _params.Publish({_gain.GetValue(), _offset});
}

void SideChainInput::Process(const PROCESSPARAM& block) {
    const PROCESS_PARAMS& params = _params.Latest();
    // A block larger than the buffer is captured only up to the buffer's end.
    const std::size_t count = std::min(
        _buffer.size(), static_cast<std::size_t>(block.numFrames) * static_cast<std::size_t>(block.numChannels));
    std::memcpy(_buffer.data(), block.buffer, count * sizeof(float));
    for (std::size_t index = 0; index < count; ++index) {
        _buffer[index] = params.gain * _buffer[index] + params.offset;
    }
}

Compressor::Compressor(int sampleRate) : _sampleRate(static_cast<float>(sampleRate)), _threshold(FromDecibels(-6.0f)) {
    _gains.fill(1.0f);
    UpdateParameters();
}

void Compressor::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    if (!std::isfinite(value)) {
        return;
    }
    switch (parameter) {
        case EFFECT_PARAMETER_TYPES::CompressorThreshold:
            // Levels are converted before they reach the fader, so a fade runs over linear values
            // and not over decibels. GetParameter converts back the same value that
            // UpdateParameters uses.
            _threshold.SetTarget(FromDecibels(value), seconds);
            break;
        case EFFECT_PARAMETER_TYPES::CompressorSlope:
            _slope.SetTarget(value, seconds);
            break;
        case EFFECT_PARAMETER_TYPES::CompressorDetectorGain:
            _detectorGain.SetTarget(FromDecibels(value), seconds);
            break;
        case EFFECT_PARAMETER_TYPES::CompressorOutputGain:
            _outputGain.SetTarget(FromDecibels(value), seconds);
            break;
        case EFFECT_PARAMETER_TYPES::CompressorAttack:
            // Given in milliseconds, kept in seconds: 10 becomes 0.01.
            _attack.SetTarget(value * 0.001f, seconds);
            break;
        case EFFECT_PARAMETER_TYPES::CompressorRelease:
            _release.SetTarget(value * 0.001f, seconds);
            break;
        case EFFECT_PARAMETER_TYPES::CompressorSideChainBus:
            // Bus and slot switch without a fade, and UpdateParameters must follow so that the
            // side-chain source is looked up again.
            _sideChainBus = ToIndex(value);
            UpdateParameters();
            break;
        case EFFECT_PARAMETER_TYPES::CompressorSideChainSlot:
            _sideChainSlot = ToIndex(value);
            UpdateParameters();
            break;
        default:
            break;
    }
}

ZohtStatus Compressor::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    switch (parameter) {
        case EFFECT_PARAMETER_TYPES::CompressorThreshold:
            value = ToDecibels(_threshold.GetValue());
            break;
        case EFFECT_PARAMETER_TYPES::CompressorSlope:
            value = _slope.GetValue();
            break;
        case EFFECT_PARAMETER_TYPES::CompressorDetectorGain:
            value = ToDecibels(_detectorGain.GetValue());
            break;
        case EFFECT_PARAMETER_TYPES::CompressorOutputGain:
            value = ToDecibels(_outputGain.GetValue());
            break;
        case EFFECT_PARAMETER_TYPES::CompressorAttack:
            value = _attack.GetValue() * 1000.0f;
            break;
        case EFFECT_PARAMETER_TYPES::CompressorRelease:
            value = _release.GetValue() * 1000.0f;
            break;
        case EFFECT_PARAMETER_TYPES::CompressorSideChainBus:
            value = static_cast<float>(_sideChainBus);
            break;
        case EFFECT_PARAMETER_TYPES::CompressorSideChainSlot:
            value = static_cast<float>(_sideChainSlot);
            break;
        default:
            return ZOHT_REFUSED;
    }
    return ZOHT_OK;
}

void Compressor::Update(float seconds) {
    bool moved = false;
    for (DynamicValue* fader : {&_threshold, &_slope, &_detectorGain, &_outputGain, &_attack, &_release}) {
        moved = fader->Advance(seconds) || moved;
    }
    if (moved) {
        UpdateParameters();
    }
}

ZohtStatus Compressor::SetPresetCore(FileView preset, std::uint8_t /*format*/, float seconds) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    const auto record = preset.Read<Preset>();
    SetParameter(EFFECT_PARAMETER_TYPES::CompressorThreshold, record.threshold, seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::CompressorSlope, record.slope, seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::CompressorDetectorGain, record.detectorGain, seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::CompressorOutputGain, record.outputGain, seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::CompressorAttack, record.attack, seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::CompressorRelease, record.release, seconds);
    // The integer travels as a float, which holds whole numbers up to 2^24 exactly; ToIndex then
    // limits it to a million either way, so -1 arrives as -1.
    SetParameter(EFFECT_PARAMETER_TYPES::CompressorSideChainBus, static_cast<float>(record.sideChainBus), seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::CompressorSideChainSlot, static_cast<float>(record.sideChainSlot), seconds);
    UpdateParameters();
    return ZOHT_OK;
}

void Compressor::UpdateParameters() {
    // Kept after publishing, because AttackCoefficient and ReleaseCoefficient read from it and not
    // from the triple buffer.
    PROCESS_PARAMS& p = _published;
    p.threshold = _threshold.GetValue();
    p.slope = _slope.GetValue();
    p.detectorGain = _detectorGain.GetValue();
    p.outputGain = _outputGain.GetValue();
    const float attack = _attack.GetValue();
    const float release = _release.GetValue();
    // The share of the distance to the target that remains after one sample. The 2 makes an attack
    // twice as fast as a release of the same length: 0.01 seconds at 48000 Hz gives exp(-2/480),
    // about 0.9958, against 0.9979. A time of zero gives 0, and the gain then reaches its target
    // in one sample.
    p.attack = attack > 0.0f ? std::exp(-2.0f / (attack * _sampleRate)) : 0.0f;
    p.release = release > 0.0f ? std::exp(-1.0f / (release * _sampleRate)) : 0.0f;
    const Effect* source = Audio::GetBusEffect(_sideChainBus, _sideChainSlot);
    // The slot may hold another kind of effect, so the type is checked before the cast; without a
    // match the compressor listens to its own input. An effect placed there later is found only at
    // the next call.
    p.sideChain = source != nullptr && source->GetEffectType() == EFFECT_TYPES::SideChainInput
                      ? static_cast<const SideChainInput*>(source)
                      : nullptr;
    _params.Publish(p);
}

void Compressor::Process(const PROCESSPARAM& block) {
    const PROCESS_PARAMS& p = _params.Latest();
    const float* detector = block.buffer;
    // Without a side chain the detector gain also drives the audio itself; with one it acts on the
    // detector alone.
    float overall = p.detectorGain * p.outputGain;
    std::size_t detectorSize = static_cast<std::size_t>(block.numFrames) * static_cast<std::size_t>(block.numChannels);
    if (p.sideChain != nullptr) {
        detector = p.sideChain->GetBuffer().data();
        detectorSize = p.sideChain->GetBuffer().size();
        overall = p.outputGain;
    }
    // Channels past kMaxChannels have no gain state and are left as they came, without even the
    // output gain.
    const int channels = std::min(block.numChannels, kMaxChannels);
    for (int frame = 0; frame < block.numFrames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            // A side-chain capture is read with this block's channel count, so both need the same
            // interleaving for their channels to match.
            const std::size_t index = static_cast<std::size_t>(frame) * block.numChannels + channel;
            // A block longer than the capture hears silence past its end.
            const float level = index < detectorSize ? std::abs(detector[index]) : 0.0f;
            // With slope 0, detector gain 1 and threshold 0.5, a level of 0.8 gives -0.3, while
            // 0.2 gives +0.3, which the minimum turns into 0. With slope 2 the sides swap: 0.4
            // gives -0.1, and levels above the threshold are left alone.
            const float excess = std::min((p.slope - 1.0f) * (p.detectorGain * level - p.threshold), 0.0f);
            const float reduced = level + excess;
            // In the first case above, 0.8 is reduced to 0.5, a gain of 0.625. A silent detector
            // never makes reduced positive, so it takes the 1 and no 0/0 arises.
            float target = (reduced > 0.0f ? reduced / level : 1.0f) + kGuard;
            float& gain = _gains[channel];
            // A falling gain uses attack, a rising one release. From 1 towards 0.625 with 0.9958,
            // the first step gives 0.625 + 0.375 * 0.9958, about 0.9984.
            target += (gain - target) * (target < gain ? p.attack : p.release);
            // The gain carries over to the next frame, so a NaN kept here would spoil every later
            // sample of the channel.
            gain = std::isfinite(target) ? target : 1.0f;
            float& sample = block.buffer[index];
            // The detector may be this same buffer; its level was read before this write, so it
            // hears the unprocessed sample.
            sample = overall * sample * (gain - kGuard);
        }
    }
}

}  // namespace QARN::Sd::Driver
