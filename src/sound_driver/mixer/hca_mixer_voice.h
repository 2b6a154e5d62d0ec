#pragma once

#include <memory>
#include <mutex>

#include "sound_driver/codecs/hca_mixer.h"
#include "sound_driver/foundation/memory.h"
#include "sound_driver/mixer/core_source_voice.h"

namespace QARN::Sd::Driver::Spectral {

/// A voice whose HCA material the mixer voice decodes; it only feeds its decoder.
class IHCAMixerVoiceInputVoice {
public:
    virtual ~IHCAMixerVoiceInputVoice() = default;
    virtual HCADecoder* GetDecoder() const = 0;
    /// Once a mixing step, before the mix, on the render thread and under the mixer voice's lock. True when the input
    /// has ended and leaves the mixer.
    virtual bool OnMixerProcess() = 0;
};

/// The driver's one voice for HCA material mixed in the frequency domain: one source voice of the mixer, fed 128
/// samples for each output channel whenever it has played the last.
class HCAMixerVoice final : public ZohtObject<MemoryCategory::Codec, 8>, private Core::ICoreSourceVoiceCallback {
public:
    struct INITPARAM {
        std::int32_t inputCapacity = 0;
        std::int32_t inputChannels = 0;
        std::int32_t outputChannels = 0;
        std::int32_t sampleRate = 0;
    };

    /// Does nothing when the voice exists.
    static ZohtStatus Initialize(const INITPARAM& param);
    static void Release();
    static bool Exists() { return instance_ != nullptr; }

    /// Guards the inputs and everything that they pass to the mixer. The render thread holds it for a whole step.
    [[nodiscard]] static std::unique_lock<std::recursive_mutex> Lock();
    /// Refused when the mixer has no slot left.
    static ZohtStatus AddInputVoice(HCAMixerInputTag** input, IHCAMixerVoiceInputVoice* voice);
    /// Takes the voice out of the mixer, if it is still in it.
    static void RemoveInputVoice(IHCAMixerVoiceInputVoice* voice);
    static int OutputChannels();

    ~HCAMixerVoice() override;

private:
    struct INPUTVOICELISTITEM {
        HCAMixerInputTag* input = nullptr;
        IHCAMixerVoiceInputVoice* voice = nullptr;
    };

    explicit HCAMixerVoice(const INITPARAM& param);
    bool Start(const INITPARAM& param);

    void OnBufferEnd(std::size_t context) override;
    void OnSampleCallback() override {}

    static std::unique_ptr<HCAMixerVoice> instance_;

    std::recursive_mutex _mutex;
    Array<std::uint8_t, MemoryCategory::Codec> _workArea;
    HCAMixer* _mixer = nullptr;
    Core::CoreSourceVoice* _core = nullptr;
    int _outputChannels = 0;
    std::array<std::array<float, kHcaBands>, kHcaMixerMaxOutputs> _outputs{};
    std::array<Array<float, MemoryCategory::Codec>, 2> _interleaved;
    int _nextInterleaved = 0;
    Array<float, MemoryCategory::Codec> _silence;
    /// Never grows past its capacity, so the render thread does not allocate.
    Array<INPUTVOICELISTITEM, MemoryCategory::Codec> _inputs;
    std::size_t _capacity = 0;
    bool _initialised = false;
};

}  // namespace QARN::Sd::Driver::Spectral
