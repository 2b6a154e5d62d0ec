/*
 * Builds both armies from the battle record after clearing counters, script stacks and registers.
 * Side A is laid out twice, each layout is saved as a snapshot, and the first is put back as the
 * starting one. Side B is then created from its own part of the record, and finally both sides are
 * rated for their bars. The order matters, because values pass between the steps through shared
 * fields such as walkCount and battleRecordOffset.
 */
#include <algorithm>

#include "battle/rules/battle_state.h"

// A battle's starting state from its battle record: both armies, side A in each of its two formations, the terrain,
// the lines and the bars.

namespace ember {
namespace {

constexpr int kSpecialRecordBit = 0x40;
constexpr int kSpecialRoundFlags = 0x180;

/// One snapshot's place toward the same record's place in the other formation; direction 1 in the larger one.
void MeasureBetween(SignedDistance& a, SignedDistance& b, int first, int second) {
    const int d = first - second;
    // Equal places count as the first being larger, with distance 0. For 50 and 80 the first gets
    // {0, 30} and the second {1, 30}.
    if (d >= 0) {
        a = {1, d};
        b = {0, d};
    } else {
        a = {0, -d};
        b = {1, -d};
    }
}

}  // namespace

void BattleState::SetUpBattle() {
    pageToggle = 0;
    pendingReward = 0;
    categoryCounts = {};
    rankCounters = {};
    for (BattleSide& side : sides) {
        side.liveCount = 0;
        side.levelBase = 0;
        side.levelBias = 0;
        side.action = 0;
        side.actionFlags = 0;
        side.actionStage = 0;
        side.sideTurnState = 0;
        side.tally = {};
        side.pushedCount = 0;
        side.pushTotal = 0;
        side.shiftDelta = 0;
        side.announceDeadline = 0;
        side.delayedCountdown = 0;
        side.groups = {};
    }
    callStack = {};
    troopScriptStack = {};
    battleScriptStack = {};
    // With all depths at 0, both script contexts start afresh at their first run.
    callDepth = 0;
    troopScriptDepth = 0;
    battleScriptDepth = 0;
    registerTimers = {};
    battleRegisters = {};

    BattleSide& a = SideOf(RuleSide::A);
    BattleSide& b = SideOf(RuleSide::B);
    const int r = BattleTables::Data().battleRecordOffsets.at(static_cast<std::size_t>(battleNumber));
    battleRecordOffset = r;
    if ((RecordByte(23) & kSpecialRecordBit) != 0) {
        roundFlags |= kSpecialRoundFlags;
    }
    b.frontLimit = RecordByte(13);
    // Side B's reset line lies 4 above its limit and side A's 8 below: limits of 100 give 104 and
    // 92.
    b.frontReset = RecordByte(13) + 4;
    b.exitLine = RecordByte(15);
    a.frontLimit = RecordByte(14);
    a.frontReset = RecordByte(14) - 8;
    a.exitLine = RecordByte(16);
    const auto& variants = BattleTables::Data().variantRows;
    for (int i = 0; i < 3; ++i) {
        // Variant rows are three entries long, so row 2 covers entries 6 to 8. Slots 0 to 2 come
        // from one row and 3 to 5 from the other.
        paletteSlots[static_cast<std::size_t>(i)] = variants.at(static_cast<std::size_t>(3 * RecordByte(21) + i));
        paletteSlots[static_cast<std::size_t>(3 + i)] = variants.at(static_cast<std::size_t>(3 * RecordByte(22) + i));
    }
    LoadTerrain(RecordByte(12));
    a.record.leaderId = BattleTables::leaderIdA;
    a.record.kind = BattleTables::leaderIdA;

    for (int formation = 0; formation < 2; ++formation) {
        walkCount = formation;
        BuildFormationA();
        ScaleGaugesA();
        (formation == 0 ? formationLayout0 : formationLayout1) = a.record.layoutId;
        NoteGroupStrengths(a);
        // Both passes build into side A itself, so each result must be saved before the next pass
        // replaces it.
        SaveFormationA(formation == 0 ? formationSnapshot0 : formationSnapshot1);
    }
    // Entries are paired by index, so a combatant must have the same index in both formations.
    for (int k = 0; k < a.liveCount && k < kCombatantCapacity; ++k) {
        CombatantRecord& first = formationSnapshot0.combatants[static_cast<std::size_t>(k)];
        CombatantRecord& second = formationSnapshot1.combatants[static_cast<std::size_t>(k)];
        MeasureBetween(first.moveX, second.moveX, first.x, second.x);
        MeasureBetween(first.moveY, second.moveY, first.homeY, second.homeY);
    }
    // Side A still holds the second formation here. Restoring comes after the measuring, so the
    // distances just written into the snapshot come along.
    RestoreFormationA(formationSnapshot0);
    ClearStepMarks(a.combatants, a.liveCount);

    // The record byte counts in steps of two: a value of 3 moves q to r + 6 and sideBRecordOffset
    // to r + 9.
    const int q = r + 2 * RecordByte(26);
    const auto& records = Records();
    b.record.leaderId = records[static_cast<std::size_t>(q + 27)];
    b.record.kind = b.record.leaderId;
    b.combatants[0].leaderId = b.record.leaderId;
    workValue = records[static_cast<std::size_t>(q + 28)];
    workAmount = records[static_cast<std::size_t>(q + 29)];
    // Kept in a local because workValue is shared scratch and CreateCombatants runs before the
    // value is used.
    const int leaderTypeB = workValue;
    battleRecordStart = r;
    sideBRecordOffset = q + 3;
    battleRecordOffset = q + 3;
    CreateCombatants(1);
    // Ids above 254 mean no leader, the same limit that TestGroup uses.
    if (b.record.leaderId <= 254) {
        ApplyLeaderType(leaderTypeB, 1);
    }
    // walkCount carries side B's number of combatants at this point, so nothing that writes to it
    // may be put in between.
    b.liveCount = walkCount;
    b.recordCount = walkCount;
    b.record.leaderMember = 0;
    b.record.leaderIndex = 0;
    LayOutSideB();
    PlaceCombatantsB();
    CompactGroupsB();
    NoteGroupStrengths(b);
    MeasureFormationB();
    MeasureMembersB();
    ScaleGaugesB();
    StartEntryMarchB();
    ClearStepMarks(b.combatants, b.liveCount);
    // StartScriptAfresh reads the battle script's address from this offset, so it must point to
    // the start of the record again.
    battleRecordOffset = battleRecordStart;

    RateSideA();
    a.barStart = a.barValue;
    RateSideB();
    b.barStart = b.barValue;
}

}  // namespace ember
