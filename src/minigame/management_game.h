#pragma once

#include <array>

namespace ember {

class ProgressRecord;

/// The management mini-game's part of the progress record. The game itself is not part of Emberroad, but every save
/// carries a sound starting position for it.
class ManagementGame {
public:
    static void ResetNewGame(ProgressRecord& progress);
    /// For another play-through: the funds stay, and so do the moves that the story does not teach.
    static void ResetKeepingFunds(ProgressRecord& progress);

    /// The game's begin step: the formation is kept aside and the party takes the places in its joining order.
    static void Enter(ProgressRecord& progress);
    /// The end step: the formation that `Enter` kept aside comes back.
    static void Leave(ProgressRecord& progress);

private:
    static inline std::array<int, 6> _savedFormation{255, 255, 255, 255, 255, 255};
};

}  // namespace ember
