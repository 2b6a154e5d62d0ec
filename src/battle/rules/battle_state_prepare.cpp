/*
 * Looks up the action id in a table and sets the stances, facings and moves of one side
 * accordingly. PrepareAction either hands over to a method that runs its own steps or goes through
 * PrepareBetweenSteps, which frames the row's settings with BeginAction and EndAction.
 * requestedAction has to be set beforehand, because BeginAction copies it into the side, and
 * EndAction looks up the presentation by that copy. Stances are cleared at the begin step, so
 * marks have to follow it.
 */
#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Taking up an action: the begin step, the stances and facings of the pattern that the action id selects, and the
// end step that asks for the action's presentation.

namespace ember {

namespace {

/// The facing of a side's advance: side A faces decreasing x.
int AdvanceFacing(RuleSide side) {
    return side == RuleSide::A ? 1 : 0;
}

/// How an action is taken up between (or in place of) the begin and end steps.
enum class Pattern : std::uint8_t {
    Plain,          ///< Begin, the row's extras, its parameters and stance marks, end.
    Rotation,       ///< Group 0 to the back, every other group one place forward.
    TurnBack,       ///< The whole side turns around.
    FormationMove,  ///< Every group back to its place relative to group 0.
    FrontSwap,      ///< Groups 0 and 1 change places.
    HalfSplit,      ///< Half of group 0 holds ground.
    // Turns only the leader and flags it as excluded from the facing of later begin steps; it has
    // no begin or end step itself.
    LeaderTurn,
    Announcement,  ///< Only the presentation of the requested action.
    // Fills gauge B and raises gauge E by parameter 1, leaving the side's current action in place.
    Refill,
    // Everyone but the leader is marked with stance 1; without a leader only the begin step
    // happens.
    LeaderStand,
    // Singles out the combatants whose attributes equal parameter 1.
    AttributeCall,
    Chain,
    ChainWithMarks,  ///< Action 35: the chained action also marks the other side.
    ChainMark,
    ChainEffect,
    Flank,
    Drain,
};

/// The groups of a stance mark, for a side of n groups.
enum class Groups : std::uint8_t { None, First, All, AllButLast, AllButFirst };

/// What a few actions do besides their pattern.
enum class Extra : std::uint8_t {
    None,
    Register28,  ///< Side A sets battle register 28 first.
    TurnedBack,  ///< The side's turned-back flag of `battleFlags`.
    Mirror,      ///< The side's mirror switch is set first.
    ModifierC,   ///< After the begin step, `modifierC` alone takes parameter 2.
};

// The value replaces the whole stance instead of adding bits to it, so if two marks covered the
// same group the later one would win.
struct StanceMark {
    Groups groups = Groups::None;
    int value = 0;
};

// loadParams, the marks and the extra are read only in PrepareBetweenSteps. Setting them on a row
// whose pattern has its own method in PrepareAction has no effect.
struct PreparationRow {
    Pattern sideA = Pattern::Plain;
    Pattern sideB = Pattern::Plain;
    bool loadParams = false;
    StanceMark first;
    StanceMark second;
    Extra extra = Extra::None;
    int chained = 0;  ///< The action a chain imposes on the other side.
};

constexpr PreparationRow Same(Pattern pattern, bool loadParams = false) {
    return {pattern, pattern, loadParams, {}, {}, Extra::None, 0};
}

// A mark left at its default covers no groups, and MarkStance ignores it.
constexpr PreparationRow Marks(bool loadParams, StanceMark first, StanceMark second = {}, Extra extra = Extra::None) {
    return {Pattern::Plain, Pattern::Plain, loadParams, first, second, extra, 0};
}

/// A pattern of side A only; side B takes such an action as a plain begin and end.
constexpr PreparationRow SideAOnly(Pattern pattern, int chained = 0) {
    return {pattern, Pattern::Plain, false, {}, {}, Extra::None, chained};
}

constexpr bool kLoad = true;
constexpr bool kNoLoad = false;
// Value 1 is the same bit that PrepareHalfSplit sets for part of group 0.
constexpr StanceMark kHoldFirst{Groups::First, 1};
constexpr StanceMark kHoldAll{Groups::All, 1};
constexpr StanceMark kHoldAllButLast{Groups::AllButLast, 1};
constexpr StanceMark kHoldAllButFirst{Groups::AllButFirst, 1};
constexpr StanceMark kAsideAll{Groups::All, 2};
constexpr StanceMark kAsideAllButFirst{Groups::AllButFirst, 2};

/// The preparation of every action id that has one; ids of 49 and above are plain.
constexpr std::array<PreparationRow, 49> kPreparations{{
    Same(Pattern::Plain),                                                                   // 0
    Marks(kLoad, kHoldFirst, kAsideAllButFirst),                                            // 1
    Marks(kLoad, kHoldAll),                                                                 // 2
    Same(Pattern::Rotation),                                                                // 3
    Same(Pattern::Plain),                                                                   // 4
    {Pattern::TurnBack, Pattern::TurnBack, false, {}, {}, Extra::TurnedBack, 0},            // 5
    Same(Pattern::TurnBack),                                                                // 6
    Same(Pattern::Plain),                                                                   // 7
    Same(Pattern::Plain),                                                                   // 8
    Same(Pattern::FormationMove, kLoad),                                                    // 9
    Same(Pattern::LeaderTurn),                                                              // 10
    Same(Pattern::FrontSwap),                                                               // 11
    Marks(kNoLoad, kAsideAllButFirst),                                                      // 12
    Marks(kLoad, kHoldAllButLast),                                                          // 13
    Marks(kLoad, kHoldAllButFirst),                                                         // 14
    {Pattern::HalfSplit, Pattern::HalfSplit, kLoad, kHoldAllButFirst, {}, Extra::None, 0},  // 15
    {Pattern::HalfSplit, Pattern::HalfSplit, kLoad, kHoldAllButFirst, {}, Extra::None, 0},  // 16
    Same(Pattern::Announcement),                                                            // 17
    Marks(kLoad, {}),                                                                       // 18
    Marks(kNoLoad, kAsideAll),                                                              // 19
    Marks(kLoad, kAsideAllButFirst),                                                        // 20
    Marks(kLoad, kHoldAll, {}, Extra::Register28),                                          // 21
    Marks(kNoLoad, kAsideAllButFirst, {}, Extra::Mirror),                                   // 22
    SideAOnly(Pattern::Announcement),                                                       // 23
    Same(Pattern::Announcement),                                                            // 24
    Marks(kLoad, kHoldAll),                                                                 // 25
    Marks(kLoad, kHoldAll),                                                                 // 26
    Same(Pattern::Refill),                                                                  // 27
    Same(Pattern::Refill),                                                                  // 28
    Marks(kNoLoad, kHoldFirst, kAsideAllButFirst, Extra::ModifierC),                        // 29
    Same(Pattern::FormationMove, kLoad),                                                    // 30
    Same(Pattern::Rotation, kLoad),                                                         // 31
    Marks(kLoad, kAsideAllButFirst),                                                        // 32
    Same(Pattern::TurnBack, kLoad),                                                         // 33
    {Pattern::Chain, Pattern::Chain, false, {}, {}, Extra::None, 12},                       // 34
    SideAOnly(Pattern::ChainWithMarks, 1),                                                  // 35
    Same(Pattern::ChainMark),                                                               // 36
    Same(Pattern::ChainEffect),                                                             // 37
    SideAOnly(Pattern::Chain, 19),                                                          // 38
    SideAOnly(Pattern::Flank),                                                              // 39
    SideAOnly(Pattern::Chain, 0),                                                           // 40
    Same(Pattern::Drain),                                                                   // 41
    Marks(kLoad, kHoldAllButLast),                                                          // 42
    Marks(kLoad, kHoldAllButFirst),                                                         // 43
    Same(Pattern::LeaderStand),                                                             // 44
    {Pattern::Plain, Pattern::Plain, false, kHoldAll, {}, Extra::None, 0},                  // 45: marks on side A only
    Same(Pattern::AttributeCall),                                                           // 46
    Marks(kNoLoad, kAsideAllButFirst, {}, Extra::Mirror),                                   // 47
    Same(Pattern::Announcement),                                                            // 48
}};

const PreparationRow& PreparationOf(int actionId) {
    static constexpr PreparationRow kPlain = Same(Pattern::Plain);
    // Negative ids and ids past the table still get a begin and an end step.
    if (actionId < 0 || actionId >= static_cast<int>(kPreparations.size())) {
        return kPlain;
    }
    return kPreparations[static_cast<std::size_t>(actionId)];
}

/// The first group and count of a stance mark on a side of n groups.
std::pair<int, int> MarkRange(Groups groups, int n) {
    // For four groups, AllButLast gives {0, 3} and AllButFirst gives {1, 3}. With one group both
    // counts are 0, and with none they are -1; MarkStance returns early on either.
    switch (groups) {
        case Groups::First:
            return {0, 1};
        case Groups::All:
            return {0, n};
        case Groups::AllButLast:
            return {0, n - 1};
        case Groups::AllButFirst:
            return {1, n - 1};
        case Groups::None:
            break;
    }
    return {0, 0};
}

/// The preparations that run between a begin and an end step: the row's extras, parameters, pattern and marks.
void PrepareBetweenSteps(BattleState& battle, RuleSide side, Pattern pattern, const PreparationRow& row, bool marks) {
    BattleSide& s = battle.SideOf(side);
    // These three extras are in place before BeginAction runs; ModifierC has to wait until after
    // it.
    if (row.extra == Extra::Register28 && side == RuleSide::A) {
        battle.battleRegisters[28] = 1;
    } else if (row.extra == Extra::TurnedBack) {
        battle.battleFlags |= side == RuleSide::A ? 0x04 : 0x08;
    } else if (row.extra == Extra::Mirror) {
        s.mirror = true;
    }
    battle.BeginAction(side);
    // BeginAction zeroes modifierC, so a value written any earlier would be lost.
    if (row.extra == Extra::ModifierC) {
        s.record.modifierC = battle.GetActionParam(side, 2);
    }
    if (row.loadParams) {
        battle.LoadActionParams(side);
    }
    switch (pattern) {
        case Pattern::Rotation:
            battle.PrepareGroupRotation(side);
            break;
        case Pattern::TurnBack:
            battle.PrepareTurnBack(side);
            break;
        case Pattern::FormationMove:
            battle.PrepareFormationMove(side);
            break;
        case Pattern::FrontSwap:
            battle.PrepareFrontSwap(side);
            break;
        case Pattern::HalfSplit:
            battle.PrepareHalfSplit(side);
            break;
        default:
            break;
    }
    // The marks come after the pattern and overwrite stances. The half split survives this because
    // its rows mark only from group 1 on, while the pattern works on group 0.
    if (marks) {
        for (const StanceMark& mark : {row.first, row.second}) {
            const auto [first, count] = MarkRange(mark.groups, s.groupCount);
            battle.MarkStance(side, first, count, mark.value);
        }
    }
    battle.EndAction(side);
}

}  // namespace

// Only acting combatants of the groups from first to first + count - 1 are marked. The early
// return lets callers pass groupCount - 1 without checking for small sides.
void BattleState::MarkStance(RuleSide side, int first, int count, int value) {
    if (count <= 0) {
        return;
    }
    BattleSide& s = SideOf(side);
    RuleWalks::ForEachActing(s, first, count,
                             [&](int index) { s.combatants[static_cast<std::size_t>(index)].stance = value; });
}

// Resets what the previous action left on the side: modifiers B to E, stances, facings, horizontal
// anchors and the action stage. The new action comes from requestedAction, not from a parameter.
void BattleState::BeginAction(RuleSide side) {
    BattleSide& s = SideOf(side);
    excludedIndex = kNoExcluded;
    // PrepareLeaderTurn sets this bit. The leader's stance is still cleared below, but its facing
    // and anchorX stay as they are.
    if ((s.actionFlags & 0x80) != 0) {
        excludedIndex = s.record.leaderIndex;
    }
    s.record.modifierB = 0;
    s.record.modifierC = 0;
    s.record.modifierD = 0;
    s.record.modifierE = 0;
    RuleWalks::ScanActing(s, s.liveCount, [&](int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        c.stance = 0;
        if (index != excludedIndex) {
            c.facing = AdvanceFacing(side);
            c.anchorX = s.exitLine;
        }
    });
    s.action = requestedAction;
    s.actionFlags &= ~1;
    s.actionStage = 0;
}

void BattleState::EndAction(RuleSide side) {
    // This is the battle's own actionFlags, not the side's field of the same name.
    // PrepareOpeningOrderB sets 0x80 around its call, so the opening order is prepared without a
    // presentation and without touching bit 0.
    if ((actionFlags & 0x80) != 0) {
        return;
    }
    // Bit 0 names the side whose action was prepared last: clear for A, set for B. It is set
    // before PlayActionRow is called.
    if (side == RuleSide::A) {
        actionFlags &= ~1;
    } else {
        actionFlags |= 1;
    }
    const int row = BattleTables::ActionRow(SideOf(side).action);
    // Row 0 means the action has no presentation.
    if (row != 0) {
        PlayActionRow(row);
    }
}

// The id only selects the row; the steps themselves read requestedAction, so both callers in this
// document store it first. The two sides can take different paths: id 39 goes to PrepareFlank for
// side A, but is a plain begin and end for side B.
void BattleState::PrepareAction(int actionId, int sideArgument) {
    const RuleSide side = RuleSideOf(sideArgument);
    const PreparationRow& row = PreparationOf(actionId);
    const Pattern pattern = side == RuleSide::A ? row.sideA : row.sideB;
    switch (pattern) {
        case Pattern::LeaderTurn:
            PrepareLeaderTurn(side);
            return;
        case Pattern::Announcement:
            PrepareAnnouncement(side);
            return;
        case Pattern::Refill:
            PrepareRefill(side);
            return;
        case Pattern::LeaderStand:
            PrepareLeaderStand(side);
            return;
        case Pattern::AttributeCall:
            PrepareAttributeCall(side);
            return;
        case Pattern::Chain:
            // The chained id comes from the row: action 34 passes 12 and action 38 passes 19.
            PrepareChain(side, row.chained);
            return;
        case Pattern::ChainWithMarks:
            PrepareChain35();
            return;
        case Pattern::ChainMark:
            PrepareChainMark(side);
            return;
        case Pattern::ChainEffect:
            PrepareChainEffect(side);
            return;
        case Pattern::Flank:
            PrepareFlank();
            return;
        case Pattern::Drain:
            PrepareDrain(side);
            return;
        default:
            break;
    }
    // Action 45 marks only on side A.
    PrepareBetweenSteps(*this, side, pattern, row, actionId != 45 || side == RuleSide::A);
}

// Runs after BeginAction and reverses the advance facing that it set, so side A now faces
// increasing x.
void BattleState::PrepareTurnBack(RuleSide side) {
    BattleSide& s = SideOf(side);
    MarkStance(side, 0, s.groupCount, 2);
    // The excluded leader turns as well.
    RuleWalks::ScanActing(s, s.liveCount, [&](int index) {
        s.combatants[static_cast<std::size_t>(index)].facing = side == RuleSide::A ? 0 : 1;
    });
}

void BattleState::PrepareLeaderTurn(RuleSide side) {
    BattleSide& s = SideOf(side);
    CombatantRecord& leader = s.combatants.at(static_cast<std::size_t>(s.record.leaderIndex));
    // If any of these state bits is set, neither the facing nor the exclusion flag changes.
    if ((leader.state & 0xE0) != 0) {
        return;
    }
    leader.facing = side == RuleSide::A ? 0 : 1;
    // The flag stays on the side, so the next BeginAction does not turn the leader forward again.
    s.actionFlags |= 0x80;
}

// Relies on BeginAction having stored the action, which decides the half. With five entries, half
// is 2: action 15 marks entries 3 and 4, and action 16 marks entries 0 to 2. With a single entry,
// action 15 marks nobody and action 16 marks that entry.
void BattleState::PrepareHalfSplit(RuleSide side) {
    BattleSide& s = SideOf(side);
    const CombatantGroup& front = s.groups[0];
    const int entries = std::min(front.slotCount, kGroupSlotCapacity);
    const int half = entries / 2;
    const bool lastHalf = s.action == 15;
    const int from = lastHalf ? entries - half : 0;
    const int to = lastHalf ? entries : entries - half;
    for (int j = from; j < to; ++j) {
        const int slot = front.slotIndices[static_cast<std::size_t>(j)];
        if (slot < 0 || slot >= kSlotCapacity) {
            continue;
        }
        const FormationEntry& entry = s.slots[static_cast<std::size_t>(slot)];
        int left = entry.liveCount;
        for (int k = entry.first; left > 0 && k >= 0 && k < kMemberIndexCapacity; ++k) {
            const int index = s.memberIndex[static_cast<std::size_t>(k)];
            // An index outside the roster ends this entry, while a bad slot above skips only that
            // slot.
            if (index < 0 || index >= kCombatantCapacity) {
                break;
            }
            CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
            if (c.IsRemoved()) {
                continue;
            }
            // Counts every combatant that is not removed, even one that is not acting, to match
            // what liveCount covers.
            --left;
            if (c.IsActing()) {
                c.stance |= 0x01;
            }
        }
    }
}

// Borrows the action field so that EndAction presents the requested action, then puts the running
// one back. No begin step takes place, so stances, facings and modifiers stay as they were; only
// the mirror switch is turned off.
void BattleState::PrepareAnnouncement(RuleSide side) {
    BattleSide& s = SideOf(side);
    s.mirror = false;
    const int kept = s.action;
    s.action = requestedAction;
    EndAction(side);
    s.action = kept;
}

void BattleState::PrepareRefill(RuleSide side) {
    BattleSide& s = SideOf(side);
    const int kept = s.action;
    // Set before the parameter is read and kept until EndAction has looked up its row; the running
    // action returns afterwards.
    s.action = requestedAction;
    const int amount = GetActionParam(side, 1);
    RuleWalks::ForEachActing(s, 0, s.groupCount, [&](int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        c.gaugeB = c.gaugeBMax;
        // Capped at the maximum: 70 plus an amount of 50 with a maximum of 100 gives 100.
        c.gaugeE = std::min(c.gaugeE + amount, c.gaugeEMax);
    });
    EndAction(side);
    s.action = kept;
}

void BattleState::PrepareLeaderStand(RuleSide side) {
    BattleSide& s = SideOf(side);
    BeginAction(side);
    // The side has already taken up the action here, but it gets no parameters, no marks and no
    // presentation.
    if (s.record.leaderId > 254) {
        return;
    }
    LoadActionParams(side);
    MarkStance(side, 0, s.groupCount, 1);
    // Has to follow the mark, which includes the leader along with the rest.
    s.combatants.at(static_cast<std::size_t>(s.record.leaderIndex)).stance = 0;
    EndAction(side);
}

void BattleState::PrepareAttributeCall(RuleSide side) {
    BattleSide& s = SideOf(side);
    BeginAction(side);
    // The last group keeps stance 0 from the begin step; on a side with one group nobody is
    // marked.
    MarkStance(side, 0, s.groupCount - 1, 2);
    workValue = GetActionParam(side, 1);
    RuleWalks::ScanActing(s, s.liveCount, [&](int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        // An exact match, unlike the mask test in ScaleGauges: a combatant with further attribute
        // bits is left out.
        if (c.attributes == workValue) {
            // Added to the mark above, so a match in the earlier groups ends with 2 + 4 = 6 and
            // one in the last group with 4.
            c.stance |= 0x04;
            c.facing = 1;
        }
    });
    EndAction(side);
}

// The group moves: the formation move back to each group's place, the rotation that sends group 0 to the back, and
// the swap of the first two groups.

void BattleState::PrepareFormationMove(RuleSide side) {
    BattleSide& s = SideOf(side);
    walkCount = s.groupCount;
    groupCursor = 0;
    for (int g = 0; g < s.groupCount && g < kGroupCapacity; ++g) {
        workValue = s.groups[static_cast<std::size_t>(g)].slotCount;
        // Group 0's centre is taken once, on the first pass, before any SetMoveVector call changes
        // a combatant. The facing test below reads moveX, so it has to follow that call.
        if (groupCursor == 0) {
            GroupCenterX(SideOf(side), 0);
        }
        RuleWalks::ForEachActing(s, g, 1, [&](int index) {
            SetMoveVector(side, index, true);
            CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
            // Only a walk toward larger x turns the combatant; side B faces that way already.
            if (c.moveX.direction == 0) {
                c.facing = 0;
            }
        });
        ++groupCursor;
    }
}

void BattleState::PrepareGroupRotation(RuleSide side) {
    BattleSide& s = SideOf(side);
    MarkStance(side, 0, 1, 1);
    groupCursor = 0;
    for (int g = 0; g < s.groupCount && g < kGroupCapacity; ++g) {
        workValue = s.groups[static_cast<std::size_t>(g)].slotCount;
        // With four groups, cursor 0 gives target 3 and cursor 2 gives target 1. A lone group gets
        // itself as target. The choice follows the shared groupCursor and not g, so the two must
        // stay in step across the MoveGroupToGroup calls.
        const int target = groupCursor == 0 ? s.groupCount - 1 : groupCursor - 1;
        MoveGroupToGroup(side, g, target);
    }
}

void BattleState::PrepareFrontSwap(RuleSide side) {
    BattleSide& s = SideOf(side);
    MarkStance(side, 0, 1, 1);
    groupCursor = 0;
    for (int g = 0; g < s.groupCount && g < kGroupCapacity; ++g) {
        workValue = s.groups[static_cast<std::size_t>(g)].slotCount;
        // Groups from 2 on are sent to their own place, and so is group 0 when the side has no
        // second group. MoveGroupToGroup therefore runs for every group, not just the two that
        // swap.
        int target = g;
        if (g == 0) {
            target = s.groupCount >= 2 ? 1 : 0;
        } else if (g == 1) {
            target = 0;
        }
        MoveGroupToGroup(side, g, target);
    }
}

}  // namespace ember
