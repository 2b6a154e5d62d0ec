#pragma once

#include "sound_driver/files/sab_file.h"

namespace QARN::Sd::Driver {

class SoundBase;

enum class MacroResult {
    Done,
    /// The sound that ran the macro must not play.
    Cancel,
};

/// Runs the configuration's macros. A macro narrows the other playing sounds down to a "filter", then acts on those,
/// on a category or on its own sound: this is how ducking and limits on instances are written as data.
/// Under the driver's lock.
class MacroManager {
public:
    /// `capacity` is the most sounds that can play.
    static void Initialize(int capacity);
    static void Release();

    /// Runs the macro that the sound's record names for this moment, if any.
    static MacroResult ExecuteMacro(SoundBase& sound, MACRO_TIMING_TYPES timing);
};

}  // namespace QARN::Sd::Driver
