// Questions about the targets of the action being shown.

#include "script/scene/participant_tests.h"

#include <algorithm>

#include "battle/units/battle_unit.h"
#include "core/util/ranges.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

// Answers questions about an action's targets by reading the parallel lists of a SceneRequest, in
// which a target's place is its index into _targetSlots and into the mark lists. The free
// functions take the request and the SceneScriptPlayer members read the stage's current one. Slot
// numbers and places are different things: GetTargetState turns a slot into a place by searching,
// while the other place tests index directly. Nothing here changes the request.
constexpr int kValueKindWithValue = 2;
constexpr int kAlwaysUsable = -10004;
constexpr int kUnusableA = -10000;
constexpr int kUnusableB = -10001;

}  // namespace

bool UnitIdMatch::Matches(const BattleUnit& unit) const {
    return unit.GetSlotId() == id;
}

// The first place that holds the slot decides, and the tests run by priority: a slot in both
// flagged lists gives 3, not 4, and either list outranks mark A.
int GetTargetState(const SceneRequest& scene, int slot) {
    for (std::size_t place = 0; place < scene._targetSlots.size(); ++place) {
        // In the pair and escort battles two members stand among the enemies.
        if (GameState::EventCode21 && slot == 1) {
            // Changes the local copy on the first pass, so the search and the flagged lists below
            // all see 11; being no longer 1, it stays 11 on later passes.
            slot = 11;
        }
        if (GameState::EventCode28 && slot == 3) {
            slot = 13;
        }
        if (scene._targetSlots[place] != slot) {
            continue;
        }
        if (Contains(scene._flaggedTargetsE, slot)) {
            return 3;
        }
        if (Contains(scene._flaggedTargetsD, slot)) {
            return 4;
        }
        if (place < scene._targetMarkA.size() && scene._targetMarkA[place]) {
            return 2;
        }
        return 1;
    }
    return 0;
}

bool ParticipantCanUse(const SceneRequest& scene, int place) {
    if (place < 0) {
        return false;
    }
    const auto index = static_cast<std::size_t>(place);
    if (index < scene._targetNoEffect.size() && scene._targetNoEffect[index]) {
        return false;
    }
    // Only a place whose band is 2 has a value to judge; a place past the end of the list counts
    // as usable.
    if (index >= scene._targetHpBands.size() || scene._targetHpBands[index] != kValueKindWithValue) {
        return true;
    }
    // A place without a value reads as 0, which is neither unusable code, so the answer is true.
    const int value = index < scene._targetValues.size() ? scene._targetValues[index] : 0;
    if (value == kAlwaysUsable) {
        return true;
    }
    return value != kUnusableA && value != kUnusableB;
}

}  // namespace ember

namespace ember {
namespace {

// An empty list counts as all set, since all_of holds for no elements.
bool AllSet(const std::vector<bool>& marks) {
    return std::ranges::all_of(marks, [](bool mark) { return mark; });
}

}  // namespace

bool SceneScriptPlayer::AllTargetsMarkedA() const {
    return AllSet(_stage.Current()._targetMarkA);
}

bool SceneScriptPlayer::AllTargetsMarkedB() const {
    if (!_stage.HasCurrent()) {
        return false;
    }
    return AllSet(_stage.Current()._targetMarkB);
}

bool SceneScriptPlayer::IsTargetAvailable(int place, bool checkMarkB) const {
    const SceneRequest* scene = &_stage.Current();
    if (place < 0) {
        return false;
    }
    const auto index = static_cast<std::size_t>(place);
    // These four lists must all reach the place; the no-effect and B marks are read through
    // ValueAt instead and take no part in this length test.
    if (index >= scene->_targetSlots.size() || index >= scene->_targetMarkA.size() ||
        index >= scene->_targetReactions.size() || index >= scene->_targetHit.size()) {
        return false;
    }
    if (scene->_targetMarkA[index] || ValueAt(scene->_targetNoEffect, index)) {
        return false;
    }
    return !(checkMarkB && ValueAt(scene->_targetMarkB, index));
}

bool SceneScriptPlayer::ParticipantHasTag(int id) const {
    return _stage.HasCurrent() && Contains(_stage.Current()._flaggedTargetsE, id);
}

bool SceneScriptPlayer::IsFirstTargetSpecial() const {
    if (!_stage.HasCurrent() || _stage.Current()._targetSlots.empty()) {
        return false;
    }
    const int first = _stage.Current()._targetSlots.front();
    // Slots below kSideSlots count at once; a higher slot must have a unit and must not be a plain
    // enemy.
    if (first < SceneStage::kSideSlots) {
        return true;
    }
    return !_stage.FirstTargetIsPlainEnemy() && _stage.Unit(first) != nullptr;
}

}  // namespace ember
