#pragma once

#include "battle/rules/bounded_list.h"

namespace ember {

class BattleState;

/// Where an army battle stands in its life cycle and its round: the update phases, the round's flag words, the
/// pending steps that presentations and prompts leave for later frames, and what holds the battle still.
struct BattleRoundState {
    /// A pending step of a presentation or prompt: true when it has finished. Steps are values, so that the list can
    /// be asked whether it holds one, and a step is never run from a slot that it can change.
    using PendingStep = bool (BattleState::*)();

    static constexpr int kSideAOrdersBlocked = 0x10;  ///< `battleFlags`: side B's announcement is pending.
    static constexpr int kSideBOrdersBlocked = 0x20;  ///< `battleFlags`: side A's announcement is pending.
    static constexpr int kSideATurnedBack = 0x04;
    static constexpr int kSideBTurnedBack = 0x08;
    static constexpr int kIntroRunning = 0x02;
    static constexpr int kIntroSequenceSkipped = 0x80;
    static constexpr int kBattleHeld = 0x10;        ///< `roundFlags`: pause, information page or order choice.
    static constexpr int kSpecialBattle = 0x80;     ///< `roundFlags`: no music changes and no round input.
    static constexpr int kSkipEndingCount = 0x100;  ///< `roundFlags`: the ending goes straight to its fade.
    static constexpr int kHoldChoice = 2;
    static constexpr int kHoldStep = 4;
    static constexpr int kHoldInfoPage = 20;

    int phase = 0;        ///< Per-frame update state 0-9.
    int introStep = 0;    ///< Sub-step of the intro phase.
    int openingStep = 0;  ///< Sub-step of the opening scripts phase.
    int roundStep = 0;    ///< Sub-step of the round phase.
    int endingFrames = 0;
    int tick = 0;  ///< Battle steps so far; deadlines are tick values.
    int tickCounter = 0;
    /// Bits 0-1 side mask and bit 2 timing of the terrain pass, bit 3 set when the round loop ends, bit 6 ends it.
    int stepFlags = 0;
    /// Bit 0 the next half-round is side B's, bit 2 contact pass running, bit 3 contact passes done, bit 4 the battle
    /// is held (pause, information page, order choice), bits 7 and 8 a special battle.
    int roundFlags = 0;
    /// Bit 0 the side whose announcement or chain message runs (0 A, 1 B), bit 1 intro running, bits 2 and 3 side A/B
    /// turned back, bits 4 and 5 side B/A announcement pending, bit 7 intro message sequence skipped.
    int battleFlags = 0;
    /// Bit 0 the acting side (0 A, 1 B), bit 5 no follow-up steps, bit 7 preparation without presentation.
    int actionFlags = 0;
    BoundedList<PendingStep, 32> pendingSteps;
    int currentStepIndex = 0;         ///< Where the pending step that runs stands in the list.
    bool currentStepRemoved = false;  ///< The step that runs took itself out of the list.
    int stopDraining = 0;             ///< Set by a pending step to end the draining for this frame.
    int waitTicks = 0;                ///< Counter of the waiting step; the round sets 2 for its closing wait.
    /// 0 none, 2 order choice open, 4 held by a pending step, 20 information page open. Above 0 the register timers,
    /// announcements and the round's per-step work stand still; effects wait while it is above 0.
    int holdState = 0;
    int holdCounter = 0;  ///< The hold-counter step waits while it is above 0.
    bool paused = false;
    int pauseTimer = 0;  ///< Frames during which pause and round input are ignored.
    /// The held buttons that closed the information page: the round reads none of them again until they are let go,
    /// so that the press that closes the page does not open it, or the order list, again.
    int closingButtons = 0;
    int countdownTurns = 0;         ///< The order choice opens only at 0 or below.
    bool endModeRequested = false;  ///< The fade-out has ended; the main controller drops the battle.
};

}  // namespace ember
