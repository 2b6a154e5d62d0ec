#pragma once

#include <array>
#include <string_view>

#include "core/util/checked_array.h"

namespace ember {

/// The action that an enemy falls back on when its list rule asks for its signature move.
struct ActionKeyRow {
    int _key = 0;  ///< An enemy number.
    int _actionId = 0;
};

struct PresetNameRow {
    int _key = 0;
    std::string_view _name;
};

/// The fixed party of a battle that plays by itself: its members in joining order, and who stands at each place.
struct PresetPartyRow {
    CheckedArray<int, 6> _members{};
    CheckedArray<int, 6> _formationSlots{};
};

/// Small constant tables of the party battles, built from content/tables/battle.
class BattleStaticTables {
public:
    /// A formation position's rates by its kind: for weapons, for bows and for spells.
    static const CheckedArray<float, 9> _profileTableA;
    static const CheckedArray<float, 9> _profileTableB;
    static const CheckedArray<float, 9> _profileTableC;
    /// A formation position's speed bonus by its bonus index.
    static const CheckedArray<int, 7> _profileTableD;
    /// The chance in 256 to grow, by a level difference of -10 to 10, plus 10.
    static const CheckedArray<int, 21> _levelDiffTable;
    /// The skills, and the party actions, that a new game knows.
    static const CheckedArray<int, 16> _progressDefaultsA;
    static const CheckedArray<int, 12> _progressDefaultsB;
    static const CheckedArray<ActionKeyRow, 14> _actionKeyTable;
    /// The names of the battle backgrounds, by the key that a numbered battle gives.
    static const CheckedArray<PresetNameRow, 41> _presetNames;
    /// The parties of battles 200 to 216, then those of 241 and 242, and of 243 and 244.
    static const CheckedArray<PresetPartyRow, 19> _presetParties;
    /// The banners of the duel series, by step and language.
    static const CheckedArray<CheckedArray<std::string_view, 2>, 6> _scriptedTexts;
    /// The action kinds that strike: one of them brings a hidden actor back into sight, which its scene shows, and
    /// a second weapon may follow one up.
    static const CheckedArray<int, 23> _specialSkills;
    /// By enemy formation, the members in the order in which they lead; -1 ends a row.
    static const CheckedArray<CheckedArray<int, 5>, 11> _formationOrder;

    /// Ally action ids from this one up borrow a row of the enemy skill table.
    static constexpr int kFirstBorrowedAction = 259;
    static constexpr std::array<int, 7> _enemyActionIndex = {15, 155, 159, 167, 251, 46, 45};

    /// The enemy skill behind a borrowed action. Throws std::out_of_range for any other id.
    static int GetEnemyActionIndex(int actionId);

    /// Throws std::out_of_range for an unknown key.
    static std::string_view GetPresetName(int key);

    /// The action of the first row with the key, or 0.
    static int LookupActionForKey(int key);
};

}  // namespace ember
