/*
 * Keeps the reaction flags of a unit down to one through its setters, and rolls whether the set
 * one answers a blow. The setters for 172, 194 and 204 go through `SetWard`, which changes the
 * owner's affinity before handing over to `SetOnly`; those for 179 and 230 call `SetOnly`
 * themselves. While `_state219` is set, all five are refused.
 */
#include "battle/units/reaction_state.h"

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"

namespace ember {
namespace {

/// The affinity that a ward lends, which is also the field condition under which it works.
constexpr int kOwnAffinity = 0;
constexpr int kAffinity172 = 1;
constexpr int kAffinity194 = 4;

constexpr int kStageStance = 1;
constexpr int kStageReplaced = 2;
constexpr int kStageCertain = 3;

constexpr int kChance219 = 20;
constexpr int kChance204 = 25;
constexpr int kChanceOnField = 50;

}  // namespace

BattleUnit& ReactionState::Owner() const {
    return GameMain::Preset().AllParty.GetMember(_ownerSlot);
}

void ReactionState::ClearStates() {
    _state172 = _state204 = _state194 = _state179 = _state230 = false;
}

void ReactionState::SetOnly(bool& state, bool value) {
    // A false `value` passes through here as well, and ends whichever of the five states was set.
    if (!_state219) {
        ClearStates();
        state = value;
    }
}

void ReactionState::SetWard(bool& state, bool value, int affinity) {
    // Repeats the test of `SetOnly`, so that a refused ward changes neither the affinity nor the
    // stage.
    if (value && !_state219) {
        if (affinity == kOwnAffinity) {
            Owner()._affinity.RestoreValue();
        } else {
            Owner()._affinity.Apply(affinity, PriorityValue::kOverride);
        }
        // A new ward takes 3 back to 2, so whatever makes it certain has to come after this call.
        // Stage 0 stays 0.
        if (_stage >= kStageStance && _stage <= kStageCertain) {
            _stage = kStageReplaced;
        }
    }
    SetOnly(state, value);
}

void ReactionState::SetState219(bool value) {
    // Does not use `SetOnly`, which could never turn this flag off again.
    ClearStates();
    _state219 = value;
}

void ReactionState::SetState172(bool value) {
    SetWard(_state172, value, kAffinity172);
}

void ReactionState::SetState204(bool value) {
    SetWard(_state204, value, kOwnAffinity);
}

void ReactionState::SetState194(bool value) {
    SetWard(_state194, value, kAffinity194);
}

void ReactionState::SetState179(bool value) {
    // Ends the affinity that an earlier ward may have lent, unless the change is about to be
    // refused.
    if (value && !_state219) {
        Owner()._affinity.RestoreValue();
    }
    SetOnly(_state179, value);
}

void ReactionState::SetState230(bool value) {
    SetOnly(_state230, value);
}

int ReactionState::GetActiveActionId() const {
    const std::pair<bool, int> actions[] = {{_state219, 219}, {_state172, 172}, {_state194, 194},
                                            {_state204, 204}, {_state179, 179}, {_state230, 230}};
    for (const auto& [isSet, actionId] : actions) {
        if (isSet) {
            return actionId;
        }
    }
    return action_ids::kNone;
}

bool ReactionState::RollRecovery(const AttributeFlags& attributes) const {
    // Drawn before any test, so that the sequence of random numbers does not depend on the state.
    const int draw = GameUtil::RandomRange(0, 100);
    if (_state219) {
        return draw < kChance219;
    }
    if (_state204) {
        return _stage == kStageCertain || draw < kChance204;
    }
    const int field = GameState::RoundStage;
    // These two work only while the field has the number of the affinity that they lend; even
    // stage 3 does not lift that.
    if ((_state172 && field == kAffinity172) || (_state194 && field == kAffinity194)) {
        return _stage == kStageCertain || (attributes.AnyOfFirstFour() && draw < kChanceOnField);
    }
    return false;
}

}  // namespace ember
