/*
 * Runs one material from set-up to its end. Initialize opens a transfer through the bank, seeks it
 * and takes one of two paths: an input of the shared HCA mixer voice when the transfer has a
 * decoder for it, otherwise a source voice with a low-pass and further effects. On the second path
 * Resume and OnBufferEnd keep the queue filled through ExecuteTransfer; on the first,
 * OnMixerProcess feeds the decoder. Stop, Suspend and Resume take the lock of whichever voice is
 * in use, as the callbacks work on the same state. Once the state is Finished, Resume is refused.
 */
#include "sound_driver/mixer/voice.h"

#include <algorithm>
#include <cmath>

#include "sound_driver/banks/bank.h"
#include "sound_driver/mixer/audio.h"
#include "sound_driver/mixer/core_system.h"
#include "sound_driver/mixer/voice_effects.h"
#include "sound_driver/music/music_manager.h"
#include "sound_driver/sound/sound_manager.h"

namespace QARN::Sd::Driver {
namespace {

Core::SendList CreateSendInfo(const SoundBase& owner) {
    Core::SendList sends;
    if (owner.GetPortType() > SOUNDPORTTYPES::Main) {
        sends.Add({Audio::GetMasterVoice()});
        return sends;
    }
    const SabFile::ISound& record = owner.GetSoundInterface();
    // The output bus goes in first, because SetMainOutputVolume addresses it as send 0.
    sends.Add({Audio::GetBusVoice(record.GetOutputBus())});
    for (int aux = 0; aux < record.GetAuxSendCount(); ++aux) {
        if (record.GetAuxSendBus(aux) >= 0) {
            sends.Add({Audio::GetBusVoice(record.GetAuxSendBus(aux)), record.GetAuxSendVolume(aux)});
        }
    }
    return sends;
}

/// How far a distant sound's channels are drawn together, from 0 to 1.
float NarrowingOf(const Sound& sound) {
    const SABSOUNDHEADER& record = sound.Record().Raw();
    if (record.panParam != SABSOUNDHEADER::kNarrowWithDistance) {
        return 0.0f;
    }
    // With param54 at 0.4, an outerRate of 0.3 gives 0.3 / 0.6 = 0.5, and one of 0.6 or more gives
    // 1. From 1 upwards the divisor would be zero or negative, so the result is 1 outright.
    return record.param54 < 1.0f ? std::min(sound.Distances().outerRate / (1.0f - record.param54), 1.0f) : 1.0f;
}

}  // namespace

Voice::Voice(ZohtHandle handle) : _handle(handle), _lowpass(Core::CoreSystem::GetRenderSampleRate()) {}

// The order matters: the source voice or mixer input goes first, as both call back into this
// object and use the transfer. The transfer goes before the bank's reference, since it may hand
// out the bank's own bytes.
Voice::~Voice() {
    if (_core != nullptr) {
        _core->Destroy();
    }
    if (_mixerFed) {
        Spectral::HCAMixerVoice::RemoveInputVoice(this);
    }
    _transfer.reset();
    if (_bank != nullptr) {
        _bank->RemoveRef();
    }
}

ZohtStatus Voice::Initialize(const INIT_PARAM& param) {
    _owner = param.owner.GetHandle();
    _material = param.material;
    _loop = param.loop;
    _bank = &param.bank;
    // Taken before anything can fail, so that the destructor's RemoveRef has its match on every
    // path out of here.
    _bank->AddRef();

    _transfer = _bank->OpenTransfer(_material);
    if (!_transfer) {
        return Finish(ZOHT_REFUSED);
    }
    _transfer->SetStreamLoop(_loop);
    if (!SeekTo(param.startSeconds)) {
        return Finish(ZOHT_OK);
    }
    // This path leaves _core null. IsLive is then false, which is how pitch, low-pass, effects and
    // delay come to be refused for such a voice.
    if (_transfer->MixerDecoder() != nullptr) {
        if (Spectral::HCAMixerVoice::AddInputVoice(&_mixerInput, this) != ZOHT_OK) {
            return Finish(ZOHT_REFUSED);
        }
        // Set only once the input has been added, so the destructor does not remove one that never
        // was.
        _mixerFed = true;
        _state = State::Ready;
        return ZOHT_OK;
    }
    _lowpass.SetParameter(EFFECT_PARAMETER_TYPES::SimpleFilterKind, static_cast<float>(SimpleFilter::Kind::LowPass),
                          0.0f);
    // The effects have to be in their slots before EffectChain runs, because the chain is handed
    // over once, when the source voice is made.
    AddSoundEffects();
    AddMusicEffects();
    const Core::SourceFormat format{static_cast<int>(_material.Raw().sampleRate), _material.Raw().channels,
                                    _transfer->SampleFormat()};
    _core = Core::CoreSystem::CreateSourceVoice(format, this, CreateSendInfo(param.owner), EffectChain());
    if (_core == nullptr) {
        return Finish(ZOHT_REFUSED);
    }
    _state = State::Ready;
    return ZOHT_OK;
}

ZohtStatus Voice::Play() {
    // Works only from Ready. A voice suspended before it ever played is no longer Ready and is
    // started with Resume.
    if (_state != State::Ready) {
        return ZOHT_REFUSED;
    }
    return Resume();
}

void Voice::Stop() {
    if (_mixerFed) {
        const auto lock = Spectral::HCAMixerVoice::Lock();
        // Asked under the lock, since OnMixerProcess may have finished the voice in the meantime.
        if (IsFinished()) {
            return;
        }
        // One that plays finishes its frame; any other, or one whose bank is going, ends now.
        if (_state == State::Playing && !_bank->IsFinishing()) {
            _stopAtFrame = true;
        } else {
            FinishMixerFed();
        }
        return;
    }
    if (IsLive()) {
        const auto lock = _core->Lock();
        _core->Stop();
        _state = State::Finished;
    }
}

ZohtStatus Voice::Suspend() {
    if (_mixerFed) {
        const auto lock = Spectral::HCAMixerVoice::Lock();
        if (IsFinished()) {
            return ZOHT_REFUSED;
        }
        // Its decoder is fed nothing more and heard no more.
        _state = State::Suspended;
        // Only the input is silenced. _mixerVolume keeps the wanted volume for Resume to set
        // again.
        HCAMixerInput_SetVolume(_mixerInput, 0.0f);
        return ZOHT_OK;
    }
    if (_core == nullptr) {
        return ZOHT_REFUSED;
    }
    const auto lock = _core->Lock();
    if (IsFinished()) {
        return ZOHT_REFUSED;
    }
    _core->Stop();
    _state = State::Suspended;
    return ZOHT_OK;
}

// Also fills the queue, for a voice that has not played yet.
ZohtStatus Voice::Resume() {
    if (_mixerFed) {
        const auto lock = Spectral::HCAMixerVoice::Lock();
        if (IsFinished()) {
            return ZOHT_REFUSED;
        }
        _state = State::Playing;
        HCAMixerInput_SetVolume(_mixerInput, _mixerVolume);
        return ZOHT_OK;
    }
    if (_core == nullptr) {
        return ZOHT_REFUSED;
    }
    const auto lock = _core->Lock();
    if (IsFinished()) {
        return ZOHT_REFUSED;
    }
    // Set before ExecuteTransfer, which may find no data at all and set Finished; the other way
    // round, Playing would overwrite that.
    _state = State::Playing;
    ExecuteTransfer();
    _core->Start();
    return ZOHT_OK;
}

ZohtStatus Voice::SetVolume(float volume) {
    // NaN is tested for by itself because std::clamp would let it through. For a mixer-fed voice
    // it falls to the test below, which refuses it as there is no source voice.
    if (IsMixerLive() && !std::isnan(volume)) {
        const auto lock = Spectral::HCAMixerVoice::Lock();
        _mixerVolume = std::clamp(volume, 0.0f, 1.0f);
        // While suspended the volume is only stored, or the silenced input would be heard again.
        if (_state != State::Suspended) {
            HCAMixerInput_SetVolume(_mixerInput, _mixerVolume);
        }
        return ZOHT_OK;
    }
    if (!IsLive() || std::isnan(volume)) {
        return ZOHT_REFUSED;
    }
    _core->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    return ZOHT_OK;
}

ZohtStatus Voice::SetPitch(float pitch) {
    if (!IsLive() || std::isnan(pitch)) {
        return ZOHT_REFUSED;
    }
    _core->SetPitch(std::clamp(pitch, kMinPitch, kMaxPitch));
    return ZOHT_OK;
}

ZohtStatus Voice::SetPanning(const Panning& panning) {
    if (!IsLive() && !IsMixerLive()) {
        return ZOHT_REFUSED;
    }
    // Null when the owner is not a sound, such as a music; its channels are then not drawn
    // together.
    const Sound* sound = SoundManager::GetSound(_owner);
    Core::OutputMatrix matrix{};
    // A stereo output has no centre speaker, so a sound for that alone keeps its gains of zero.
    if (sound == nullptr || !sound->Record().IsCentreOnly()) {
        const int channels = _material.Raw().channels;
        for (int channel = 0; channel < channels; ++channel) {
            const auto gains = panning.ConvertToMultiVolume(channels, channel, sound ? NarrowingOf(*sound) : 0.0f);
            if (!gains) {
                // Nothing has been passed on yet, so a refusal leaves the earlier levels in force.
                return ZOHT_REFUSED;
            }
            matrix[channel] = *gains;
        }
    }
    if (_mixerFed) {
        const auto lock = Spectral::HCAMixerVoice::Lock();
        for (int channel = 0; channel < _material.Raw().channels; ++channel) {
            for (int output = 0; output < Spectral::HCAMixerVoice::OutputChannels(); ++output) {
                HCAMixerInput_SetSendLevel(_mixerInput, channel, output, matrix[channel][output]);
            }
        }
        return ZOHT_OK;
    }
    _core->SetOutputMatrix(matrix);
    return ZOHT_OK;
}

ZohtStatus Voice::EnableLowpass(bool enable) {
    if (!IsLive()) {
        return ZOHT_REFUSED;
    }
    // Coming out of bypass, the filter starts fully open, whatever cutoff was set before.
    // SetLowpassValue therefore has to follow this call. Enabling a filter that is already on
    // keeps its cutoff.
    if (enable && _lowpass.IsBypass()) {
        _lowpass.SetParameter(EFFECT_PARAMETER_TYPES::SimpleFilterCutoff, _lowpass.MaxFrequency(), 0.0f);
    }
    _lowpass.SetBypass(!enable);
    return ZOHT_OK;
}

ZohtStatus Voice::SetLowpassValue(float value) {
    if (!IsLive() || std::isnan(value)) {
        return ZOHT_REFUSED;
    }
    _lowpass.SetParameter(EFFECT_PARAMETER_TYPES::SimpleFilterCutoff,
                          _lowpass.ZeroOneToFreq(std::clamp(value, 0.0f, 1.0f)), 0.0f);
    return ZOHT_OK;
}

ZohtStatus Voice::SetEffectParam(int index, EFFECT_PARAMETER_TYPES parameter, float value) {
    if (!IsLive() || index < 0 || index >= std::ssize(_effects) || !_effects[index]) {
        return ZOHT_REFUSED;
    }
    _effects[index]->SetParameter(parameter, value, 0.0f);
    return ZOHT_OK;
}

Effect* Voice::FindGranular() const {
    for (const auto& effect : _effects) {
        if (effect && effect->GetEffectType() == EFFECT_TYPES::GranularPitchShift) {
            return effect.get();
        }
    }
    return nullptr;
}

ZohtStatus Voice::EnableGranular(bool enable) {
    Effect* granular = IsLive() ? FindGranular() : nullptr;
    if (granular == nullptr) {
        return ZOHT_REFUSED;
    }
    // As with the low-pass, a shifter coming out of bypass starts afresh, at ratio 1, so
    // SetGranularParams belongs after this call.
    if (enable && granular->IsBypass()) {
        granular->SetParameter(EFFECT_PARAMETER_TYPES::GranularPitchRatio, 1.0f, 0.0f);
        granular->Update(0.0f);
    }
    granular->SetBypass(!enable);
    return ZOHT_OK;
}

ZohtStatus Voice::SetGranularParams(float ratio, float rate) {
    constexpr float kMinRatio = 0.5f;
    constexpr float kMaxRatio = 512.0f;
    Effect* granular = IsLive() ? FindGranular() : nullptr;
    if (granular == nullptr || std::isnan(ratio) || std::isnan(rate)) {
        return ZOHT_REFUSED;
    }
    granular->SetParameter(EFFECT_PARAMETER_TYPES::GranularPitchRatio, std::clamp(ratio, kMinRatio, kMaxRatio), 0.0f);
    granular->SetParameter(EFFECT_PARAMETER_TYPES::GranularGrainRate, rate, 0.0f);
    granular->Update(0.0f);
    return ZOHT_OK;
}

ZohtStatus Voice::SetSendVolume(float volume, int send, bool relative) {
    if (!IsLive()) {
        return ZOHT_REFUSED;
    }
    // A relative 0.5 on a voice at volume 0.8 sets 0.4. The product is taken now, so a later
    // SetVolume does not carry over to the send.
    return _core->SetSendVolume(relative ? volume * _core->GetVolume() : volume, send);
}

ZohtStatus Voice::SetCoreSendVolume(float volume, int send) {
    return _core != nullptr ? _core->SetSendVolume(volume, send) : ZOHT_REFUSED;
}

ZohtStatus Voice::EnableLoop(bool enable) {
    if (!IsLive() && !IsMixerLive()) {
        return ZOHT_REFUSED;
    }
    // A stream that has already read up to its loop's end keeps going the way it went.
    if (_transfer->SetStreamLoop(enable) != ZOHT_OK) {
        return ZOHT_REFUSED;
    }
    // Changed only once the stream has agreed, so that the stream and GetEnableLoop do not
    // disagree.
    _loop = enable;
    return ZOHT_OK;
}

ZohtStatus Voice::SetSampleDelay(int samples) {
    if (!IsLive()) {
        return ZOHT_REFUSED;
    }
    _core->SetSampleDelay(samples);
    return ZOHT_OK;
}

ZohtStatus Voice::SetSampleCallback(int sample) {
    if (!IsLive()) {
        return ZOHT_REFUSED;
    }
    const auto lock = _core->Lock();
    // Cleared before arming; the reverse order could wipe out a hit on the new sample.
    _sampleReached = false;
    _core->SetSampleCallback(sample);
    return ZOHT_OK;
}

double Voice::GetCurrentSample() const {
    return _core != nullptr ? _core->GetCurrentSample() : 0.0;
}

void Voice::OnBufferEnd(std::size_t context) {
    if (!IsFinished()) {
        // The played buffer is given back before new ones are asked for.
        _transfer->OnBufferPlayed(context);
        ExecuteTransfer();
    }
}

bool Voice::OnMixerProcess() {
    // The result says whether the voice has finished. One that is ready or suspended answers false
    // and is fed nothing.
    if (_state != State::Playing) {
        return IsFinished();
    }
    // After Stop no more frames are fed: what the decoder already holds is played out, and the
    // voice ends once that is used up.
    if (_stopAtFrame) {
        bool empty = true;
        HCADecoder_IsDataEmpty(GetDecoder(), &empty);
        if (empty) {
            _state = State::Finished;
        }
        return empty;
    }
    if (!_transfer->FeedMixer(GetEnableLoop())) {
        _state = State::Finished;
        return true;
    }
    return false;
}

// Stop calls this with the mixer's lock held. _mixerFed stays set, so later calls still take the
// mixer's branch and find the voice finished there.
void Voice::FinishMixerFed() {
    Spectral::HCAMixerVoice::RemoveInputVoice(this);
    _mixerInput = nullptr;
    _state = State::Finished;
}

ZohtStatus Voice::Finish(ZohtStatus status) {
    _state = State::Finished;
    return status;
}

bool Voice::SeekTo(float seconds) {
    constexpr float kBeyondAnyMaterial = 1e12f;
    const float sample = seconds * static_cast<float>(_material.Raw().sampleRate);
    // 1.5 seconds at 48000 Hz gives sample 72000. A negative or NaN start fails the comparison and
    // becomes 0, and the cap keeps even infinity within what the cast to 64 bits can hold.
    const std::int64_t start =
        WrapIntoLoop(sample > 0.0f ? static_cast<std::int64_t>(std::min(sample, kBeyondAnyMaterial)) : 0);
    const bool inside = _transfer->Seek(start, GetEnableLoop());
    _samplePosition = _transfer->StartSample(start);
    // If 72000 was asked for and the stream could start at 71680, the position is 71680 and the
    // pre-roll 320. A start after the requested sample counts as none.
    _seekPreRoll = std::max<std::int64_t>(start - _samplePosition, 0);
    return inside;
}

std::int64_t Voice::WrapIntoLoop(std::int64_t sample) const {
    const std::int64_t start = _material.Raw().loopStart;
    const std::int64_t end = _material.Raw().loopEnd;
    // loopEnd is the loop's last sample, hence the + 1 in its length. For a loop over 1000..4999,
    // sample 4999 stays, 5000 becomes 1000, and 13500 becomes 1000 + 12500 % 4000 = 1500.
    return GetEnableLoop() && sample > end ? start + (sample - start) % (end - start + 1) : sample;
}

// A sound's flangers take the slots behind the low-pass; one that finds no slot or unit left is dropped.
void Voice::AddSoundEffects() {
    const Sound* sound = SoundManager::GetSound(_owner);
    if (sound == nullptr) {
        return;
    }
    const SabFile::Sound& record = sound->Record();
    std::size_t slot = 0;
    for (int index = 0; index < record.Raw().effectCount && slot < _effects.size(); ++index) {
        const SabFile::SoundEffect effect = record.GetEffect(index);
        if (!effect.IsIntact() || effect.Raw().effectType != EFFECT_TYPES::Flanger) {
            // A damaged or different effect uses up no slot, so the flangers stand without gaps
            // and SetEffectParam's index counts them alone.
            continue;
        }
        VoiceEffects::Pointer flanger = VoiceEffects::CreateFlanger(Core::CoreSystem::GetRenderSampleRate());
        if (!flanger) {
            return;
        }
        flanger->SetBypass(false);
        const SABSOUNDEFFECTFLANGERPARAM param = effect.GetFlangerParam();
        for (int value = 0; value < static_cast<int>(param.values.size()); ++value) {
            // Value n goes to the parameter n places after FlangerDelay, so the enum must keep
            // those parameters together and in the record's order.
            flanger->SetParameter(
                static_cast<EFFECT_PARAMETER_TYPES>(static_cast<int>(EFFECT_PARAMETER_TYPES::FlangerDelay) + value),
                param.values[value], 0.0f);
        }
        _effects[slot++] = std::move(flanger);
    }
}

// A music that changes its speed without its pitch has a granular pitch shifter on each voice, bypassed until it is
// asked for.
void Voice::AddMusicEffects() {
    constexpr float kGrainRate = 10.0f;
    const Vesk::Music* music = Vesk::MusicManager::GetMusic(_owner);
    if (music == nullptr || !music->Record().IsGranular() || _effects[0]) {
        return;
    }
    VoiceEffects::Pointer granular = VoiceEffects::CreateGranular(Core::CoreSystem::GetRenderSampleRate());
    if (!granular) {
        // The voice still plays without the shifter, but EnableGranular and SetGranularParams are
        // then refused.
        return;
    }
    granular->SetParameter(EFFECT_PARAMETER_TYPES::GranularPitchRatio, 1.0f, 0.0f);
    granular->SetParameter(EFFECT_PARAMETER_TYPES::GranularGrainRate, kGrainRate, 0.0f);
    granular->Update(0.0f);
    granular->SetBypass(true);
    _effects[0] = std::move(granular);
}

Core::EffectList Voice::EffectChain() {
    Core::EffectList chain;
    // Always in the chain, and first, as it could not be added later; EnableLowpass only switches
    // its bypass. The chain holds plain pointers into this voice, so the source voice must be
    // destroyed before the effects.
    chain.Add(&_lowpass);
    for (const auto& effect : _effects) {
        if (effect) {
            chain.Add(effect.get());
        }
    }
    return chain;
}

// Keeps two buffers queued. The core voice refuses an empty one, so a decoder that is stuck ends the voice.
void Voice::ExecuteTransfer() {
    while (!_endOfData && _core->GetActiveCount() < Core::CoreSourceVoice::kQueueLength) {
        const Transfer::Buffer buffer = _transfer->NextBuffer(GetEnableLoop());
        // The position passed is that of the buffer's first sample, so it is moved on only
        // afterwards.
        _endOfData = _core->QueueBuffer(buffer.bytes, buffer.context, _samplePosition) != ZOHT_OK;
        const auto frames = static_cast<std::int64_t>(buffer.bytes.size() / _core->Format().FrameBytes());
        // Follows the transfer's own jump: with 512 frames from 4488 and a loop over 1000..4999,
        // the sum 5000 wraps to 1000, where the next buffer begins.
        _samplePosition = WrapIntoLoop(_samplePosition + frames);
    }
    // The end of the data is not yet the end of the voice: buffers still queued play out, and
    // OnBufferEnd comes back here until none is left.
    if (_endOfData && _core->GetActiveCount() == 0) {
        _state = State::Finished;
    }
}

}  // namespace QARN::Sd::Driver
