// The operations of GameState that look at the units of the battle.

#include <algorithm>
#include <set>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

// `FirstInRange` returns this when the list holds no plan of the range, and `ReplaceRange` takes
// it to mean that none is put back.
constexpr int kNoPlan = -1;
constexpr int kMostEnemyKinds = 3;

/// Plans 55 to 57 join two elements of the second group; 58 and 59 join element 4 or 5 with one of the first.
constexpr int kFirstDuoPlan = 55;
constexpr int kMixedPlanWith4 = 58;
constexpr int kMixedPlanWith5 = 59;
/// The plans of the first group's elements 0 to 3.
constexpr std::array kPlanByElement = {62, 63, 61, 60};
constexpr int kFirstKindPlan = 60;
constexpr int kLastKindPlan = 63;

/// One element that a member offers.
struct Offer {
    SlotRef slot;
    int level;
};

/// What the two members at the back offer from one group of schools each.
struct Pairing {
    Offer front;
    Offer back;

    // On equal levels the member further back comes first, since only a higher level puts the
    // front one ahead.
    SlotPair StrongerFirst() const {
        return front.level > back.level ? SlotPair{front.slot, back.slot} : SlotPair{back.slot, front.slot};
    }
    // A pair needs something from both, so levels 9 and 0 count as 0 and lose to 1 and 1.
    int Strength() const { return front.level == 0 || back.level == 0 ? 0 : front.level + back.level; }
};

// With four members, distances 3 and 2 give positions 1 and 2, just before the last member at 3.
// In a party of two, distance 3 would give -1, so callers test `HasPair` first.
DominantLevels LevelsFromBack(int distance) {
    const int position = GameMain::Progress()._memberCount - distance;
    return GameMain::Preset().AllParty.GetMember(position).GetDominantLevelsB(position);
}

Offer OfferA(const DominantLevels& member) {
    return {{member._index, member._codeA}, member._levelA};
}

Offer OfferB(const DominantLevels& member) {
    return {{member._index, member._codeB}, member._levelB};
}

/// The last member gives the orders, so a pair takes three.
bool HasPair() {
    return GameMain::Progress()._memberCount >= 3;
}

int FirstInRange(const std::vector<int>& plans, int first, int last) {
    const auto found = std::ranges::find_if(plans, [&](int plan) { return plan >= first && plan <= last; });
    return found == plans.end() ? kNoPlan : *found;
}

// The chosen plan goes to the end of the list, so its old position is lost.
void ReplaceRange(std::vector<int>& plans, int first, int last, int chosen) {
    std::erase_if(plans, [&](int plan) { return plan >= first && plan <= last; });
    if (chosen != kNoPlan) {
        plans.push_back(chosen);
    }
}

int MixedPlanFor(const SlotPair& pair) {
    // Element 4 is asked for first and wins if the pair holds both 4 and 5.
    if (pair.HasKind(4)) {
        return kMixedPlanWith4;
    }
    return pair.HasKind(5) ? kMixedPlanWith5 : kNoPlan;
}

}  // namespace

void GameState::RefinePlanListForThreeOrMore(std::vector<int>& plans) {
    // The two steps work on separate ranges, 55 to 59 and 60 to 63, so neither removes what the
    // other chose.
    SelectDuoCommand(plans);
    SelectKindCommand(plans);
}

void GameState::SelectDuoCommand(std::vector<int>& plans) {
    if (!HasPair() || FirstInRange(plans, kFirstDuoPlan, kMixedPlanWith5) == kNoPlan) {
        return;
    }
    const DominantLevels front = LevelsFromBack(3);
    const DominantLevels back = LevelsFromBack(2);
    // The second group from both members, then the second group of one with the first group of the
    // other, both ways round.
    const Pairing alike = {OfferB(front), OfferB(back)};
    const Pairing mixed = {OfferB(front), OfferA(back)};
    const Pairing crossed = {OfferA(front), OfferB(back)};

    int chosen = kNoPlan;
    // A tie goes to the pair from the second group: 3 + 4 against 3 + 4 still picks `alike`.
    if (alike.Strength() >= std::max(mixed.Strength(), crossed.Strength())) {
        DuoPair = alike.StrongerFirst();
        chosen = FirstInRange(plans, kFirstDuoPlan, kMixedPlanWith4 - 1);
    } else if (mixed.Strength() != crossed.Strength()) {
        DuoPair = (mixed.Strength() > crossed.Strength() ? mixed : crossed).StrongerFirst();
        // The plan follows from the elements of the pair, not from the list, so it can be one that
        // the list didn't hold.
        chosen = MixedPlanFor(DuoPair);
    } else {
        chosen = FirstInRange(plans, kMixedPlanWith4, kMixedPlanWith5);
        if (mixed.StrongerFirst().HasKind(4)) {
            DuoPair = mixed.StrongerFirst();
        } else if (crossed.StrongerFirst().HasKind(4)) {
            DuoPair = crossed.StrongerFirst();
        }
    }
    ReplaceRange(plans, kFirstDuoPlan, kMixedPlanWith5, chosen);
}

void GameState::SelectKindCommand(std::vector<int>& plans) {
    int chosen = FirstInRange(plans, kFirstKindPlan, kLastKindPlan);
    if (!HasPair() || chosen == kNoPlan) {
        return;
    }
    const auto planOf = [](const SlotRef& slot) {
        // An element outside 0 to 3 has no plan here; if it decides, the whole range is removed
        // and nothing is put back.
        return HasIndex(kPlanByElement, slot.Kind) ? kPlanByElement[slot.Kind] : kNoPlan;
    };
    const Pairing pairing = {OfferA(LevelsFromBack(3)), OfferA(LevelsFromBack(2))};
    KindPair = pairing.StrongerFirst();
    // With unequal levels the stronger member's element decides the plan, whatever the list
    // offered. With equal levels the list's first plan stays, and the front member leads only if
    // that plan is the one of its element.
    if (pairing.front.level != pairing.back.level) {
        chosen = planOf(KindPair.First);
    } else if (planOf(pairing.front.slot) == chosen) {
        KindPair = {pairing.front.slot, pairing.back.slot};
    }
    ReplaceRange(plans, kFirstKindPlan, kLastKindPlan, chosen);
}

bool GameState::CanUseEnemyKind(int kindId) {
    // A kind already among the battle's entries adds nothing new, so it is allowed without a look
    // at the field.
    if (std::ranges::count(EnemyEntries, kindId, &EnemyEntry::KindId) > 0) {
        return true;
    }
    // Being a set, it counts kinds and not units: two of kind 12 and one of kind 40 make two,
    // which leaves room for a third. Enemies that can't act don't count.
    std::set<int> fighting;
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        if (const BattleUnit& enemy = GameMain::Preset().EnemyParty.GetMember(position); enemy.CanAct()) {
            fighting.insert(enemy._characterId);
        }
    }
    return std::ssize(fighting) < kMostEnemyKinds;
}

}  // namespace ember
