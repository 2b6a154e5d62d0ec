#pragma once

#include "battle/rules/battle_tables.h"
#include "content/job.h"

namespace content {

/// The army battles' tables from content/army/, checked against the limits of the battle rules.
ember::BattleTableData ReadArmyTables(Job& job);

}  // namespace content
