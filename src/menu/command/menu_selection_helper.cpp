/*
 * Works out where the command menus place their cursor and scroll when they open, and which units
 * they offer as targets. Remembered positions come from the unit's command values or from the
 * progress record, where -1 means that nothing is remembered; most are checked against the present
 * rows and give way to a default when they no longer fit. Target lists start from the current
 * formation's member order and can then be sorted by height on the screen. The functions keep no
 * state of their own and read the shared game data afresh on every call, and FindModeScroll is the
 * only one that also writes to it.
 */
#include "menu/command/menu_selection_helper.h"

#include <algorithm>
#include <array>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "storage/named_tables.h"

namespace ember {
namespace {

constexpr int kNoMemory = -1;
// The furthest first row that still fills the view is the length minus this: 4 for a list of ten.
constexpr int kVisibleRows = 6;

// Only the first column is looked at, so a row counts as empty whatever its later columns hold.
bool RowIsEmpty(const CommandRowSet& rows, int row) {
    return MenuCommandRows::EntryAt(rows, row, 0) == MenuCommandRows::kEmpty;
}

int AllyCount() {
    return GameMain::Progress()._memberCount;
}

/// The order in which each formation offers its members as targets, by 1-based place. Formations that place their
/// members alike share an order.
constexpr std::array<int, 5> kFiveInLine{1, 2, 3, 4, 5};
// The numbers are places, not indices: BuildTargetList subtracts 1, so this order offers the
// members at indices 1, 0, 2, 3 and 4.
constexpr std::array<int, 5> kFiveCentreFirst{2, 1, 3, 4, 5};
constexpr std::array<int, 5> kFiveWings{1, 3, 2, 4, 5};
constexpr std::array<int, 5> kFiveRearFirst{3, 1, 2, 4, 5};
constexpr std::array<int, 5> kFiveSplit{1, 2, 4, 3, 5};
constexpr std::array<int, 4> kFourInLine{1, 2, 3, 4};
constexpr std::array<int, 4> kFourCentreFirst{2, 1, 3, 4};
constexpr std::array<int, 4> kFourWings{1, 3, 2, 4};
constexpr std::array<int, 4> kFourSquare{2, 3, 1, 4};
constexpr std::array<int, 3> kThreeInLine{1, 2, 3};
constexpr std::array<int, 3> kThreeCentreFirst{2, 1, 3};
constexpr std::array<int, 3> kThreeWings{1, 3, 2};
constexpr std::array<int, 2> kPair{1, 2};
constexpr std::array<int, 1> kAlone{1};

// Indexed by formation number, so the position of each entry matters: formation 10 takes
// kFiveRearFirst and formation 31 takes kAlone. If kFormationCount grows without a new entry here,
// the code still compiles and the added formation gets an empty order, which leaves
// BuildTargetList with nobody to offer.
constexpr std::array<std::span<const int>, ProgressRecord::kFormationCount> kMemberOrders{kFiveInLine,
                                                                                          kFiveInLine,
                                                                                          kFiveInLine,
                                                                                          kFiveInLine,
                                                                                          kFiveCentreFirst,
                                                                                          kFiveCentreFirst,
                                                                                          kFiveWings,
                                                                                          kFiveInLine,
                                                                                          kFiveInLine,
                                                                                          kFiveCentreFirst,
                                                                                          kFiveRearFirst,
                                                                                          kFiveSplit,
                                                                                          kFourInLine,
                                                                                          kFourInLine,
                                                                                          kPair,
                                                                                          kFiveSplit,
                                                                                          kFourCentreFirst,
                                                                                          kFourCentreFirst,
                                                                                          kFourInLine,
                                                                                          kFourWings,
                                                                                          kFourSquare,
                                                                                          kFourSquare,
                                                                                          kFourSquare,
                                                                                          kFourSquare,
                                                                                          kThreeInLine,
                                                                                          kThreeInLine,
                                                                                          kThreeCentreFirst,
                                                                                          kThreeWings,
                                                                                          kThreeWings,
                                                                                          kPair,
                                                                                          kPair,
                                                                                          kAlone};

/// A remembered first row counts while it leaves six rows to show; none and the top are 0.
int StoredFirstRow(int stored, int length) {
    if (stored == kNoMemory || stored == 0) {
        return 0;
    }
    // A value below -1 is handed back as it is, so a caller can receive a negative first row.
    if (stored < 0) {
        return stored;
    }
    // With ten entries a stored 4 is kept and a 5 falls back to 0. With fewer than six the limit
    // is negative, so every positive value falls back.
    return stored <= length - kVisibleRows ? stored : 0;
}

}  // namespace

// Rows are tried from the top. The basic row is the answer when all are empty or there are none,
// so the result alone does not prove that the row has entries.
int MenuSelectionHelper::FindFirstNonEmptyRow(const CommandRowSet& rows) {
    for (int row = 0; row < std::ssize(rows); ++row) {
        if (!RowIsEmpty(rows, row)) {
            return row;
        }
    }
    return MenuCommandRows::kBasicRow;
}

// The remembered row is used only while _commandValue3 is -1 and the row is in range and not
// empty. The range tests stand before RowIsEmpty so that it is never asked about a row outside the
// range.
int MenuSelectionHelper::GetInitialRow(const BattleUnit& unit, const CommandRowSet& rows) {
    const int row = unit._commandValue2;
    if (unit._commandValue3 != kNoMemory || row < 0 || row >= MenuCommandRows::kRowCount || RowIsEmpty(rows, row)) {
        return FindFirstNonEmptyRow(rows);
    }
    return row;
}

// Column 0 is the answer whenever the remembered place is missing or now empty. The points test
// concerns only columns after the first, outside the gear and fixed rows, and it asks whether any
// points are left, not what the entry costs.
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

// A column below 6 is visible from the top, so it needs no scroll. Otherwise the remembered scroll
// must leave six entries to show: in a row of ten, 4 is kept and 5 becomes 0.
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

// Gives the place of the party's present formation in the list, or 0 when the list does not hold
// it or is empty.
int MenuSelectionHelper::FindModeIndex(const std::vector<int>& modes) {
    const auto found = std::ranges::find(modes, GameMain::Progress()._formation);
    return found == modes.end() ? 0 : static_cast<int>(found - modes.begin());
}

// The index only decides whether scrolling is needed; the scroll itself is worked out from the
// present formation. Callers should therefore pass the result of FindModeIndex for the same list,
// as EnterModeList does.
int MenuSelectionHelper::FindModeScroll(const std::vector<int>& modes, int index) {
    if (index < kVisibleRows) {
        GameMain::Progress()._menuCursor7 = 0;
        return 0;
    }
    // This puts the formation in the last visible row: at index 7 the first row is 7 - 5 = 2, and
    // rows 2 to 7 are shown.
    return std::max(FindModeIndex(modes) - (kVisibleRows - 1), 0);
}

// Tries three choices in turn: the first enabled active enemy position if those are preferred,
// then the kept position, then the lowest enabled one. When no position is enabled the kept one
// comes back unchanged, so the result may be a position that is not enabled or is out of range.
int MenuSelectionHelper::GetMemberAtPosition(int keptPosition, bool preferActive) {
    const auto& flags = GameState::PositionEnabled;
    const std::vector<int> active = GameMain::Preset().EnemyParty.GetActivePositions();
    if (preferActive && GameState::HasAvailablePosition(active)) {
        for (const int position : active) {
            if (flags[position]) {
                return position;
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

// The result 0 can mean either that the first member is selectable or that nobody is, so a caller
// that must tell them apart has to check the member itself.
int MenuSelectionHelper::FindFirstSelectableTarget() {
    for (int index = 0; index < AllyCount() && index < slots::kPerSide; ++index) {
        if (GameMain::Preset().AllyParty.GetMember(index).IsSelectableTarget()) {
            return index;
        }
    }
    return 0;
}

// Differs from FindFirstSelectableTarget in also passing over units with _diesAtZeroHp set; it has
// the same ambiguous 0.
int MenuSelectionHelper::FindFirstSelectableLivingTarget() {
    for (int index = 0; index < AllyCount() && index < slots::kPerSide; ++index) {
        const BattleUnit& unit = GameMain::Preset().AllyParty.GetMember(index);
        if (unit.IsSelectableTarget() && !unit._diesAtZeroHp) {
            return index;
        }
    }
    return 0;
}

// The row type decides which table and which column hold the kind. Type 2 has one fixed kind and
// ignores the entry, while unknown types and entries outside their table give 0.
int MenuSelectionHelper::GetTargetKind(int rowType, int entryId) {
    constexpr int kNoChoiceKind = 6;
    const NamedTableRows& lists = ListRegistry::Lists();
    switch (rowType) {
        case 0:
            return HasIndex(lists.partyActions, entryId) ? At(lists.partyActions, entryId).id2 : 0;
        case 1:
            return HasIndex(lists.partyItems, entryId) ? At(lists.partyItems, entryId).value : 0;
        case 2:
            return kNoChoiceKind;
        default:
            return 0;
    }
}

// The mode must be a valid formation number. The returned span views a constant array, so it stays
// valid for as long as the program runs.
std::span<const int> MenuSelectionHelper::GetMemberOrder(int mode) {
    return At(kMemberOrders, mode);
}

// A negative selected slot becomes 0, so the result can be used as a member index.
int MenuSelectionHelper::FallbackMember() {
    return std::max(GameMain::Preset().GetSelectedSlot(), 0);
}

// First checks whether anybody can be chosen at all, and if not offers the fallback member alone.
// Otherwise it collects the selectable members in formation order: formation 10 lists places 3, 1,
// 2, 4, 5 and so yields indices 2, 0, 1, 3, 4, less those that cannot be chosen.
std::vector<int> MenuSelectionHelper::BuildTargetList(int targetKind) {
    constexpr int kLivingAllyKind = 7;
    const Party& allies = GameMain::Preset().AllyParty;
    bool anyTarget = false;
    for (int index = 0; index < slots::kFieldPositions; ++index) {
        const BattleUnit& ally = allies.GetMember(index);
        anyTarget = anyTarget || (!ally._isRemoved && ally.IsSelectableTarget());
    }
    // Special units in the party's places are targets whatever the others are.
    if (!anyTarget && !GameState::SpecialMemberOne && !GameState::SpecialMemberThree) {
        return {FallbackMember()};
    }
    std::vector<int> result;
    for (const int place : GetMemberOrder(GameMain::Progress()._formation)) {
        const BattleUnit& ally = allies.GetMember(place - 1);
        if (ally.IsSelectableTarget() && !(targetKind == kLivingAllyKind && ally._diesAtZeroHp)) {
            result.push_back(place - 1);
        }
    }
    // The list can be empty, for instance for kind 7 when every selectable member has
    // _diesAtZeroHp set, or when only the special member flags got past the first check.
    return result;
}

std::vector<int> MenuSelectionHelper::OrderTopToBottom(std::vector<int> allies) {
    const int formation = GameMain::Progress()._formation;
    const auto height = [formation](int ally) {
        // A special unit in a member's place stands where the battle's places put it.
        if (GameState::SpecialKindAt(ally) != 0) {
            return BattleHelpers::GetPositionForMember(ally).y;
        }
        return MasterData::GetGridCell(formation, ally).y;
    };
    // The sort is stable, so members at the same height keep the order they came in. With heights
    // 200, 120 and 200 for members 0, 1 and 2, the result is 1, 0, 2.
    std::ranges::stable_sort(allies, {}, height);
    return allies;
}

int MenuSelectionHelper::GetStoredRow(const CommandRowSet& pages) {
    const int row = GameMain::Progress()._menuCursor2;
    // The range tests come first because RowIsEmpty looks into the row. The fallback is row 0 even
    // if that row is empty, unlike in GetInitialRow.
    return row >= 0 && row < std::ssize(pages) && !RowIsEmpty(pages, row) ? row : 0;
}

// A stored column counts only on the page it was stored with: if page 1 is remembered, asking for
// page 2 gives 0. On a page of five entries a stored 4 is kept and a 5 becomes 0.
int MenuSelectionHelper::GetStoredColumn(const CommandRowSet& pages, int page) {
    const ProgressRecord& progress = GameMain::Progress();
    if (progress._menuCursor2 != page || progress._menuCursor1 == kNoMemory || !HasIndex(pages, page)) {
        return 0;
    }
    return progress._menuCursor1 >= 0 && progress._menuCursor1 < std::ssize(At(pages, page)) ? progress._menuCursor1
                                                                                             : 0;
}

// The scroll is likewise tied to the stored page, and StoredFirstRow then checks it against the
// length of that page.
int MenuSelectionHelper::GetStoredScroll(const CommandRowSet& pages, int page) {
    const ProgressRecord& progress = GameMain::Progress();
    if (progress._menuCursor2 != page || !HasIndex(pages, page)) {
        return 0;
    }
    return StoredFirstRow(progress._menuCursor3, static_cast<int>(At(pages, page).size()));
}

// Only the value -1 is replaced. The upper bound is not checked here, so callers have to clamp the
// result to their own list, as EnterOrderList does.
int MenuSelectionHelper::GetStoredSelection() {
    const int stored = GameMain::Progress()._menuCursor4;
    return stored == kNoMemory ? 0 : stored;
}

// An action outside the table gives 0, the same number that a table row may hold as its kind.
int MenuSelectionHelper::GetActionTargetKind(int actionId) {
    const auto& actions = ListRegistry::Lists().actions;
    return HasIndex(actions, actionId) ? At(actions, actionId).valueB : 0;
}

}  // namespace ember
