/*
 * Turns a row of the ally, enemy or plan table into one BattleSkill, so that later rules need not
 * know which table it came from. FromRow picks the table and the loader; each loader copies the
 * shared columns through a template, then adds its own and evens out differences in numbering. The
 * loaders overwrite the object in place, so fields that they skip keep their earlier values. The
 * remaining methods read the loaded kind and category to find a name or to match a school.
 */
#include "battle/units/battle_skill.h"

#include <algorithm>

#include "battle/units/battle_unit.h"
#include "data/master/master_data.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// School n has category n + 5, so these bounds cover schools 1 to 6.
constexpr int kFirstSpellCategory = 6;
constexpr int kLastSpellCategory = 11;

/// Copies what the rows of all three tables have.
template <typename Row>
void LoadCommon(BattleSkill& skill, const Row& row) {
    skill._code = row._accuracy;
    skill._coefA = row._power;
    skill._coefC = row._statScale;
    skill._effectId = row._parameter;
    skill._attributes = row._attributeFlags;
    skill._paramE = row._targetScope;
    skill._paramF = row._area;
    skill._switches[BattleSkill::kHitsAll] = row._autoTarget;
    skill._switches[BattleSkill::kCommitsActor] = row._userStateFlag;
    skill._switches[BattleSkill::kRoundStartCommit] = row._roundStartCommit;
    skill._switches[BattleSkill::kMeetsReactions] = row._stepFlagA;
    skill._switches[BattleSkill::kTriggersHeldB] = row._stepFlagB;
    skill._switches[BattleSkill::kTriggersHeldA] = row._stepFlagC;
    skill._switches[BattleSkill::kShieldFactorHigh] = row._procScaleHigh;
    skill._switchI = row._procScaleLow;
    skill._paramG = row._conditionNumber;
    skill._paramH = row._fieldEffect;
    skill._valueType = row._levelValueKind;
}

/// Copies what the ally and the enemy rows have.
template <typename Row>
void LoadUnitSkill(BattleSkill& skill, const Row& row) {
    LoadCommon(skill, row);
    // Set explicitly because the object may have held a plan before.
    skill._fromPlanTable = false;
    skill._coefB = row._powerScale;
    // The destination sets the count, so the row needs at least four option flags.
    std::copy_n(row._optionFlags.begin(), skill._stepBytes.size(), skill._stepBytes.begin());
    // Enemy rows pass through here too, so the held flag must keep the same position in both row
    // types.
    skill._orderReset = row._optionFlags[AllySkillRow::kHeld];
    skill._orderRule = row._orderRule;
    skill._category = row._category;
    skill._costA = row._costA;
    skill._costB = row._costB;
    skill._flagJ = row._resolverFlag;
}

}  // namespace

BattleSkill& BattleSkill::LoadAllySkill(const AllySkillRow& row) {
    LoadUnitSkill(*this, row);
    _kind = SkillSource::Ally;
    _fromAllyTable = true;
    _allyClass = row._skillType;
    _switches[kSpare] = row._spareFlag;
    _linkIndexA = row._actionKind;
    return *this;
}

BattleSkill& BattleSkill::LoadEnemySkill(const EnemySkillRow& row) {
    LoadUnitSkill(*this, row);
    _kind = SkillSource::Enemy;
    _fromAllyTable = false;
    _switches[kSpare] = false;
    // Enemy and plan rows count action kinds from 1, so a 0 in the row becomes -1, the mark for no
    // handler. Ally rows are stored as they are.
    _linkIndexA = row._actionKind - 1;
    _enemyValue = row._aiTargetRule;
    // A 0 in the row becomes -1, which HasLinkedIndex reads as nothing to learn.
    _linkedIndex = row._learnableSkill - 1;
    return *this;
}

BattleSkill& BattleSkill::LoadPlanRow(const PartyActionRow& row) {
    LoadCommon(*this, row);
    _kind = SkillSource::Plan;
    _fromPlanTable = true;
    // A plan takes its multiplier from here and not from its row, which leaves the power
    // unmultiplied.
    _coefB = 1;
    _linkIndexA = row._actionKind - 1;
    // A plan's flags start at position 1: its row's flag 0 lands in _stepBytes[1], and so on for
    // three flags. Position 0 is not written.
    std::copy_n(row._optionFlags.begin(), _stepBytes.size() - 1, _stepBytes.begin() + 1);
    _orderReset = row._optionFlags[PartyActionRow::kHeld];
    _category = kPlanCategory;
    _planSwitches = row._partyFlags;
    // Replaces the whole structure, so no value of an earlier plan survives.
    _planValues = {._partyCost = row._partyCost,
                   ._positionRoles = row._positionRoles,
                   ._memberRoles = row._memberRoles,
                   ._unarmed = row._extraFlags[0],
                   ._weaponGroupNeeds = row._weaponGroupNeeds,
                   ._schoolNeeds = row._schoolNeeds,
                   ._selectionFlags = row._selectionFlags,
                   ._chanceRate = row._chanceRate,
                   ._rateFlag = row._rateFlag};
    _keepQueued = row._extraFlags[1];
    return *this;
}

BattleSkill BattleSkill::FromRow(SkillSource source, int row) {
    BattleSkill skill;
    switch (source) {
        case SkillSource::Ally:
            return skill.LoadAllySkill(MasterData::AllySkills[row]);
        case SkillSource::Enemy:
            return skill.LoadEnemySkill(MasterData::EnemySkills[row]);
        case SkillSource::Plan:
            return skill.LoadPlanRow(MasterData::PartyActions[row]);
        case SkillSource::None:
            break;
    }
    // A new skill starts out as Ally, so the kind must be set here for GetName to treat it as
    // belonging to no table.
    skill._kind = SkillSource::None;
    return skill;
}

// Message texts count from 1 and actions from 0, so action 0 reads text 1. The id must belong to
// this skill's own table, since only the message category depends on the kind.
std::string BattleSkill::GetName(int actionId) const {
    switch (_kind) {
        case SkillSource::Ally:
            return MessageTable::GetTextInCurrentLanguage(MessageCategory::Skill, actionId + 1);
        case SkillSource::Enemy:
            return MessageTable::GetTextInCurrentLanguage(MessageCategory::EnemySkill, actionId + 1);
        case SkillSource::Plan:
            return MessageTable::GetTextInCurrentLanguage(MessageCategory::PartyAction, actionId + 1);
        case SkillSource::None:
            break;
    }
    return "???";
}

bool BattleSkill::IsCategoryOutside6To11() const {
    // Category 0 and the plan category 12 count as outside too, so a plan is never taken for a
    // spell here.
    return _category < kFirstSpellCategory || _category > kLastSpellCategory;
}

bool BattleSkill::IsCategory(int school) const {
    // School 1 matches category 6 and school 6 matches 11. Keep the argument within 1 to 6: a 7
    // would match the plan category.
    return _category == kFirstSpellCategory + school - 1;
}

bool BattleSkill::MatchesTargetFlag(const BattleUnit& unit) const {
    // Only schools 4 to 6 have such a flag; for any other category the answer is false.
    return (_category == 9 && unit._targetFlag9) || (_category == 10 && unit._targetFlag10) ||
           (_category == 11 && unit._targetFlag11);
}

}  // namespace ember
