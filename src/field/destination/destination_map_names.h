#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

/// The names of what the destination map loads and the buttons that it makes.
namespace ember::destination_names {

/// The background of an area, by its number in `_backgroundByArea`.
inline std::string AreaBackground(int number) {
    return fmt::format("maps/destinations/area{:02}", number);
}
inline constexpr std::string_view kWorldBackground = "maps/overview";
/// The world with its two further regions. Ours has none, and shows its usual map.
inline constexpr std::string_view kWorldBackgroundLarge = kWorldBackground;
inline constexpr std::string_view kWorldAnim = "models/maps/destinations_world.mdl";
inline constexpr std::string_view kWorldAnim2 = "models/maps/destinations_world_glow.mdl";
inline constexpr std::string_view kAreaModel = "models/field/destinations_area";
inline constexpr std::string_view kAreaCloseModel = "models/field/destinations_area_close";
inline constexpr std::string_view kCursorImage = "event/pointer.png";

inline constexpr std::string_view kCloseButton = "dm_close";
inline constexpr std::string_view kBackButton = "dm_back";
inline constexpr std::string_view kCloseButtonImage = "cmd_close";
inline constexpr std::string_view kBackButtonImageArea = "cmd_world";
inline constexpr std::string_view kBackButtonImageWorld = "cmd_back";
/// Buttons of these names stop working while the map closes.
inline constexpr std::string_view kMarkerDisableTag = "dm_";

/// A marker's button is this tag and two digits, so its number is read back from characters 8 and 9.
inline constexpr std::string_view kMarkerButtonTag = "dm_mark_";
inline std::string MarkerButton(int number) {
    return fmt::format("{}{:02}", kMarkerButtonTag, number);
}
inline constexpr std::size_t kMarkerNumberAt = 8;
inline bool IsMarkerButton(std::string_view name) {
    return name.find(kMarkerButtonTag) != std::string_view::npos && name.size() >= kMarkerNumberAt + 2;
}
inline int MarkerNumber(std::string_view name) {
    return name[kMarkerNumberAt] * 10 + name[kMarkerNumberAt + 1] - 528;
}

// The background's objects that stand for destinations.
inline constexpr std::string_view kMarkerObjectPrefix = "marker";
inline constexpr std::string_view kLandmarkObjectA = "landmark_a";
inline constexpr std::string_view kLandmarkObjectB = "landmark_b";
inline constexpr std::string_view kLandmarkObjectC = "landmark_c";
inline constexpr std::string_view kLandmarkObjectD = "landmark_d";
inline constexpr std::string_view kLandmarkImageA = "cmd_landmark_a";
inline constexpr std::string_view kLandmarkImageB = "cmd_landmark_b";
inline constexpr std::string_view kLandmarkImageC = "cmd_landmark_c";

/// Warp entry 193 leads here instead.
inline constexpr std::string_view kSpecialWarpMap = "summit";
inline constexpr int kSpecialWarpX = 32;
inline constexpr int kSpecialWarpY = 60;
/// Closing the map over the repeated event on this map starts it again.
inline constexpr std::string_view kRepeatEventMap = "tower";

}  // namespace ember::destination_names
