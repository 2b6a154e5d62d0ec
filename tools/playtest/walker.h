#pragma once

namespace playtest {

class Session;

/// Finds a way for the leader to a tile of the current map and presses the keys for it. A tile within a figure's body
/// is reached where the body stops the leader, facing the figure. The walk also ends when a step on the way hands the
/// game to somebody else: a door, an event or a battle.
void WalkTo(Session& session, int x, int y);

}  // namespace playtest
