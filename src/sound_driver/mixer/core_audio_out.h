#pragma once

#include "zoht.h"

namespace QARN::Sd::Driver::Core {

/// Connects the mix to whatever pulls it: the host's output, a timer in its place, or the host's own hand.
class CoreAudioOut {
public:
    struct INIT_PARAM {
        ZohtOutput output{};
        bool steppedByHand = false;
    };

    /// Opens the output, paused.
    static ZohtStatus Initialize(const INIT_PARAM& param, ZohtRenderCallback render);
    /// Once this has returned nothing renders.
    static void Release();

    static void Suspend();
    static void Resume();

    /// For an output that is stepped by hand. Gives silence while suspended.
    static void Pull(std::int16_t* samples, std::int32_t frames);
};

}  // namespace QARN::Sd::Driver::Core
