#include <algorithm>

#include "data/characters/character_record.h"
#include "data/characters/character_values.h"

namespace ember {

using Group = CharacterValue::Group;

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

bool CharacterRecord::SetValueByName(std::string_view name, int value) {
    const auto named = CharacterValue::Find(name);
    if (!named) {
        return false;
    }
    const int position = named->position;
    value = std::clamp(value, 0, kMaxValue);
    switch (named->group) {
        case Group::GaugeCurrent:
            GaugeCurrent(position) = value;
            GaugeMax(position) = std::max(GaugeMax(position), value);
            return true;
        case Group::GaugeMax:
            GaugeMax(position) = value;
            GaugeCurrent(position) = std::min(GaugeCurrent(position), value);
            return true;
        case Group::Stat:
            Stat(position) = value;
            return true;
        case Group::LevelA:
            LevelA(position) = value;
            return true;
        case Group::LevelB:
            LevelB(position) = value;
            return true;
        case Group::Figure:
            ResourceIndex = value;
            return true;
        case Group::BestLevelA:
        case Group::BestLevelB:
            return false;
    }
    return false;
}

}  // namespace ember
