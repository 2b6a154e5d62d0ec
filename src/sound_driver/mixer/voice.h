#pragma once

#include <atomic>
#include <memory>

#include "sound_driver/effects/simple_filter.h"
#include "sound_driver/mixer/hca_mixer_voice.h"
#include "sound_driver/mixer/panning.h"
#include "sound_driver/mixer/transfer.h"
#include "sound_driver/mixer/voice_effects.h"

namespace QARN::Sd::Driver {

class Bank;
class SoundBase;

/// Plays one material for one owner: feeds a source voice of the mixer, and routes it as the owner's record says.
///
/// The controls run under the driver's lock, and are refused once the voice has finished. Values out of range are
/// clamped; what is not a number is refused.
///
/// HCA material marked for it has no source voice of its own: the HCA mixer voice decodes it with the others, and this
/// voice only feeds its decoder and sets its input's volume and sends. Such a voice has no pitch, effects or delay.
class Voice final : public ZohtObject<MemoryCategory::Driver, 16>,
                    private Core::ICoreSourceVoiceCallback,
                    private Spectral::IHCAMixerVoiceInputVoice {
public:
    enum class State { None, Ready, Playing, Suspended, Finished };

    struct INIT_PARAM {
        /// The sound, music or instrument whose record gives the sends.
        const SoundBase& owner;
        /// The bank that holds the material. The voice keeps it alive.
        Bank& bank;
        AudioBinaryFile::Material material;
        float startSeconds = 0.0f;
        bool loop = true;
    };

    explicit Voice(ZohtHandle handle);
    ~Voice() override;

    /// A voice that cannot be set up is finished, and so is one that starts beyond its material's end; only the
    /// former is an error.
    ZohtStatus Initialize(const INIT_PARAM& param);

    ZohtHandle GetHandle() const { return _handle; }
    State GetState() const { return _state; }
    bool IsFinished() const { return _state == State::Finished; }
    bool Reads(const Bank& bank) const { return _bank == &bank; }

    ZohtStatus Play();
    void Stop();
    ZohtStatus Suspend();
    ZohtStatus Resume();

    ZohtStatus SetVolume(float volume);
    ZohtStatus SetPitch(float pitch);
    ZohtStatus SetPanning(const Panning& panning);
    ZohtStatus EnableLowpass(bool enable);
    /// From 0, nearly closed, to 1, open.
    ZohtStatus SetLowpassValue(float value);
    /// `index` counts the effects behind the low-pass.
    ZohtStatus SetEffectParam(int index, EFFECT_PARAMETER_TYPES parameter, float value);
    /// Only for a voice of a music whose record asks for pitch-preserving speed, which has a granular pitch shifter
    /// behind its low-pass; refused for any other.
    ZohtStatus EnableGranular(bool enable);
    /// The ratio is clamped to 0.5..512; the rate is of grains a second.
    ZohtStatus SetGranularParams(float ratio, float rate);

    /// Send 0 is the main output. A `relative` volume is multiplied by the voice's own.
    ZohtStatus SetSendVolume(float volume, int send, bool relative);
    /// These two still reach the sends of a voice that has finished, as long as it has its source voice.
    ZohtStatus SetMainOutputVolume(float volume) { return SetCoreSendVolume(volume, 0); }
    ZohtStatus SetAuxSendVolume(int aux, float volume) { return SetCoreSendVolume(volume, aux + 1); }
    /// A voice's sends are fixed when it is made.
    static ZohtStatus SetAuxSendBus(int /*aux*/, int /*bus*/) { return ZOHT_REFUSED; }

    ZohtStatus EnableLoop(bool enable);
    bool GetEnableLoop() const { return _material.HasLoop() && _loop; }
    ZohtStatus SetSampleDelay(int samples);
    /// Arms the callback for a sample of the material. The owner asks TakeSampleCallback in its update.
    ZohtStatus SetSampleCallback(int sample);
    bool TakeSampleCallback() { return _sampleReached.exchange(false); }
    double GetCurrentSample() const;
    /// Samples by which a streamed start lies before the place asked for, its stream having sought to a block's start.
    std::int64_t GetSeekPreRoll() const { return _seekPreRoll; }

private:
    void OnBufferEnd(std::size_t context) override;
    void OnSampleCallback() override { _sampleReached = true; }
    HCADecoder* GetDecoder() const override { return _transfer ? _transfer->MixerDecoder() : nullptr; }
    bool OnMixerProcess() override;
    bool IsMixerLive() const { return _mixerFed && !IsFinished(); }
    /// Leaves the mixer at once.
    void FinishMixerFed();

    ZohtStatus Finish(ZohtStatus status);
    ZohtStatus SetCoreSendVolume(float volume, int send);
    bool IsLive() const { return _core != nullptr && !IsFinished(); }
    bool SeekTo(float seconds);
    std::int64_t WrapIntoLoop(std::int64_t sample) const;
    void AddSoundEffects();
    void AddMusicEffects();
    Effect* FindGranular() const;
    Core::EffectList EffectChain();
    void ExecuteTransfer();

    ZohtHandle _handle;
    ZohtHandle _owner = 0;
    Bank* _bank = nullptr;
    AudioBinaryFile::Material _material;
    std::atomic<State> _state = State::None;
    std::atomic<bool> _loop = false;
    std::atomic<bool> _sampleReached = false;

    /// The mixer's, until the destructor gives it up.
    Core::CoreSourceVoice* _core = nullptr;
    SimpleFilter _lowpass;
    std::array<VoiceEffects::Pointer, VoiceEffects::kSlotsPerVoice> _effects;

    /// Fed to the HCA mixer voice, under its lock.
    bool _mixerFed = false;
    HCAMixerInputTag* _mixerInput = nullptr;
    float _mixerVolume = 1.0f;
    /// Asked to stop while playing: it ends when its decoder needs the next frame.
    bool _stopAtFrame = false;

    // Once the voice plays, these are guarded by the core voice's lock.
    std::unique_ptr<Transfer> _transfer;
    bool _endOfData = false;
    /// The sample of the material with which the next buffer begins.
    std::int64_t _samplePosition = 0;
    std::int64_t _seekPreRoll = 0;
};

}  // namespace QARN::Sd::Driver
