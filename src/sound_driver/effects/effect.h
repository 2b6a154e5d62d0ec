#pragma once

#include <atomic>
#include <memory>

#include "sound_driver/files/file_view.h"
#include "sound_driver/foundation/memory.h"
#include "sound_driver/mixer/core_voice.h"

namespace QARN::Sd::Driver {

/// Each effect has a range of its own, and ignores the others'.
enum class EFFECT_PARAMETER_TYPES : std::int32_t {
    CompressorThreshold = 0x100,
    CompressorSlope = 0x101,
    CompressorDetectorGain = 0x102,
    CompressorOutputGain = 0x103,
    CompressorAttack = 0x104,
    CompressorRelease = 0x105,
    CompressorSideChainBus = 0x106,
    CompressorSideChainSlot = 0x107,
    FilterFrequency = 0x200,
    FilterQ = 0x201,
    FilterGain = 0x202,
    FilterType = 0x203,
    SideChainGain = 0x300,
    SideChainOffset = 0x301,
    SimpleFilterCutoff = 0x400,
    SimpleFilterKind = 0x401,
    FlangerDelay = 0x500,
    FlangerDepth = 0x501,
    FlangerRate = 0x502,
    FlangerDryGain = 0x503,
    FlangerWetGain = 0x504,
    GranularPitchRatio = 0x600,
    GranularGrainRate = 0x601,
    HilbertFrequency = 0x700,
    FourierSize = 0x800,
    FourierInterval = 0x801,
    // The surround reverb's own numbers start at 0; its equaliser bands follow in steps of four from these.
    SurroundInputGain = 0,
    SurroundWetGain = 1,
    SurroundDryGain = 2,
    SurroundPattern = 3,
    SurroundEarlyLevel = 4,
    SurroundSize = 5,
    SurroundPreDelay = 6,
    SurroundLateLevel = 7,
    SurroundReverbTime = 8,
    SurroundHighDamping = 9,
    SurroundDiffusion = 10,
    SurroundSpare = 11,
    SurroundOutputBand = 13,
    SurroundSpareInteger = 32,
    SurroundEarlyBand = 34,
    BuildSize = 0x1000,
    BuildDryGain = 0x1001,
    BuildWetGain = 0x1002,
    BuildEarlyLevel = 0x1003,
    BuildLateLevel = 0x1004,
    BuildLateDelay = 0x1005,
    BuildReverbTime = 0x1006,
    BuildDampingFrequency = 0x1007,
    OrrinBalance = 0x2000,
    OrrinEarlyLevel = 0x2001,
    OrrinFeedGain = 0x2002,
    OrrinShelfFrequency = 0x2003,
    OrrinShelfGain = 0x2004,
    OrrinSpare = 0x2005,
    OrrinPreDelayMix = 0x2006,
    OrrinPreDelay = 0x2007,
    OrrinReverbTime = 0x2008,
    OrrinDamping = 0x2009,
};

/// An effect in the chain of a bus or of a voice.
///
/// Everything but `Process` runs under the driver's lock. `Process` runs on the render thread, where it may neither
/// allocate nor wait, so an effect hands it its coefficients as a set through a TripleBuffer.
class Effect : public ZohtObject<MemoryCategory::Effect, 16>, public Core::ICoreEffect {
public:
    bool IsBypass() const final { return _bypass; }
    void SetBypass(bool bypass) { _bypass = bypass; }
    bool HasTail() const override { return false; }

    virtual EFFECT_TYPES GetEffectType() const = 0;
    /// Fades a parameter. Whole-numbered parameters travel as floats too.
    virtual void SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) = 0;
    /// Refused, without writing, for a parameter that the effect does not have.
    virtual ZohtStatus GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const = 0;
    virtual void ResetParameters(float /*seconds*/) {}
    /// Advances the fades.
    virtual void Update(float seconds) = 0;
    /// Fades all parameters to those of a preset record. Refused for an empty record.
    virtual ZohtStatus SetPresetCore(FileView preset, std::uint8_t format, float seconds) = 0;
    virtual ZohtStatus GetAnalysisResult(float* /*left*/, float* /*right*/) { return ZOHT_REFUSED; }

private:
    std::atomic<bool> _bypass = true;
};

/// Holds a slot and does nothing.
class EmptyEffect final : public Effect {
public:
    EFFECT_TYPES GetEffectType() const override { return EFFECT_TYPES::EmptyEffect; }
    void SetParameter(EFFECT_PARAMETER_TYPES /*parameter*/, float /*value*/, float /*seconds*/) override {}
    ZohtStatus GetParameter(float& /*value*/, EFFECT_PARAMETER_TYPES /*parameter*/) const override { return ZOHT_OK; }
    void Update(float /*seconds*/) override {}
    ZohtStatus SetPresetCore(FileView /*preset*/, std::uint8_t /*format*/, float /*seconds*/) override {
        return ZOHT_OK;
    }
    void Process(const PROCESSPARAM& /*block*/) override {}
};

/// A new effect, bypassed. Null for a number that is no effect type.
std::unique_ptr<Effect> CreateEffect(EFFECT_TYPES type, int sampleRate);

}  // namespace QARN::Sd::Driver
