/*
 * Lets scripts read and write a record's numbers by name, and checks skill lists. A name is first
 * turned into a group and a position, and a switch on the group then picks the field. Writing also
 * keeps the numbers in range and no gauge above its maximum.
 */
#include <fmt/format.h>

#include <algorithm>
#include <bitset>

#include "data/characters/character_record.h"
#include "data/characters/character_values.h"
#include "data/master/action_rows.h"

namespace ember {

using Group = CharacterValue::Group;

// An unknown name reads as 0, just like a value that is 0.
int CharacterRecord::GetValueByName(std::string_view name) const {
    const auto named = CharacterValue::Find(name);
    if (!named) {
        return 0;
    }
    switch (named->group) {
        case Group::GaugeCurrent:
            return GaugeCurrent(named->position);
        case Group::GaugeMax:
            return GaugeMax(named->position);
        case Group::Stat:
            return Stat(named->position);
        case Group::LevelA:
            return LevelA(named->position);
        case Group::LevelB:
            return LevelB(named->position);
        case Group::BestLevelA:
            return MaxOf(LevelsA());
        case Group::BestLevelB:
            return MaxOf(LevelsB());
        case Group::Figure:
            return ResourceIndex;
    }
    return 0;
}

void CharacterRecord::SetFigure(int figure) {
    ResourceIndex = std::clamp(figure, 0, kLastFigure);
}

// Returns whether the name can be set. A number out of range is clamped and still counts as set.
bool CharacterRecord::SetValueByName(std::string_view name, int value) {
    const auto named = CharacterValue::Find(name);
    if (!named) {
        return false;
    }
    const int position = named->position;
    value = std::clamp(value, 0, kMaxValue);
    switch (named->group) {
        case Group::GaugeCurrent:
            // The maximum gives way to a higher current value: 30 of 50 set to 80 becomes 80 of
            // 80, but set to 20 becomes 20 of 50.
            GaugeCurrent(position) = value;
            GaugeMax(position) = std::max(GaugeMax(position), value);
            return true;
        case Group::GaugeMax:
            // Here the current value gives way: 30 of 50 with a maximum of 20 becomes 20 of 20.
            GaugeMax(position) = value;
            GaugeCurrent(position) = std::min(GaugeCurrent(position), value);
            return true;
        case Group::Stat:
            Stat(position) = value;
            return true;
        // A level stops where a battle's growth stops it.
        case Group::LevelA:
            LevelA(position) = std::min(value, kMaxLevel);
            return true;
        case Group::LevelB:
            LevelB(position) = std::min(value, kMaxLevel);
            return true;
        case Group::Figure:
            SetFigure(value);
            return true;
        // The best level is worked out from the single levels at each reading, so there is nothing
        // to set.
        case Group::BestLevelA:
        case Group::BestLevelB:
            return false;
    }
    return false;
}

// Describes the first fault found; an empty text means that there is none.
std::string CharacterRecord::FindSkillListFault(const SkillList& list) {
    std::bitset<kAllySkillCount> seen;
    bool emptySeen = false;
    for (int place = 0; place < kListLength; ++place) {
        const int skill = list[place];
        if (skill == kNoSkill) {
            // Empty places may only come after the skills: 4, empty, 7 is reported at place 2.
            emptySeen = true;
            continue;
        }
        // Must precede the bitset calls, because `test` and `set` throw for a position outside the
        // set.
        if (skill < 0 || skill >= kAllySkillCount) {
            return fmt::format("place {} holds skill {}, which is none", place, skill);
        }
        if (emptySeen) {
            return fmt::format("place {} holds a skill after an empty place", place);
        }
        if (seen.test(static_cast<std::size_t>(skill))) {
            return fmt::format("skill {} stands twice", skill);
        }
        seen.set(static_cast<std::size_t>(skill));
    }
    return {};
}

}  // namespace ember
