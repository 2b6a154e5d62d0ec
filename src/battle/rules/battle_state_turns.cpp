// The pieces of a round: register timers, announcements, order statistics, both sides' turns, the preparation of a
// side's order with its follow-up steps, the opening effect and the steps of the formation prompt and the walks.

#include <algorithm>

#include "battle/rules/battle_panel_names.h"
#include "battle/rules/battle_state.h"
#include "core/util/checked.h"

namespace ember {
namespace {

constexpr int kNoPresentation = 0x80;
constexpr int kNoFollowUps = 0x20;
constexpr int kLeaderGone = combatant_state::kPassedFront | combatant_state::kRemoved;
constexpr int kLeaderLeftMessage = 1;
constexpr int kLeaderlessMessage = 0;
constexpr int kGroupBrokenMessage = 3;
constexpr int kGroupFellBackMessage = 2;
constexpr int kStatisticsLimit = 65535;
// The rank byte of an action packs two things: the top bit asks for a bonus when the order is
// prepared, and the low seven bits index the rank counter. So 0x83 means counter 3 with a bonus.
constexpr int kRankBonusBit = 0x80;
constexpr int kRankIndexBits = 0x7F;
constexpr int kCodeUp = 1;
constexpr int kCodeDown = 2;
constexpr int kCodeConfirm = 16;
constexpr int kPromptWidthClass = 6;
constexpr int kNoSecondFormation = 255;

/// Side turn states.
enum TurnState : int {
    // The side keeps its state between calls and SideTurn returns it, so 0 is both the start of a
    // turn and the value returned once it is over.
    kTurnStart = 0,
    kTurnLeaderFell = 20,
    kTurnAfterFall = 22,
    kTurnLeaderMessage = 30,
    kTurnLeaderless = 32,
    kTurnFirstOrder = 34,
    kTurnGroupLoss = 50,
    kTurnLossMessage = 100,
    kTurnPrepareOrder = 105,
    kTurnEnd = 110,
};

/// Opening effects by battle kind.
struct OpeningRow {
    int firstKind;
    int lastKind;
    int effect;
    int sideFlag;
};
constexpr OpeningRow kOpenings[] = {
    {10, 14, 48, 1}, {22, 22, 48, 1}, {15, 17, 50, 1}, {23, 23, 50, 1},
    {18, 20, 54, 0}, {21, 21, 51, 0}, {24, 24, 53, 0},
};
constexpr int kPlainOpeningEffect = 4;

}  // namespace

// Takes 2 off each running timer and stops at 0, so a timer at 1 does not go negative. Nothing
// runs down while holdState is above 0.
void BattleState::DecayRegisterTimers() {
    if (holdState > 0) {
        return;
    }
    for (int& timer : registerTimers) {
        if (timer > 0) {
            timer = std::max(timer - 2, 0);
        }
    }
}

void BattleState::ShowAnnouncement(int message) {
    ConfigureWindow(0, 0, 8, 3);
    messageId = message;
    StartMessageSequence(BattleTables::Data().defaultSequence);
    stopDraining = 1;
}

// Starts at most one message a call. Side B goes first, and when its message starts, side A's
// deadline stays pending for a later call, or the second message would replace the first at once.
void BattleState::ShowDueAnnouncements() {
    if (holdState > 0) {
        return;
    }
    BattleSide& b = SideOf(RuleSide::B);
    // A deadline of 0 means none is set, so clearing it makes the announcement fire once. One
    // side's passed deadline lifts the block on the other side's orders, even when there is no
    // text to show.
    if (b.announceDeadline > 0 && b.announceDeadline <= tick) {
        b.announceDeadline = 0;
        battleFlags &= ~kSideAOrdersBlocked;
        if (b.announceSequence != kNoMessage) {
            battleFlags &= ~1;
            ShowAnnouncement(b.announceSequence);
            return;
        }
    }
    BattleSide& a = SideOf(RuleSide::A);
    if (a.announceDeadline > 0 && a.announceDeadline <= tick) {
        a.announceDeadline = 0;
        battleFlags &= ~kSideBOrdersBlocked;
        if (a.announceSequence != kNoMessage) {
            battleFlags |= 1;
            ShowAnnouncement(a.announceSequence);
        }
    }
}

void BattleState::CountActionUse() {
    const int action = SideOf(RuleSide::A).action;
    // Orders of 50 and above have no rows: they count for nothing.
    if (holdState >= 1 || action > 254 || action >= kActionCount) {
        return;
    }
    // Only categories 0 to 2 of the low four flag bits are counted. For 3 to 15 this counter is
    // passed over, but the rank counter below still goes up.
    const int category = BattleTables::ActionParams(action).flags & 15;
    if (category >= 0 && category < 3 && categoryCounts[static_cast<std::size_t>(category)] < kStatisticsLimit) {
        ++categoryCounts[static_cast<std::size_t>(category)];
    }
    int& counter = At(rankCounters, BattleTables::ActionRankMap(action) & kRankIndexBits);
    if (counter <= kStatisticsLimit - 1) {
        ++counter;
    }
}

int BattleState::SideTurnA() {
    return SideTurn(RuleSide::A);
}

int BattleState::SideTurnB() {
    return SideTurn(RuleSide::B);
}

// Runs one side's turn as a state machine: each call carries on from the stored state and returns
// the state to resume from. For a side A that has not turned back and whose leader was removed,
// successive calls return 22 after the fall message, 32 after the leaderless message, 110 after
// the first order, and then 0.
int BattleState::SideTurn(RuleSide sideId) {
    BattleSide& side = SideOf(sideId);
    const bool a = sideId == RuleSide::A;
    const int turnedBack = a ? kSideATurnedBack : kSideBTurnedBack;
    int& state = side.sideTurnState;
    if (side.groupCount < 1) {
        return 0;
    }
    // Each pass either moves to another state at once or returns, and the round calls again later.
    for (int pass = 0; pass < 16; ++pass) {
        switch (state) {
            case kTurnStart: {
                battleFlags = a ? battleFlags & ~1 : battleFlags | 1;
                ConfigureWindow(0, a ? 0 : 1, 8, 3);
                const bool leaderless = side.record.leaderId >= 255;
                const int leaderState = leaderless ? 0 : At(side.combatants, side.record.leaderIndex).state;
                if (leaderless || (leaderState & kLeaderGone) == 0) {
                    state = kTurnGroupLoss;
                } else if ((leaderState & combatant_state::kPassedFront) != 0) {
                    // Having passed the front outranks being removed, so a leader with both bits
                    // set gets the message about leaving. A side A that has turned back stops here
                    // with the state still 0.
                    if (a && (battleFlags & turnedBack) != 0) {
                        return 0;
                    }
                    messageId = kLeaderLeftMessage;
                    state = kTurnLeaderMessage;
                } else {
                    state = kTurnLeaderFell;
                }
                break;
            }
            case kTurnLeaderFell:
                messageId = side.record.fallMessage;
                StartMessageSequence(BattleTables::Data().defaultSequence);
                return state = kTurnAfterFall;
            case kTurnAfterFall:
                messageId = kLeaderlessMessage;
                state = kTurnLeaderMessage;
                break;
            case kTurnLeaderMessage:
                StartMessageSequence(BattleTables::Data().defaultSequence);
                return state = kTurnLeaderless;
            case kTurnLeaderless:
                // The leader is cleared first, so that the set-up runs on a record without one.
                // Side A then goes on to an order, while side B's turn is over unless it has
                // turned back.
                side.record.leaderId = kNoLeader;
                walkCount = 0;
                if (a) {
                    SetUpSideRecordA();
                    state = (battleFlags & turnedBack) != 0 ? kTurnPrepareOrder : kTurnFirstOrder;
                } else {
                    SetUpSideRecordB();
                    if ((battleFlags & turnedBack) == 0) {
                        return state = 0;
                    }
                    state = kTurnPrepareOrder;
                }
                break;
            case kTurnFirstOrder:
                if (!a) {
                    return state = 0;
                }
                requestedAction = side.record.actionList[0];
                requestedActionIndex = 0;
                PrepareSideActionA(requestedAction);
                return state = kTurnEnd;
            case kTurnGroupLoss:
                if (workFlags == 0) {
                    return state = 0;
                }
                if (a) {
                    // Bit 0 wins over bit 1: a workFlags value of 2 gives the fell-back message,
                    // while 1, 3 or 4 give the broken one.
                    messageId =
                        (workFlags & 1) != 0 || (workFlags & 2) == 0 ? kGroupBrokenMessage : kGroupFellBackMessage;
                }
                state = kTurnLossMessage;
                break;
            case kTurnLossMessage:
                if (!a) {
                    state = kTurnPrepareOrder;
                    break;
                }
                battleFlags &= ~1;
                ConfigureWindow(0, 0, 8, 3);
                // The next state is stored before the return, so that the call after the message
                // goes on with the order. A side that has turned back shows no message and moves
                // on in the same call.
                state = kTurnPrepareOrder;
                if ((battleFlags & turnedBack) == 0) {
                    StartMessageSequence(BattleTables::Data().defaultSequence);
                    return state;
                }
                break;
            case kTurnPrepareOrder:
                requestedAction = side.action;
                requestedActionIndex = 0;
                // QueueFollowUpB tests this flag before it queues its effect, so it has to be set
                // before the preparation and dropped after it, or later orders would lose that
                // step too.
                actionFlags |= kNoPresentation;
                if (a) {
                    PrepareSideActionA(side.action);
                } else if ((battleFlags & turnedBack) == 0) {
                    PrepareAction(side.action, 1);
                }
                actionFlags &= ~kNoPresentation;
                state = kTurnEnd;
                break;
            default:
                return state = 0;
        }
    }
    return state;
}

// Adds the rank bonus, prepares the order and queues the follow-ups, the wait step ahead of the
// effect request. The flags are tested after PrepareAction, so a change it makes to them counts.
// kNoFollowUps leaves out the wait, but QueueFollowUpB still decides for itself.
void BattleState::PrepareSideActionA(int actionId) {
    if ((battleFlags & kSideATurnedBack) != 0) {
        return;
    }
    const int rank = BattleTables::ActionRankMap(actionId);
    if ((rank & kRankBonusBit) != 0) {
        const int index = rank & kRankIndexBits;
        int& counter = At(rankCounters, index);
        counter = std::min(counter + At(BattleTables::Data().rankBonus, index), kStatisticsLimit);
    }
    PrepareAction(actionId, 0);
    if ((actionFlags & kNoFollowUps) == 0) {
        QueueFollowUpA();
    }
    QueueFollowUpB();
}

void BattleState::PrepareSideActionB(int actionId) {
    if ((battleFlags & kSideBTurnedBack) == 0) {
        PrepareAction(actionId, 1);
    }
}

void BattleState::QueueFollowUpA() {
    if ((actionFlags & kNoFollowUps) == 0) {
        pendingSteps.PushBack(&BattleState::StepWaitEffect);
    }
}

// Goes by the action stored in side A, not by the id given to PrepareSideActionA. Orders 5, 6 and
// 33 queue no effect here.
void BattleState::QueueFollowUpB() {
    const int action = SideOf(RuleSide::A).action;
    if ((actionFlags & kNoPresentation) == 0 && action != 5 && action != 6 && action != 33) {
        pendingSteps.PushBack(&BattleState::RequestEffect90);
    }
}

// Kinds outside the table, such as 5, keep effect 4 with side flag 0, while kind 16 falls in the
// row 15 to 17 and gets effect 50 with flag 1. Kinds 0 and 25 keep the plain effect and also mark
// the intro sequence as skipped.
void BattleState::RequestOpeningEffect() {
    const int kind = BattleTables::battleKind;
    int effect = kPlainOpeningEffect;
    int sideFlag = 0;
    if (kind == 0 || kind == 25) {
        battleFlags |= kIntroSequenceSkipped;
    } else {
        for (const OpeningRow& row : kOpenings) {
            if (kind >= row.firstKind && kind <= row.lastKind) {
                effect = row.effect;
                sideFlag = row.sideFlag;
            }
        }
    }
    RequestEffect(effect, sideFlag);
    UpdateEffects();
}

// ---- Walking steps.

bool BattleState::StepWalkSideA() {
    // The step returns false while the walk goes on and true when it is done. Bit 0 of the side's
    // own actionFlags ends it and is cleared here, or the next walk would end at once.
    // fixedWalkStep comes down only then.
    fixedWalkStep = true;
    WalkMoveVectorsA();
    BattleSide& a = SideOf(RuleSide::A);
    if ((a.actionFlags & 1) == 0) {
        return false;
    }
    a.actionFlags &= ~1;
    a.actionStage = 0;
    fixedWalkStep = false;
    return true;
}

bool BattleState::StepWalkSideB() {
    WalkMoveVectorsB();
    BattleSide& b = SideOf(RuleSide::B);
    if ((b.actionFlags & 1) == 0) {
        return false;
    }
    b.actionFlags &= ~1;
    b.actionStage = 0;
    return true;
}

bool BattleState::StepWalkAndSwitchFormation() {
    BattleSide& a = SideOf(RuleSide::A);
    // Each formation's snapshot holds the way to the other one, so the army walks there from whichever stands.
    fixedWalkStep = true;
    WalkMoveVectorsA();
    if ((a.actionFlags & 1) != 0) {
        a.actionFlags &= ~1;
        a.actionStage = 0;
        fixedWalkStep = false;
        // The poll has already moved selectedLine, so it names the formation that was walked to,
        // and that formation's snapshot is the one restored.
        RestoreFormationA(selectedLine != 0 ? formationSnapshot1 : formationSnapshot0);
        return true;
    }
    for (int i = 0; i < std::min(a.liveCount, kCombatantCapacity); ++i) {
        CombatantRecord& combatant = a.combatants[static_cast<std::size_t>(i)];
        combatant.homeY = combatant.y;
    }
    stopDraining = 1;
    return false;
}

// ---- The formation prompt.

bool BattleState::StepOpenFormationPrompt() {
    stopDraining = 1;
    selectedLine = 0;
    // Without a second formation the window has one line, and the poll then ignores the second
    // button and the up and down codes.
    windowLineCount = formationPattern1 == kNoSecondFormation ? 1 : 2;
    OpenWindow0(kPromptWidthClass, windowLineCount);
    ShowTitle(formationLayout0);
    return true;
}

bool BattleState::StepShowSecondFormation() {
    stopDraining = 1;
    if (formationPattern1 != kNoSecondFormation) {
        NewLine();
        ShowTitle(formationLayout1);
    }
    return true;
}

bool BattleState::StepPollFormationPrompt() {
    const bool twoLines = formationPattern1 != kNoSecondFormation;
    enum class Choice { Wait, Confirm, Up, Down } choice = Choice::Wait;
    if (touchedButton == lineButtonNames[0]) {
        choice = selectedLine == 0 ? Choice::Confirm : Choice::Up;
    } else if (twoLines && touchedButton == lineButtonNames[1]) {
        choice = selectedLine == 1 ? Choice::Confirm : Choice::Down;
    } else if (inputCode == kCodeConfirm) {
        choice = Choice::Confirm;
    } else if (twoLines && inputCode == kCodeUp) {
        choice = Choice::Up;
    } else if (twoLines && inputCode == kCodeDown) {
        choice = Choice::Down;
    }
    switch (choice) {
        case Choice::Confirm:
            CloseWindow0();
            PlayPageSound();
            return true;
        case Choice::Up:
            selectedLine = selectedLine - 1 < 0 ? 1 : selectedLine - 1;
            break;
        case Choice::Down:
            selectedLine = (selectedLine + 1) % 2;
            break;
        case Choice::Wait:
            stopDraining = 1;
            return false;
    }
    PlayPageSound();
    // The army walks into the highlighted formation, so that the field shows what the choice would give.
    InsertStepAtFront(&BattleState::StepWalkAndSwitchFormation);
    // The prompt is not answered yet, so the poll has to run again after the walk placed in front
    // of it.
    return false;
}

}  // namespace ember
