// Effect requests: the battle's one door to its effects, and the stepping and clearing of them.

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effects.h"
#include "battle/rules/view/battle_screen.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

/// Starts an effect of class T as the battle's current one.
template <typename T, typename... Args>
std::shared_ptr<T> Begin(BattleState& state, Args&&... args) {
    // The effect becomes currentEffect before Start runs, so code reached from Start already finds
    // IsEffectIdle false. Beginning a second effect only replaces the pointer; nothing here clears
    // the first from the manager.
    std::shared_ptr<T> effect = state.effectManager->Spawn<T>();
    state.currentEffect = effect;
    effect->Start(std::forward<Args>(args)...);
    return effect;
}

}  // namespace

// Without a screen no manager is made, and RequestEffect then ignores requests while effectManager
// is null. The stage keeps the plain addresses of this state and of the screen's battle field, so
// both must stay in place for as long as the manager uses them.
void BattleState::CreateEffectManager() {
    if (!screen) {
        return;
    }
    BattleScreen& s = *screen;
    effectManager = std::make_shared<BattleEffectManager>(BattleEffectManager::Stage{
        .state = this,
        .marksA = s.overlaySpritesA,
        .marksB = s.overlaySpritesB,
        .unitsA = SideOf(RuleSide::A).combatants,
        .unitsB = SideOf(RuleSide::B).combatants,
        .pool = s.spritePool,
        .backdrop = &s.battleField,
    });
}

void BattleState::RequestEffect(int kind, int sideFlag) {
    // These kinds, and a battle without a manager, return before targets are collected and leave
    // currentEffect as it was. A number with no case, such as 7, does get its targets collected
    // but then falls to the default and begins nothing.
    if (kind == 0 || kind == 8 || kind == 35 || !effectManager) {
        return;
    }
    EffectTargetList primary;
    EffectTargetList secondary;
    // Both lists are collected once for every kind that passes the guard, even for those whose
    // case doesn't use them, so a new case can hand them straight to Begin.
    CollectEffectTargets(static_cast<unsigned>(kind), sideFlag, primary, secondary);
    // Zero means side B and every other value side A, so 1 and -1 choose the same side.
    const EffectSide side = sideFlag != 0 ? EffectSide::A : EffectSide::B;
    switch (kind) {
        case 1:
            BattleSound::Play(94);
            Begin<BattleEffect01>(*this, side, primary, secondary, 0);
            break;
        case 2:
            Begin<BattleEffect02>(*this, secondary);
            break;
        case 3:
            Begin<BattleEffect03>(*this);
            break;
        case 4:
            Begin<BattleEffect04>(*this);
            break;
        case 5:
            Begin<BattleEffect05>(*this);
            break;
        case 6:
            Begin<BattleEffect06>(*this, side, primary);
            break;
        case 9:
            // Unlike the other kinds, this one ends what is running before it begins. The clearing
            // has to come first, since Clear after Begin would hit the new effect as well. With no
            // current effect the manager is left untouched.
            if (currentEffect) {
                effectManager->Clear();
                currentEffect = nullptr;
            }
            Begin<BattleEffect09>(*this);
            break;
        case 10:
            Begin<BattleEffect10>(*this);
            break;
        case 11:
            // Two effects begin together, and the order decides which one the battle waits for:
            // the second call replaces currentEffect, so IsEffectIdle follows BattleEffect11 and
            // takes no notice of when BattleEffect03 ends.
            Begin<BattleEffect03>(*this);
            Begin<BattleEffect11>(*this);
            break;
        case 12:
            Begin<BattleEffect12>(*this, side, primary);
            break;
        case 13:
            Begin<BattleEffect13>(*this, side, primary);
            break;
        case 14:
            Begin<BattleEffect14>(*this);
            break;
        case 15:
            Begin<BattleEffect15>(*this, 0, 0);
            break;
        case 16:
            Begin<BattleEffect16>(*this);
            break;
        case 17:
            Begin<BattleEffect17>(*this);
            break;
        case 18:
            Begin<BattleEffect18>(*this, side, primary);
            break;
        case 19:
            Begin<BattleEffect19>(*this, side, primary);
            break;
        case 21:
            Begin<BattleEffect21>(*this, side, primary);
            break;
        case 22:
            Begin<BattleEffect22>(*this, side);
            break;
        case 23:
            Begin<BattleEffect23>(*this, side);
            break;
        case 24:
            Begin<BattleEffect24>(*this, side, primary, secondary);
            break;
        case 26:
            Begin<BattleEffect26>(*this, side);
            break;
        case 28:
            Begin<BattleEffect28>(*this, side, primary);
            break;
        case 29:
            Begin<BattleEffect29>(*this, side);
            break;
        case 30:
        case 31:
            // The same effect and arguments as kind 1, but without sound 94 being played here.
            Begin<BattleEffect01>(*this, side, primary, secondary, 0);
            break;
        case 32:
            Begin<BattleEffect32>(*this, 0, 0);
            break;
        case 33:
            Begin<BattleEffect33>(*this);
            break;
        case 34:
            Begin<BattleEffect34>(*this, side, primary);
            break;
        case 38:
            Begin<BattleEffect38>(*this);
            break;
        case 40:
            Begin<BattleEffect40>(*this, side, primary);
            break;
        case 45:
            Begin<BattleEffect45>(*this, side, primary);
            break;
        case 46:
            Begin<BattleEffect46>(*this, side);
            break;
        case 47:
            // This is kind 15 with message sequence 107 started and the sound effects stopped
            // beforehand.
            StartSequence(107, 0);
            AudioManager::StopAllSe();
            Begin<BattleEffect15>(*this, 0, 0);
            break;
        case 48:
            Begin<BattleEffect48>(*this);
            break;
        case 49:
            Begin<BattleEffect49>(*this);
            break;
        case 50:
            Begin<BattleEffect50>(*this);
            break;
        case 51:
            Begin<BattleEffect51>(*this);
            break;
        case 52:
            Begin<BattleEffect52>(*this);
            break;
        case 53:
            Begin<BattleEffect53>(*this);
            break;
        case 54:
            Begin<BattleEffect54>(*this);
            break;
        case 55:
            // For side B this kind and the next begin nothing and leave currentEffect alone, so a
            // caller that waits for IsEffectIdle goes on at once if nothing else was current.
            if (side == EffectSide::A) {
                Begin<BattleEffect55>(*this, EffectSide::A, primary);
            }
            break;
        case 56:
            if (side == EffectSide::A) {
                Begin<BattleEffect56>(*this, EffectSide::A, 1, 30);
            }
            break;
        case 90:
            // Reuses the effect of kind 56 with 2 and 16 in place of 1 and 30, and begins it for
            // either side.
            Begin<BattleEffect56>(*this, side, 2, 16);
            break;
        case 99:
            Begin<BattleEffect99>(*this);
            break;
        default:
            break;
    }
}

void BattleState::UpdateEffects() {
    // Stepping comes before the IsDone test, so an effect that finishes in this step makes the
    // battle idle within the same call. The other way round, idle would come one update late.
    if (effectManager) {
        effectManager->RunAll();
    }
    if (currentEffect && currentEffect->IsDone()) {
        currentEffect = nullptr;
    }
}

bool BattleState::IsEffectIdle() const {
    return currentEffect == nullptr;
}

void BattleState::ClearEffects() {
    // Both conditions matter: once currentEffect has been dropped, this does nothing, and whatever
    // the manager still holds is left to RunAll.
    if (effectManager && currentEffect) {
        effectManager->Clear();
        currentEffect = nullptr;
    }
}

// ---- What the effects ask of the rules.

void EffectRules::StartSequence(BattleState& state, int message, int bank) {
    state.StartSequence(message, bank);
}

bool EffectRules::IsSequenceDone(const BattleState& state) {
    return state.IsMessageSequenceDone();
}

void EffectRules::ShowCommandPanels(BattleState& state, bool information, bool pause, bool orders, bool highlight) {
    state.SetPanels(information, pause, orders, highlight);
}

void EffectRules::PrepareActionFromEffect(BattleState& state, int action, EffectSide side) {
    state.PrepareActionFromEffect(action, side);
}

void EffectRules::RetireCombatant(BattleState& state, EffectSide side, int slot) {
    const RuleSide rules = ToRuleSide(side);
    // A combatant already marked as removed is left alone, so an effect may name the same slot
    // again without a second retirement.
    if ((At(state.SideOf(rules).combatants, slot).state & combatant_state::kRemoved) != 0) {
        return;
    }
    if (rules == RuleSide::A) {
        state.RetireCombatantA(slot);
    } else {
        state.RetireCombatantB(slot);
    }
}

void EffectRules::PassFrontLimit(BattleState& state, EffectSide side, int slot) {
    const RuleSide rules = ToRuleSide(side);
    // Either bit alone is enough to stop the call: a combatant that was removed can't pass the
    // front any more, and one that has passed isn't passed twice.
    constexpr int kGone = combatant_state::kRemoved | combatant_state::kPassedFront;
    if ((At(state.SideOf(rules).combatants, slot).state & kGone) != 0) {
        return;
    }
    if (rules == RuleSide::A) {
        state.PassFrontLimitA(slot);
    } else {
        state.PassFrontLimitB(slot);
    }
}

void EffectRules::StartClosing(BattleState& state) {
    state.RollEndingRewards();
}

bool EffectRules::IsClosingDone(BattleState& state) {
    // Asking is not a passive read: every call runs ShowEndingRewards on the state, and a result
    // of 0 counts as done. That is why the state isn't const here, unlike in IsSequenceDone.
    return state.ShowEndingRewards() == 0;
}

// Resolves the first group in three hops: a slot index gives a formation entry, the entry gives a
// run of places in memberIndex, and each place gives an index into combatants. An entry with first
// 12 and liveCount 3 reads memberIndex 12, 13 and 14. The result keeps that order and is empty
// when the side has no groups.
EffectSlots EffectRules::FirstGroupSlots(const BattleState& state, EffectSide side) {
    EffectSlots slots;
    const BattleSide& army = state.SideOf(ToRuleSide(side));
    if (army.groupCount <= 0) {
        return slots;
    }
    const CombatantGroup& group = army.groups[0];
    // slotCount is capped by the array's own size, so a count that is too large can't read past
    // the end.
    for (int g = 0; g < std::min(group.slotCount, static_cast<int>(group.slotIndices.size())); ++g) {
        const int slot = group.slotIndices[static_cast<std::size_t>(g)];
        // A bad slot index skips only that slot; the remaining slots of the group are still read.
        if (slot < 0 || slot >= kSlotCapacity) {
            continue;
        }
        const FormationEntry& entry = army.slots[static_cast<std::size_t>(slot)];
        // The size test keeps the result within kCombatantCapacity, whatever the live counts add
        // up to.
        for (int m = 0; m < entry.liveCount && slots.Size() < kCombatantCapacity; ++m) {
            const int member = entry.first + m;
            // Members run upwards, so once one is past the end the rest of this entry would be
            // too, and the loop stops. A negative first also drops the whole entry, since the loop
            // breaks at m = 0.
            if (member < 0 || member >= kMemberIndexCapacity) {
                break;
            }
            const int index = army.memberIndex[static_cast<std::size_t>(member)];
            // The index is checked before it is used on combatants, so the order of these
            // conditions matters. A combatant that isn't acting, or is already in the list, is
            // passed over.
            if (index >= 0 && index < kCombatantCapacity &&
                army.combatants[static_cast<std::size_t>(index)].IsActing() && !slots.Contains(index)) {
                slots.PushBack(index);
            }
        }
    }
    return slots;
}

int EffectRules::GroupCenterX(BattleState& state, EffectSide side, int group) {
    return state.GroupCenterX(state.SideOf(ToRuleSide(side)), group);
}

int EffectRules::GroupCount(const BattleState& state, EffectSide side) {
    return state.SideOf(ToRuleSide(side)).groupCount;
}

}  // namespace ember
