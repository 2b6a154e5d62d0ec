/*
 * Chooses a unit's action id from the party's plan, the round tactic, the unit's own mode and what
 * it can pay for. ChooseAutomaticAction asks the plan first and takes action_ids::kNone as no
 * answer; after that the automatic flag, the tactic, the position's role and the mode are tried in
 * that order. ChooseSchoolAction tries the unit's own school, then its strongest ones, and ends in
 * action_ids::kGuard when the cost can't be met, so some callers read kGuard as "no spell found".
 * Weapon choices start from entry 0 of _slotTable.
 */
#include <algorithm>
#include <iterator>

#include "battle/action/action_sequence.h"
#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

constexpr int kModeWeapons = 1;
/// Modes 2 to 7 each keep to one school.
constexpr int kFirstSchoolMode = 2;
constexpr int kModeMixed = 8;
constexpr int kModeInnate = 9;

constexpr int kNoPlan = -1;
/// The plan in which every member fights as it would without one.
constexpr int kFreeForAllPlan = 11;
/// The plan whose members all cast spells.
constexpr int kChorusPlan = 48;
/// The stored action kind of the plans that wait for the enemy to strike.
constexpr int kHeldPlanKind = 51;
/// A plan's role for a position that stands back.
constexpr int kRoleActs = 1;
/// An aim of this level always follows the skill's own rule.
constexpr int kSureAim = 4;
constexpr int kRoleGuards = 2;

bool CoinFlip() {
    // RandomRange leaves out its upper bound, so this draws 0 or 1.
    return GameUtil::RandomRange(0, 2) == 0;
}

bool TacticIs(int kind) {
    // Only the front tactic counts. With an empty list every kind answers false, so units neither
    // defend nor go all out.
    const std::vector<RoundTactic>& tactics = GameMain::Preset()._roundTactics;
    return !tactics.empty() && tactics.front()._tacticKind == kind;
}

/// Not a school for the modes that keep to none.
int SchoolOfMode(int autoMode) {
    // Mode 2 gives schools::kFirst and mode 7 the fifth school after it. Other modes give numbers
    // that callers must test with schools::IsSchool before use.
    return autoMode - kFirstSchoolMode + schools::kFirst;
}

const PartyActionRow& CurrentPlan() {
    return MasterData::PartyActions[GameState::ActionSubjectIndex];
}

float Reserve(const Gauge& points) {
    // The added one keeps an empty gauge with a maximum of 0 from dividing by zero. It also means
    // a full gauge stays below 1: 9 of 9 gives 0.9, 99 of 99 gives 0.99.
    return static_cast<float>(points.GetCurrent()) / static_cast<float>(points.GetMax() + 1);
}

}  // namespace

int BattleUnit::ChooseAutomaticAction() {
    if (const int action = ChooseByPlan(); action != action_ids::kNone) {
        return action;
    }
    if (_isAutomatic) {
        return ChooseAutomaticPlanAction();
    }
    if (TacticIs(RoundTactic::kDefend)) {
        return ChooseDefensively();
    }
    // Reached only when the tactic isn't kDefend, so a guarding role can't override
    // ChooseDefensively for a unit low on Hp.
    if (GetPlanSlotMode() == kRoleGuards && !schools::IsSchool(SchoolOfMode(_autoMode))) {
        return action_ids::kGuard;
    }
    return ChooseByMode();
}

// Returns action_ids::kNone where the plan has no say, which sends ChooseAutomaticAction on to its
// later rules. The order of the tests is the order of precedence.
int BattleUnit::ChooseByPlan() const {
    const int plan = GameState::ActionSubjectIndex;
    const int school = SchoolOfMode(_autoMode);
    const bool isCaster = schools::IsSchool(school);
    const bool defends = TacticIs(RoundTactic::kDefend);
    // Must come before the reads of CurrentPlan below, since kNoPlan is -1 and no valid row index.
    if (plan == kNoPlan) {
        if (!isCaster) {
            return action_ids::kNone;
        }
        return defends ? action_ids::kGuard : ChooseByMode();
    }

    // Forced casting outranks both the defend tactic and a held plan, but has no effect without a
    // plan, because that case has already returned.
    const bool mustCast = GameState::ForceLevelBActions && _slotId != 1 && _slotId != 2;
    if (mustCast || (plan == kChorusPlan && _isAutomatic)) {
        return isCaster ? ChooseSchoolAction(school) : ChooseBestSchoolAction();
    }
    if (!isCaster) {
        if (plan != kFreeForAllPlan) {
            return action_ids::kNone;
        }
        return defends ? ChooseDefensively() : ChooseByMode();
    }
    if (_isAutomatic && CurrentPlan()._actionKind == kHeldPlanKind) {
        return action_ids::kGuard;
    }
    if (_isAutomatic && plan != kFreeForAllPlan) {
        return ChooseSchoolAction(school);
    }
    // Left here are casters that aren't automatic, and automatic ones in the free-for-all plan.
    if (!defends) {
        return ChooseByMode();
    }
    // A defending caster drops its guard only in the lowest Hp band, the same turning point as in
    // ChooseDefensively.
    return GetHpState() == hp_bands::kLow ? ChooseSchoolAction(school) : action_ids::kGuard;
}

int BattleUnit::ChooseAutomaticPlanAction() {
    if (CurrentPlan()._actionKind == kHeldPlanKind) {
        return ActionSequence::ChooseBestSlotForUnit(*this);
    }
    return ActionSequence::ChooseSlotForForm(*this);
}

int BattleUnit::GetPlanSlotMode() const {
    if (GameState::ActionSubjectIndex == kNoPlan) {
        return kRoleActs;
    }
    // The slot is checked before it indexes _positionRoles, which covers field positions only.
    // Slots past them count as guarding.
    return _slotId >= slots::kFieldPositions ? kRoleGuards : CurrentPlan()._positionRoles[_slotId];
}

int BattleUnit::ChooseDefensively() const {
    // Only a unit with its back to the wall strikes out.
    if (GetHpState() != hp_bands::kLow) {
        return action_ids::kGuard;
    }
    if (_autoMode == kModeMixed && !CoinFlip()) {
        // kGuard here means that no spell could be paid for, so the unit falls through to its
        // basic attack rather than wasting the turn.
        if (const int spell = ChooseBestSchoolAction(); spell != action_ids::kGuard) {
            return spell;
        }
    }
    return GetBasicAttack();
}

// The all-out tactic swaps the plain choice of each mode for one from the skill lists. A mode
// outside 1 to 9 yields action_ids::kNone.
int BattleUnit::ChooseByMode() const {
    const bool allOut = TacticIs(RoundTactic::kAllOut);
    if (const int school = SchoolOfMode(_autoMode); schools::IsSchool(school)) {
        return allOut ? ChooseFromSecondList(school) : ChooseSchoolAction(school);
    }
    switch (_autoMode) {
        case kModeWeapons:
            return allOut ? ChooseFromSkillList() : GetBasicAttack();
        case kModeMixed:
            return ChooseForMode8();
        case kModeInnate:
            return allOut ? ChooseFromSkillList() : ChooseForMode9();
        default:
            return action_ids::kNone;
    }
}

int BattleUnit::ChooseForMode8() const {
    const bool knowsMagic = _skillLevelsB.Max() > 0;
    if (!TacticIs(RoundTactic::kAllOut)) {
        return knowsMagic && CoinFlip() ? ChooseBestSchoolAction() : GetBasicAttack();
    }
    // Three times in four it spends the points of which it has more left.
    const bool contrary = GameUtil::RandomRange(0, 4) == 0;
    // Comparing with contrary flips the choice one time in four. With A at 30 of 59 (0.5) and B at
    // 10 of 39 (0.25), the skill list is used unless contrary is drawn. On a tie the first test is
    // false, so B is the usual choice.
    if ((Reserve(_pointsA) > Reserve(_pointsB)) != contrary) {
        return ChooseFromSkillList();
    }
    return knowsMagic ? _secondSkillList->ChooseDefault(*this) : GetBasicAttack();
}

int BattleUnit::ChooseForMode9() const {
    std::vector<int> actions = GetAffordableInnateActions();
    // Added without a cost check, so the list holds at least one action and the index drawn below
    // has something to point at.
    actions.push_back(BattleHelpers::GetKindGroup(_slotTable->GetEntryId(0)));
    return actions[BattleHelpers::FlipForIndex(static_cast<int>(actions.size()))];
}

std::vector<int> BattleUnit::GetAffordableInnateActions() const {
    std::vector<int> actions;
    for (int action = action_ids::kFirstInnate; action <= action_ids::kLastInnate; ++action) {
        if (CanPayCostA(action)) {
            actions.push_back(action);
        }
    }
    return actions;
}

int BattleUnit::ChooseFromSkillList() const {
    return _skillList->ChooseForWeapon(_slotTable->GetEntryId(0), *this);
}

int BattleUnit::ChooseFromSecondList(int school) const {
    const int spell = _secondSkillList->ChooseForKind(school, *this);
    // When the school offers nothing, the second list's default choice takes over, which isn't
    // tied to the school asked for.
    return spell != action_ids::kGuard ? spell : _secondSkillList->ChooseDefault(*this);
}

int BattleUnit::GetBasicAttack() const {
    return _slotTable->GetEntryGroup(0);
}

int BattleUnit::ChooseSchoolAction(int school) const {
    const int spell = BattleHelpers::GetSchoolAction(school);
    // Both a level in the school and enough points are needed. The fallback may answer with a
    // different school, or with a guard.
    return _skillLevelsB.OfSchool(school) > 0 && CanPayCostB(spell) ? spell : ChooseBestSchoolAction();
}

int BattleUnit::ChooseBestSchoolAction() const {
    const int first = _skillLevelsB._groupA.StrongestKind();
    const int second = _skillLevelsB._groupB.StrongestKind();
    // A strongest kind of 0 means the group has no school to offer.
    if (first == 0 && second == 0) {
        return action_ids::kGuard;
    }
    // The coin is flipped only when both groups have a school; otherwise the one that has is
    // taken.
    const bool takesFirst = second == 0 || (first != 0 && CoinFlip());
    const int spell = BattleHelpers::GetSchoolAction(takesFirst ? first : second);
    // The cost is checked after the draw and the other group isn't tried, so an unaffordable pick
    // ends in a guard.
    return CanPayCostB(spell) ? spell : action_ids::kGuard;
}

std::vector<int> BattleUnit::ListWeaponActions() const {
    // The first entry goes in without a usability test, so the callers that pick at random never
    // get an empty list.
    std::vector<int> actions = {BattleHelpers::GetKindGroup(_slotTable->GetEntryId(0))};
    std::ranges::copy_if(_slotTable->GetEntryActions(0), std::back_inserter(actions),
                         [this](int action) { return CanUseAction(action); });
    std::ranges::copy(_skillList->GetUsableOfEquipType(_slotTable->GetEntryKindGroup(0), *this),
                      std::back_inserter(actions));
    return actions;
}

int BattleUnit::ChooseRandomAction() const {
    return BattleHelpers::PickAtRandom(ListWeaponActions());
}

int BattleUnit::ChooseRandomActionAll() const {
    std::vector<int> actions = ListWeaponActions();
    std::ranges::copy(_secondSkillList->GetUsableActions(*this), std::back_inserter(actions));
    return BattleHelpers::PickAtRandom(actions);
}

int BattleUnit::ChooseHeldItemGroup() const {
    // Draws entry 0 or 1 with even odds.
    return _slotTable->GetEntryGroup(GameUtil::RandomRange(0, 2));
}

bool BattleUnit::DrawAimByRule() const {
    const int roll = GameUtil::RandomRange(0, 4);
    // The roll is 0 to 3. Level 4 passes on every roll, level 3 on two of four, level 2 on one of
    // four, and level 1 or lower never.
    const int limit = _enemyParam == kSureAim ? kSureAim : _enemyParam - 1;
    return roll < limit;
}

}  // namespace ember
