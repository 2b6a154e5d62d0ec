#pragma once

namespace ember {

/// The arithmetic of damage and healing. The action steps decide what each operand stands for.
///
/// A step picks one of the base forms, and most then pass its value through `ComputeScaled`.
/// A division by an operand that comes to 0 gives 0.
struct BattleFormulas {
    /// No single action deals more than this, whatever its formula gives.
    static constexpr int kMostDamage = 9999;

    static int ComputeBaseDamage(int a, int b, int c, int d, int e, int f, float x);
    static int ComputeBase2(int a, int b, int c, int d, int e, int f);
    static int ComputeBase3(int a, int b, int c, int d, int e, int f, int g);
    static int ComputeBase4(int a, int b);
    static int ComputeBase5(int a, int b, int c, int d);
    static int ComputeBase6(int a, int b, int c, int d, int e, int f, float x, int g);
    /// The only one that draws a random number.
    static int ComputeRandomBase7(int a, int b, int c, int d);
    static int ComputeBase8(int a, int b, int c, int d, int e, int f);
    static int ComputeDamageWithRoot(int a, int b, int c, int d, int e, int f, int g);
    static int ComputeBase10(int a, int b, int c, int d, int e);
    static int ComputeBase11(int a, int b, int c, int d, int e);
    static int ComputeBase12(int a, int b, int c, int d, int e, int f);
    static int ComputeBase13(int a, int b, int c, int d);
    static int ComputeBase14(int a, int b, int c, int d);

    /// (base + bonus) x rate - reduction: how most base forms reach the target.
    static int ComputeScaled(int base, int bonus, float rate, int reduction);
    /// The usual blow: the first base form, scaled.
    static int ComputeDamage(int a, int b, int c, int d, int e, int f, int reduction, float x, float rate, int bonus);
    static int ReduceByHalfDefense(int amount, int defence);

    /// Toward zero; 0 for what is not a number, and the nearest int for what is too large.
    static int Truncate(float value);
};

/// Chances to hit, in percent. They are not clamped.
struct HitChanceFormulas {
    static int Compute1(int a, int b, int c, int d, int e, int f);
    static int Compute2(int a, int b, int c, int d, int e);
    static int Compute3(int a, int b, int c, int d, int e, int f);
    /// The first formula again, kept apart for the strikes that aim by it.
    static int Compute4(int a, int b, int c, int d, int e, int f);
    static int Compute5(int a, int c, int d, int e);
    static int Compute6(int a, int b, int c, int d, int e, int f, int g);
};

/// Chances to parry and to answer a blow, in percent.
struct ChanceFormulas {
    static int ComputeChanceA(int a, int b, int c, int d, int e);
    static int ComputeChanceB(int a, int b, int c);
};

/// The strength of an added effect, from the action's base value and the stats of actor and target.
struct ActionValueFormulas {
    static int BaseHalfPlusStat(int base, int stepValue, int stat);
    /// The same sum, over the equipment's value rather than the skill level.
    static int BaseHalfPlusStatB(int base, int stepValue, int stat);
    static int BasePlusStat(int base, int stat);
    static int BasePlusDoubledExcess(int base, int actorStat, int targetStat);
};

}  // namespace ember
