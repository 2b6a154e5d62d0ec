#pragma once

#include <array>
#include <string_view>

/// The named points of an enemy's model, shared by the stage and the content builder. Point 0 is where the shadow
/// lies; points 1 to 5 are the anchors of kinds 0 to 4, where effects and moves aim. The builder refuses an enemy
/// without all of them, so that no aim falls back to the enemy's middle unnoticed.
namespace ember::map_model_points {

inline constexpr std::array<std::string_view, 6> kNames{"shadow", "feet", "centre", "head", "front", "mouth"};
/// The point that a missing fourth or fifth anchor falls back to.
inline constexpr int kCentre = 2;

}  // namespace ember::map_model_points
