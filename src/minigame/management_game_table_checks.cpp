// How the rows of the mini-game's tables must relate: every number that names a row of another table names one that
// exists, ranges run from low to high, and the tables that the rules index by fixed numbers are long enough.

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/platform/errors.h"
#include "minigame/management_game.h"
#include "minigame/management_game_tables.h"

namespace ember {
namespace {

/// Rows 0 to 19 guard entries, and the availability codes name rows 20 to 29.
constexpr int kMinimumRivals = 30;
constexpr int kHighestStartStatus = 127;

[[noreturn]] void Refuse(const std::string& problem) {
    throw engine::DataError(fmt::format("{}: {}", kManagementDataFile, problem));
}

/// A number that names a row by its index plus one, with 0 for none.
template <typename List>
void RequireRows(const List& numbers, std::size_t rows, std::string_view what, std::string_view table) {
    for (const auto number : numbers) {
        if (static_cast<std::size_t>(number) > rows) {
            Refuse(fmt::format("{} names {} row {}, of {}", what, table, static_cast<int>(number), rows));
        }
    }
}

template <typename Number>
void RequireRow(Number number, std::size_t rows, std::string_view what, std::string_view table) {
    RequireRows(std::array{number}, rows, what, table);
}

void CheckKinds(const ManagementData& data) {
    if (std::ssize(data.kinds) < ManagementData::kMinimumKinds) {
        Refuse(fmt::format("there are {} kinds, fewer than {}", data.kinds.size(), ManagementData::kMinimumKinds));
    }
    for (std::size_t kind = 0; kind < data.kinds.size(); ++kind) {
        const KindRecord& row = data.kinds[kind];
        if (row.minLevel > row.maxLevel) {
            Refuse(
                fmt::format("kind {}'s lowest level {} is above its highest {}", kind + 1, row.minLevel, row.maxLevel));
        }
    }
    if (data.kindPairs.size() > data.kinds.size()) {
        Refuse(fmt::format("{} kinds are ranked, of {}", data.kindPairs.size(), data.kinds.size()));
    }
}

void CheckEntries(const ManagementData& data) {
    if (std::ssize(data.entries) > ManagementGame::kEntrySlots) {
        Refuse(fmt::format("there are {} entries, more than {}", data.entries.size(), ManagementGame::kEntrySlots));
    }
    for (std::size_t entry = 0; entry < data.entries.size(); ++entry) {
        const EntryRecord& row = data.entries[entry];
        const std::string what = fmt::format("entry {}", entry);
        RequireRow(row.kind, data.kinds.size(), what, "kind");
        RequireRows(row.kindList, data.kinds.size(), what, "kind");
        RequireRow(row.effectCode, data.codeLists.size(), what, "code-list");
        // Income is its scaled value times one plus a draw within the spread, so it never falls below nothing.
        if (!(row.valueRate >= 0 && std::isfinite(row.valueRate))) {
            Refuse(fmt::format("{} earns {} % of its value", what, row.valueRate));
        }
        if (!(row.valueSpread >= 0 && row.valueSpread <= 1)) {
            Refuse(fmt::format("{}'s income spreads by {}, not 0 to 1", what, row.valueSpread));
        }
        if (row.startStatus > kHighestStartStatus) {
            Refuse(fmt::format("{} starts a match at status {}, above {}", what, row.startStatus, kHighestStartStatus));
        }
    }
}

void CheckRivals(const ManagementData& data) {
    if (std::ssize(data.rivals) < kMinimumRivals) {
        Refuse(fmt::format("there are {} rivals, fewer than {}", data.rivals.size(), kMinimumRivals));
    }
    for (std::size_t rival = 0; rival < data.rivals.size(); ++rival) {
        const RivalRecord& row = data.rivals[rival];
        const std::string what = fmt::format("rival {}", rival);
        RequireRow(row.guardedEntry, data.entries.size(), what, "entry");
        RequireRows(row.groupList, data.groups.size(), what, "group");
        RequireRows(row.actionList, data.actions.size(), what, "action");
        RequireRows(row.bandAction, data.actions.size(), what, "action");
        RequireRows(row.rollLowAction, data.actions.size(), what, "action");
    }
}

}  // namespace

void ManagementGameTables::CheckRelations(const ManagementData& data) {
    CheckKinds(data);
    CheckEntries(data);
    CheckRivals(data);
    for (std::size_t list = 0; list < data.codeLists.size(); ++list) {
        RequireRows(data.codeLists[list].codesA, data.actions.size(), fmt::format("code list {}", list), "action");
    }
    for (std::size_t group = 0; group < data.groups.size(); ++group) {
        RequireRows(data.groups[group].members, data.entries.size(), fmt::format("group {}", group), "entry");
    }
}

}  // namespace ember
