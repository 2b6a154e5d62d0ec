// The exit motion of a combatant that leaves the field, and the defeat of one that falls.

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/effects/effect_parts.h"
#include "battle/rules/view/battle_screen.h"
#include "core/util/checked.h"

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
constexpr int kRunning = 2;
constexpr float kSideBShift = 12;
constexpr float kAltSpriteLift = 32;
/// The fleeing figure's pictures and palette.
constexpr int kRunnerImageA = 3;
constexpr int kRunnerImageB = 2;
constexpr int kRunnerPalette = 89;

/// What starting an exit motion or a defeat does to the figure's animation and motion.
void ResetMotion(CombatantRecord& unit) {
    unit.animCounter = 0;
    unit.animPeriod = 30;
    unit.frame = 0;
    unit.frameCount = 2;
    unit.motionStep = 0;
    unit.motionState = kRunning;
    unit.motionWait = 0;
    unit.motionDx = 0;
    unit.motionDy = 0;
    unit.motionFlags = 0;
    unit.motionAltSprite = 0;
}

}  // namespace

void BattleState::StartExitMotion(RuleSide side, int index) {
    ResetMotion(At(SideOf(side).combatants, index));
    BattleSound::Play(kExitSound);
}

void BattleState::StartDefeatEffect(RuleSide side, int index) {
    if (effectManager) {
        const auto strike = effectManager->Spawn<UnitStrikePart>();
        strike->Setup(index, ToEffectSide(side), 0);
    }
    ResetMotion(At(SideOf(side).combatants, index));
    BattleSound::Play(index == 0 ? kLeaderDefeatSound : kDefeatSound);
}

void BattleState::StepExitMotion(RuleSide side, int index) {
    CombatantRecord& unit = At(SideOf(side).combatants, index);
    if (unit.motionState < 0) {
        return;
    }
    if (unit.motionWait > 0) {
        --unit.motionWait;
        return;
    }
    const auto& script = BattleTables::Data().motionScripts;
    const int k = unit.motionStep * 3;
    // The tables end every script before their end; a step past it ends the motion all the same.
    if (k < 0 || k + 2 >= static_cast<int>(script.size()) || script[static_cast<std::size_t>(k)] == kMotionEnd) {
        unit.motionState = -1;
        return;
    }
    const int dx = script[static_cast<std::size_t>(k)];
    const int dy = script[static_cast<std::size_t>(k + 1)];
    const int parameter = script[static_cast<std::size_t>(k + 2)];
    if (dy == kMotionWait) {
        unit.motionWait = parameter;
    } else {
        unit.motionDx += side == RuleSide::A ? dx : -dx;
        unit.motionDy += dy;
        if (parameter == kAltSpriteParameter) {
            unit.motionAltSprite = 1;
        } else if ((parameter & kFlipBit) != 0) {
            unit.motionFlags ^= kFlipBit;
        }
    }
    ++unit.motionStep;
}

void BattleState::DrawExitingCombatant(RuleSide side, int index, int frame, int graphic, int palette, bool wide,
                                       float screenX, float screenY, bool mirrored) {
    CombatantRecord& unit = At(SideOf(side).combatants, index);
    if (unit.motionState < 0) {
        // Parked beyond the far end of the field, on the side opposite to its start.
        unit.x = side == RuleSide::B ? SideOf(RuleSide::A).frontReset + kParkMargin
                                     : SideOf(RuleSide::B).frontReset - kParkMargin;
        return;
    }
    float x = static_cast<float>(unit.motionDx) + screenX;
    const float y = static_cast<float>(unit.motionDy) + screenY;
    if (side == RuleSide::B) {
        x -= kSideBShift;
    }
    const bool sideA = side == RuleSide::A;
    if (unit.motionAltSprite != 0) {
        At(screen->SpritesOf(sideA), index)
            .Setup(sideA ? kRunnerImageA : kRunnerImageB, kRunnerPalette, true, x, y - kAltSpriteLift);
        return;
    }
    const bool flipped = (unit.motionFlags & kFlipBit) != 0 ? !mirrored : mirrored;
    At(screen->OverlaysOf(sideA), index).Draw(graphic, frame, palette, wide, !flipped, unit.drawRank, x, y);
}

}  // namespace ember
