#include <algorithm>
#include <array>
#include <span>

#include "battle/action/action_resolver.h"
#include "battle/units/battle_unit.h"
#include "data/battle/scene_request.h"

namespace ember {
namespace {

using enum ActionStep;

/// The kinds that play one list of steps on each target. The checks come first: whether the action touches the
/// target, the target's answer, then its shield (the short form leaves the shield out).
struct ChainKind {
    int _kind = 0;
    bool _opening = false;
    bool _shield = false;
    std::array<ActionStep, 2> _steps{};
    int _stepCount = 0;
};

constexpr std::array kChainKinds = {
    ChainKind{0, true, true, {HitRateA, Stat0Damage}, 2},
    ChainKind{1, true, true, {HitRateB, Stat0Damage}, 2},
    ChainKind{2, true, true, {HitRateC, Stat1Damage}, 2},
    ChainKind{3, true, true, {HitRateE, Stat0DerivedDamage}, 2},
    ChainKind{5, false, false, {HitCheck, FixedDamage}, 2},
    ChainKind{6, true, true, {MixedDamage}, 1},
    ChainKind{7, true, true, {CostScaledDamage}, 1},
    ChainKind{8, true, true, {HpScaledDamage}, 1},
    ChainKind{9, true, true, {LostHpDamage}, 1},
    ChainKind{10, false, false, {MaxHpHealing}, 1},
    ChainKind{11, false, false, {HitCheck, FixedDamage}, 2},
    ChainKind{12, true, true, {Stat4Damage}, 1},
    ChainKind{13, true, true, {SplitDamage}, 1},
    ChainKind{24, true, false, {EffectRateC, MaxHpDamage}, 2},
    ChainKind{31, true, true, {Stat4Damage}, 1},
    ChainKind{33, true, true, {HitRateF, DefenceStatDamage}, 2},
    ChainKind{41, true, true, {MaxHpPowerDamage}, 1},
};

const ChainKind* FindChain(int kind) {
    const auto found = std::ranges::find(kChainKinds, kind, &ChainKind::_kind);
    return found == kChainKinds.end() ? nullptr : &*found;
}

constexpr int kFixedHitKindA = 5;
constexpr int kFixedHitKindB = 11;
/// A fixed hit of this power is only shown; it strikes nobody.
constexpr int kShownOnly = 2;
constexpr int kCounterKind = 23;
constexpr int kSureHitKind = 36;
constexpr int kNothingKind = 39;
/// The counters that strike; the other counters only show themselves.
constexpr int kCounterA = 179;
constexpr int kCounterB = 230;
/// The flurry, whose strikes grow with the actor's skill.
constexpr int kFlurry = 170;
constexpr int kMostExtraStrikes = 9;
/// The school that a counter's blow counts as.
constexpr int kCounterSchool = 13;

}  // namespace

void ActionResolver::BuildHandlerTable() {
    _handlers.fill(nullptr);
    for (const ChainKind& chain : kChainKinds) {
        _handlers[chain._kind] = &ActionResolver::HandleChain;
    }
    _handlers[kCounterKind] = &ActionResolver::HandleCounter;
    _handlers[kSureHitKind] = &ActionResolver::HandleNothing;
    _handlers[kNothingKind] = &ActionResolver::HandleNothing;
}

void ActionResolver::HandleChain() {
    PlayChain(Skill->_linkIndexA);
}

void ActionResolver::PlayChain(int kind) {
    const ChainKind* chain = FindChain(kind);
    if (chain == nullptr) {
        return;
    }
    if ((kind == kFixedHitKindA || kind == kFixedHitKindB) && Skill->_coefA == kShownOnly) {
        return;
    }
    if (ActionId == kFlurry && kind == 13) {
        const int extra = std::min(Actor->GetSkillLevel(Skill->_category) / 5, kMostExtraStrikes);
        Skill->_coefB = extra + 1;
    }
    if (chain->_opening) {
        Sequence.Add(HitCheck);
        Sequence.Add(Reaction);
        if (chain->_shield) {
            Sequence.Add(ShieldCheck);
        }
    }
    for (const ActionStep step : std::span(chain->_steps).first(chain->_stepCount)) {
        Sequence.Add(step);
    }
    Sequence.Add(End);
    PlayTargets();
    Sequence.ClearSteps();
}

void ActionResolver::PlayTargets() {
    for (BattleUnit* unit : Targets) {
        if (unit == nullptr || !unit->IsPresent()) {
            continue;
        }
        Sequence.Target = unit;
        Sequence.PlayOnTarget();
        if (!Sequence.Skipped) {
            RecordTarget(*unit);
        }
    }
}

void ActionResolver::RecordTarget(BattleUnit& unit) {
    const int kind = Skill->_linkIndexA;
    Popup->_unitId = unit._slotId;
    if (Sequence.BaseValueOnly && kind >= 0 && kind <= 2) {
        Result->AddOrMergeTarget(*Popup);
    } else {
        Result->AddTarget(*Popup);
    }
}

void ActionResolver::HandleCounter() {
    if (ActionId == kCounterA || ActionId == kCounterB) {
        Result->_skillName.clear();
        Result->_actorName.clear();
        Skill->_coefA = 0;
        PlayChain(12);
        Actor->_counterPending = false;
        Skill->_category = kCounterSchool;
        return;
    }
    Sequence.Add(End);
    PlayTargets();
    Sequence.ClearSteps();
}

}  // namespace ember
