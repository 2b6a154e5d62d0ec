/*
 * Finds which number of a character record a script name stands for, by searching one constant
 * table for the lower-cased name.
 */
#include "data/characters/character_values.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace ember {
namespace {

using enum CharacterValue::Group;

// Names that a row does not fill in stay empty, which is why `Find` turns an empty name away
// first.
struct NamedValue {
    CharacterValue value;
    std::array<std::string_view, 4> names;
};

// Names must be written in lower case, as only the name searched for is converted, and a name in
// two rows would find the first. Positions count from 0 but the numbered names from 1, so "stat3"
// is position 2.
constexpr NamedValue kNamedValues[] = {
    {{GaugeCurrent, 0}, {"hp"}},
    {{GaugeMax, 0}, {"maxhp", "mhp"}},
    {{GaugeCurrent, 1}, {"life"}},
    {{GaugeMax, 1}, {"maxlife", "mlife"}},
    {{GaugeCurrent, 2}, {"sp", "pointsa"}},
    {{GaugeMax, 2}, {"maxsp", "msp", "maxpointsa"}},
    {{GaugeCurrent, 3}, {"mp", "spellpoints"}},
    {{GaugeMax, 3}, {"maxmp", "mmp", "maxspellpoints"}},
    {{Stat, 0}, {"strength", "stat1"}},
    {{Stat, 1}, {"dexterity", "stat2"}},
    {{Stat, 2}, {"speed", "stat3"}},
    {{Stat, 3}, {"stamina", "stat4"}},
    {{Stat, 4}, {"magic", "stat5"}},
    {{Stat, 5}, {"will", "stat6"}},
    {{Stat, 6}, {"charm", "stat7"}},
    {{LevelA, 0}, {"sword", "greatsword", "weapon1"}},
    {{LevelA, 1}, {"axe", "club", "weapon2"}},
    {{LevelA, 2}, {"rapier", "spear", "weapon3"}},
    {{LevelA, 3}, {"bow", "weapon4"}},
    {{LevelA, 4}, {"fist", "fists", "unarmed", "weapon5"}},
    {{LevelB, 0}, {"wind", "school1"}},
    {{LevelB, 1}, {"fire", "school2"}},
    {{LevelB, 2}, {"earth", "school3"}},
    {{LevelB, 3}, {"water", "school4"}},
    {{LevelB, 4}, {"sun", "school5"}},
    {{LevelB, 5}, {"moon", "school6"}},
    {{BestLevelA}, {"bestweapon", "weapon"}},
    {{BestLevelB}, {"bestschool", "school"}},
    {{Figure}, {"figure", "graphic"}},
};

}  // namespace

std::optional<CharacterValue> CharacterValue::Find(std::string_view name) {
    // Without this, an empty name would match the unused second name of the "hp" row.
    if (name.empty()) {
        return std::nullopt;
    }
    std::string lower(name);
    // The letter is taken as unsigned because `std::tolower` is undefined for negative values
    // other than EOF.
    std::ranges::transform(lower, lower.begin(), [](unsigned char letter) { return std::tolower(letter); });
    for (const NamedValue& named : kNamedValues) {
        // Whole names are compared: "Weapon2" finds the second weapon level, "weapon" the best
        // one.
        if (std::ranges::find(named.names, lower) != named.names.end()) {
            return named.value;
        }
    }
    return std::nullopt;
}

}  // namespace ember
