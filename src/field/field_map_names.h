#pragma once

#include <string_view>

/// The maps that the field treats by name, and the things on them that it finds by name. Our own maps use none of
/// them yet; a map takes one of these names to gain its behaviour.
namespace ember::field_map_names {

/// Entered at column 22, a child map comes along under the leader; stepping on its start tile begins it again.
inline constexpr std::string_view kFollowingFloor = "maps/special/moving_floor";
inline constexpr int kFollowingFloorTileX = 15;
inline constexpr int kFollowingFloorTileY = 185;

/// A gate that shuts behind a party entering from either side.
inline constexpr std::string_view kEntryGate = "maps/special/walled_gate";

/// The two maps whose door a switch opens, and the doors' map objects.
inline constexpr std::string_view kFirstSwitchDoorMap = "maps/special/lever_hall";
inline constexpr std::string_view kFirstSwitchDoor = "lever_door";
inline constexpr std::string_view kSecondSwitchDoorMap = "maps/special/sluice";
inline constexpr std::string_view kSecondSwitchDoor = "sluice_door";

/// Its containers stand on shelves and open only for a leader facing up.
inline constexpr std::string_view kShelvesMap = "maps/special/high_shelves";

/// A map of two floors, whose upper floors show by where the leader stands rather than by the area bits.
inline constexpr std::string_view kTwoFloors = "maps/special/two_floors";

/// After an overlay event the leader steps back off the tile it faced; on this map a leader facing left near the top
/// steps down and to the right instead, and on the second it is put on its landing.
inline constexpr std::string_view kNarrowStair = "maps/special/narrow_stair";
inline constexpr std::string_view kLanding = "maps/special/landing";

/// Figures close beside each other on this map are drawn in their order down the screen.
inline constexpr std::string_view kCrowdedMarket = "maps/special/crowded_market";

}  // namespace ember::field_map_names
