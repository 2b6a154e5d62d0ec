/*
 * Carries out the steps of an action that change the target's state: afflictions, stat penalties
 * and boosts, cures, stances, kills by weakness and blows to life. Afflictions, modifiers and
 * cures take bit flags from Skill, while the stances go by ActionId. The steps share Result and
 * Continue: an immunity or a ward rewrites Result and clears Continue, and HasLanded reads Result
 * back to decide whether an effect may follow. StepAttributeStatus is a gate in front of
 * StepInflictStatus, which hands the flags to one of two sets of states.
 */
#include <array>
#include <utility>

#include "battle/action/action_sequence.h"
#include "battle/control/game_preset.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "core/util/game_util.h"

namespace ember {
namespace {

/// The two sets of states that an affliction chooses between by its parameter.
constexpr int kStatusSetA = 6;
constexpr int kStatusSetB = 7;
/// A modifier of this size halves the target's armour instead.
constexpr int kHalvesArmour = 50;
/// The wards that a reaction stance arms, and the counter that replaces them all.
constexpr int kWardA = 172;
constexpr int kWardB = 194;
constexpr int kWardC = 204;
constexpr int kCounterStance = 179;
constexpr int kCounterAll = 230;
/// One-shot stances, each with a flag of its own.
constexpr int kFreeCostStance = 176;
constexpr int kHiddenStance = 180;
constexpr int kEnduringStance = 183;
constexpr int kChargingStance = 211;

// The callers pass the effect id less one, so id 1 gives a divisor of 0; the level then adds
// nothing.
int Divided(int value, int divisor) {
    return divisor == 0 ? 0 : value / divisor;
}

/// The bit of a creature's kind that a weakness of this attribute kind aims at; 0 for none.
int WeaknessBit(int kind) {
    // Kinds 2 to 16 land on bits 4 to 18 and kinds 19 and 20 on the bits of their own number, so
    // no two kinds share a bit: 2 gives 1 << 4, 16 gives 1 << 18, 19 gives 1 << 19. Kinds 17 and
    // 18 fall through to 0.
    if (kind >= 2 && kind <= 16) {
        return 1 << (kind + 2);
    }
    if (kind == 19 || kind == 20) {
        return 1 << kind;
    }
    return 0;
}

/// Whether a creature of the one light may afflict one of the other.
bool Opposes(int actorBits, int targetBits) {
    constexpr int kSun = 1 << UnitSubState::kSunbornBit;
    constexpr int kMoon = 1 << UnitSubState::kMoonbornBit;
    // An actor with both lights opposes a target with either. With a single light it needs the
    // other one in the target, so sun against sun fails, while a target with both is open to
    // either light. An actor with neither opposes nobody.
    if ((actorBits & kSun) != 0 && (actorBits & kMoon) != 0) {
        return (targetBits & (kSun | kMoon)) != 0;
    }
    return ((targetBits & kMoon) != 0 && (actorBits & kSun) != 0) ||
           ((targetBits & kSun) != 0 && (actorBits & kMoon) != 0);
}

}  // namespace

// Refuses the effect but does not leave the calling step: the caller has to return, or test
// HasLanded, afterwards.
void ActionSequence::EndForImmunity() {
    Result->ClearResult();
    Continue = false;
}

bool ActionSequence::HasLanded() const {
    return !Result->_markA && Result->_hit;
}

void ActionSequence::StepInflictStatus() {
    if (Skill->_effectId == kStatusSetA) {
        InflictStatusSetA(Skill->_coefA);
    } else if (Skill->_effectId == kStatusSetB) {
        InflictStatusSetB(Skill->_coefA);
    }
}

void ActionSequence::InflictPetrification() {
    // The first option flag asks for the form that also adds to the party's points.
    if (Target->_isAlly || !Skill->_stepBytes[0]) {
        Target->ApplyStatus1Effect();
    } else {
        Target->ApplyCountedStatus1Effect();
    }
}

// Walks the table in order, so one skill can inflict several states: 0x0A gives status 5 first,
// then status 4. Bits 0x04 and 0x40 share both immunity and effect; 0x08 and 0x10 share an
// immunity but set different states.
void ActionSequence::InflictStatusSetA(int flags) {
    Result->_value = value_codes::kNothing;
    BattleUnit& target = *Target;
    const struct {
        int bit;
        bool immune;
    } entries[] = {
        {0x02, target._immuneStatus5},  {0x04, target._immuneStatus1}, {0x08, target._immuneStatus34},
        {0x10, target._immuneStatus34}, {0x20, target._immuneStatus2}, {0x40, target._immuneStatus1},
        {0x80, target._immuneKnockOut},
    };
    for (const auto& entry : entries) {
        if ((flags & entry.bit) == 0) {
            continue;
        }
        if (entry.immune) {
            EndForImmunity();
        }
        // An immunity has no return of its own above; this test, on the Result just cleared,
        // decides whether the later flags are tried. It also keeps a blow that missed from
        // afflicting anything.
        if (!HasLanded()) {
            return;
        }
        switch (entry.bit) {
            case 0x02:
                target.ApplyStatus5();
                break;
            case 0x04:
            case 0x40:
                InflictPetrification();
                break;
            case 0x08:
                target.ApplyStatus4(TypeLevel);
                break;
            case 0x10:
                target.ApplyStatus3(TypeLevel);
                break;
            case 0x20:
                target.ApplyStatus2(TypeLevel);
                break;
            default:
                target.ApplyKnockOutEffect();
                break;
        }
    }
}

void ActionSequence::InflictStatusSetB(int flags) {
    Result->_value = value_codes::kNothing;
    BattleUnit& target = *Target;
    // The first entry is a mask of two bits: 0x01, 0x02 or both give condition C once. Bit 0x10
    // has no entry and does nothing here.
    const int bits[] = {0x03, 0x04, 0x08, 0x20, 0x40, 0x80};
    for (const int bit : bits) {
        if ((flags & bit) == 0) {
            continue;
        }
        // The entries up to 0x08 are the three conditions, which share one immunity. For 0x20, a
        // target that does not use the level B action counts as immune too.
        const bool immune = bit <= 0x08   ? target._immuneConditions
                            : bit == 0x20 ? !target._usesLevelBAction || target._immuneStatus5
                            : bit == 0x40 ? target._immunePoison
                                          : target._immuneExtraStatus;
        if (immune) {
            EndForImmunity();
        }
        if (!HasLanded()) {
            return;
        }
        switch (bit) {
            case 0x03:
                target.ApplyConditionC(TypeLevel);
                break;
            case 0x04:
                target.ApplyConditionB(TypeLevel);
                break;
            case 0x08:
                target.ApplyConditionA(TypeLevel);
                break;
            case 0x20:
                target.ApplyStatus5ForLevelBAction();
                break;
            case 0x40:
                target.ApplyPoison();
                break;
            default:
                target.ApplyExtraStatus();
                break;
        }
    }
}

void ActionSequence::StepSetModifiers() {
    // TypeLevel 100 with effect id 3 gives 100 / 2 = 50, which bit 0x01 turns into halved armour;
    // with id 5 it gives 25, stored as a plain number. The special case is for armour alone: a
    // stat takes 50 as its penalty.
    const int value = Divided(TypeLevel, Skill->_effectId - 1);
    const int flags = Skill->_coefA;
    if ((flags & 0x01) != 0) {
        if (value == kHalvesArmour) {
            Target->_subState->_pendingArmourHalved = true;
        } else {
            Target->_subState->_pendingValues[0] = value;
        }
    }
    // Bits 0x02 to 0x80 stand for stats 6 down to 0.
    for (int stat = 0; stat < BattleUnit::kStatCount; ++stat) {
        // Stat 0 answers to 0x80, stat 1 to 0x40 and so on. StepRaiseStats pairs them differently
        // (0x40 is stat 4 there), so flags cannot be carried over from one step to the other.
        if ((flags & (0x80 >> stat)) != 0) {
            Target->_stats[stat].SetPendingPenalty(value);
        }
    }
}

void ActionSequence::StepRaiseStats() {
    // The skill's _code is a base that does not depend on level: _code 5, TypeLevel 30 and effect
    // id 4 give 5 + 30 / 3 = 15.
    const int amount = Skill->_code + Divided(TypeLevel, Skill->_effectId - 1);
    const int flags = Skill->_coefA;
    if ((flags & 0x04) != 0) {
        Target->AdvanceHardening(TypeLevel);
    }
    if ((flags & 0x08) != 0) {
        Target->_subState->_decayA += amount;
    }
    // Bits 0x10 to 0x80 raise speed, stamina, magic and strength.
    constexpr std::array<std::pair<int, int>, 4> kRaised = {{{0x10, 2}, {0x20, 3}, {0x40, 4}, {0x80, 0}}};
    for (const auto& [bit, stat] : kRaised) {
        if ((flags & bit) != 0) {
            Target->_stats[stat].AddModifier(amount);
        }
    }
}

// Counters, stat modifiers and temporary values are cleared in any case; the flags choose which
// states are lifted besides. They come from _effectId here, not from _coefA as in the affliction
// steps.
void ActionSequence::StepCure() {
    BattleUnit& target = *Target;
    target._conditionCounter = 0;
    target._statusCounter = 0;
    target._hardeningShown = false;
    target._subState->_display = 0;
    for (Stat& stat : target._stats) {
        stat.ClearModifiers();
    }
    target._subState->ClearTemporary();
    const int flags = Skill->_effectId;
    if ((flags & 0x01) != 0) {
        target._isPoisoned = false;
    }
    if ((flags & 0x02) != 0) {
        // Must be asked before the two conditions are dropped below, since _conditionB is part of
        // the test.
        if (target._conditionB || target.GetConditionLevel() == ConditionLevel::DeepC) {
            GameMain::Preset().FlowManager->CancelInterruptibleActions(target._slotId);
        }
        target._conditionA = false;
        target._conditionB = false;
    }
    if ((flags & 0x04) != 0) {
        target._status3 = false;
        target._status4 = false;
    }
    if ((flags & 0x08) != 0) {
        target._status2 = false;
    }
    if ((flags & 0x10) != 0) {
        target._status1 = false;
    }
    if ((flags & 0x20) != 0) {
        target._extraStatus = false;
    }
}

// More than a question: when state 219 is set, it also marks the blow as not landed, so that
// HasLanded fails, and clears Continue. Callers return at once on true and leave Result as it was
// set here.
bool ActionSequence::IsProtectedByWard() {
    if (!Target->_reaction->GetState219()) {
        return false;
    }
    Result->_value = value_codes::kNothing;
    Result->_hit = false;
    Result->_markA = true;
    Result->_eventSlotD = slots::kNone;
    Continue = false;
    return true;
}

void ActionSequence::StepArmReaction() {
    if (IsProtectedByWard()) {
        return;
    }
    if (!Target->CanAct()) {
        return EndForImmunity();
    }
    ReactionState& reaction = *Target->_reaction;
    // Stage 2 moves on to 3 for whatever action arrives, even one that the switch below does not
    // know.
    if (reaction._stage == 2) {
        reaction._stage = 3;
    }
    switch (ActionId) {
        case kFreeCostStance:
            Target->_isHelpless = true;
            Target->_affinity.Apply(1, PriorityValue::kOverride);
            break;
        case kHiddenStance:
            Target->_isUntargetable = true;
            Target->_affinity.ClearValue();
            break;
        case kEnduringStance:
            Target->_fatalBlowGuard = true;
            Target->_affinity.Apply(2, PriorityValue::kOverride);
            break;
        case kChargingStance:
            Target->_excludedMark = true;
            Target->_affinity.ClearValue();
            break;
        default:
            break;
    }
}

void ActionSequence::StepStartReaction() {
    if (IsProtectedByWard()) {
        return;
    }
    ReactionState& reaction = *Target->_reaction;
    switch (ActionId) {
        case kWardA:
            return reaction.SetState172(true);
        case kCounterStance:
            return reaction.SetState179(true);
        case kWardB:
            return reaction.SetState194(true);
        case kWardC:
            return reaction.SetState204(true);
        case kCounterAll:
            // State 230 takes the place of the other four, so they go off together. A further ward
            // would need a place in this chain, or it would stay on beside 230.
            reaction._state172 = reaction._state194 = reaction._state204 = reaction._state179 = false;
            reaction._state230 = true;
            return;
        default:
            return;
    }
}

void ActionSequence::StepAttributeStatus() {
    if (Opposes(Actor->_subState->_statusBits, Target->_subState->_statusBits)) {
        StepInflictStatus();
    } else {
        EndForImmunity();
    }
}

void ActionSequence::StepWeaknessKill() {
    if (!HasLanded()) {
        return;
    }
    const int bit = WeaknessBit(Skill->_effectId);
    // Called before the kinds are compared, so it receives the bit even if the target does not
    // match, and 0 for an unknown kind. A bit of 0 then leaves at the comparison below.
    Target->_subState->MarkIfStatus(bit);
    if (Target->IsHpEmpty()) {
        Target->_subState->_markBits = 0;
    }
    if ((bit & Target->_subState->_statusBits) == 0) {
        return;
    }
    // The higher this rate, the likelier the kill: a value of 30 gives 70, and a roll of 70 or
    // less knocks the target out.
    ResistRate = 100 - Target->_subState->GetValue();
    if (GameUtil::RandomRange(0, 100) <= ResistRate) {
        Target->ApplyKnockOutEffect();
        Result->_value = value_codes::kDefeated;
    }
    if (!Target->CanAct()) {
        Continue = false;
    }
    // Reached by a matching target whether or not the roll succeeded; it replaces the 0 set above
    // for empty HP.
    Target->_subState->_markBits = 1;
    Result->_subStateBits = 1;
}

// On true it has already reset the target's round values and ended the blow, so the caller has
// nothing left to do but return.
bool ActionSequence::IsImmuneTo(bool immunity) {
    if (!immunity) {
        return false;
    }
    Target->_subState->ResetRound();
    EndForImmunity();
    Result->_eventSlotD = slots::kNone;
    return true;
}

void ActionSequence::StepLifeStrike() {
    // Immunity comes first, so its reset happens even for a blow that did not land.
    if (IsImmuneTo(Target->_immuneKnockOut) || !HasLanded()) {
        return;
    }
    Result->_value = value_codes::kLifeStruck;
    Target->LoseLife(Target->_isAlly ? 1 : 100);
}

void ActionSequence::StepRandomStatus() {
    if (IsImmuneTo(Target->_immuneConditions) || !HasLanded()) {
        return;
    }
    // Rolls 0 and 1 both reach the default, which makes condition C likelier than A or B.
    switch (GameUtil::RandomRange(0, 4)) {
        case 2:
            Target->ApplyConditionB(TypeLevel);
            break;
        case 3:
            Target->ApplyConditionA(TypeLevel);
            break;
        default:
            Target->ApplyConditionC(TypeLevel);
            break;
    }
}

}  // namespace ember
