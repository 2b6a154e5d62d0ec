/*
 * Decides by chance what the party learns in battle: actions while performing others, enemy skills
 * from being hit, plans of a formation, and techniques mastered through use. The first three share
 * `RollChance`, which weighs difficulty against the opponent's rank and shrinks as
 * `GameState::LearnRollCounter` grows. Mastering has its own odds, based on cost, and its own
 * limit, the length of `GameState::IdList`. Cheap tests come before each roll, so a random number
 * is drawn only for something that can still be learned.
 */
#include "battle/units/skill_learning.h"

#include <algorithm>
#include <utility>

#include "battle/units/battle_unit.h"
#include "battle/units/plan_availability.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

constexpr int kDraws = 256;
constexpr int kWidestGap = 10;

/// Chances in 256, from an action ten ranks too easy to one ten ranks too hard.
constexpr int kChanceTable[2][2 * kWidestGap + 1] = {
    {64, 62, 60, 58, 55, 52, 48, 44, 39, 34, 28, 22, 17, 12, 8, 6, 4, 3, 2, 1, 0},
    {48, 46, 45, 43, 41, 39, 36, 33, 29, 25, 21, 16, 12, 9, 6, 4, 3, 2, 1, 0, 0},
};

/// Learned only as an answer to a blow.
constexpr int kCounterOnlyAction = 152;
/// The stance from which further held actions can be learned.
constexpr int kOpenStance = 46;
/// This formation's first plan comes only by other means.
constexpr int kFormationWithoutFirstPlan = 8;

/// Spells, innate actions and stances that equipment gives cannot be mastered.
constexpr int kFirstUnmasterable = 169;
constexpr int kLastUnmasterable = 219;
constexpr int kWeaponStance = 230;
constexpr int kMostUnlocksPerBattle = 4;

bool WeaponGrants(const BattleUnit& unit, int slot, int actionId) {
    return HasIndex(unit._slotTable->_entries, slot) &&
           std::ranges::count(unit._slotTable->GetEntryActions(slot), actionId) > 0;
}

// `_rewardD` counts from 1 here. A value outside the table counts as not eased, which leaves one
// chance in 256.
bool ComesEasily(const BattleUnit& unit, int actionId) {
    const auto& aptitude = MasterData::SkillAptitudeTable[actionId]._aptitude;
    return HasIndex(aptitude, unit._rewardD - 1) && aptitude[unit._rewardD - 1];
}

// Tries the candidates in the order of the row and stops at the first success, so one call teaches
// one action at most and earlier candidates have the advantage.
int LearnWhilePerforming(int actionId, int slot, BattleUnit& unit, int reference, bool grantedOnly) {
    const ActionLearningRow* row = MasterData::FindRow67(actionId);
    if (slot == -1 || row == nullptr) {
        return action_ids::kNone;
    }
    // Some weapons teach nothing: an action performed with one makes no learning check at all.
    const WeaponData* weapon =
        HasIndex(unit._slotTable->_entries, slot) ? unit._slotTable->_entries[slot]._row : nullptr;
    if (weapon != nullptr && weapon->_noLearning) {
        return action_ids::kNone;
    }
    auto& mastered = GameMain::Progress()._learnedSkills;
    // Held actions are open only from this stance, and not when only the weapon's own actions are
    // wanted.
    const bool allowsHeld = !grantedOnly && actionId == kOpenStance;
    const bool devoted = unit._pointsASpecialist || unit.GetMaxPointsB() == 0;

    for (const auto& [candidate, difficulty] : row->_candidates) {
        if (candidate == action_ids::kNone) {
            break;
        }
        const auto& options = MasterData::AllySkills[candidate]._optionFlags;
        const bool granted = options[AllySkillRow::kWeaponBound];
        const bool isNew = !unit._skillList->Contains(candidate) && !mastered[candidate];
        const bool allowed = candidate != kCounterOnlyAction && (allowsHeld || !options[AllySkillRow::kHeld]);
        // A weapon-bound candidate needs a weapon in this slot that grants it; any other is left
        // out when `grantedOnly` is set.
        const bool offered = granted ? WeaponGrants(unit, slot, candidate) : !grantedOnly;
        if (!isNew || !allowed || !offered ||
            !SkillLearning::RollChance(ComesEasily(unit, candidate), devoted, difficulty, reference)) {
            continue;
        }
        // Each success takes an eighth off the chances of later rolls in `RollChance`.
        ++GameState::LearnRollCounter;
        // What a weapon grants is recorded for the whole party; anything else takes a place in the
        // unit's own list.
        if (granted) {
            mastered[candidate] = true;
        } else {
            unit._skillList->Add(candidate);
        }
        return candidate;
    }
    return action_ids::kNone;
}

}  // namespace

bool SkillLearning::RollChance(bool eased, bool firstRow, int value, int reference) {
    const int eighthsLeft = kMostPerBattle - GameState::LearnRollCounter;
    // With value 12, reference 15 and two actions learned, the gap is -3, which picks column 7: 44
    // in the first row. Six eighths of that give 33 chances in 256 when eased. The clamp keeps the
    // column between 0 and 20.
    const int gap = std::clamp(value - reference, -kWidestGap, kWidestGap);
    const int chance = kChanceTable[firstRow ? 0 : 1][gap + kWidestGap] * eighthsLeft / kMostPerBattle;
    // Reached without a draw once eight actions are learned. Rounding down brings it sooner for
    // small chances: 1 * 7 / 8 is already 0.
    if (chance <= 0) {
        return false;
    }
    return GameUtil::RandomRange(0, kDraws) < (eased ? chance : 1);
}

int SkillLearning::LearnFromAction(int actionId, int slot, BattleUnit& unit, int reference) {
    return LearnWhilePerforming(actionId, slot, unit, reference, false);
}

int SkillLearning::LearnGrantedFromAction(int actionId, int slot, BattleUnit& unit, int reference) {
    return LearnWhilePerforming(actionId, slot, unit, reference, true);
}

int SkillLearning::LearnFromEntry(int enemySkill, BattleUnit& unit, int reference) {
    const ObservedSkillRow* row = MasterData::FindRow45(enemySkill);
    // An action that the party has learned is ruled out before the roll. The unit's aptitude plays
    // no part, as the roll is always eased and uses the first row.
    if (row == nullptr || GameMain::Progress()._learnedSkills[row->_learnedAction] ||
        !RollChance(true, true, row->_difficulty, reference)) {
        return action_ids::kNone;
    }
    unit._skillList->Add(row->_learnedAction);
    return row->_learnedAction;
}

int SkillLearning::TryLearnLineupPlan(int formation, int reference) {
    if (!HasIndex(MasterData::FormationLearningTable, formation)) {
        return action_ids::kNone;
    }
    bool skips = formation == kFormationWithoutFirstPlan;
    for (const auto& [plan, difficulty] : MasterData::FormationLearningTable[formation]._candidates) {
        if (plan == action_ids::kNone) {
            break;
        }
        // The exchange has to stand first: it clears `skips` on the first entry, so that only this
        // one is passed over.
        if (std::exchange(skips, false) || GameMain::Progress()._learnedExtras[plan] ||
            MasterData::PartyActions[plan]._optionFlags[PartyActionRow::kHeld]) {
            continue;
        }
        // The availability test also rewrites the participants in `GameState`, whether or not the
        // roll then succeeds.
        if (PlanAvailability::IsTableEntryAvailable(plan) && RollChance(true, true, difficulty, reference)) {
            return plan;
        }
    }
    return action_ids::kNone;
}

bool ActionUnlock::TryUnlock(int actionId, int cost, bool boosted) {
    const auto& mastered = GameMain::Progress()._learnedSkills;
    std::vector<int>& unlocked = GameState::IdList;
    // The index test guards the lookup of `mastered[actionId]` below, which is reached only when
    // `unmasterable` is false.
    const bool unmasterable = !HasIndex(mastered, actionId) || actionId == kWeaponStance ||
                              (actionId >= kFirstUnmasterable && actionId <= kLastUnmasterable);
    if (unmasterable || std::ssize(unlocked) >= kMostUnlocksPerBattle || mastered[actionId] ||
        std::ranges::count(unlocked, actionId) > 0 || !RollUnlockChance(cost, boosted)) {
        return false;
    }
    unlocked.push_back(actionId);
    return true;
}

bool ActionUnlock::RollUnlockChance(int cost, bool boosted) {
    // A cost of 4 gives 30 - 7 = 23, so a draw up to 23 succeeds, or up to 34 when boosted. From a
    // cost of 18 on the chance is negative and no draw succeeds.
    const int chance = 30 - 7 * cost / 4;
    return GameUtil::RandomRange(0, kDraws) <= (boosted ? 3 * chance / 2 : chance);
}

}  // namespace ember
