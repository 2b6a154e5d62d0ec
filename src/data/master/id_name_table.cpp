/*
 * Joins each skill's animation row with its names, and searches the joined entries from an
 * animation back to a name. Both tables share the two helpers, and a search stops at the lowest
 * skill number that matches.
 */
#include "data/master/id_name_table.h"

#include <algorithm>

namespace ember {
namespace {

// The span points into `row`, so the row must outlive the result. Without an end mark it covers
// all ten places.
BattleSkillData Describe(const SkillAnimationRow& row, std::string_view japanese, std::string_view english) {
    return {row.namedLanguages >= 1 ? japanese : "",
            row.namedLanguages >= 2 ? english : "",
            {row.animations.begin(), std::ranges::find(row.animations, SkillAnimationRow::kEnd)}};
}

// An empty name means that the skill found shows none; nullopt means that no skill plays the
// animation.
template <typename Table>
std::optional<std::string_view> FindName(int animation, std::string_view BattleSkillData::*name) {
    for (int skill = 0; skill < Table::kCount; ++skill) {
        const BattleSkillData entry = Table::Entry(skill);
        if (std::ranges::count(entry._animationNum, animation) > 0) {
            return entry.*name;
        }
    }
    return std::nullopt;
}

}  // namespace

BattleSkillData IdNameTable::Entry(int skill) {
    return Describe(Rows[skill], JapaneseNames[skill], EnglishNames[skill]);
}

std::optional<std::string_view> IdNameTable::GetFirstName(int animation) {
    return FindName<IdNameTable>(animation, &BattleSkillData::_name);
}

std::optional<std::string_view> IdNameTable::GetSecondName(int animation) {
    return FindName<IdNameTable>(animation, &BattleSkillData::_secondName);
}

BattleSkillData IdNameTable2::Entry(int skill) {
    return Describe(Rows[skill], JapaneseNames[skill], EnglishNames[skill]);
}

std::optional<std::string_view> IdNameTable2::GetFirstName(int animation) {
    return FindName<IdNameTable2>(animation, &BattleSkillData::_name);
}

}  // namespace ember
