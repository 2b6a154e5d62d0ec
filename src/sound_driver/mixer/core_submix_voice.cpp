/*
 * Sums a bus's inputs into `_block`, runs effects on it in place, then adds it to the target buses
 * or, for the master, leaves it there for the output. `_inputCount` steers a pass:
 * ClearRenderBuffer zeroes it, RenderMix counts it up, and Render uses it to tell a silent bus
 * from a fed one. Peaks are handed over under `_peakLock`.
 */
#include "sound_driver/mixer/core_submix_voice.h"

#include <algorithm>

#include "sound_driver/mixer/mix_kernels.h"

namespace QARN::Sd::Driver::Core {
namespace {

SendList OutputSend(float volume) {
    SendList sends;
    sends.Add({.volume = volume});
    return sends;
}

}  // namespace

CoreSubmixVoice::CoreSubmixVoice(int blockFrames, const SendList& sends, const EffectList& effects)
    : _block(static_cast<std::size_t>(blockFrames) * ZOHT_CHANNELS), _effects(effects) {
    for (const CORESENDINFO& send : sends) {
        // Count is read before Add, so the volume lands in the slot its target is about to take:
        // the third send gets index 2 in both lists.
        _sendVolumes[_targets.Count()] = send.volume;
        _targets.Add(send.target);
    }
}

ZohtStatus CoreSubmixVoice::GetSendInfo(CORESENDINFO& info, int index) const {
    if (!_targets.Has(index)) {
        return ZOHT_REFUSED;
    }
    info = {_targets[index], _sendVolumes[index]};
    return ZOHT_OK;
}

ZohtStatus CoreSubmixVoice::SetSendVolume(float volume, int index) {
    if (!_targets.Has(index)) {
        return ZOHT_REFUSED;
    }
    _sendVolumes[index] = volume;
    return ZOHT_OK;
}

StereoPair CoreSubmixVoice::GetPeakLevels() {
    const std::scoped_lock lock(_peakLock);
    // The held peaks stay until the next pass replaces them, so two calls between passes return
    // the same values.
    _restartHold = true;
    return _heldPeaks;
}

// The first input of a pass overwrites the block, which saves clearing it.
void CoreSubmixVoice::RenderMix(const float* source, float volume) {
    (_inputCount == 0 ? ScaleSamples : AddScaledSamples)(source, volume, static_cast<int>(_block.size()),
                                                         _block.data());
    ++_inputCount;
}

void CoreSubmixVoice::Render() {
    _lastInputCount = _inputCount;
    if (_inputCount == 0) {
        std::ranges::fill(_block, 0.0f);
    }
    // RunEffects stands first because a fed bus needs it too. A silent bus in which no effect ran
    // sends nothing, so its targets do not count it as an input.
    if (!RunEffects() && _inputCount == 0) {
        NotePeaks({});
        return;
    }
    SendBlock();
    NotePeaks(FindPeaks(_block.data(), BlockFrames()));
}

void CoreSubmixVoice::SendBlock() {
    for (int index = 0; index < _targets.Count(); ++index) {
        _targets[index]->RenderMix(_block.data(), _sendVolumes[index]);
    }
}

bool CoreSubmixVoice::RunEffects() {
    bool ran = false;
    for (ICoreEffect* effect : _effects) {
        if (!effect->IsBypass() && (_inputCount > 0 || effect->HasTail())) {
            effect->Process({_block.data(), BlockFrames(), ZOHT_CHANNELS});
            ran = true;
        }
    }
    return ran;
}

void CoreSubmixVoice::NotePeaks(const StereoPair& peaks) {
    const std::scoped_lock lock(_peakLock);
    for (int side = 0; side < ZOHT_CHANNELS; ++side) {
        _heldPeaks[side] = _restartHold ? peaks[side] : std::max(_heldPeaks[side], peaks[side]);
    }
    _restartHold = false;
}

CoreMasterVoice::CoreMasterVoice(int blockFrames, const EffectList& effects, float volume)
    : CoreSubmixVoice(blockFrames, OutputSend(volume), effects) {}

void CoreMasterVoice::SendBlock() {
    // The master's send has no target, so its volume is applied in place. Render notes the peaks
    // afterwards, so they include it.
    if (const float volume = _sendVolumes[0]; volume != 1.0f) {
        ScaleSamples(_block.data(), volume, static_cast<int>(_block.size()), _block.data());
    }
}

}  // namespace QARN::Sd::Driver::Core
