#pragma once

#include <array>
#include <mutex>

#include "sound_driver/effects/effect.h"
#include "sound_driver/foundation/dynamic_value.h"

namespace QARN::Sd::Driver {

/// A stereo room: a high shelf on the input, one of three patterns of early reflections, a pre-delay and a network of
/// eight delay lines with all-pass diffusion, a Hadamard mix and damping.
///
/// Its fades are measured in rendered audio: the render thread advances them, under the reverb's own lock, at the start
/// of each block. The game can steer it through three parameters of the environment, "rvb_open", "rvb_reflection"
/// and "rvb_wide", when the configuration defines all three.
class OrrinReverb final : public Effect {
public:
    static constexpr int kParameters = 10;
    static constexpr int kPatterns = 3;
    static constexpr int kTaps = 19;
    static constexpr int kLines = 8;

    /// A second-order filter for both channels.
    struct BiquadFilterParam {
        std::array<float, 2> b0{1.0f, 1.0f};
        std::array<float, 2> b1{};
        std::array<float, 2> b2{};
        std::array<float, 2> a1{};
        std::array<float, 2> a2{};
        std::array<float, 2> x1{};
        std::array<float, 2> x2{};
        std::array<float, 2> y1{};
        std::array<float, 2> y2{};
    };

    explicit OrrinReverb(int sampleRate);

    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::OrrinReverb; }
    bool HasTail() const override { return true; }
    void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) override;
    ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const override;
    void ResetParameters(float seconds) override;
    /// Takes in the environment's three room parameters, which only the driver's lock may read.
    void Update(float seconds) override;
    /// There are no preset records for this type.
    ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) override;
    void Process(const PROCESSPARAM& block) override;

    static void SetBiquadFiltereHighShelf(BiquadFilterParam& filter, float frequency, float q, float gain,
                                          float sampleRate);

private:
    struct Room {
        bool present = false;
        float open = 0.0f;
        float reflection = 0.0f;
        float wide = 0.0f;
    };

    /// What the sample loop reads; the render thread alone writes it.
    struct Derived {
        float dry = 0.0f;
        float wet = 0.0f;
        float reflectionMix = 0.0f;
        float inputMix = 0.0f;
        float feed = 0.0f;
        float earlyLevel = 0.0f;
        int preDelay = 1;
        std::array<float, kLines> loopGain{};
        float damping = 0.0f;
    };

    struct Pattern {
        Array<float, MemoryCategory::Effect> line;
        int write = 0;
        int taps = 0;
        std::array<float, kTaps> gains{};
        std::array<int, kTaps> left{};
        std::array<int, kTaps> right{};
    };

    /// One of the network's two groups of four lines.
    struct Group {
        Array<float, MemoryCategory::Effect> allPass;
        Array<float, MemoryCategory::Effect> long_;
        std::array<float, 4> feedback{};
    };

    void ApplyRoom();
    void Recompute(unsigned changed);
    void RenderFrames(float* buffer, int frames, int stride);

    float _sampleRate;
    int _earlyFrames;
    int _allPassFrames;
    int _longFrames;
    /// Guards the faders, the room parameters and the pattern choice.
    mutable std::mutex _mutex;
    std::array<DynamicValue, kParameters> _faders;
    Room _room;
    int _chosenPattern = 0;
    /// Rendered time that a busy lock kept from the fades; they catch up at the next block.
    float _owedSeconds = 0.0f;

    // The render thread's own.
    Derived _derived;
    BiquadFilterParam _shelf;
    std::array<Pattern, kPatterns> _patterns;
    int _activePattern = 0;
    Array<float, MemoryCategory::Effect> _preDelayLine;
    int _preDelayWrite = 0;
    std::array<Group, 2> _groups;
    std::array<int, kLines> _allPassDelay{};
    std::array<int, kLines> _longDelay{};
    int _allPassWrite = 0;
    int _longWrite = 0;
    std::array<float, kLines> _damped{};
};

}  // namespace QARN::Sd::Driver
