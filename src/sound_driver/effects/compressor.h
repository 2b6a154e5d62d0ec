#pragma once

#include <array>
#include <vector>

#include "sound_driver/effects/effect.h"
#include "sound_driver/foundation/dynamic_value.h"
#include "sound_driver/foundation/triple_buffer.h"

namespace QARN::Sd::Driver {

/// Captures what passes through its bus, for a compressor on another bus to listen to.
class SideChainInput final : public Effect {
public:
    struct PROCESS_PARAMS {
        float gain = 1.0f;
        float offset = 0.0f;
    };

    /// A preset record; the rest of its 16 bytes is not read.
    struct Preset {
        float gain = 1.0f;
    };

    SideChainInput();

    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::SideChainInput; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    /// The offset cannot be read back.
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void Update(float seconds) override;
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    /// Passes the block unchanged.
    void Process(const PROCESSPARAM& block) override;

    /// The last block captured, with the gain and offset applied; for the render thread.
    const std::vector<float>& GetBuffer() const { return _buffer; }

private:
    void UpdateParameters();

    DynamicValue _gain{1.0f};
    float _offset = 0.0f;
    TripleBuffer<PROCESS_PARAMS> _params;
    std::vector<float> _buffer;
};

/// Lowers the level past a threshold along a slope, or below it when the slope is steeper than 1, with its gain
/// following by attack and release. Its detector listens to its own input or to a side-chain input.
class Compressor final : public Effect {
public:
    static constexpr int kMaxChannels = 8;

    struct PROCESS_PARAMS {
        float threshold = 0.5f;
        float slope = 0.0f;
        float detectorGain = 1.0f;
        float outputGain = 1.0f;
        float attack = 0.0f;
        float release = 0.0f;
        const SideChainInput* sideChain = nullptr;
    };

    /// A preset record.
    struct Preset {
        float threshold = -6.0f;
        float slope = 0.0f;
        float detectorGain = 0.0f;
        float outputGain = 0.0f;
        float attack = 0.0f;
        float release = 0.0f;
        std::int32_t sideChainBus = -1;
        std::int32_t sideChainSlot = 0;
    };

    explicit Compressor(int sampleRate);

    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::Compressor; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void Update(float seconds) override;
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    void Process(const PROCESSPARAM& block) override;

    /// The smoothing coefficients as they were last worked out; the render thread uses the same.
    float AttackCoefficient() const { return _published.attack; }
    float ReleaseCoefficient() const { return _published.release; }

private:
    void UpdateParameters();

    float _sampleRate;
    DynamicValue _threshold;
    DynamicValue _slope{0.0f};
    DynamicValue _detectorGain{1.0f};
    DynamicValue _outputGain{1.0f};
    /// In seconds.
    DynamicValue _attack{0.0f};
    DynamicValue _release{0.0f};
    int _sideChainBus = -1;
    int _sideChainSlot = 0;
    PROCESS_PARAMS _published;
    TripleBuffer<PROCESS_PARAMS> _params;
    /// The render thread's own.
    std::array<float, kMaxChannels> _gains;
};

}  // namespace QARN::Sd::Driver
