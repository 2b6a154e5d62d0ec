/*
 * Resets a battle's shared work fields, swaps side A's tables with a snapshot held by the caller,
 * and fills the terrain grid from a table row. The three jobs touch separate state: the reset
 * leaves formations and cells alone.
 */
#include "battle/rules/battle_state.h"
#include "core/util/game_util.h"

// What each battle's set-up starts from: cleared flags and work values, a fresh random index, side A's formation
// snapshots and the terrain.

namespace ember {

void BattleState::ResetSetUpCounters() {
    interfaceFlags = 0;
    textAttributes = 0;
    battleFlags = 0;
    BattleTables::soundMuteFlags = 0;
    waitTicks = 0;
    messageId = 0;
    holdState = 0;
    actionFlags = 0;
    actionEffectStarted = 0;
    pendingSoundId = 0;
    SideOf(RuleSide::A).delayedDeadline = 0;
    SideOf(RuleSide::B).delayedDeadline = 0;
    for (int* field : {&walkCount,        &workValue,     &workAmount,        &tally,
                       &workMagnitude,    &workFlags,     &workIndex,         &moveDistance,
                       &contactTarget,    &workProduct,   &stanceValue,       &groupCursor,
                       &subTally,         &rewardSplit,   &stanceClearMask,   &unmovedCount,
                       &nameId,           &effectMode,    &formationPattern1, &formationLayout0,
                       &formationLayout1, &modifierInput, &modifierValue,     &battleRecordOffset}) {
        *field = 0;
    }
    BattleTables::randomIndex = GameUtil::RandomRange(0, 255);
}

void BattleState::SaveFormationA(FormationSnapshot& snapshot) const {
    snapshot = SideOf(RuleSide::A).Tables();
}

void BattleState::RestoreFormationA(const FormationSnapshot& snapshot) {
    // Overwrites side A's tables as a whole, so changes made to them since the snapshot was taken
    // are lost.
    SideOf(RuleSide::A).Tables() = snapshot;
}

void BattleState::LoadTerrain(int row) {
    const auto& maps = BattleTables::Data().terrainMaps;
    for (int i = 0; i < kCellCount; ++i) {
        // Rows lie end to end, so row 2 starts at 2 * kTerrainCells.
        cellGrid[static_cast<std::size_t>(i)] = maps.at(static_cast<std::size_t>(row * kTerrainCells + i));
        // Every cell starts full. With drains of 100, DrainCell takes it through 155 and 55 to 0
        // on the third.
        cellCapacity[static_cast<std::size_t>(i)] = 255;
    }
}

}  // namespace ember
