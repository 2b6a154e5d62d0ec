/*
 * Works out figures of a unit on demand from its stats and flags: what an action costs in either
 * kind of points, which band its HP falls in, its speed, and the blends built on that speed. Both
 * costs run through one routine that a rule row steers, so a change there reaches both. The
 * methods are const and keep no result, so callers get the value of the moment.
 */
#include <algorithm>

#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

constexpr int kMaxCost = 999;
constexpr int kMaxSpeed = 255;
constexpr float kLowHpShare = 0.25F;
/// A defence of this much lets nothing through.
constexpr int kFullDefence = 128;

/// How one of the two kinds of points is charged.
struct CostRule {
    int AllySkillRow::*allyCost;
    int EnemySkillRow::*enemyCost;
    /// These characters pay one point less for skills of this type.
    std::array<int, 2> adepts;
    int adeptSkillType;
    /// These actions take all the points that an ally has.
    std::array<int, 2> allInActions;
};

constexpr CostRule kCostRuleA = {&AllySkillRow::_costA, &EnemySkillRow::_costA, {13, 14}, 6, {13, 14}};
// The array holds two actions, so a single all-in action is written twice.
constexpr CostRule kCostRuleB = {&AllySkillRow::_costB, &EnemySkillRow::_costB, {20, 29}, 11, {197, 197}};

int ActionCost(const BattleUnit& unit, int actionId, const CostRule& rule, bool halved, bool specialist, int points) {
    int row = actionId;
    // From `kFirstBorrowedAction` up, the id is translated into a row of the enemy actions. Below
    // that, the id is itself the row, and -1 tells the caller that there is no such row.
    if (actionId >= BattleStaticTables::kFirstBorrowedAction) {
        row = BattleStaticTables::GetEnemyActionIndex(actionId);
    } else if (!HasIndex(MasterData::AllySkills, actionId)) {
        return -1;
    }
    // Tested before `_isHelpless`, so an ally's all-in action still costs all its points when
    // other actions would be free.
    if (unit._isAlly && std::ranges::count(rule.allInActions, row) > 0) {
        return std::clamp(points, 0, kMaxCost);
    }
    if (unit._isHelpless) {
        return 0;
    }

    const AllySkillRow& allyRow = MasterData::AllySkills[row];
    int cost = unit._isAlly ? allyRow.*rule.allyCost : MasterData::EnemySkills[row].*rule.enemyCost;
    if (halved) {
        cost /= 2;
    }
    const bool adept = unit._isAlly && allyRow._skillType == rule.adeptSkillType &&
                       std::ranges::count(rule.adepts, unit._characterId) > 0;
    // One point comes off even if both reasons hold, and it comes off after the halving but before
    // the shift: 9 halved is 4, less one is 3, and a shift of 1 makes 6. A free action drops to -1
    // here, which the clamp below brings back to 0.
    if (specialist || adept) {
        --cost;
    }
    return std::clamp(cost << unit._costShift, 0, kMaxCost);
}

}  // namespace

int BattleUnit::GetActionCostA(int actionId) const {
    return ActionCost(*this, actionId, kCostRuleA, _halfCostA, _pointsASpecialist, GetPointsA());
}

int BattleUnit::GetActionCostB(int actionId) const {
    return ActionCost(*this, actionId, kCostRuleB, _halfCostB, _pointsBSpecialist, GetPointsB());
}

bool BattleUnit::CanUseAction(int actionId) const {
    // The comparison with `kNone` stands first so that this id never reaches the lookup.
    return actionId != action_ids::kNone && GameMain::Progress().GetArrayValue(actionId) && CanPayCostA(actionId);
}

int BattleUnit::GetHpState() const {
    if (IsHpEmpty()) {
        return hp_bands::kEmpty;
    }
    // The test of the maximum keeps the division away from zero. Exactly a quarter, such as 25 of
    // 100, already counts as low.
    const bool isLow = GetMaxHp() > 0 && static_cast<float>(GetHp()) / static_cast<float>(GetMaxHp()) <= kLowHpShare;
    return isLow ? hp_bands::kLow : hp_bands::kNormal;
}

int BattleUnit::GetDerivedValue() const {
    const Stat& speed = _stats[2];
    const int burdened = speed._base + speed._bonus - _equipmentValueSum / 2;
    const int formationQuarters = GameState::BattleFlagA ? _resistance._rates._value : 0;
    // The quarter is cut to a whole number before it is multiplied. With 60 + 10 and equipment of
    // 41, `burdened` is 50, a quarter is 12, and two quarters give 74 before the modifier and the
    // penalty.
    return std::clamp(burdened + burdened / 4 * formationQuarters + speed._modifier - speed._penalty, 0, kMaxSpeed);
}

int BattleUnit::GetStatBlend(int type) const {
    // The sum is halved however many terms it has, so blends with more terms run higher: 60 and 50
    // give 55, and a third term of 40 makes that 75. No upper limit is applied.
    const int speed = GetDerivedValue();
    switch (type) {
        case 0:
            return (GetStat0() + speed) / 2;
        case 1:
            return (GetStat1() + speed + GetStat3()) / 2;
        case 2:
            return (GetStat0() + speed + GetStat6() + _subState->GetValue()) / 2;
        case 3:
            return (GetStat0() + speed + GetStat6()) / 2;
        case 4:
            return (GetStat4() + GetStat6()) / 2;
        default:
            return (GetStat0() + speed + GetStat3() + GetStat4() + GetStat5()) / 2;
    }
}

float BattleUnit::GetEvadeRate() const {
    // With a sub-state value of 40 and a stat of 48, 128 - 40 - 24 leaves 64, a rate of 0.5. The
    // lower limit of 0 keeps a larger defence from turning the rate negative.
    return static_cast<float>(std::max(kFullDefence - GetSubStateValue() - GetStat3() / 2, 0)) / kFullDefence;
}

}  // namespace ember
