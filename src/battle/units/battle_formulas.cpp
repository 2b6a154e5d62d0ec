/*
 * Computes the numbers behind blows, hit chances and added effects as pure integer arithmetic,
 * with one exception that draws luck. A base form turns its operands into a raw value;
 * ComputeScaled then adds the bonus, applies the rate and takes off the reduction, and
 * ComputeDamage chains the two for the first form. Helpers keep zero divisors, negative excesses
 * and float conversions under control. Integer division drops fractions, so the order of factors
 * and divisions is part of each formula. Nothing here caps a result, so kMostDamage and percent
 * limits are the caller's concern.
 */
#include "battle/units/battle_formulas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/util/game_util.h"

namespace ember {
namespace {

// The 64-bit step is for the lowest int divided by -1, whose quotient does not fit an int.
int Divide(int dividend, int divisor) {
    return divisor == 0 ? 0 : static_cast<int>(static_cast<std::int64_t>(dividend) / divisor);
}

int Excess(int value, int threshold) {
    return std::max(value - threshold, 0);
}

/// How much a weapon of this value gives to somebody of this level: a heavy one needs skill.
int Handling(int weapon, int level) {
    // For one level the gain peaks near a weapon value of 4 * level + 25 and turns negative above
    // 8 * level + 50. At level 10, a weapon of 40 gives 90 * 40 / 32 = 112, but one of 150 gives
    // -93.
    return (8 * level - weapon + 50) * weapon / 32;
}

}  // namespace

int BattleFormulas::Truncate(float value) {
    using Limits = std::numeric_limits<int>;
    // NaN must be caught first, since it would pass through the clamp. The clamp works in double
    // because float cannot hold the largest int exactly.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

int BattleFormulas::ComputeScaled(int base, int bonus, float rate, int reduction) {
    // The reduction comes off after the rate, so it is not scaled, and the result may be negative:
    // (100 + 10) * 1.5 - 30 = 135.
    return Truncate(static_cast<float>(base + bonus) * rate) - reduction;
}

int BattleFormulas::ComputeDamage(int a, int b, int c, int d, int e, int f, int reduction, float x, float rate,
                                  int bonus) {
    return ComputeScaled(ComputeBaseDamage(a, b, c, d, e, f, x), bonus, rate, reduction);
}

int BattleFormulas::ReduceByHalfDefense(int amount, int defence) {
    return Excess(amount, defence / 2);
}

int BattleFormulas::ComputeBaseDamage(int a, int b, int c, int d, int e, int f, float x) {
    return c * Handling(d, e) + 4 * a * b + Truncate(static_cast<float>(c + d + f) * x) / 2;
}

int BattleFormulas::ComputeBase2(int a, int b, int c, int d, int e, int f) {
    return c * (d + e) / 4 + 4 * a + b * c * f * Excess(d, 2 * f) / 8;
}

int BattleFormulas::ComputeBase3(int a, int b, int c, int d, int e, int f, int g) {
    // g is cut to whole sixteenths before c multiplies it, so a g below 16 adds nothing. With g
    // 50, c 6 and f 70 the quotient is 3 * 6 / 2 = 9.
    return b * e + 4 * a + d * Divide(g / 16 * c, f / 64 + 1);
}

int BattleFormulas::ComputeBase4(int a, int b) {
    // Dividing first makes a count in steps of 8: 15 and 10 give 10, not 18.
    return a / 8 * b;
}

int BattleFormulas::ComputeBase5(int a, int b, int c, int d) {
    return a * b * (c + d / 2) / 2;
}

int BattleFormulas::ComputeBase6(int a, int b, int c, int d, int e, int f, float x, int g) {
    // The letters shift against ComputeBaseDamage: here d multiplies the handling, e is the weapon
    // value and f the level.
    return a * b + 4 * c + d * Handling(e, f) + Truncate(static_cast<float>(d + e + g) * x * 0.5F);
}

int BattleFormulas::ComputeRandomBase7(int a, int b, int c, int d) {
    const int luck = GameUtil::RandomRange(0, c + 1);
    return a * (b + c + luck) + d / 8;
}

int BattleFormulas::ComputeBase8(int a, int b, int c, int d, int e, int f) {
    // e stands on both sides of the division. With b * c = 20 and f = 15, an e of 63 adds 60, but
    // 64 adds only 30, because the divisor steps from 1 to 2.
    return d * a + Divide(b * c * ((e - f) / 16), e / 64 + 1);
}

int BattleFormulas::ComputeDamageWithRoot(int a, int b, int c, int d, int e, int f, int g) {
    // A negative product of e and g has no real root; Truncate turns the NaN into 0 and that term
    // drops out.
    return f * (c + d) + 4 * a * b + c * d * Truncate(std::sqrt(static_cast<float>(e * g)));
}

int BattleFormulas::ComputeBase10(int a, int b, int c, int d, int e) {
    return (c + 4 * a) * (Divide(e, b) + 1) + e * Excess(d, 15);
}

int BattleFormulas::ComputeBase11(int a, int b, int c, int d, int e) {
    return b * (d + 4) * (c + e + 1) / 4 + 4 * a;
}

int BattleFormulas::ComputeBase12(int a, int b, int c, int d, int e, int f) {
    // When c is 1 the quotient is 0, which leaves a factor of 1. With d 30 and c 6 the factor is
    // 30 / 5 + 1 = 7.
    return (e + b * f) * (Divide(d, c - 1) + 1) + 4 * a;
}

int BattleFormulas::ComputeBase13(int a, int b, int c, int d) {
    return b * c * d / 4 + 4 * a;
}

int BattleFormulas::ComputeBase14(int a, int b, int c, int d) {
    return b * (32 * c + d) / 4 + 4 * a;
}

int HitChanceFormulas::Compute1(int a, int b, int c, int d, int e, int f) {
    return a + b + d + Excess(c, 4 * e) - 2 * f;
}

int HitChanceFormulas::Compute2(int a, int b, int c, int d, int e) {
    return a + b / 2 + 4 * Excess(c, 4 * d) - 2 * e;
}

int HitChanceFormulas::Compute3(int a, int b, int c, int d, int e, int f) {
    // c counts only above four times e, and d only above 18, where each point is worth 4.
    return a + b + Excess(c, 4 * e) + 4 * Excess(d, 18) - 3 * f;
}

int HitChanceFormulas::Compute4(int a, int b, int c, int d, int e, int f) {
    return a + b + d + Excess(c, 4 * e) - 2 * f;
}

int HitChanceFormulas::Compute5(int a, int c, int d, int e) {
    return a + c + d - 2 * e;
}

int HitChanceFormulas::Compute6(int a, int b, int c, int d, int e, int f, int g) {
    return a + b + c + d - e - 2 * f - g;
}

int ChanceFormulas::ComputeChanceA(int a, int b, int c, int d, int e) {
    return a + b / 2 + Excess(c, 4 * d) - e;
}

int ChanceFormulas::ComputeChanceB(int a, int b, int c) {
    return a + b / 4 + 20 - c;
}

int ActionValueFormulas::BaseHalfPlusStat(int base, int stepValue, int stat) {
    return base + stepValue / 2 + stat;
}

int ActionValueFormulas::BaseHalfPlusStatB(int base, int stepValue, int stat) {
    return base + stepValue / 2 + stat;
}

int ActionValueFormulas::BasePlusStat(int base, int stat) {
    return base + stat;
}

int ActionValueFormulas::BasePlusDoubledExcess(int base, int actorStat, int targetStat) {
    // A weaker actor never falls below the base: base 20 with 30 against 22 gives 36, and with 22
    // against 30 stays 20.
    return base + 2 * Excess(actorStat, targetStat);
}

}  // namespace ember
