#pragma once

#include <array>

#include "sound_driver/effects/effect.h"
#include "sound_driver/foundation/triple_buffer.h"

namespace QARN::Sd::Driver {

/// A one-pole filter with a faded cutoff. Every voice has one for its low-pass.
class SimpleFilter final : public Effect {
public:
    enum class Kind : std::int32_t {
        PassThrough = 0,
        LowPass = 1,
        /// Filters more as the cutoff rises.
        MirroredLowPass = 2,
    };

    /// A preset record.
    struct Preset {
        Kind kind = Kind::PassThrough;
        float cutoff = 0.0f;
        std::array<std::uint8_t, 8> reserved{};
    };

    explicit SimpleFilter(int sampleRate);

    /// Maps 0..1 to the range of the cutoff, logarithmically.
    float ZeroOneToFreq(float value) const;
    float MaxFrequency() const { return _maxFrequency; }

    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::SimpleFilter; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void Update(float seconds) override;
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    void Process(const PROCESSPARAM& block) override;

private:
    struct PROCESS_PARAMS {
        float feedback = 0.0f;
        float input = 1.0f;
    };

    void UpdateParameters();

    float _secondsPerSample;
    float _maxFrequency;
    DynamicValue _cutoff{2000.0f};
    Kind _kind = Kind::PassThrough;
    TripleBuffer<PROCESS_PARAMS> _params;
    std::array<float, ZOHT_CHANNELS> _previousOutput{};
};

}  // namespace QARN::Sd::Driver
