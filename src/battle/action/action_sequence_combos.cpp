/*
 * Works out strikes that several units make together and lands each as one hit on the target. The
 * party and formation steps walk the members in the actor's pending commands, add up one value per
 * member and pass the sum to a shared closing method that turns it into damage. The pair step adds
 * a partner's value to the actor's own strike instead. They share the sequence's skill and amount,
 * so the skill's attributes must be set before the attack is prepared.
 */
#include <algorithm>
#include <array>

#include "battle/action/action_sequence.h"
#include "battle/control/game_preset.h"
#include "battle/units/battle_formulas.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/plan_availability.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"

namespace ember {
namespace {

/// The technique with which a member of each formation role joins a formation's strike.
constexpr std::array<int, 6> kActionByRole = {184, 191, 177, 170, 198, 205};
/// The role in which every enemy of a group joins.
constexpr int kEnemyRole = 3;
constexpr int kAllyHeldEntries = 4;
constexpr int kEnemyHeldEntries = 2;

// Half of what a stat has above 19, rounded down: 30 gives 11 / 2 = 5, and 20 or less gives 0.
int Half(int stat) {
    return std::max(stat - 19, 0) / 2;
}

// Level 0 makes no roll at all; level 2 calls RandomRange with the bounds 1 and 7.
int Bonus(int level) {
    return level != 0 ? GameUtil::RandomRange(1, 3 * level + 1) : 0;
}

/// Strength for fists and for the two bows, dexterity otherwise.
int AttackStatFor(const BattleUnit& unit, int group) {
    return group == 5 || group == 7 ? unit.GetStat1() : unit.GetStat0();
}

}  // namespace

// The sum is divided by 4 as an integer before it is weighted, so a sum of 103 with _coefC 2 and
// _coefA 5 gives 2 * 25 + 20 = 70. A sum of 0 still leaves 4 * _coefA.
void ActionSequence::ApplyComboSum(int sum) {
    PrepareAttack();
    Amount = Skill->_coefC * (sum / 4) + 4 * Skill->_coefA;
    Amount = BattleFormulas::Truncate(Target->GetEvadeRate() * static_cast<float>(Amount)) -
             Target->GetSubStateValueDoubled();
    ApplyDamage();
}

// Lets each member in range strike with its strongest entry. Trying a candidate overwrites
// Skill->_attributes, so the attributes of the last entry chosen are kept aside and put back
// before the sum is applied.
void ActionSequence::StepPartyCombo() {
    GamePreset& preset = GameMain::Preset();
    std::vector<int> kinds;
    std::vector<int> groups;
    AttributeFlags chosen;
    int sum = 0;
    int firstSlotValue = 0;
    // What a member chose carries over to a member that finds no entry of its own for the action.
    int kind = -1;
    int type = -1;
    int group = 0;
    const std::vector<int> members = Actor->_pendingCommands;
    for (std::size_t member = 0; member < members.size(); ++member) {
        if (members[member] < 0 || members[member] >= slots::kCount) {
            continue;
        }
        BattleUnit& unit = preset.AllParty.GetMember(members[member]);
        const int entries = unit._isAlly ? kAllyHeldEntries : kEnemyHeldEntries;
        int best = -1;
        for (int entry = 0; entry < entries; ++entry) {
            const int id = unit._slotTable->GetEntryId(entry);
            // The first member is measured with its own entries; later members borrow the slot
            // value of the entry that the first one chose. It must be set before PrepareAttack,
            // which derives AttackValue from it.
            SlotValue = member > 0 ? firstSlotValue : unit.GetSlotEntryValue(entry);
            if (unit._isAlly && !unit._slotTable->IsEntryUsableForRow(ActionId, entry)) {
                continue;
            }
            const int candidate = std::clamp(BattleHelpers::GetKindGroup(id), 0, kAllySkillCount - 1);
            const BattleSkill row = BattleSkill::FromRow(SkillSource::Ally, candidate);
            Skill->_attributes = row._attributes;
            const int stat = AttackStatFor(unit, candidate);
            GameState::ActorStatValue = stat;
            PrepareAttack();
            const int equipValue = unit.GetLevelTableValue(row._valueType);
            int value = candidate != 0
                            ? BattleFormulas::ComputeBaseDamage(row._coefA, row._coefB, row._coefC, equipValue, stat,
                                                                Half(stat), static_cast<float>(AttackValue))
                            : BattleFormulas::ComputeDamageWithRoot(row._coefA, row._coefB, row._coefC, equipValue,
                                                                    stat, Half(stat), unit.GetStat2());
            value += Bonus(unit.GetSkillLevel(row._category));
            // The random bonus is already in the value, so an entry with a lower base can win on
            // its roll; on a tie the earlier entry stays.
            if (value > best) {
                best = value;
                kind = unit._slotTable->GetEntryKind(entry);
                chosen = row._attributes;
                type = row._category;
                if (member == 0) {
                    firstSlotValue = SlotValue;
                }
                group = candidate;
            }
        }
        unit.SetGrowthFlagByType(type);
        kinds.push_back(kind);
        groups.push_back(group);
        sum += best;
    }
    Skill->_attributes = chosen;
    ApplyComboSum(sum);
    // Both lists hold one element per member in range, in member order, so the same index means
    // the same member.
    GameState::ComboList = std::move(kinds);
    GameState::ComboCount = std::move(groups);
}

void ActionSequence::StepFormationCombo() {
    GamePreset& preset = GameMain::Preset();
    if (Actor->_isAlly) {
        PlanAvailability::IsTableEntryAvailable(ActionId);
    } else {
        // Roles left from an earlier action must go first; then each enemy gets role 3, which
        // kActionByRole maps to action 170.
        GameState::EffectTargets._assigned.clear();
        for (const int member : Actor->_pendingCommands) {
            GameState::EffectTargets._assigned[member] = kEnemyRole;
        }
    }
    int sum = 0;
    for (const int member : Actor->_pendingCommands) {
        if (member < 0 || member >= slots::kCount) {
            continue;
        }
        BattleUnit& unit = preset.AllParty.GetMember(member);
        const auto role = GameState::EffectTargets._assigned.find(unit._slotId);
        if (role == GameState::EffectTargets._assigned.end() || role->second < 0 ||
            role->second >= std::ssize(kActionByRole)) {
            continue;
        }
        const int action = kActionByRole[role->second];
        const BattleSkill row = BattleSkill::FromRow(unit._isAlly ? SkillSource::Ally : SkillSource::Enemy, action);
        // Set before the test below, so the sum is applied with the attributes of the last member
        // that had a role, even if the target's match makes that member add nothing.
        Skill->_attributes = row._attributes;
        if (Target->_subState->MatchesAttributeIndex(row._paramG)) {
            continue;
        }
        const int stat = unit.GetStat4();
        GameState::ActorStatValue = stat;
        int value = BattleFormulas::ComputeBase11(row._coefA, row._coefC, unit.GetLevelTableValue(row._valueType), stat,
                                                  Half(stat));
        unit.SetGrowthFlagByType(row._category);
        value += Bonus(unit.GetSkillLevel(row._category));
        sum += value;
    }
    Target->_subState->_markBits = 0;
    ApplyComboSum(sum);
}

// The partner is unit 0, but the entry is the actor's: entry 2 of the actor's slot table gives the
// group and slot value, while stats, equipment level and skill level come from the partner.
void ActionSequence::StepPairCombo() {
    constexpr int kPartnerEntry = 2;
    SlotValue = 0;
    PrepareAttack();
    const int strength = Actor->GetStat0();
    GameState::ActorStatValue = strength;
    const float rate = Target->GetEvadeRate();
    const int guard = Target->GetSubStateValueDoubled();
    Amount =
        BattleFormulas::ComputeDamage(Skill->_coefA, Skill->_coefB - PowerOffset, Skill->_coefC, EquipValue, strength,
                                      Half(strength), guard, static_cast<float>(AttackValue), rate, Bonus(TypeLevel));
    const BattleUnit& partner = *GameMain::Preset().AllUnits[0];
    const int group = BattleHelpers::GetKindGroup(Actor->_slotTable->GetEntryId(kPartnerEntry));
    int value = 0;
    if (group >= 1 && group <= 9) {
        const BattleSkill row = BattleSkill::FromRow(SkillSource::Ally, group);
        const int stat = AttackStatFor(partner, group);
        GameState::ActorStatValue = stat;
        const int half = row._linkIndexA == 2 ? Half(partner.GetStat1()) : Half(partner.GetStat0());
        const int attack =
            BattleFormulas::ReduceByHalfDefense(Actor->GetSlotEntryValue(kPartnerEntry), Target->GetSubStateValue());
        value = BattleFormulas::ComputeDamage(
            row._coefA, row._coefB, row._coefC, partner.GetLevelTableValue(row._valueType), stat, half, guard,
            static_cast<float>(attack), rate, Bonus(partner.GetSkillLevel(row._category)));
    } else {
        const BattleSkill row = BattleSkill::FromRow(SkillSource::Ally, 0);
        const int base = BattleFormulas::ComputeDamageWithRoot(
            row._coefA, row._coefB, row._coefC, partner.GetLevelTableValue(row._valueType), partner.GetStat0(),
            Half(partner.GetStat0()), partner.GetDerivedValue());
        value = BattleFormulas::ComputeScaled(base, Bonus(partner.GetSkillLevel(row._category)), rate, guard);
    }
    value = std::clamp(value, 0, BattleFormulas::kMostDamage);
    // A partner who cannot act adds nothing, though its value has been computed; otherwise a value
    // of 300 adds 600, and ApplyDamage limits the total.
    if (partner.IsFreeToAct() && !partner._status5) {
        Amount += 2 * value;
    }
    ApplyDamage();
}

}  // namespace ember
