#pragma once

#include <cstdint>
#include <vector>

#include "content/field/field_data.h"

namespace content {

class Job;

/// The destination map's places, in the words of the game's table: the start of each area's list, the links, the
/// entries and the regions. `DestinationMap` reads it.
struct DestinationSources {
    /// One row a place: its area and its seventeen words.
    std::vector<std::pair<int, std::array<int, 17>>> entries;
    /// Link n: area * 256 + entry.
    std::vector<int> links;
    /// Region r: the code that it opens, or -1 for a region that the world does not have.
    std::vector<int> regions;
};
std::vector<std::uint16_t> EncodeDestinationTable(const DestinationSources& sources);

/// Reads `maps/destinations/` (warps, entries, links and regions), and writes the warp table and the destination
/// table. Without the folder both are empty.
void BuildDestinationTables(Job& job, const MapTargets& targets, EventNumbers& events);

}  // namespace content
