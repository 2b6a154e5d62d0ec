#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sound_driver/files/config_layout.h"
#include "sound_driver/files/file_writer.h"

// Writes the driver's configuration, for the content builder and for tests. It writes the newest record versions.

namespace QARN::Sd {

struct ConfigContents {
    struct Category {
        std::string name;
        std::int16_t maxSounds = 0;  ///< 0: not used.
    };
    struct Bus {
        /// The writer fills in `busIndex`, `headerSize`, `effectCount` and `nameLength`.
        CONFIGBUS header;
        std::string name;
        std::vector<EFFECT_TYPES> effects;
    };
    struct Event {
        std::string name;
        std::vector<std::uint8_t> commands;
    };
    struct Curve {
        std::uint8_t scale = 0;
        std::vector<CONFIGCURVEPOINT> points;
    };
    struct ExternalParameter {
        std::string name;
        std::uint8_t kind = 0;
        float riseRate = 0.0f;
        float fallRate = 0.0f;
    };

    std::vector<Category> categories;  ///< Each one's id is its place.
    std::vector<Bus> buses;            ///< The first is the master bus.
    std::vector<std::vector<CONFIGMACROCOMMAND>> macros;
    std::vector<Event> events;
    std::vector<Curve> curves;
    std::vector<ExternalParameter> externalParameters;
    /// Where HCA material marked for it is mixed in the frequency domain.
    std::optional<CONFIGHCAMXSETTINGS> hcaMixer;
};

std::vector<std::uint8_t> WriteConfig(const ConfigContents& config);

/// Music and effects, each in a category of its own, on a master bus without effects.
ConfigContents MinimalConfig(std::int16_t musicSounds = 2, std::int16_t effectSounds = 16);

}  // namespace QARN::Sd
