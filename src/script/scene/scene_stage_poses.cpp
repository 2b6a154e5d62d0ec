// The party's poses while the player gives its commands: the step forward of the member whose turn it is, the guard
// pose, and the pose that a member settles in once its command has been chosen.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "battle/units/battle_unit.h"
#include "core/util/checked.h"
#include "data/battle/battle_action_record.h"
#include "data/battle/game_state.h"
#include "script/scene/command_args.h"
#include "script/scene/participant_tests.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// The frames of the step forward: a crouch, a lean, a push and then the run towards the enemy. The step then holds
/// until its last count, on which it reports that it is done.
constexpr std::array<int, 4> kForwardPoses{2, 10, 5, stage_poses::kRunLeft};
// The four poses fill counts 1 to 4; the last one is held through count 10.
constexpr int kForwardCounts = 10;
constexpr int kGuardCounts = 3;
/// The hit-point state that gives the weak pose.
constexpr int kWeakCondition = 1;

/// The menus' codes that make a member defend.
constexpr int kFirstDefendingCode = 48;
// Both ends belong to the range, so 48 and 64 themselves defend.
constexpr int kLastDefendingCode = 64;

/// A member in its unit's second stance, or in its first where the battle asks for it, stands braced.
bool BracedByStance(const BattleUnit& unit) {
    // The second stance is enough alone; the first needs StanceFromUnits as well.
    return unit._reactionTraitB || (unit._reactionTraitA && GameState::StanceFromUnits);
}

}  // namespace

// Checks the range before it asks for the unit and throws where there is none, so the pose methods
// that call it can use the result, and index by member, without tests of their own.
const BattleUnit& SceneStage::MemberUnit(int member) const {
    if (member < 0 || member >= kSideSlots) {
        throw ScriptError(fmt::format("{} is no member's slot", member));
    }
    const BattleUnit* unit = Unit(member);
    if (unit == nullptr) {
        throw ScriptError(fmt::format("slot {} has no member", member));
    }
    return *unit;
}

// Here the code is itself the pose that a healthy member takes, unlike the menu code given to
// SetPosesForList. Low or empty hit points win over both the code and the stance.
void SceneStage::RefreshMemberPose(int index, int code) {
    const BattleUnit& unit = MemberUnit(index);
    // A member that cannot take a command keeps the pose it has.
    if (!unit.IsReadyForCommand()) {
        return;
    }
    int& pose = _unitStates[static_cast<std::size_t>(index)];
    switch (unit.GetHpState()) {
        case hp_bands::kEmpty:
            pose = stage_poses::kFallen;
            break;
        case hp_bands::kLow:
            pose = stage_poses::kWeak;
            break;
        default:
            pose = BracedByStance(unit) ? stage_poses::kBraced : code;
            break;
    }
}

// Turns a menu code into the pose for members whose command is chosen: 50 gives the defending
// pose, 10 the tired one. Low hit points play no part here; fallen members are passed over.
void SceneStage::SetPosesForList(const std::vector<int>& members, int code) {
    const bool defending = code >= kFirstDefendingCode && code <= kLastDefendingCode;
    for (const int member : members) {
        const BattleUnit& unit = MemberUnit(member);
        if (!unit.IsReadyForCommand() || unit.GetHpState() == hp_bands::kEmpty) {
            continue;
        }
        int& pose = _unitStates[static_cast<std::size_t>(member)];
        pose = defending ? stage_poses::kDefending : stage_poses::kTired;
        // Comes after the choice above so that a stance overrides either pose.
        if (BracedByStance(unit)) {
            pose = stage_poses::kBraced;
        }
    }
}

void SceneStage::ResetPosesForList(const std::vector<int>& members) {
    for (const int member : members) {
        const BattleUnit& unit = MemberUnit(member);
        if (!unit.IsReadyForCommand()) {
            continue;
        }
        int& pose = _unitStates[static_cast<std::size_t>(member)];
        if (unit.GetHpState() == hp_bands::kLow) {
            pose = stage_poses::kWeak;
        } else if (pose != stage_poses::kBraced) {
            // A member already braced is not set to ready, even if no stance of its unit holds it
            // there.
            pose = stage_poses::kReady;
        }
        // Tested last, so a stance wins even over the weak pose set above.
        if (BracedByStance(unit)) {
            pose = stage_poses::kBraced;
        }
    }
}

// Reads the stances directly, without asking StanceFromUnits, and skips empty slots where
// MemberUnit would throw.
void SceneStage::MarkFlaggedMembers() {
    for (int member = 0; member < kSideSlots; ++member) {
        const BattleUnit* unit = Unit(member);
        if (unit == nullptr) {
            continue;
        }
        const auto index = static_cast<std::size_t>(member);
        // Either stance leads to the same result, so a unit with both ends up as it would with
        // one.
        for (const bool stance : {unit->_reactionTraitA, unit->_reactionTraitB}) {
            if (!stance) {
                continue;
            }
            // The mark is set even when low hit points or a status from Status1 to Status4 keep
            // the pose from changing.
            _unitMarked[index] = true;
            const StatusCode status = unit->GetStatusCode();
            const bool major = status >= StatusCode::Status1 && status <= StatusCode::Status4;
            if (unit->GetHpState() == hp_bands::kNormal && !major) {
                _unitStates[index] = stage_poses::kBraced;
            }
        }
    }
}

// Called once per count until it returns true. From _line 0, calls 1 to 4 show the poses in order,
// calls 5 to 10 hold the last, and call 11 resets _line and returns true. StepForwardPose and
// StepGuardPose count in the same _line, so one step must finish before another begins. An empty
// list is done at once and leaves _line alone.
bool SceneStage::StepForwardPoses(const std::vector<int>& slots) {
    if (slots.empty()) {
        return true;
    }
    const int count = _line + 1;
    if (count > kForwardCounts) {
        _line = 0;
        return true;
    }
    _line = count;
    if (count <= std::ssize(kForwardPoses)) {
        for (const int slot : slots) {
            _unitStates[static_cast<std::size_t>(CheckedSlot(slot))] = At(kForwardPoses, count - 1);
        }
    }
    return false;
}

// Keeps the same timing for one slot, but indexes the poses by the count before it goes up: the
// first call has count 0 and shows pose 2.
bool SceneStage::StepForwardPose(int slot) {
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    const int count = _line;
    if (count + 1 > kForwardCounts) {
        _line = 0;
        return true;
    }
    _line = count + 1;
    if (count < std::ssize(kForwardPoses)) {
        _unitStates[index] = At(kForwardPoses, count);
    }
    return false;
}

// Braced for three calls; the fourth settles the member into the weak or tired pose, resets _line
// and returns true.
bool SceneStage::StepGuardPose(int slot) {
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    const int count = _line + 1;
    if (count > kGuardCounts) {
        _line = 0;
        _unitStates[index] = _slotConditions[index] == kWeakCondition ? stage_poses::kWeak : stage_poses::kTired;
        return true;
    }
    _line = count;
    _unitStates[index] = stage_poses::kBraced;
    return false;
}

// The later tests win: a weak condition ends the choice at once, otherwise braced overrides the
// ready, defending and tired poses. Both flags are stored first, so they are kept for a weak
// member too.
void SceneStage::SetSlotState(int slot, bool active, bool braced, bool defending) {
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    _slotFlagsB[index] = braced;
    _slotFlagsD[index] = defending;
    int& pose = _unitStates[index];
    if (_slotConditions[index] == kWeakCondition) {
        pose = stage_poses::kWeak;
        return;
    }
    if (active) {
        pose = stage_poses::kReady;
    } else {
        pose = defending ? stage_poses::kDefending : stage_poses::kTired;
        // A member that waits in a counter stance stands braced, where the battle asks for it.
        const BattleUnit* unit = Unit(slot);
        // Both stances depend on StanceFromUnits here, whereas BracedByStance lets the second
        // count by itself.
        if (GameState::StanceFromUnits && unit != nullptr && (unit->_reactionTraitB || unit->_reactionTraitA)) {
            pose = stage_poses::kBraced;
        }
    }
    if (braced) {
        pose = stage_poses::kBraced;
    }
}

void SceneStage::ReadyAllies() {
    for (std::size_t slot = 0; slot < kSideSlots; ++slot) {
        int& pose = _unitStates[slot];
        // Weak and fallen members keep their poses, as do slots whose flag is set.
        if (!_slotFlagsC[slot] && pose != stage_poses::kWeak && pose != stage_poses::kFallen) {
            pose = stage_poses::kReady;
        }
    }
}

bool SceneScriptPlayer::StepForwardPose(int slot) {
    return _stage.StepForwardPose(slot);
}

bool SceneScriptPlayer::AdvanceLine(const std::vector<int>& slots) {
    return _stage.StepForwardPoses(slots);
}

void SceneScriptPlayer::MarkSlotsForAction(const std::vector<int>& slots, int actionId) {
    _stage.SetPosesForList(slots, actionId);
}

void SceneScriptPlayer::ResetSlotList(const std::vector<int>& slots) {
    _stage.ResetPosesForList(slots);
}

void SceneScriptPlayer::ResetSlot(int slot, int pose) {
    _stage.RefreshMemberPose(slot, pose);
}

void SceneScriptPlayer::SetSlotState(int slot, bool active, bool braced, bool defending) {
    _stage.SetSlotState(slot, active, braced, defending);
}

void SceneScriptPlayer::ReadyAllies() {
    _stage.ReadyAllies();
}

// Writes the pose as given, with no regard to hit points or stance.
void SceneScriptPlayer::SetOrderPose(int slot, int pose) {
    _stage._unitStates[static_cast<std::size_t>(SceneStage::CheckedSlot(slot))] = pose;
}

// Only sets the flag; SetSlotState is what can clear it, through its braced argument.
void SceneScriptPlayer::MarkOrderGuarding(int slot) {
    _stage._slotFlagsB[static_cast<std::size_t>(SceneStage::CheckedSlot(slot))] = true;
}

void SceneScriptPlayer::MarkOrderTechnique(int slot) {
    _stage._slotFlagsD[static_cast<std::size_t>(SceneStage::CheckedSlot(slot))] = true;
}

// Copies the first five poses to the entries from kSideSlots on, so place 2 goes to kSideSlots +
// 2. Later changes to the first five leave the copies as they were.
void SceneScriptPlayer::KeepOrderPoses() {
    for (std::size_t place = 0; place < 5; ++place) {
        _stage._unitStates[place + SceneStage::kSideSlots] = _stage._unitStates[place];
    }
}

// Writes every side slot both ways, so a slot that has a holder again loses its mark. With an
// empty list all of them are marked absent. The list must hold no null pointers, as each unit
// tested is dereferenced.
void SceneScriptPlayer::MarkAbsentAllySlots(const std::vector<BattleUnit*>& units) {
    for (int slot = 0; slot < SceneStage::kSideSlots; ++slot) {
        const UnitIdMatch holder{slot};
        const bool held =
            std::ranges::any_of(units, [&holder](const BattleUnit* unit) { return holder.Matches(*unit); });
        _stage._absentAllySlots[static_cast<std::size_t>(slot)] = !held;
    }
}

}  // namespace ember
