#pragma once

#include <vector>

namespace ember {

class BattleUnit;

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
    /// The layouts of the row cursor: the seven rows of a member, or the three of the party's pages.
    static constexpr int kSevenRows = 0;
    static constexpr int kThreeRows = 1;

    static CommandRowSet BuildCommandRows(const BattleUnit& unit);
    /// The formations (party modes) that the whole party may stand in.
    static std::vector<int> GetModeCharacterIds();

    static int GetCategoryKind(int categoryId);
    /// The basic attack that heads a category's row.
    static int GetCategoryHeader(int categoryId);
    /// The skill type that a category's row collects.
    static int GetCategoryActionType(int categoryId);
    static bool UsesCategoryList(int categoryId);
    static std::vector<int> BuildCategoryList(int categoryId, const std::vector<int>& skills);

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
