#include "sound_driver/effects/effect.h"

#include "sound_driver/effects/simple_filter.h"

namespace QARN::Sd::Driver {

std::unique_ptr<Effect> CreateEffect(EFFECT_TYPES type, int sampleRate) {
    if (static_cast<int>(type) >= kEffectTypeCount) {
        return nullptr;
    }
    if (type == EFFECT_TYPES::SimpleFilter) {
        return std::make_unique<SimpleFilter>(sampleRate);
    }
    // A type without a class still takes its slot, so that the effects behind it keep their numbers.
    return std::make_unique<EmptyEffect>();
}

}  // namespace QARN::Sd::Driver
