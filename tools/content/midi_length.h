// How long a standard MIDI file's music lasts, so that a tune rendered from it can loop on its last bar rather than
// on the end of the synthesiser's release tail.
#pragma once

#include <cstdint>
#include <span>

namespace content {

/// Seconds from the start to the last event of any track, through the file's tempo changes. Throws
/// std::invalid_argument for a file that is not MIDI or whose counts run past its end.
double MidiSeconds(std::span<const std::uint8_t> midi);

}  // namespace content
