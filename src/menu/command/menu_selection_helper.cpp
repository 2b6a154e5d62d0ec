#include "menu/command/menu_selection_helper.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "storage/named_tables.h"

namespace ember {
namespace {

constexpr int kNoMemory = -1;
constexpr int kVisibleRows = 6;

bool RowIsEmpty(const CommandRowSet& rows, int row) {
    return MenuCommandRows::EntryAt(rows, row, 0) == MenuCommandRows::kEmpty;
}

int AllyCount() {
    return GameMain::Progress()._memberCount;
}

}  // namespace

int MenuSelectionHelper::FindFirstNonEmptyRow(const CommandRowSet& rows) {
    for (int row = 0; row < std::ssize(rows); ++row) {
        if (!RowIsEmpty(rows, row)) {
            return row;
        }
    }
    return MenuCommandRows::kBasicRow;
}

int MenuSelectionHelper::GetInitialRow(const BattleUnit& unit, const CommandRowSet& rows) {
    const int row = unit._commandValue2;
    if (unit._commandValue3 != kNoMemory || row < 0 || row >= MenuCommandRows::kRowCount || RowIsEmpty(rows, row)) {
        return FindFirstNonEmptyRow(rows);
    }
    return row;
}

int MenuSelectionHelper::GetRememberedColumn(const BattleUnit& unit, const CommandRowSet& rows) {
    const int row = unit._commandValue2;
    const int column = unit._commandValue1;
    if (row == kNoMemory || column == kNoMemory) {
        return 0;
    }
    const int action = MenuCommandRows::EntryAt(rows, row, column);
    if (action == MenuCommandRows::kEmpty) {
        return 0;
    }
    // A remembered technique that the member can no longer pay for gives way to the row's first entry.
    if (row != MenuCommandRows::kGearRow && row != MenuCommandRows::kFixedRow && column > 0 && unit.GetPointsA() <= 0) {
        return 0;
    }
    return column;
}

int MenuSelectionHelper::GetRememberedScroll(const BattleUnit& unit, const CommandRowSet& rows, int row, int column) {
    if (column < kVisibleRows || !HasIndex(rows, row)) {
        return 0;
    }
    const int scroll = unit._commandValue4;
    if (scroll == kNoMemory || scroll == 0) {
        return 0;
    }
    if (scroll < 0) {
        return scroll;
    }
    return scroll <= std::ssize(At(rows, row)) - kVisibleRows ? scroll : 0;
}

int MenuSelectionHelper::FindModeIndex(const std::vector<int>& modes) {
    const auto found = std::ranges::find(modes, GameMain::Progress()._formation);
    return found == modes.end() ? 0 : static_cast<int>(found - modes.begin());
}

int MenuSelectionHelper::FindModeScroll(const std::vector<int>& modes, int index) {
    if (index < kVisibleRows) {
        GameMain::Progress()._menuCursor7 = 0;
        return 0;
    }
    return std::max(FindModeIndex(modes) - (kVisibleRows - 1), 0);
}

int MenuSelectionHelper::GetMemberAtPosition(int keptPosition, bool preferActive) {
    const auto& flags = GameState::PositionEnabled;
    if (preferActive) {
        for (int position : GameMain::Preset().EnemyParty.GetActivePositions()) {
            if (flags[position % slots::kPerSide]) {
                return position % slots::kPerSide;
            }
        }
    }
    if (HasIndex(flags, keptPosition) && flags[keptPosition]) {
        return keptPosition;
    }
    for (int position = 0; position < std::ssize(flags); ++position) {
        if (flags[position]) {
            return position;
        }
    }
    return keptPosition;
}

int MenuSelectionHelper::FindFirstSelectableTarget() {
    for (int index = 0; index < AllyCount() && index < slots::kPerSide; ++index) {
        if (GameMain::Preset().AllyParty.GetMember(index).IsSelectableTarget()) {
            return index;
        }
    }
    return 0;
}

int MenuSelectionHelper::FindFirstSelectableLivingTarget() {
    for (int index = 0; index < AllyCount() && index < slots::kPerSide; ++index) {
        const BattleUnit& unit = GameMain::Preset().AllyParty.GetMember(index);
        if (unit.IsSelectableTarget() && !unit._diesAtZeroHp) {
            return index;
        }
    }
    return 0;
}

int MenuSelectionHelper::GetActionTargetKind(int actionId) {
    const auto& actions = ListRegistry::Lists().actions;
    return HasIndex(actions, actionId) ? At(actions, actionId).valueB : 0;
}

}  // namespace ember
