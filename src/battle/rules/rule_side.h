#pragma once

namespace ember {

/// The two armies as the rules number them: the player's allies are side A, the enemy troop side B. Action
/// preparation, application and the defeat effect take this numbering.
enum class RuleSide { A = 0, B = 1 };

/// The two armies as effect requests number them, the other way round: 1 is the player's side.
enum class EffectSide { B = 0, A = 1 };

constexpr int kSideCount = 2;

constexpr int SideIndex(RuleSide side) {
    return static_cast<int>(side);
}

constexpr RuleSide OtherSide(RuleSide side) {
    return side == RuleSide::A ? RuleSide::B : RuleSide::A;
}

constexpr EffectSide ToEffectSide(RuleSide side) {
    return side == RuleSide::A ? EffectSide::A : EffectSide::B;
}

constexpr RuleSide ToRuleSide(EffectSide side) {
    return side == EffectSide::A ? RuleSide::A : RuleSide::B;
}

/// A side argument of the rules: 0 means side A, any other value side B.
constexpr RuleSide RuleSideOf(int side) {
    return side == 0 ? RuleSide::A : RuleSide::B;
}

}  // namespace ember
