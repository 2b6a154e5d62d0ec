#pragma once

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
};

}  // namespace ember
