#pragma once

#include <span>

#include "data/master/encounter_rows.h"

// What particular numbered battles change about their enemy group. A battle's code is its `BattleDefinition::_id`.

namespace ember {

struct EnemyEntry;

/// A battle's record with its own roster put in, and what follows from it. Negative numbers stand for none.
struct ScriptedGroup {
    BattleDefinition record;
    int area = -1;
    int kind = -1;
    int layout = -1;
};

ScriptedGroup ApplyScriptedRoster(const BattleDefinition& record);

/// By how much the battle of that number raises the party's rank.
int RankBonusOfBattle(int number);

/// Whether the battle moves its whole group sideways, which keeps even a lone enemy in the group's layout.
bool IsShiftedBattle(int code);

/// Moves the enemies of the battles whose pictures need it.
void AdjustEventPlacements(int code, std::span<EnemyEntry> entries);

}  // namespace ember
