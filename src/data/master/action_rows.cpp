/*
 * Answers questions about rows of the action tables: whether an action may carry an added effect,
 * which weapons suit a skill, and what an effect's flags and modifiers amount to.
 */
#include "data/master/action_rows.h"
#include "core/util/ranges.h"

#include <algorithm>
#include <numeric>
#include <span>

namespace ember {
namespace {

/// The stored action kinds that may carry an added effect.
constexpr std::array kAllyKindsWithEffect = {0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 16, 24, 26, 27, 28, 33, 40};
// Not simply the ally list moved up by one: 14 is missing, and 35 has no ally counterpart.
constexpr std::array kEnemyKindsWithEffect = {1, 2, 3, 4, 7, 8, 9, 10, 13, 17, 25, 27, 28, 29, 34, 35, 41};

// `_levelValueKind` is cast to this, so the numbers must match the stored ones.
enum class ValueKind { Sword = 1, Greatsword = 2, Axe = 3, Club = 4, Rapier = 5, Spear = 6, Bow = 7, Fists = 8 };

// One weapon kind may have several rows, each adding a way to use it.
struct WeaponFit {
    int weaponKind;
    ValueKind valueKind;
};

/// A weapon kind that is not listed is used like bare fists.
constexpr std::array<WeaponFit, 18> kWeaponFits = {{
    {1, ValueKind::Sword},
    {2, ValueKind::Sword},
    {3, ValueKind::Rapier},
    {4, ValueKind::Sword},
    {4, ValueKind::Rapier},
    {5, ValueKind::Axe},
    {6, ValueKind::Club},
    {7, ValueKind::Club},
    {8, ValueKind::Sword},
    {16, ValueKind::Greatsword},
    {17, ValueKind::Greatsword},
    {18, ValueKind::Sword},
    {18, ValueKind::Greatsword},
    {19, ValueKind::Spear},
    {20, ValueKind::Spear},
    {21, ValueKind::Spear},
    {22, ValueKind::Bow},
    {23, ValueKind::Greatsword},
}};

/// No mask flag stands for this category bit; the flags after it move up by one.
constexpr int kSkippedMaskBit = 18;

}  // namespace

bool AllySkillRow::AllowsAddedEffect() const {
    return Contains(kAllyKindsWithEffect, _actionKind);
}

// Weapon kind 4 suits sword and rapier skills. Kind 9 has no row, so only fist skills suit it; a
// listed kind never suits those, as no row names `Fists`.
bool AllySkillRow::SuitsWeaponKind(int weaponKind) const {
    const auto valueKind = static_cast<ValueKind>(_levelValueKind);
    if (std::ranges::count(kWeaponFits, weaponKind, &WeaponFit::weaponKind) == 0) {
        return valueKind == ValueKind::Fists;
    }
    return std::ranges::any_of(
        kWeaponFits, [&](const WeaponFit& fit) { return fit.weaponKind == weaponKind && fit.valueKind == valueKind; });
}

bool EnemySkillRow::AllowsAddedEffect() const {
    return Contains(kEnemyKindsWithEffect, _actionKind);
}

bool PartyActionRow::AllowsAddedEffect() const {
    return Contains(kAllyKindsWithEffect, _actionKind);
}

int ActionEffectRow::GetMask() const {
    int mask = 0;
    for (int flag = 0; flag < std::ssize(_maskFlags); ++flag) {
        // Flag 0 gives bit 1 and flag 16 bit 17; flag 17 then jumps to bit 19 and flag 18 to bit
        // 20. Bits 0 and 18 stay clear.
        const int bit = flag + 1 < kSkippedMaskBit ? flag + 1 : flag + 2;
        mask |= _maskFlags[flag] ? 1 << bit : 0;
    }
    return mask;
}

bool ActionEffectRow::HasStatModifiers() const {
    return std::accumulate(_statModifiers.begin(), _statModifiers.end(), 0) != 0;
}

}  // namespace ember
