#pragma once

namespace ember {

class ProgressRecord;

/// The management mini-game's part of the progress record. The game itself is not part of Emberroad, but every save
/// carries a sound starting position for it.
class ManagementGame {
public:
    static void ResetNewGame(ProgressRecord& progress);
    /// For another play-through: the funds stay, and so do the moves that the story does not teach.
    static void ResetKeepingFunds(ProgressRecord& progress);
};

}  // namespace ember
