#pragma once

#include <cstdint>

namespace ember {

/// What a match event does. The values are fixed: the rules and the screens pass them.
enum class MatchEventKind : int {
    Funds = 0,
    Holding = 1,
    Group = 2,
    Action = 3,
    FundsMenu = 4,  ///< Funds pledged from the funds screen; worked on as `Funds`.
    Share = 5,
    LevelUp = 6,
};

/// One thing that happens in a match. Events of both sides wait in one queue and are worked on one at a time, a step
/// a frame, so that the screen can show a message, the coins can fall and the gauge can answer.
struct MatchEvent {
    bool player = false;
    MatchEventKind kind = MatchEventKind::Funds;
    /// Money to pile, or the action's number for an action.
    std::int64_t amount = 0;
    /// The entry or group pledged; -1 for none.
    int param = -1;
    int step = 0;
    int timer = 0;
    /// What the call brought into the trader's purse by taking holdings outright, told where the pile gets nothing.
    std::int64_t purseGain = 0;
};

}  // namespace ember
