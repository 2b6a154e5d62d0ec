/*
 * Mixes HCA inputs together and plays the result through a single source voice. Start queues a
 * block of silence; after that each OnBufferEnd lets the inputs feed their decoders, decodes a
 * block, interleaves it and queues it, so the chain keeps itself going. `_mutex` guards the inputs
 * between that step and the callers that add or remove them. During the step the source voice's
 * callback lock is already held when `_mutex` is taken.
 */
#include "sound_driver/mixer/hca_mixer_voice.h"

#include <algorithm>

#include "sound_driver/mixer/audio.h"
#include "sound_driver/mixer/core_system.h"

namespace QARN::Sd::Driver::Spectral {

std::unique_ptr<HCAMixerVoice> HCAMixerVoice::instance_;

HCAMixerVoice::HCAMixerVoice(const INITPARAM& param)
    : _outputChannels(std::clamp<int>(param.outputChannels, 1, ZOHT_CHANNELS)),
      _capacity(static_cast<std::size_t>(std::max(param.inputCapacity, 1))) {}

HCAMixerVoice::~HCAMixerVoice() {
    // Once this returns the render thread no longer calls back.
    if (_core != nullptr) {
        _core->Destroy();
    }
    if (_mixer != nullptr) {
        HCAMixer_Destroy(_mixer);
    }
    if (_initialised) {
        HCAMixer_Finalize();
    }
}

ZohtStatus HCAMixerVoice::Initialize(const INITPARAM& param) {
    if (instance_ != nullptr) {
        return ZOHT_OK;
    }
    std::unique_ptr<HCAMixerVoice> made(new HCAMixerVoice(param));
    // When Start fails halfway, `made` goes out of scope and its destructor undoes just the steps
    // that were reached.
    if (made == nullptr || !made->Start(param)) {
        return ZOHT_REFUSED;
    }
    instance_ = std::move(made);
    return ZOHT_OK;
}

bool HCAMixerVoice::Start(const INITPARAM& param) {
    const int inputChannels = std::clamp<int>(param.inputChannels, 1, ZOHT_CHANNELS);
    // The size of one block in floats: 128 samples for each of two outputs make 256.
    const auto frames = static_cast<std::size_t>(kHcaBands) * static_cast<std::size_t>(_outputChannels);
    _silence.assign(frames, 0.0f);
    for (auto& buffer : _interleaved) {
        buffer.assign(frames, 0.0f);
    }
    _inputs.reserve(_capacity);
    HCAMixer_Initialize();
    // Set before the mixer is created, so that a failure there still leads to HCAMixer_Finalize in
    // the destructor.
    _initialised = true;
    _workArea.assign(HCAMixer_WorkAreaSize(static_cast<int>(_capacity), inputChannels, _outputChannels), 0);
    if (HCAMixer_Create(static_cast<int>(_capacity), inputChannels, _outputChannels, _workArea.data(), _workArea.size(),
                        &_mixer) != HCA_RESULT::Ok) {
        return false;
    }
    Core::SendList sends;
    sends.Add({Audio::GetBusVoice(0)});
    const Core::SourceFormat format{param.sampleRate > 0 ? param.sampleRate : Core::CoreSystem::GetRenderSampleRate(),
                                    _outputChannels, Core::SAMPLE_FORMAT_TYPES::Float};
    _core = Core::CoreSystem::CreateSourceVoice(format, this, sends, {});
    if (_core == nullptr) {
        return false;
    }
    Core::OutputMatrix identity{};
    identity[0] = {1.0f, 0.0f};
    identity[1] = {0.0f, 1.0f};
    const auto lock = _core->Lock();
    _core->SetOutputMatrix(identity);
    // OnBufferEnd comes only after a buffer has been played, so this silent one is needed to bring
    // about the first call.
    _core->QueueBuffer({reinterpret_cast<const std::uint8_t*>(_silence.data()), _silence.size() * sizeof(float)}, 0, 0);
    _core->Start();
    return true;
}

// Must not be called while holding Lock: Destroy needs the callback lock, which the render thread
// may hold while it waits for `_mutex`.
void HCAMixerVoice::Release() {
    instance_.reset();
}

std::unique_lock<std::recursive_mutex> HCAMixerVoice::Lock() {
    return instance_ != nullptr ? std::unique_lock(instance_->_mutex) : std::unique_lock<std::recursive_mutex>();
}

int HCAMixerVoice::OutputChannels() {
    return instance_ != nullptr ? instance_->_outputChannels : 0;
}

ZohtStatus HCAMixerVoice::AddInputVoice(HCAMixerInputTag** input, IHCAMixerVoiceInputVoice* voice) {
    if (instance_ == nullptr || input == nullptr || voice == nullptr) {
        return ZOHT_REFUSED;
    }
    HCAMixerVoice& self = *instance_;
    const std::scoped_lock lock(self._mutex);
    *input = nullptr;
    // The count is checked first, so `_inputs` stays within the room reserved in Start and the
    // push below does not allocate.
    if (self._inputs.size() >= self._capacity ||
        HCAMixer_CreateInput(self._mixer, voice->GetDecoder(), input) != HCA_RESULT::Ok) {
        *input = nullptr;
        return ZOHT_REFUSED;
    }
    self._inputs.push_back({*input, voice});
    return ZOHT_OK;
}

void HCAMixerVoice::RemoveInputVoice(IHCAMixerVoiceInputVoice* voice) {
    if (instance_ == nullptr) {
        return;
    }
    HCAMixerVoice& self = *instance_;
    const std::scoped_lock lock(self._mutex);
    const auto found = std::ranges::find(self._inputs, voice, &INPUTVOICELISTITEM::voice);
    if (found != self._inputs.end()) {
        HCAMixerInput_Destroy(found->input);
        self._inputs.erase(found);
    }
}

void HCAMixerVoice::OnBufferEnd(std::size_t /*context*/) {
    // Held for the whole step, so that a voice can leave the mixer from its destructor at any time.
    const std::scoped_lock lock(_mutex);
    for (auto item = _inputs.begin(); item != _inputs.end();) {
        // Inputs feed their decoders here, ahead of the decode below. One that returns true is
        // removed first and takes no part in this block.
        if (item->voice->OnMixerProcess()) {
            HCAMixerInput_Destroy(item->input);
            item = _inputs.erase(item);
        } else {
            ++item;
        }
    }
    std::array<float*, kHcaMixerMaxOutputs> outputs{};
    for (int channel = 0; channel < _outputChannels; ++channel) {
        outputs[channel] = _outputs[channel].data();
    }
    int count = 0;
    HCAMixer_DecodeBlockFloat32(_mixer, outputs.data(), _outputChannels, kHcaBands, &count);
    // Silence is queued when nothing was decoded. With no buffer at all the voice would run dry
    // and not call back again.
    const float* queued = _silence.data();
    std::size_t floats = _silence.size();
    if (count > 0) {
        float* buffer = _interleaved[_nextInterleaved].data();
        for (int frame = 0; frame < count; ++frame) {
            for (int channel = 0; channel < _outputChannels; ++channel) {
                // With two outputs, frame 3 of channel 1 goes to index 3 * 2 + 1 = 7.
                buffer[frame * _outputChannels + channel] = _outputs[channel][frame];
            }
        }
        // QueueBuffer does not copy, so the next decoded block goes to the other buffer and leaves
        // this one alone.
        _nextInterleaved = 1 - _nextInterleaved;
        queued = buffer;
        floats = static_cast<std::size_t>(count) * static_cast<std::size_t>(_outputChannels);
    }
    _core->QueueBuffer({reinterpret_cast<const std::uint8_t*>(queued), floats * sizeof(float)}, 0, 0);
}

}  // namespace QARN::Sd::Driver::Spectral
