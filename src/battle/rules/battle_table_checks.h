#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "battle/rules/battle_tables.h"

namespace ember {

// The limits that the army battle rules take the tables to keep. The content builder refuses data that breaks one,
// with the source's file and line, and the reader refuses such a file, so a battle never meets it. Each check returns
// what is wrong, or an empty text.

/// A formation layout at `offset` of the layout bytes: at most 17 groups and 15 entries, group masks that name only
/// the layout's entries, every entry in some group, the leader's entry among them, fill kinds 0 to 3, and all of it
/// inside the bytes.
std::string CheckLayout(std::span<const std::uint8_t> layoutBytes, int offset);

/// The length in bytes of the layout at `offset`, which must have passed `CheckLayout`.
int LayoutLength(std::span<const std::uint8_t> layoutBytes, int offset);

/// A leader that a side can be given: 255 (none), or a record whose troop patterns and graphic exist.
std::string CheckLeader(const BattleTableData& data, int leaderId);

/// A battle record at `offset`: both sides inside the records, terrain map below 15, variant rows below 16, a script
/// address inside the script, at most 40 combatants a side, carried counts only in entries 0 to 4 and never in side
/// A's last entry, unit types below 48 (below 40 for conditional entries) with graphics below 40, and a usable side-B
/// leader.
std::string CheckBattleRecord(const BattleTableData& data, int offset);

/// The first problem of the whole tables, or an empty text.
std::string FirstTableProblem(const BattleTableData& data);

}  // namespace ember
