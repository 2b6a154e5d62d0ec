/*
 * Applies the side effects that a skill's effect row describes. The row is looked up by the
 * skill's effect number, then handed on in turn to set statuses on the target, lower the target's
 * stats and raise the actor's. Statuses and stat changes must first beat a resistance roll, while
 * the actor's growth needs none and is held to once by a flag on the flow manager.
 */
#include "battle/action/action_sequence.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

/// The defence value of a row that halves the target's armour instead.
constexpr int kHalvesArmour = 50;
/// The actor's stats that a row raises, in the row's order.
constexpr std::array<int, 4> kGrowingStats = {0, 4, 3, 2};
constexpr int kGrowthScale = 4;

// The order is the index into _conditionRequests, so moving a name makes it read another request.
enum Request {
    kKnockOut,
    kPetrify,
    kStatus2,
    kReorder,
    kBlind,
    kConditionC,
    kPoison,
    kStun,
    kStunCaster,
    kConditionA,
};

}  // namespace

// A resistance of 30 is overcome by rolls of 30 and up; 0 or less always gives way and more than
// 100 never does. The rate stays in ResistRate.
bool ActionSequence::OvercomesResistance(int resistance) {
    ResistRate = resistance;
    return GameUtil::RandomRange(0, 100) >= ResistRate;
}

void ActionSequence::StepEffectRow() {
    const int index = Skill->_effectId;
    // Effect numbers start at 1, so 0 means no effect and the last valid number equals the table's
    // size.
    if (index <= 0 || index > std::ssize(MasterData::ActionEffectTable)) {
        return;
    }
    const ActionEffectRow row = MasterData::ActionEffectTable[index - 1];
    Target->_subState->MarkIfStatus(row.GetMask());
    if (Target->IsHpEmpty()) {
        Target->_subState->_markBits = 0;
    }
    ApplyRowStatuses(row);
    ApplyRowStatChanges(row);
    ApplyRowGrowth(row);
}

void ActionSequence::ApplyRowStatuses(const ActionEffectRow& row) {
    const auto& requests = row._conditionRequests;
    const int type = Actor->GetSlotId();
    BattleUnit& target = *Target;
    // The roll stands last in each test, so a request that is absent or pointless uses no random
    // number and leaves ResistRate alone.
    if (requests[kKnockOut] && target.GetHpState() != hp_bands::kEmpty &&
        OvercomesResistance(target.GetBlendPlusStat3SubValue10(type))) {
        target.ApplyKnockOutEffect();
        if (target.IsHpEmpty()) {
            Result->_value = value_codes::kDefeated;
            // Ends the run, but the remaining requests of this row are still tried.
            Continue = false;
        }
    }
    if (requests[kPetrify] && !target._status1 && OvercomesResistance(target.GetBlendPlusStat3Plus10(type))) {
        target.ApplyStatus1Effect();
        target._passThroughA = target._status1;
    }
    if (requests[kStatus2] && OvercomesResistance(target.GetBlendPlusStat3(type))) {
        target.ApplyStatus2(TypeLevel);
    }
    if (requests[kReorder] && OvercomesResistance(target.GetStatBlend(type))) {
        SkipWakeUp = true;
        target.ApplyStatus3(TypeLevel);
    }
    if (requests[kBlind] && !target._extraStatus && OvercomesResistance(target.GetBlendPlusSubValue(type))) {
        target.ApplyExtraStatus();
        if (!target._immuneExtraStatus) {
            Result->_statusA = true;
        }
    }
    if (requests[kConditionC] && OvercomesResistance(target.GetBlendPlusStat5(type))) {
        target.ApplyConditionC(TypeLevel);
    }
    if (requests[kPoison] && !target._isPoisoned && OvercomesResistance(target.GetStatBlend(type))) {
        target.ApplyPoison();
    }
    if (requests[kStun] && !target._status5 && OvercomesResistance(target.GetBlendPlusSubValue(type))) {
        target.ApplyStatus5();
    }
    if (requests[kStunCaster] && OvercomesResistance(target.GetBlendPlusSubValue10(type))) {
        target.ApplyStatus5ForLevelBAction();
    }
    if (requests[kConditionA] && OvercomesResistance(target.GetBlendPlusStat5(type))) {
        target.ApplyConditionA(TypeLevel);
    }
    if (row._markActor) {
        Actor->_isUntargetable = true;
    }
}

void ActionSequence::ApplyRowStatChanges(const ActionEffectRow& row) {
    // One roll decides for all the stats and the defence together.
    if (!row.HasStatModifiers() || !OvercomesResistance(Target->GetBlendChance(Actor->GetSlotId()))) {
        return;
    }
    for (int stat = 0; stat < BattleUnit::kStatCount; ++stat) {
        if (row._statModifiers[stat] > 0) {
            Target->_stats[stat].SetPendingPenalty(row._statModifiers[stat]);
        }
    }
    // The entry after the stats is for defence. 50 is a signal to halve, while 30 would be stored
    // as a plain pending value.
    const int defence = row._statModifiers[BattleUnit::kStatCount];
    if (defence == kHalvesArmour) {
        Target->_subState->_pendingArmourHalved = true;
    } else if (defence > 0) {
        Target->_subState->_pendingValues[0] = defence;
    }
}

void ActionSequence::ApplyRowGrowth(const ActionEffectRow& row) {
    BattleFlowManager& flow = *GameMain::Preset().FlowManager;
    if (flow._actionFlag) {
        return;
    }
    // Set even if the row raises nothing, so later calls return early until the flag is cleared.
    flow._actionFlag = true;
    for (std::size_t i = 0; i < kGrowingStats.size(); ++i) {
        // A bonus of 2 adds 8; the second bonus goes to stat 4, as kGrowingStats orders them.
        const int growth = row._statBonuses[i] * kGrowthScale;
        if (growth >= 1) {
            Actor->_stats[kGrowingStats[i]].AddModifier(growth);
        }
    }
}

}  // namespace ember
