#pragma once

#include <string>
#include <vector>

#include "sound_driver/include/zoht.h"

namespace ember {

struct ZohtCategoryInfo {
    int id = 0;
    std::string name;
};

struct ZohtEffectPresetInfo {
    int id = 0;
    std::string name;
};

/// What the game adds to the driver's C interface. The functions that need no conversion are called as they are.
class ZohtNative {
public:
    /// Has the next start of the driver play through the engine's audio device.
    static void UseAudioDevice();

    /// At most the first 64 of each.
    static std::vector<ZohtCategoryInfo> GetCategoryInfoList();
    static std::vector<ZohtEffectPresetInfo> GetEffectPresetInfoList();
};

/// The timing as the panels show it: bar, beat and unit.
std::string ToString(const ZohtMusicTiming& timing);

}  // namespace ember
