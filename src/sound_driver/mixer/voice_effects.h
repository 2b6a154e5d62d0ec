#pragma once

#include <memory>

#include "sound_driver/effects/effect.h"

namespace QARN::Sd::Driver {

/// The flangers of sounds and the pitch shifters of musics, which a voice gains as it starts. They come from units
/// taken with the voice pool, so that the update pass that starts a voice takes no memory: enough for every voice to
/// have a flanger in each of its slots, or one shifter.
class VoiceEffects {
public:
    /// Hands the effect's unit back to its pool.
    struct Deleter {
        void operator()(Effect* effect) const noexcept;
    };
    using Pointer = std::unique_ptr<Effect, Deleter>;

    /// The flangers a voice can hold: one in each slot behind its low-pass.
    static constexpr int kSlotsPerVoice = kMaxEffects - 1;

    static ZohtStatus Initialize(int voiceCount);
    static void Release();

    /// Null when every unit of its kind is taken, or before the pools are made.
    static Pointer CreateFlanger(int sampleRate);
    static Pointer CreateGranular(int sampleRate);
};

}  // namespace QARN::Sd::Driver
