#pragma once

namespace ember {

/// The developer switches that the running game consults. All are off in normal play.
struct DebugOverlay {
    /// While true, the input layer and the widgets ignore the player.
    static bool IsInputBlocked() { return InputBlocked; }

    static inline bool InputBlocked = false;
    /// An army battle was started by hand: it keeps its set-up variables and never belongs to the intro.
    static inline bool BattleKeep = false;
    /// A break in an event script stops its stepping until the step key goes on by hand. Off, a break does nothing:
    /// in normal play nobody is there to step on, and the event would hold the game for ever.
    static inline bool EventBreaks = false;
    // The field's switches.
    static inline bool WalkThrough = false;   ///< Steps are taken without a test.
    static inline bool NoEncounters = false;  ///< Enemies on the map stand in the way and start no battle.
    static inline bool Freeze = false;        ///< Only the leader moves, and nobody is found in the way.
    static inline bool Bounds = false;        ///< Draws the map's scroll bounds and edge lines.
};

}  // namespace ember
