#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "sound_driver/files/config_file.h"
#include "sound_driver/files/scramble.h"

namespace QARN::Sd::Driver {

/// The driver's own copy of its configuration, and the external parameters: named values that the game sets and that
/// sounds listen to. Under the driver's lock.
class Environment {
public:
    /// Refused for bytes that are not a whole configuration.
    static ZohtStatus Initialize(std::span<const std::uint8_t> configuration, const ScrambleTable& scrambleTable);
    static void Release();
    static void Update(float seconds);

    static const ConfigFile& Config();
    static const ScrambleTable& GetScrambleTable();
    /// The sum of the categories' limits.
    static std::int64_t GetNumMaxSounds();

    /// A rate-limited parameter moves there at its own pace.
    static ZohtStatus SetExternalParameter(std::string_view name, float value);
    static std::optional<float> GetExternalParameter(std::string_view name);

    /// Below this horizontal distance a positional sound's spread shrinks toward the centre; the positional layer sets
    /// it when it starts.
    static inline float autoInteriorPanThreshold_ = 1.0f;
};

}  // namespace QARN::Sd::Driver
