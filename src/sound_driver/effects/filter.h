#pragma once

#include <array>
#include <cstdint>

#include "sound_driver/effects/effect.h"
#include "sound_driver/foundation/dynamic_value.h"
#include "sound_driver/foundation/triple_buffer.h"

namespace QARN::Sd::Driver {

/// A second-order filter with faded frequency, Q and gain, that crossfades a change of its type.
class Filter final : public Effect {
public:
    enum class FilterType : std::int32_t {
        PassThrough = 0,
        LowPass = 1,
        HighPass = 2,
        /// With 0 dB at its peak.
        BandPass = 3,
        Notch = 4,
        LowShelf = 5,
        HighShelf = 6,
        Peaking = 7,
        AllPass = 8,
    };

    /// A preset record.
    struct Preset {
        std::int32_t filterType = 1;
        float frequency = 2000.0f;
        float q = 0.7072f;
        float gain = 1.0f;
    };

    /// Coefficients, already divided by a0. `resets` counts the changes that clear the filter's memory.
    struct PROCESS_PARAMS {
        float a1 = 0.0f;
        float a2 = 0.0f;
        float b0 = 1.0f;
        float b1 = 0.0f;
        float b2 = 0.0f;
        std::uint32_t resets = 0;
    };

    /// The memory of the filter, by channel.
    struct PROCESS_STATE {
        std::array<float, 2> x1{};
        std::array<float, 2> x2{};
        std::array<float, 2> y1{};
        std::array<float, 2> y2{};
    };

    explicit Filter(int sampleRate);

    // The coefficient sets, which the surround reverb's equaliser shares. `w0` is the frequency in radians a sample.
    static void CalculateLowPassParameter(PROCESS_PARAMS& params, float w0, float inverseQ);
    static void CalculateHighPassParameter(PROCESS_PARAMS& params, float w0, float inverseQ);
    static void CalculateLowShelfParameter(PROCESS_PARAMS& params, float w0, float inverseQ, float gain);
    static void CalculateHighShelfParameter(PROCESS_PARAMS& params, float w0, float inverseQ, float gain);
    static void CalculatePeakingParameter(PROCESS_PARAMS& params, float w0, float inverseQ, float gain);
    /// Filters interleaved frames in place; a third channel and beyond pass unchanged.
    static void ProcessCore(const PROCESS_PARAMS& params, PROCESS_STATE& state, float* buffer, int numFrames,
                            int numChannels);

    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::Filter; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void Update(float seconds) override;
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    void Process(const PROCESSPARAM& block) override;

    void SetFilterType(FilterType filterType, float seconds);

private:
    void UpdateParameters();
    void ClearState() { ++_coefficients.resets; }
    void FadeFrequency(float target, float seconds);

    float _halfSampleRate;
    FilterType _filterType = FilterType::LowPass;
    FilterType _pendingFilterType = FilterType::LowPass;
    float _savedFrequency = 2000.0f;
    float _savedInverseQ = 1.414f;
    float _savedGain = 1.0f;
    float _transitionSeconds = 0.0f;
    bool _transitionPending = false;
    DynamicValue _frequency{2000.0f};
    DynamicValue _inverseQ{1.414f};
    DynamicValue _gain{1.0f};
    /// What was last published; written under the driver's lock only.
    PROCESS_PARAMS _coefficients;
    TripleBuffer<PROCESS_PARAMS> _params;
    PROCESS_STATE _state;
    std::uint32_t _appliedResets = 0;
};

}  // namespace QARN::Sd::Driver
