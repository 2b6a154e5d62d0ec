// How the party leaves the stage once a battle has been decided.

#include <algorithm>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// The steps of the closing sequence that the stage plays; the result messages follow it.
constexpr int kStartStep = 0;
constexpr int kEscapeStep = 1;
constexpr int kVictoryStep = 2;
constexpr int kDoneStep = 11;

constexpr int kEscapeFrames = 30;
constexpr float kEscapeDistance = 480;
constexpr int kEscapeSettleFrame = 36;
constexpr int kJumpFrames = 16;
constexpr float kJumpHeight = 100;
constexpr int kJumpSettleFrame = 21;
constexpr int kCheerCounts = 5;
/// The sixth place, which never jumps.
constexpr int kReservePlace = 5;

/// The running poses of a unit that runs off to the right, by its move's counter.
void RunningPose(int& pose, int k) {
    switch (k % 8) {
        case 1:
            pose = 17;
            break;
        case 3:
        case 7:
            pose = 15;
            break;
        case 5:
            pose = 16;
            break;
        default:
            break;
    }
}

}  // namespace

bool SceneStage::UpdateBattleResults(int outcome) {
    if (outcome == static_cast<int>(BattleResult::Defeat) || outcome == static_cast<int>(BattleResult::KeyMemberFell)) {
        return true;
    }
    switch (_resultsStep) {
        case kStartStep:
            _frameCounter = 0;
            _resultUnits.clear();
            for (int slot = 0; slot < _unitCount; ++slot) {
                const BattleUnit* unit = Unit(slot);
                _resultUnits.push_back(unit != nullptr && unit->IsPresent() ? slot : -1);
            }
            _resultsStep = outcome == static_cast<int>(BattleResult::Left) ? kEscapeStep : kVictoryStep;
            return false;
        case kEscapeStep:
            if (UpdateEscapeRun()) {
                _resultsStep = kDoneStep;
            }
            return false;
        case kVictoryStep:
            if (UpdateVictoryPoses()) {
                _resultsStep = kDoneStep;
            }
            return false;
        default:
            return true;
    }
}

bool SceneStage::UpdateEscapeRun() {
    // With nobody left to run, there is nothing to wait for.
    if (std::ranges::all_of(_resultUnits, [](int slot) { return slot == -1; })) {
        return true;
    }
    for (const int slot : _resultUnits) {
        if (slot == -1) {
            continue;
        }
        const auto index = static_cast<std::size_t>(CheckedSlot(slot));
        const engine::Vec2 home = engine::Vec2(_slotBasePositions[index]);
        if (StepArcMove(kEscapeFrames, slot, home, home + engine::Vec2(kEscapeDistance, 0), 0)) {
            if (_frameCounter < kEscapeSettleFrame) {
                continue;
            }
            _movingCount = 0;
            _moveFrames.fill(0);
            _unitStates[index] = stage_poses::kReady;
            return true;
        }
        RunningPose(_unitStates[index], _moveFrames[index]);
    }
    return false;
}

bool SceneStage::UpdateVictoryPoses() {
    const int count = StaggerCount(5);
    _movingCount = count;
    if (!_victoryJumping) {
        if (++_line > kCheerCounts) {
            _line = 0;
            _frameCounter = 0;
            _victoryJumping = true;
            return false;
        }
        for (int slot = 0; slot < count && slot < kSlotCount; ++slot) {
            if (_slotConditions[static_cast<std::size_t>(slot)] != 2) {
                _unitStates[static_cast<std::size_t>(slot)] = stage_poses::kWeak;
            }
        }
        return false;
    }
    for (int i = 0; i < count && i < static_cast<int>(_resultUnits.size()); ++i) {
        if (StepVictoryJump(_resultUnits[static_cast<std::size_t>(i)]) && _frameCounter > kJumpSettleFrame) {
            _movingCount = 0;
            _moveFrames.fill(0);
            return true;
        }
    }
    return false;
}

bool SceneStage::StepVictoryJump(int slot) {
    if (slot == -1 || slot == kReservePlace) {
        return true;
    }
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    if (CharacterSprite* sprite = Sprite(slot)) {
        sprite->SetRenderQueue(stage_queues::kActor);
    }
    const engine::Vec2 home = engine::Vec2(_slotBasePositions[index]);
    if (StepArcMove(kJumpFrames, slot, home, home, kJumpHeight)) {
        return true;
    }
    switch (_moveFrames[index]) {
        case 1:
        case 9:
            _unitStates[index] = 2;
            break;
        case 3:
        case 11:
            _unitStates[index] = 10;
            break;
        case 5:
        case 13:
            _unitStates[index] = 5;
            break;
        case 7:
            _unitStates[index] = 7;
            break;
        case 15:
            _unitStates[index] = stage_poses::kTired;
            break;
        default:
            break;
    }
    return false;
}

}  // namespace ember
