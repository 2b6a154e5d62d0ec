#pragma once

#include <array>

#include "sound_driver/effects/effect.h"
#include "sound_driver/foundation/dynamic_value.h"
#include "sound_driver/foundation/triple_buffer.h"

namespace QARN::Sd::Driver {

/// Changes the pitch and keeps the length: two taps drift through a delay line by the pitch ratio, crossfaded by a
/// sine window, each restarting while the other is fully heard.
class GranularPitchShift final : public Effect {
public:
    static constexpr int kLineFrames = 14400;

    struct PROCESS_PARAMS {
        float pitchRatio = 1.0f;
        float phaseIncrement = 0.0f;
    };

    /// A preset record; the rest of its 16 bytes is not read.
    struct Preset {
        float pitchRatio = 1.0f;
        float grainRate = 10.0f;
    };

    explicit GranularPitchShift(int sampleRate);

    bool HasTail() const override { return true; }
    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::GranularPitchShift; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void Update(float seconds) override;
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    void Process(const PROCESSPARAM& block) override;

private:
    struct Tap {
        float drift = 0.0f;
        float delay = 0.0f;
        bool restarted = false;
    };

    void UpdateParameters();

    float _sampleRate;
    DynamicValue _pitchRatio{1.0f};
    DynamicValue _grainRate{10.0f};
    TripleBuffer<PROCESS_PARAMS> _params;
    // The render thread's own.
    float _phase = 0.0f;
    Tap _tapA;
    Tap _tapB;
    int _writePosition = 0;
    std::array<std::array<float, 2>, kLineFrames> _line{};
};

}  // namespace QARN::Sd::Driver
