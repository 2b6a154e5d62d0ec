#pragma once

#include <array>

#include "sound_driver/effects/effect.h"
#include "sound_driver/foundation/dynamic_value.h"
#include "sound_driver/foundation/triple_buffer.h"

namespace QARN::Sd::Driver {

/// A stereo reverb of early reflections, six damped feedback combs in parallel, two all-passes in series and a last
/// delay. One size factor scales the wet level, the reverb time, the damping and that delay together, so that a
/// single value takes the room from none to large.
class BuildReverb final : public Effect {
public:
    static constexpr int kParameters = 8;
    static constexpr int kTaps = 16;
    static constexpr int kCombs = 6;

    explicit BuildReverb(int sampleRate);

    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::BuildReverb; }
    bool HasTail() const override { return true; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void ResetParameters(float seconds) override;
    void Update(float seconds) override;
    /// Format 0 holds the size alone, format 1 all but the damping frequency, format 2 and later all eight.
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    void Process(const PROCESSPARAM& block) override;

private:
    using Values = std::array<float, kParameters>;

    struct Line {
        Array<float, MemoryCategory::Effect> samples;
        int frames = 0;
        int position = 0;
    };

    struct Comb {
        Line line;
        std::array<float, 2> state{};
    };

    void Publish();

    float _sampleRate;
    std::array<DynamicValue, kParameters> _faders;
    /// The faders' values, handed to the render thread as a set.
    TripleBuffer<Values> _values;

    // The render thread's own.
    Line _early;
    std::array<int, kTaps> _tapDelays{};
    std::array<Comb, kCombs> _combs;
    std::array<Line, 2> _allPasses;
    Line _late;
};

}  // namespace QARN::Sd::Driver
