/*
 * Makes the effect object for a slot in a chain from its type number. A number at or above
 * kEffectTypeCount yields null, a type listed in the switch yields its own class, and the rest
 * yield an EmptyEffect that only holds the slot. The caller owns the result, which is bypassed
 * until SetBypass(false). The call allocates, so it belongs with the work done under the driver's
 * lock and not on the render thread.
 */
#include "sound_driver/effects/effect.h"

#include "sound_driver/effects/build_reverb.h"
#include "sound_driver/effects/compressor.h"
#include "sound_driver/effects/filter.h"
#include "sound_driver/effects/flanger.h"
#include "sound_driver/effects/fourier_analysis.h"
#include "sound_driver/effects/granular_pitch_shift.h"
#include "sound_driver/effects/hilbert_filter.h"
#include "sound_driver/effects/orrin_reverb.h"
#include "sound_driver/effects/simple_filter.h"
#include "sound_driver/effects/surround_reverb.h"

namespace QARN::Sd::Driver {

std::unique_ptr<Effect> CreateEffect(EFFECT_TYPES type, int sampleRate) {
    // Comes before the switch, whose default would otherwise give a number past the end an
    // EmptyEffect instead of null.
    if (static_cast<int>(type) >= kEffectTypeCount) {
        return nullptr;
    }
    switch (type) {
        case EFFECT_TYPES::SimpleFilter:
            return std::make_unique<SimpleFilter>(sampleRate);
        case EFFECT_TYPES::Compressor:
            return std::make_unique<Compressor>(sampleRate);
        case EFFECT_TYPES::SideChainInput:
            return std::make_unique<SideChainInput>();
        case EFFECT_TYPES::Filter:
            return std::make_unique<Filter>(sampleRate);
        case EFFECT_TYPES::Flanger:
            return std::make_unique<Flanger>(sampleRate);
        case EFFECT_TYPES::GranularPitchShift:
            return std::make_unique<GranularPitchShift>(sampleRate);
        case EFFECT_TYPES::FourierAnalysis:
            return std::make_unique<FourierAnalysis>();
        case EFFECT_TYPES::HilbertFilter:
            return std::make_unique<HilbertFilter>(sampleRate);
        case EFFECT_TYPES::SurroundReverb:
            return std::make_unique<SurroundReverb>(sampleRate);
        case EFFECT_TYPES::BuildReverb:
            return std::make_unique<BuildReverb>(sampleRate);
        case EFFECT_TYPES::OrrinReverb:
            return std::make_unique<OrrinReverb>(sampleRate);
        default:
            break;
    }
    // A type without a class still takes its slot, so that the effects behind it keep their numbers.
    return std::make_unique<EmptyEffect>();
}

}  // namespace QARN::Sd::Driver
