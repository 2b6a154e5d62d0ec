#pragma once

namespace ember {

/// The orders of an army battle as they pass between the script, the chains and the rules: which order is asked for,
/// which one a chain hands the other side, and what its presentation has started.
struct BattleOrderState {
    static constexpr int kNoExcluded = 0xFFFF;

    int requestedActionIndex = 0;  ///< Place in the action list of the requested order (0 when set by code).
    int requestedAction = 0;       ///< Asked for by the battle script, a chain or a follow-up.
    int chainedAction = 0;         ///< Prepared by a chain for the other side.
    int actionRow = 0;             ///< Presentation row of the current order's effect.
    int actionEffectStarted = 0;
    int pendingSoundId = 0;           ///< Played by the pending-sound step; 0 none.
    bool fixedWalkStep = false;       ///< Side A's walk uses a step of 10 in place of a rolled one.
    int excludedIndex = kNoExcluded;  ///< Skipped by the begin step and the effect loops (a held-out leader).
};

}  // namespace ember
