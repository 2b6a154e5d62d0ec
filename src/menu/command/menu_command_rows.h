#pragma once

#include <vector>

namespace ember {

class BattleUnit;
struct NamedTableRows;

/// The seven command rows of a member: rows 0 to 3 for the things it holds, row 4 its own actions, row 5 its gear and
/// row 6 the party's fixed commands. Each row lists action ids; a row that offers nothing holds `kEmpty` alone.
using CommandRowSet = std::vector<std::vector<int>>;

/// Builds the command rows from a unit's holdings and skills, and moves the row cursor over them.
class MenuCommandRows {
public:
    static constexpr int kEmpty = 0xffff;
    static constexpr int kRowCount = 7;
    static constexpr int kBasicRow = 4;
    static constexpr int kGearRow = 5;
    static constexpr int kFixedRow = 6;
    /// The row of the fixed commands: guard, and the party's special command.
    static constexpr int kGuardCommand = 257;
    static constexpr int kSpecialCommand = 258;
    /// The two actions of the special unit that a battle may set in place 3.
    static constexpr int kSpecialThreeAction = 264;
    static constexpr int kSpecialThreeSecondAction = 265;
    /// The layouts of the row cursor: the seven rows of a member, or the three of the party's pages.
    static constexpr int kSevenRows = 0;
    static constexpr int kThreeRows = 1;
    /// A formation's own party action is the formation plus this.
    static constexpr int kFormationActionBase = 64;

    /// Refuses, at start, action and category tables that lack a row that the command rows name by number.
    static void CheckNamedTables(const NamedTableRows& lists);
    static CommandRowSet BuildCommandRows(const BattleUnit& unit);
    /// The party's items that a battle can use (ids below eight), slot by slot, with their counts in `counts`; a bag
    /// without any gives `kEmpty` alone and no count.
    static std::vector<int> GetUsableItems(std::vector<int>& counts);
    /// The formation's group by how many stand in it: 5 for the full formations (0 to 10), 4 for 16 to 19, 3 for 24
    /// to 26, 2 for 29 and 30, 1 for 31. Any other formation is an error.
    static int GetModeGroup();
    /// The formations of the current formation's group that the party may take: in the full group the open
    /// formation and those it has learned, in the others all of them.
    static std::vector<int> BuildModeCharacterIds();
    static std::vector<int> GetModeCharacterIds() { return BuildModeCharacterIds(); }
    /// The party's own action that the formation gives, by its row.
    static int GetModeTextId();
    /// The ids of the party's orders, in the order of their table.
    static std::vector<int> GetFifthTableIds();
    static bool IsBelowEight(int value) { return value < 8; }
    /// Whether a committed command forgets the target that the player chose: its skill aims by itself, and it is not
    /// one of the few actions that keep the choice all the same.
    static bool DropsChosenTarget(int action);

    static int GetCategoryKind(int categoryId);
    /// The basic attack that heads a category's row.
    static int GetCategoryHeader(int categoryId);
    /// The skill type that a category's row collects.
    static int GetCategoryActionType(int categoryId);
    static bool UsesCategoryList(int categoryId);
    static std::vector<int> BuildCategoryList(int categoryId, const std::vector<int>& skills);
    /// The skills of type 2, then those of type 6 (or 3), each in the order of the list.
    static std::vector<int> GetTypeActions26(const std::vector<int>& skills);
    static std::vector<int> GetTypeActions23(const std::vector<int>& skills);
    /// The unit's own actions (skills of type 1) but the lantern's light, in the order of its list.
    static std::vector<int> GetTypeOneActions(const BattleUnit& unit);

    static bool IsFixedSetAction(const CommandRowSet& rows, int row, int column);
    static bool IsAction8(const CommandRowSet& rows, int row, int column);
    static bool IsAction13Or14(const CommandRowSet& rows, int row, int column);
    static bool IsAction197(const CommandRowSet& rows, int row, int column);

    /// The next row that offers something, in turn; the column and scroll stay where the new row allows it.
    static void MoveRowDown(int& row, int& column, int& scroll, const CommandRowSet& rows, int layout);
    static void MoveRowUp(int& row, int& column, int& scroll, const CommandRowSet& rows, int layout);

    /// The action at that place, or `kEmpty` outside the rows.
    static int EntryAt(const CommandRowSet& rows, int row, int column);
};

}  // namespace ember
