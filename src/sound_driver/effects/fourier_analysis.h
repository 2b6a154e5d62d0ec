#pragma once

#include <array>
#include <complex>

#include "sound_driver/effects/effect.h"
#include "sound_driver/foundation/triple_buffer.h"

namespace QARN::Sd::Driver {

/// Passes its bus's signal unchanged and, block by block, works out the power spectra of its left and right sides.
class FourierAnalysis final : public Effect {
public:
    static constexpr unsigned kLargestSize = 2048;

    struct PROCESS_PARAMS {
        unsigned size = 256;
        unsigned interval = 0;
    };

    /// A preset record; the rest of its 16 bytes is not read.
    struct Preset {
        std::uint32_t size = 256;
        std::uint32_t interval = 0;
    };

    /// Both sides of one transform, as R(0), R(N/2), then R(k) and I(k) for each bin k.
    struct Spectra {
        unsigned size = 0;
        std::array<float, kLargestSize> left{};
        std::array<float, kLargestSize> right{};
    };

    FourierAnalysis() { UpdateParameters(); }

    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::FourierAnalysis; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void Update(float /*seconds*/) override {}
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    /// Powers of the last spectra, `size / 2` of each side.
    ZohtStatus GetAnalysisResult(float* left, float* right) override;
    void Process(const PROCESSPARAM& block) override;

private:
    void UpdateParameters() { _params.Publish(_pending); }
    void Transform(const std::array<float, kLargestSize>& signal, unsigned size, std::array<float, kLargestSize>& out);

    PROCESS_PARAMS _pending;
    TripleBuffer<PROCESS_PARAMS> _params;
    TripleBuffer<Spectra> _spectra;
    // The render thread's own.
    PROCESS_PARAMS _active;
    unsigned _counter = 0;
    unsigned _fill = 0;
    std::array<float, kLargestSize> _left{};
    std::array<float, kLargestSize> _right{};
    std::array<std::complex<float>, kLargestSize> _work{};
    Spectra _next;
};

}  // namespace QARN::Sd::Driver
