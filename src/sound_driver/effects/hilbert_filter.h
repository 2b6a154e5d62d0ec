#pragma once

#include <array>

#include "sound_driver/effects/effect.h"
#include "sound_driver/foundation/dynamic_value.h"
#include "sound_driver/foundation/triple_buffer.h"

namespace QARN::Sd::Driver {

/// Shifts every frequency of the signal by the same number of hertz, by mixing the input, four frames late, with
/// its quadrature from a short transformer under a turning phase.
class HilbertFilter final : public Effect {
public:
    static constexpr int kHistory = 8;

    struct PROCESS_PARAMS {
        float frequency = 1.0f;
        float phaseIncrement = 0.0f;
    };

    explicit HilbertFilter(int sampleRate);

    bool HasTail() const override { return true; }
    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::HilbertFilter; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void Update(float seconds) override;
    /// There is no preset record for this type: the parameters stay.
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    void Process(const PROCESSPARAM& block) override;

private:
    void UpdateParameters();

    float _sampleRate;
    DynamicValue _frequency{1.0f};
    TripleBuffer<PROCESS_PARAMS> _params;
    // The render thread's own.
    float _phase = 0.0f;
    /// By channel, the newest input first.
    std::array<std::array<float, kHistory>, 2> _history{};
};

}  // namespace QARN::Sd::Driver
