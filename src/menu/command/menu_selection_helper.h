#pragma once

#include <span>
#include <vector>

#include "menu/command/menu_command_rows.h"

namespace ember {

class BattleUnit;

/// Answers where a command page opens for a member, and which targets it offers first. It reads the memory that each
/// unit keeps of its last command.
class MenuSelectionHelper {
public:
    /// The first row that offers something; the basic row when none does.
    static int FindFirstNonEmptyRow(const CommandRowSet& rows);
    static int GetInitialRow(const BattleUnit& unit, const CommandRowSet& rows);
    static int GetRememberedColumn(const BattleUnit& unit, const CommandRowSet& rows);
    static int GetRememberedScroll(const BattleUnit& unit, const CommandRowSet& rows, int row, int column);

    /// The kept enemy position while it may still be chosen, or else the first that may; with `preferActive`, the
    /// first of the enemies on the field.
    static int GetMemberAtPosition(int keptPosition, bool preferActive);
    /// The first ally that a command may aim at, and the first that does not fall for good at Hp 0; 0 for none.
    static int FindFirstSelectableTarget();
    static int FindFirstSelectableLivingTarget();

    /// Where the formation that the party stands in lies in a list of formations; 0 when it is not there.
    static int FindModeIndex(const std::vector<int>& modes);
    /// The first row that shows the entry at `index` on the last of six rows; below six the remembered first row of
    /// the formations is forgotten and the list shows from its top.
    static int FindModeScroll(const std::vector<int>& modes, int index);

    /// How an action picks its target: 0 and 1 an enemy, 3 an ally, 7 a living ally, 2 and 4 to 6 none.
    static int GetActionTargetKind(int actionId);
    /// How an entry of the party's pages picks its target: a party action by its table, a party item by its table,
    /// the special command none (6); any other row type 0.
    static int GetTargetKind(int rowType, int entryId);

    /// The allies that a formation offers as targets, in the order of its places, by 1-based place.
    static std::span<const int> GetMemberOrder(int mode);
    /// The allies, in the formation's order, that an action of that target kind may aim at (kind 7 leaves out those
    /// who fall for good at Hp 0). When none may be chosen, the member being commanded stands alone in the list.
    static std::vector<int> BuildTargetList(int targetKind);
    /// The same allies as they stand on the stage, from the top down, so that the cursor's keys step to the member
    /// next on the screen; members level with each other keep the formation's order.
    static std::vector<int> OrderTopToBottom(std::vector<int> allies);
    /// Who stands in for an empty target list: the member being commanded, or the first ally.
    static int FallbackMember();

    // The memory of the party's pages: the page, its cursor and its first row, and the order last chosen.
    /// The remembered page, or the first when that one offers nothing.
    static int GetStoredRow(const CommandRowSet& pages);
    /// The remembered cursor while it belongs to that page and lies within it, else 0.
    static int GetStoredColumn(const CommandRowSet& pages, int page);
    /// The remembered first row while it belongs to that page and still leaves six rows to show, else 0.
    static int GetStoredScroll(const CommandRowSet& pages, int page);
    /// The order last chosen; 0 when none was.
    static int GetStoredSelection();
    /// Whether a cursor lies beyond the first six rows.
    static bool IsPastFirstPage(int value) { return value > kVisibleRows - 1; }

private:
    static constexpr int kVisibleRows = 6;
};

}  // namespace ember
