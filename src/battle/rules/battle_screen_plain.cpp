// The battle's plainest screen: a mark for each figure, the two windows as plain text, and no effects. Effect
// requests are ignored while there is no effect manager, so nothing waits for them. What changes the records stays:
// the reset of a figure's motion fields and the parking of a figure whose exit motion has ended.

#include <fmt/format.h>

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "core/util/checked.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

constexpr int kExitSound = 68;
constexpr int kLeaderDefeatSound = 95;
constexpr int kDefeatSound = 65;
constexpr int kMotionEnd = 255;
constexpr int kMotionWait = 255;
constexpr int kAltSpriteParameter = 0xC06;
constexpr int kFlipBit = 0x4000;
constexpr int kParkMargin = 16;
constexpr int kLineHeight = 40;

/// What starting an exit motion or a defeat does to the figure's animation and motion.
void ResetMotion(CombatantRecord& combatant) {
    combatant.animCounter = 0;
    combatant.animPeriod = 30;
    combatant.frame = 0;
    combatant.frameCount = 2;
    combatant.motionStep = 0;
    combatant.motionState = 2;
    combatant.motionWait = 0;
    combatant.motionDx = 0;
    combatant.motionDy = 0;
    combatant.motionFlags = 0;
    combatant.motionAltSprite = 0;
}

}  // namespace

void BattleState::SetUpScreen() {}

void BattleState::ReleaseScreen() {
    RemoveLineButtons();
}

void BattleState::DrawFrame() {
    for (BattleSide& side : sides) {
        for (int i = 0; i < std::min(side.recordCount, kCombatantCapacity); ++i) {
            CombatantRecord& combatant = side.combatants[static_cast<std::size_t>(i)];
            if ((combatant.state & combatant_state::kExiting) != 0) {
                StepExitMotion(side.id, i);
                StepExitMotion(side.id, i);
                if (combatant.motionState < 0) {
                    combatant.x = side.id == RuleSide::B ? SideOf(RuleSide::A).frontReset + kParkMargin
                                                         : SideOf(RuleSide::B).frontReset - kParkMargin;
                }
            }
        }
    }
    if (lineButtonsDirty && windowShown) {
        // One touch button for each line of the window.
        const BattleMessageWindow& window = messageWindows[0];
        for (int line = 0; line < std::min(windowLineCount, static_cast<int>(lineButtonNames.size())); ++line) {
            InputManager::AddButtonIfAbsent(window.x, window.y + line * kLineHeight, window.width, kLineHeight,
                                            lineButtonNames[static_cast<std::size_t>(line)], true, true, 0);
        }
        lineButtonsDirty = false;
    }
}

void BattleState::CreateEffectManager() {}

void BattleState::RequestEffect(int /*kind*/, int /*sideFlag*/) {
    if (!effectManager) {
        return;
    }
}

void BattleState::UpdateEffects() {}

bool BattleState::IsEffectIdle() const {
    return currentEffect == nullptr;
}

void BattleState::ClearEffects() {
    currentEffect = nullptr;
}

void BattleState::StartExitMotion(RuleSide side, int index) {
    ResetMotion(At(SideOf(side).combatants, index));
    BattleSound::Play(kExitSound);
}

void BattleState::StartDefeatEffect(RuleSide side, int index) {
    ResetMotion(At(SideOf(side).combatants, index));
    BattleSound::Play(index == 0 ? kLeaderDefeatSound : kDefeatSound);
}

void BattleState::StepExitMotion(RuleSide side, int index) {
    CombatantRecord& combatant = At(SideOf(side).combatants, index);
    if (combatant.motionState < 0) {
        return;
    }
    if (combatant.motionWait > 0) {
        --combatant.motionWait;
        return;
    }
    const std::array<std::int16_t, 124>& script = BattleTables::Data().motionScripts;
    const int k = combatant.motionStep * 3;
    if (k < 0 || k + 2 >= static_cast<int>(script.size()) || script[static_cast<std::size_t>(k)] == kMotionEnd) {
        combatant.motionState = -1;
        return;
    }
    const int dx = script[static_cast<std::size_t>(k)];
    const int dy = script[static_cast<std::size_t>(k + 1)];
    const int parameter = script[static_cast<std::size_t>(k + 2)];
    if (dy == kMotionWait) {
        combatant.motionWait = parameter;
    } else {
        combatant.motionDx += side == RuleSide::A ? dx : -dx;
        combatant.motionDy += dy;
        if (parameter == kAltSpriteParameter) {
            combatant.motionAltSprite = 1;
        } else if ((parameter & kFlipBit) != 0) {
            combatant.motionFlags ^= kFlipBit;
        }
    }
    ++combatant.motionStep;
}

}  // namespace ember
