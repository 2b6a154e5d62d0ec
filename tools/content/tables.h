#pragma once

#include "content/table_schema.h"

namespace content {

class Builder;

/// Adds the job that checks the tables of `file` and writes them as constant C++ data.
void PlanTableFile(Builder& builder, const schema::TableFile& file);

/// The kinds of row that the master tables define, for `schema::Ref` and `Job::Refer`. Their names are decimal numbers.
namespace rows {
inline constexpr const char* kActionSet = "action set";
inline constexpr const char* kAllySkill = "ally skill";
inline constexpr const char* kBattle = "battle";
inline constexpr const char* kBattleEvent = "battle event";
inline constexpr const char* kBattleMap = "battle map";
inline constexpr const char* kEnemy = "enemy";
inline constexpr const char* kEnemyFormation = "enemy formation";
inline constexpr const char* kEnemySkill = "enemy skill";
inline constexpr const char* kEquipment = "equipment";
inline constexpr const char* kFormation = "formation";
inline constexpr const char* kGuard = "guard";
inline constexpr const char* kItem = "item";
inline constexpr const char* kPartyAction = "party action";
inline constexpr const char* kSpoils = "spoils row";
inline constexpr const char* kWeapon = "weapon";
}  // namespace rows

}  // namespace content
