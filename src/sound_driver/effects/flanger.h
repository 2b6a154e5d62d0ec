#pragma once

#include <array>

#include "sound_driver/effects/effect.h"
#include "sound_driver/foundation/dynamic_value.h"
#include "sound_driver/foundation/triple_buffer.h"

namespace QARN::Sd::Driver {

/// Mixes the input with a copy from a short delay line whose length a sine sweeps.
class Flanger final : public Effect {
public:
    static constexpr int kLineFrames = 2048;
    static constexpr int kLongestDelay = 1023;

    struct PROCESS_PARAMS {
        int delay = kLongestDelay;
        float dryGain = 1.0f;
        float wetGain = 0.0f;
        float phaseIncrement = 0.0f;
        /// In frames, never more than the delay, so that the read position stays within one turn of the line.
        float sweep = 0.0f;
    };

    explicit Flanger(int sampleRate);

    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::Flanger; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void Update(float seconds) override;
    /// There is no preset record for this type: the parameters stay.
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    void Process(const PROCESSPARAM& block) override;

private:
    DynamicValue* Fader(EFFECT_PARAMETER_TYPES parameter);
    void UpdateParameters();

    float _sampleRate;
    /// In frames.
    DynamicValue _delay{0.0f};
    DynamicValue _depth{0.0f};
    DynamicValue _rate{0.0f};
    DynamicValue _dryGain{1.0f};
    DynamicValue _wetGain{0.0f};
    TripleBuffer<PROCESS_PARAMS> _params;
    // The render thread's own.
    float _phase = 0.0f;
    int _writePosition = 0;
    std::array<std::array<float, 2>, kLineFrames> _line{};
};

}  // namespace QARN::Sd::Driver
