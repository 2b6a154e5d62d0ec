// A battle's life: its frame, the begin, the intro, the opening scripts, the rounds, the fade-out and its end.

#include <algorithm>

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/view/battle_field_map.h"
#include "battle/rules/view/battle_screen.h"
#include "core/game_main.h"
#include "core/util/debug_overlay.h"
#include "data/progress/progress_record.h"
#include "effects/panels/battle_side_panel.h"
#include "render/screen_manager.h"
#include "sound/audio_manager.h"
#include "storage/file_util.h"
#include "text/panels/menu_page_buttons.h"

namespace ember {
namespace {

constexpr int kFadeFrames = 20;
constexpr int kBattleMusic = 51;
constexpr int kMarchMusic = 50;
constexpr int kFieldMusic = 1;
constexpr int kRunningFlag = 0x20;   ///< `stepFlags` while the battle runs.
constexpr int kLoopEnded = 0x08;     ///< `stepFlags` once the round loop has ended.
constexpr int kEndRoundLoop = 0x40;  ///< `stepFlags`: the round loop ends.
// This bit is part of both side values below, 4 + 1 and 4 + 2. Clearing it alone turns the pass
// before the settlement into the one after it and leaves the side bits as they are.
constexpr int kTerrainTiming = 0x04;
constexpr int kTerrainSideA = 5;  ///< Side A's terrain pass, before its settlement.
constexpr int kTerrainSideB = 6;
// 40 is 0x28, the running flag together with the loop-ended flag. BeginBattle takes the second one
// off when the set-up is complete.
constexpr int kBeginStepFlags = 40;
constexpr int kNextHalfIsB = 0x01;
// A bit of roundFlags; kLoopEnded has the same value but lives in stepFlags.
constexpr int kContactDone = 0x08;
constexpr int kNoPresentation = 0x80;
constexpr int kNoFollowUps = 0x20;
constexpr int kMuteBattleSounds = 0x80;
constexpr int kAnyKeyEnds = 0x01;   ///< Battle record byte 23.
constexpr int kFinalRegister = 26;  ///< A battle script that writes it ends the battle without the ending.
constexpr int kEndingLength = 60;
constexpr int kRewardFrame = 39;
constexpr int kClosingWait = 2;
constexpr int kIntroWait = 15;
constexpr int kMarchMessage = 205;
constexpr int kFormationMessage = 58;
constexpr int kForwardMessage = 59;
constexpr int kJoinedMessage = 8;
/// The veteran stands with the player's army as a member of the party or as what a member carries.
constexpr int kVeteranMember = 44;
constexpr int kVeteranStrength = 196;
constexpr int kModeColumns = 3;
constexpr int kHighlightX = 200;
constexpr int kHighlightY = -160;
/// Battle kinds whose ending shows no queued messages; whose end keeps the per-battle values.
constexpr bool IsQuietEnding(int kind) {
    return kind == 3 || kind == 4;
}
constexpr bool KeepsBattleValues(int kind) {
    return kind == 12 || kind == 13;
}

ProgressRecord& Progress() {
    return GameMain::Progress();
}

/// Where the requested battle kind's row of the mode table starts: its battle, its variant, its leader.
std::size_t ModeRowStart(const BattleTableData& tables) {
    const int row =
        std::clamp(BattleTables::battleKind, 0, static_cast<int>(tables.battleModes.size()) / kModeColumns - 1);
    return static_cast<std::size_t>(kModeColumns * row);
}

}  // namespace

// ---- The frame.

void BattleState::Update() {
    // The checks run in order of priority, and each one that applies ends the frame: quit dialog,
    // pause, text being typed, message sequence, pending steps. The phase advances only when none
    // of them holds it.
    if (GameMain::IsQuitDialogOpen()) {
        DrawFrame();
        return;
    }
    PreUpdate();
    UpdatePause();
    // Passed on before the test below, so the end of a pause is reported as well as its start.
    GameMain::SetBattlePaused(paused);
    if (paused) {
        DrawFrame();
        return;
    }
    if (messageTextActive != 0) {
        UpdateMessageText();
        if (holdState == kHoldInfoPage) {
            // The page is typed whole in one frame: on to its wait, its end, or as far as its length goes.
            for (int step = 0; step <= textLength && messageTextActive != 0 && !IsAtWaitCode(); ++step) {
                UpdateMessageText();
            }
            ClosePageOnCancel();
        }
        DrawFrame();
        return;
    }
    // Once the page's text has finished, the block above is skipped, so cancel has to be checked
    // here too.
    if (holdState == kHoldInfoPage) {
        ClosePageOnCancel();
    }
    if (messageSequenceActive != 0) {
        StepMessageSequence();
        DrawFrame();
        return;
    }
    // Queued steps hold the phase back. A phase can therefore queue work and set its next step at
    // once, knowing that this step runs only after the queue is empty.
    if (!pendingSteps.IsEmpty()) {
        DrainPendingSteps();
        DrawFrame();
        return;
    }
    switch (phase) {
        // Two frames pass without work or drawing before the set-up starts on the third.
        case 0:
            phase = 1;
            return;
        case 1:
            phase = 2;
            return;
        case 2:
            BeginBattle();
            return;
        case 3:
            SetBackdropActive((battleFlags & kIntroSequenceSkipped) == 0);
            // The intro stands still while an effect is awaited, but the frame is still drawn.
            if (!IsWaitingForEffect()) {
                UpdateIntro();
            }
            DrawFrame();
            return;
        case 4:
            UpdateOpening();
            DrawFrame();
            return;
        case 5:
            UpdateRound();
            DrawFrame();
            return;
        case 6:
            // Phase 6 starts the fade once and moves on; phase 7 keeps drawing until it is done.
            if (!ScreenManager::IsFadedOut()) {
                ScreenManager::FadeOutToBlack(kFadeFrames);
            }
            DrawFrame();
            phase = 7;
            return;
        case 7:
            DrawFrame();
            if (ScreenManager::IsFadeDone()) {
                // The main controller drops the battle once this frame is over, never inside it.
                EndBattle();
                phase = 8;
                endModeRequested = true;
                // While an event runs, no fade-in is started here and the screen is left faded
                // out.
                if (!GameMain::IsEventRunning()) {
                    ScreenManager::FadeInFromBlack(kFadeFrames);
                }
            }
            return;
        default:
            return;
    }
}

// ---- Begin and end.

void BattleState::DecodeScreenSoon() {
    const BattleTableData& tables = BattleTables::Data();
    // Must use the same row and column as battleVariant in BeginBattle, or the wrong field map
    // would be decoded ahead of time.
    BattleFieldMap::DecodeSoon(tables.battleModes[ModeRowStart(tables) + 1]);
    FileUtil::DecodeSoon(BattleScreen::kCursorName);
    BattleSidePanel::DecodeSoon();
}

// Builds the battle in dependency order: table row, screen and panels, effect manager, backdrop,
// counters and then the combat set-up. The phase moves to 3 last, so the intro starts on a later
// frame with everything in place.
void BattleState::BeginBattle() {
    messageSequenceActive = 0;
    messageTextActive = 0;
    textFrameDepth = 0;
    windowMode = 0;
    holdState = 0;
    paused = false;
    pauseTimer = 0;
    closingButtons = 0;
    stopDraining = 0;
    waitTicks = 0;
    introStep = 0;
    openingStep = 0;
    roundStep = 0;
    for (BattleSide& side : sides) {
        side.actionResult = 0;
    }
    endingFrames = 0;
    for (int window = 0; window < 2; ++window) {
        ConfigureWindow(window, 0, 8, 3);
    }
    const BattleTableData& tables = BattleTables::Data();
    const std::size_t row = ModeRowStart(tables);
    battleNumber = tables.battleModes[row];
    battleVariant = tables.battleModes[row + 1];
    // -1 means that no leader was requested, and the table's third column fills it in. A leader
    // that was set beforehand is kept.
    if (BattleTables::leaderIdA == -1) {
        BattleTables::leaderIdA = tables.battleModes[row + 2];
    }
    SetUpScreen();
    highlight = std::make_shared<MenuPageHighlight>();
    highlight->Create();
    highlight->SetPosition(kHighlightX, kHighlightY);
    highlight->SetVisible(false);
    SetPanels(false, false, false, false);
    CreateEffectManager();
    tickCounter = 0;
    ResetDelayedRows();
    CreateBackdrop();
    pageToggle = 0;
    skipTextWait = 0;
    stepFlags = kBeginStepFlags;
    // Cleared before SetUpBattle because the music test after it reads kSpecialBattle, which must
    // come from this battle's set-up and not from an earlier one.
    roundFlags = 0;
    ResetSetUpCounters();
    SetUpBattle();
    if ((roundFlags & kSpecialBattle) == 0) {
        PlayMusic(kBattleMusic);
    }
    RequestOpeningEffect();
    stepFlags &= ~kLoopEnded;
    phase = 3;
}

void BattleState::EndBattle() {
    // A battle reset before it began has nothing to count: the survivors of the last battle stay as they were.
    if (phase > 2) {
        CountSurvivors();
        RecordBattleStats();
    }
    stepFlags &= ~kRunningFlag;
    ReleaseBattleObjects();
    DebugOverlay::BattleKeep = false;
    AudioManager::StopAllSe();
    // Clears the sixteen auxiliary values after a battle that had begun. Kinds 12 and 13 keep
    // them, and so does a reset before the battle began.
    if (phase > 2 && !KeepsBattleValues(BattleTables::battleKind)) {
        Progress()._auxValues16.fill(0);
    }
}

void BattleState::ReleaseBattleObjects() {
    // Battle kind 0 leaves the music as it is.
    if (BattleTables::battleKind != 0) {
        PlayMusic(kFieldMusic);
    }
    // The queue is emptied first, so that no step is left to run on objects released below.
    pendingSteps.Clear();
    ReleaseScreen();
    DestroyBackdrop();
    ResetPanels();
    if (highlight) {
        // The highlight is shared, and reset drops only this reference. Hiding it first takes it
        // off the screen even if another holder keeps it alive.
        highlight->SetVisible(false);
    }
    highlight.reset();
    // The effects are cleared while their manager still exists.
    ClearEffects();
    effectManager.reset();
}

// ---- The intro.

void BattleState::UpdateIntro() {
    const BattleTableData& tables = BattleTables::Data();
    BattleSide& a = SideOf(RuleSide::A);
    BattleSide& b = SideOf(RuleSide::B);
    // introStep is a small state machine. A normal battle goes 0, 2, 3, 4, 7, 8, 10 to 17; a
    // special one turns off at 4 and goes 5, 6, 14 and on, without the formation prompt. Step 17
    // has no case of its own and ends the intro through the default.
    switch (introStep) {
        case 0:
            battleFlags |= kIntroRunning;
            messageId = At(tables.battleIntroMessages, battleNumber);
            ConfigureWindow(0, 0, 8, 3);
            // A table value of 65535 means no intro message; the step then moves on without
            // starting a sequence.
            if (messageId <= 65534) {
                StartMessageSequence(tables.defaultSequence);
            }
            introStep = 2;
            return;
        case 2:
            actionFlags |= kNoPresentation;
            b.actionStage = 2;
            excludedIndex = kNoExcluded;
            introStep = 3;
            return;
        case 3:
            // Called again each frame until bit 0 of side B's actionFlags is up. The bit is taken
            // down here, so it cannot count as finished for a later move.
            WalkMoveVectorsB();
            if ((b.actionFlags & 1) == 0) {
                return;
            }
            b.actionFlags &= ~1;
            b.actionStage = 0;
            introStep = 4;
            return;
        case 4:
            if ((roundFlags & kSpecialBattle) != 0) {
                BattleTables::soundMuteFlags |= kMuteBattleSounds;
                messageId = kMarchMessage;
                StartMessageSequence(tables.defaultSequence);
                introStep = 5;
            } else {
                introStep = 7;
            }
            return;
        case 5:
        case 13:
            // Shared by both paths: side A's first listed action is prepared without presentation
            // or follow-ups. The special path was muted in step 4 already, so only step 13 sets
            // the mute itself.
            requestedAction = a.record.actionList[0];
            a.action = requestedAction;
            requestedActionIndex = 0;
            actionFlags |= kNoPresentation | kNoFollowUps;
            if (introStep == 13) {
                BattleTables::soundMuteFlags |= kMuteBattleSounds;
            }
            PrepareSideActionA(requestedAction);
            introStep = introStep == 5 ? 6 : 14;
            return;
        case 6:
            actionFlags &= ~(kNoPresentation | kNoFollowUps);
            introStep = 14;
            return;
        case 7:
            messageId = kFormationMessage;
            StartMessageSequence(tables.defaultSequence);
            introStep = 8;
            return;
        case 8:
            // Both steps are drained before step 10 runs, so the prompt is open by the time the
            // cursor is shown.
            pendingSteps.PushBack(&BattleState::StepOpenFormationPrompt);
            pendingSteps.PushBack(&BattleState::StepShowSecondFormation);
            introStep = 10;
            return;
        case 9:
            introStep = 10;
            return;
        case 10:
            cursorVisible = true;
            lineButtonsDirty = true;
            pendingSteps.PushBack(&BattleState::StepNothing);
            pendingSteps.PushBack(&BattleState::StepPollFormationPrompt);
            // The highlighted formation already stands when the choice is made: each move of the cursor walked there.
            pendingSteps.PushBack(&BattleState::StepNothing);
            introStep = 11;
            return;
        case 11:
            messageId = b.record.messageNumber;
            StartMessageSequence(tables.defaultSequence);
            introStep = 12;
            return;
        case 12:
            messageId = kJoinedMessage;
            StartMessageSequence(tables.defaultSequence);
            introStep = 13;
            return;
        case 14:
            // Lifts what steps 5 and 13 suppressed. Step 6 has done this already on the special
            // path, and repeating it does no harm.
            actionFlags &= ~(kNoPresentation | kNoFollowUps);
            BattleTables::soundMuteFlags &= ~kMuteBattleSounds;
            // A skipped intro puts the mute back and goes straight to step 16, past the wait, the
            // march music and the forward message.
            if ((battleFlags & kIntroSequenceSkipped) != 0) {
                BattleTables::soundMuteFlags |= kMuteBattleSounds;
                introStep = 16;
            } else {
                waitTicks = kIntroWait;
                pendingSteps.PushBack(&BattleState::StepWaitTicks);
                introStep = 15;
            }
            return;
        case 15:
            actionFlags &= ~(kNoPresentation | kNoFollowUps);
            PlayMusic(kMarchMusic);
            messageId = kForwardMessage;
            StartMessageSequence(tables.defaultSequence);
            introStep = 16;
            return;
        case 16:
            battleFlags &= ~kIntroRunning;
            QueueFollowUpB();
            waitTicks = kIntroWait;
            pendingSteps.PushBack(&BattleState::StepWaitTicks);
            introStep = 17;
            return;
        default:
            phase = 4;
            // Cleared only now, because step 14 and the backdrop switch in Update read it during
            // the intro.
            battleFlags &= ~kIntroSequenceSkipped;
            return;
    }
}

// ---- The opening scripts.

void BattleState::UpdateOpening() {
    switch (openingStep) {
        case 0:
            PrepareOpening();
            openingStep = 1;
            return;
        case 1:
            RunTroopScript();
            // A callDepth above zero means that the script has not finished, so it is called again
            // on the next frame.
            if (callDepth <= 0) {
                openingStep = 2;
            }
            return;
        case 2:
            // Called once here; from then on the battle script is driven by step 27 of the rounds.
            RunBattleScript();
            if ((roundFlags & kSpecialBattle) == 0) {
                SetPanels(true, true, true, false);
            }
            phase = 5;
            return;
        default:
            phase = 5;
            return;
    }
}

// Strengthens side A before the scripts run. It needs a battle of kind 4 or 5 and the veteran,
// either in the party or carried by a member; a negative search result means that nobody carries
// it.
void BattleState::PrepareOpening() {
    BattleSide& a = SideOf(RuleSide::A);
    if (!BattleTables::IsKind4Or5(a.record.kind)) {
        return;
    }
    if (!BattleTables::IsPartyMember(kVeteranMember) && Progress().FindMemberEquipping(kVeteranMember) < 0) {
        return;
    }
    walkCount = a.liveCount - 1;
    // With 10 live combatants walkCount is 9 and indices 1 to 8 are changed; index 0 and index 9
    // keep their own strength.
    for (int i = 1; i < std::min(walkCount, kCombatantCapacity); ++i) {
        CombatantRecord& combatant = a.combatants[static_cast<std::size_t>(i)];
        combatant.hp = kVeteranStrength;
        combatant.hpMax = kVeteranStrength;
    }
    // Both values rise by one and stop at 255.
    a.record.attackRollLimit = std::min(a.record.attackRollLimit + 1, 255);
    a.record.holdBonus = std::min(a.record.holdBonus + 1, 255);
}

// ---- The rounds.

void BattleState::UpdateRound() {
    // Done ahead of the step loop, so the backdrop and the timers move on even in frames where the
    // loop waits for an effect.
    UpdateBackdrop();
    TickTimers();
    const std::span<const std::uint8_t> records(BattleTables::Data().battleRecords);
    if ((At(records, battleRecordOffset + kRecordFlags) & kAnyKeyEnds) != 0 && inputCode != 0) {
        // Step 29 has no case in RunRoundStep, so its default closes the battle, without the
        // ending's messages and rewards.
        roundStep = 29;
    }
    if ((roundFlags & kSpecialBattle) == 0) {
        // Input counts only while the battle is undecided and no page is held open.
        if (Progress()._progressValues[kOutcomeValue] == 0 && holdState == 0) {
            HandleRoundInput();
        }
        if ((roundFlags & kBattleHeld) != 0) {
            // While the battle is held, each frame starts again at the script step, wherever the
            // last one stopped.
            roundStep = 27;
        }
    }
    bool ranStepZero = false;
    // Several steps may run in one frame. The loop stops as soon as a step queues work or an
    // effect has to be awaited, and roundStep remembers where to go on.
    while (pendingSteps.IsEmpty() && !IsWaitingForEffect()) {
        // One battle step a frame at most: the frame ends before step 0 would run a second time.
        if (roundStep == 0) {
            if (ranStepZero) {
                return;
            }
            ranStepZero = true;
        }
        if (!RunRoundStep()) {
            return;
        }
        // A step may have started a message or left the round phase; the next step must not run
        // ahead of that.
        if (messageSequenceActive != 0 || phase != 5) {
            return;
        }
    }
}

bool BattleState::RunRoundStep() {
    // Each step sets the next one; false ends the frame (a step that stays, or the ending's frame).
    BattleSide& a = SideOf(RuleSide::A);
    BattleSide& b = SideOf(RuleSide::B);
    // Steps 0 to 5 are common, 6 to 14 belong to side A, 15 to 24 to side B, 25 and 26 are a short
    // wait, 27 is the script and 28 the ending. In a half, kContactDone decides the way after the
    // rating: while it is down the contact pass runs and the half is left; once it is up, terrain,
    // settlement and the side's turn follow.
    switch (roundStep) {
        case 0:
            if (a.nextStepPending != 0 || b.nextStepPending != 0) {
                // A queued step makes UpdateRound's loop stop after this step, so the rows are
                // handled before step 1 runs.
                pendingSteps.PushBack(&BattleState::StepQueueNextStepRows);
            }
            FireDelayedRows();
            roundStep = 1;
            return true;
        case 1:
            DecayRegisterTimers();
            roundStep = 2;
            return true;
        case 2:
            ShowDueAnnouncements();
            roundStep = 3;
            return true;
        case 3:
            CountActionUse();
            roundStep = 4;
            return true;
        case 4:
            // A side without groups cannot act, so both halves are skipped and the script gets to
            // decide the outcome.
            roundStep = a.groupCount > 0 && b.groupCount > 0 ? 5 : 27;
            return true;
        case 5:
            roundStep = (stepFlags & kEndRoundLoop) != 0 ? 27 : (roundFlags & kNextHalfIsB) != 0 ? 15 : 6;
            return true;
        case 6:
            roundStep = 7;
            return true;
        case 7:
            RateSideA();
            roundStep = (roundFlags & kContactDone) != 0 ? 9 : 8;
            return true;
        case 8:
            ContactPassA();
            roundStep = 25;
            return true;
        case 9:
            // The three low bits are cleared first: a leftover 6 from side B combined with 5 would
            // give 7 and name both sides.
            stepFlags = (stepFlags & ~7) | kTerrainSideA;
            ApplyTerrain(RuleSide::A);
            roundStep = 10;
            return true;
        case 10:
            SettleAndApplyA();
            roundStep = 11;
            return true;
        case 11:
            // Turns 5 into 1, which makes the next terrain pass the one after the settlement.
            stepFlags &= ~kTerrainTiming;
            ApplyTerrain(RuleSide::A);
            roundStep = 12;
            return true;
        case 12:
            ClearStepMarks(a.combatants, a.liveCount);
            roundStep = 13;
            return true;
        case 13:
            CompactGroupsA();
            a.actionResult = 0;
            roundStep = 14;
            return true;
        case 14:
            // A nonzero result keeps the round at this step, and the turn is called again on the
            // next frame. Step 13 resets the result, so each turn starts from zero.
            a.actionResult = SideTurnA();
            if (a.actionResult != 0) {
                return false;
            }
            // Side B's half is only marked here. The wait and the battle script come first, and
            // step 5 then leads to step 15.
            roundFlags |= kNextHalfIsB;
            roundStep = 25;
            return true;
        case 15:
            roundStep = 16;
            return true;
        case 16:
            RateSideB();
            roundStep = (roundFlags & kContactDone) != 0 ? 18 : 17;
            return true;
        case 17:
            ContactPassB();
            roundStep = 25;
            return true;
        case 18:
            stepFlags = (stepFlags & ~7) | kTerrainSideB;
            ApplyTerrain(RuleSide::B);
            roundStep = 19;
            return true;
        case 19:
            SettleAndApplyB();
            roundStep = 20;
            return true;
        case 20:
            stepFlags &= ~kTerrainTiming;
            ApplyTerrain(RuleSide::B);
            roundStep = 21;
            return true;
        case 21:
            ClearStepMarks(b.combatants, b.liveCount);
            roundStep = 22;
            return true;
        case 22:
            CompactGroupsB();
            b.actionResult = 0;
            roundStep = 23;
            return true;
        case 23:
            b.actionResult = SideTurnB();
            if (b.actionResult != 0) {
                return false;
            }
            roundStep = 24;
            return true;
        case 24:
            RunTroopScript();
            // The troop script runs after side B's turn only. While it is unfinished the step
            // repeats, so the countdown below falls once for both halves together and not once a
            // frame.
            if (callDepth > 0) {
                return false;
            }
            if (countdownTurns > 0) {
                --countdownTurns;
            }
            // Both bits go down together: the next half is side A's, and it begins with a new
            // contact pass.
            roundFlags &= ~(kNextHalfIsB | kContactDone);
            roundStep = 25;
            return true;
        case 25:
            waitTicks = kClosingWait;
            roundStep = 26;
            return true;
        case 26:
            // From 2 the first call ends the frame and leaves 1; the second fails the test and
            // goes on. The wait therefore costs one frame.
            if (waitTicks-- >= 2) {
                return false;
            }
            roundStep = 27;
            return true;
        case 27:
            return RoundStepScript();
        case 28:
            // Step 28 repeats frame by frame until StepEndingFrame itself moves on to 29.
            StepEndingFrame();
            return false;
        default:
            if ((roundFlags & kSpecialBattle) == 0) {
                AudioManager::StopAllSe();
            }
            stepFlags |= kLoopEnded;
            // Runs after the rewards, which still need the win bit in its first place.
            FinishEnding();
            phase = 6;
            return false;
    }
}

bool BattleState::RoundStepScript() {
    int& outcome = Progress()._progressValues[kOutcomeValue];
    // Tested before the script runs, so a value that the script writes now is normally seen on the
    // next visit. It becomes the outcome as it stands and is still folded by FinishEnding: 0x81
    // ends up as 9.
    if (battleRegisters[kFinalRegister] != 0) {
        outcome = battleRegisters[kFinalRegister];
        roundStep = 29;
        return true;
    }
    RunBattleScript();
    if (callDepth > 0) {
        return false;
    }
    // outcome is a reference, so this sees what the script has just written. Zero means undecided
    // and starts the steps over from 0; any other value leads to the ending, or past it when
    // kSkipEndingCount is set.
    if (outcome != 0) {
        endingFrames = 0;
        roundStep = (roundFlags & kSkipEndingCount) != 0 ? 29 : 28;
        return true;
    }
    roundStep = 0;
    return true;
}

void BattleState::StepEndingFrame() {
    SetPanels(false, true, false, false);
    if (!IsQuietEnding(BattleTables::battleKind)) {
        UpdateEndingMessages();
    }
    // The count is compared before it is raised, so the rewards are rolled once, on the 40th
    // ending frame. Frames that Update spends on messages do not reach this point and are not
    // counted.
    if (endingFrames++ == kRewardFrame) {
        RollEndingRewards();
    }
    // At most one reward is taken from the queue each frame, starting in the same frame as the
    // roll.
    ShowEndingRewards();
    // The count passes 60 on the 61st ending frame, which is the last.
    if (endingFrames > kEndingLength) {
        roundStep = 29;
    }
}

}  // namespace ember
