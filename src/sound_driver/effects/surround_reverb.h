#pragma once

#include <array>

#include "sound_driver/effects/effect.h"
#include "sound_driver/effects/filter.h"
#include "sound_driver/foundation/dynamic_value.h"
#include "sound_driver/foundation/triple_buffer.h"

namespace QARN::Sd::Driver {

/// The driver's largest reverb: early reflections and a pre-delay for each channel, a three-stage all-pass diffuser, a
/// network of sixteen delay lines whose decay depends on frequency, and two five-band equalisers on the way out.
///
/// Parameter numbers run from 0 to 52. The equalisers take three numbers a band, frequency, inverse Q and linear gain,
/// at four steps from `SurroundOutputBand` and from `SurroundEarlyBand`. Changes reach the sound at the next update.
class SurroundReverb final : public Effect {
public:
    static constexpr int kParameterCount = 53;
    static constexpr int kPatterns = 4;
    static constexpr int kTaps = 19;
    static constexpr int kLines = 16;
    static constexpr int kBands = 5;
    static constexpr int kChannels = 2;
    static constexpr int kEarlyFrames = 24000;
    static constexpr int kLongestPreDelay = kEarlyFrames - 1;
    static constexpr std::array<int, 3> kDiffuserFrames{1024, 2048, 2048};
    static constexpr std::array<int, 3> kDiffuserDelays{367, 512, 1179};
    static constexpr std::array<int, kLines> DelayLineBufferSizes{
        12288, 12288, 12288, 12288, 12288, 12288, 12288, 12288, 12288, 12288, 12288, 12288, 12288, 12288, 12288, 12288};
    static constexpr int kLineFrames = 12288;
    /// In milliseconds, at size 30.
    static constexpr std::array<float, kLines> DefaultDelayLineTime{
        104.37f, 121.38f, 134.82f, 144.9f,  150.57f, 153.3f,  157.08f, 157.5f,
        151.38f, 160.66f, 193.72f, 203.29f, 209.67f, 214.31f, 216.05f, 217.21f};

    /// What the render thread reads, worked out from the faders in one piece.
    struct PROCESS_PARAMS {
        float wetGain = 1.0f;
        float dryGain = 0.0f;
        float earlyLevel = 1.0f;
        float lateLevel = 1.0f;
        int preDelay = 0;
        int pattern = 0;
        std::array<std::array<int, kTaps>, 2> tapDelays{};
        std::array<float, kTaps> tapGains{};
        std::array<int, kLines> lineDelays{};
        std::array<float, kLines> inputGains{};
        std::array<float, kLines> lineGains{};
        std::array<float, kLines> dampingA{};
        std::array<float, kLines> dampingB{};
        std::array<float, 3> diffusion{};
        float toneC0 = 1.0f;
        float toneC1 = 0.0f;
        /// High-pass, three peaks, low-pass: the wet output.
        std::array<Filter::PROCESS_PARAMS, kBands> outputEq{};
        /// Low shelf, three peaks, high shelf: the early path.
        std::array<Filter::PROCESS_PARAMS, kBands> earlyEq{};
        Filter::PROCESS_PARAMS reflectionShelf{};
    };

    explicit SurroundReverb(int sampleRate);

    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::SurroundReverb; }
    bool HasTail() const override { return true; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void Update(float seconds) override;
    /// The record holds the output equaliser but not the early one.
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    void Process(const PROCESSPARAM& block) override;

    /// Scales `values` by `gains` in place, and writes their Walsh-Hadamard transform, not normalised, to `out`.
    static void MultiplyHadamardMatrix(float* values, float* out, const float* gains);

private:
    struct BiquadState {
        float x1 = 0.0f;
        float x2 = 0.0f;
        float y1 = 0.0f;
        float y2 = 0.0f;
    };

    /// Each channel has lines of its own.
    struct Channel {
        Array<float, MemoryCategory::Effect> early;
        std::array<Array<float, MemoryCategory::Effect>, 3> diffuser;
        /// Line after line.
        Array<float, MemoryCategory::Effect> network;
        std::array<float, kLines> damped{};
        float previousLate = 0.0f;
        float reflections = 0.0f;
        BiquadState shelf;
        std::array<BiquadState, kBands> outputEq;
        std::array<BiquadState, kBands> earlyEq;
    };

    void UpdateParameters();
    void UpdateEQParameters();
    void ProcessCore(float* buffer, int frames, int stride, const PROCESS_PARAMS& params);
    float Value(int id) const { return _faders[id].GetValue(); }

    float _sampleRate;
    float _largestSize;
    std::array<DynamicValue, kParameterCount> _faders;
    int _pattern = 0;
    int _spareInteger = 0;
    /// Written under the driver's lock, then published whole.
    PROCESS_PARAMS _staging;
    TripleBuffer<PROCESS_PARAMS> _params;

    // The render thread's own.
    std::array<Channel, kChannels> _channels;
    int _earlyWrite = 0;
    std::array<int, 3> _diffuserWrite{};
    int _lineWrite = 0;
};

}  // namespace QARN::Sd::Driver
