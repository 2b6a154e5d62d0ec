#pragma once

namespace ember {

/// The developer switches that the running game consults. All are off in normal play.
struct DebugOverlay {
    /// While true, the input layer and the widgets ignore the player.
    static bool IsInputBlocked() { return InputBlocked; }

    static inline bool InputBlocked = false;
    /// An army battle was started by hand: it keeps its set-up variables and never belongs to the intro.
    static inline bool BattleKeep = false;
};

}  // namespace ember
