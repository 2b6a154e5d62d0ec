#pragma once

#include <memory>

#include "battle/units/battle_skill.h"
#include "data/battle/battle_command.h"

namespace ember {

/// An order of the round waiting to be carried out: the command's numbers and the skill that it was loaded with. The
/// skill is shared because the steps of an action may change it while the action runs.
struct QueuedAction {
    int _actorSlot = 0;
    int _targetSlot = 0;
    int _value1 = 0;
    /// The held-item slot that the action uses, for weapons and items.
    int _value2 = 0;
    std::shared_ptr<BattleSkill> _skill;
    int _actionId = 0;

    static QueuedAction From(const BattleCommand& command, std::shared_ptr<BattleSkill> skill) {
        return {command._actorSlot, command._targetSlot, command._value1,
                command._value2,    std::move(skill),    command._actionId};
    }
};

}  // namespace ember
