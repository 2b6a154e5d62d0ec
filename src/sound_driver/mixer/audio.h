#pragma once

#include "sound_driver/effects/effect.h"
#include "sound_driver/files/config_file.h"
#include "sound_driver/mixer/core_audio_out.h"

namespace QARN::Sd::Driver {

/// The graph of buses that the configuration describes, with their sends, effect slots and presets.
/// Under the driver's lock.
class Audio {
public:
    struct INIT_PARAM {
        int sourceVoices = 0;
        Core::CoreAudioOut::INIT_PARAM output;
    };

    /// Builds the graph and starts the output. Refused without a master bus, or when a bus has a number out of range,
    /// comes twice, or sends to one that comes after it.
    static ZohtStatus Initialize(const ConfigFile& config, const INIT_PARAM& param);
    static void Release();
    static void Update(float seconds);

    /// A negative index returns to the configured sends and bypasses every effect.
    static ZohtStatus SetEffectPreset(int packIndex, float fadeSeconds);

    /// Null for a bus or slot that holds none.
    static Effect* GetBusEffect(int bus, int slot);
    /// The master for a bus that does not exist.
    static Core::CoreSubmixVoice* GetBusVoice(int bus);
    static Core::CoreSubmixVoice* GetMasterVoice();
};

}  // namespace QARN::Sd::Driver
