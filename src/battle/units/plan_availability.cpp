/*
 * Works out which of the formation's party plans can be carried out right now. A plan must be
 * learned, then pass up to three tests in turn: members who are ready, items they hold and
 * elements they can supply. The tests hand their results on through lists in GameState, and each
 * one narrows or reads what the one before left there. Those lists are overwritten for every plan,
 * so after a listing they describe the last plan tested, not the one a player picks.
 */
#include "battle/units/plan_availability.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

// Any other role value leaves the position out of the plan.
constexpr int kRoleRequired = 1;
constexpr int kRoleOptional = 2;
/// The selection flag of a plan that the two members at the back perform.
constexpr int kBackPairFlag = 1;
// The pair sits at count - 3 and count - 2, so fewer than three members would give a negative
// position.
constexpr int kLeastMembersForPair = 3;

// Zero-based table rows, like the other plan numbers here, not the ids stored in the formation
// table.
constexpr std::array kUnarmedPlans = {12, 13, 25};
/// The entry of a row's school needs for each element.
constexpr std::array kNeedByElement = {2, 3, 1, 0, 4, 5};

/// The plans in which each member casts from its own best school, and those that need particular elements.
constexpr int kFirstChorusPlan = 48;
// Rows 48 and 49 are the chorus, 50 to 54 need particular elements, and 55 to 63 are pairs. Moving
// rows in the table means moving these bounds.
constexpr int kFirstElementPlan = 50;
constexpr int kFirstPairPlan = 55;
constexpr int kLastPairPlan = 63;

/// Pair plans in which both members bring the same element.
struct DoubledElement {
    int plan;
    int element;
};
// LoadElementRequirements adds the element a second time for these rows, on top of the need in the
// table.
constexpr DoubledElement kDoubledElements[] = {{55, 4}, {56, 5}};

const BattleUnit& Member(int position) {
    return GameMain::Preset().AllyParty.GetMember(position);
}

/// Gives one of the wanted elements to a member, the one with the fewest candidates first. Returns it, or -1.
int AssignScarcest(const std::vector<int>& wanted) {
    // Going by scarcity keeps a flexible member from blocking a plan. Say only A can supply the
    // first element, but A and B the second: the first goes to A, then the second to B. The other
    // way round, A might be spent on the second and nobody would be left for the first.
    SlotAssigner& assigner = GameState::EffectTargets;
    for (int candidateCount : {1, 2}) {
        const std::span<const int> elements = assigner.SlotsWith(candidateCount);
        if (const auto found = std::ranges::find_first_of(elements, wanted); found != elements.end()) {
            const int element = *found;
            assigner.Pick(element);
            // Regroups the elements after the pick, since the next round reads the groups again
            // through SlotsWith.
            assigner.Bucket();
            return element;
        }
    }
    return kNoElement;
}

// Uses up the shared `_required` list while it works, so the requirements must be loaded again
// before another attempt. It gives up as soon as an element still needed has no candidate left.
bool AssignRequiredElements() {
    std::vector<int>& required = GameState::CommandWorkSet._required;
    while (!required.empty()) {
        const std::span<const int> missing = GameState::EffectTargets.SlotsWith(0);
        if (std::ranges::find_first_of(required, missing) != required.end()) {
            return false;
        }
        const int element = AssignScarcest(required);
        if (element == kNoElement) {
            return false;
        }
        // Removes a single copy, so an element listed twice takes two picks.
        required.erase(std::ranges::find(required, element));
    }
    return true;
}

// Goes on until there are as many assignments as ready members. Optional elements are not crossed
// off, so one may be used again while it has candidates.
bool AssignRemainingMembers() {
    while (GameState::EffectTargets._assigned.size() < GameState::ReadyUnits.size()) {
        if (AssignScarcest(GameState::CommandWorkSet._optional) == kNoElement) {
            return false;
        }
    }
    return true;
}

bool AssignOwnElements() {
    // Everybody is checked before anything is recorded, so a failure here leaves no partial
    // assignment.
    if (!std::ranges::all_of(GameState::UnitKindRecords, &DominantLevels::HasValue)) {
        return false;
    }
    for (const DominantLevels& member : GameState::UnitKindRecords) {
        GameState::EffectTargets.RecordMain(member._index, member.PreferredSlot(false));
    }
    return true;
}

}  // namespace

std::vector<int> PlanAvailability::GetAvailablePlans() {
    BuildPlanList(GameMain::Progress()._formation);
    // Filtering works on a copy, so `CommandIds` keeps all learned plans of the formation,
    // including those that cannot be used now.
    std::vector<int> plans = GameState::CommandIds;
    std::erase_if(plans, [](int row) { return !IsTableEntryAvailable(row); });
    GameState::RefinePlanListForThreeOrMore(plans);
    // Added after the refining step, which therefore never sees the support plan.
    if (GameState::ExtraCommandAvailable) {
        plans.push_back(kSupportPlan);
    }
    return plans;
}

std::vector<int> PlanAvailability::PrepareAvailablePlans() {
    GameState::BattleOrigin = battle_origins::kFieldContact;
    // The tests read members from the preset's ally party, so it has to be set up before the
    // listing.
    GameMain::Preset().SetupForMenu();
    return GetAvailablePlans();
}

void PlanAvailability::BuildPlanList(int formation) {
    GameState::CommandIds.clear();
    for (int planId : MasterData::FormationTable[formation]._commandIds) {
        // Ids start at 1; zero and negative entries in the formation's list are skipped.
        if (planId > 0) {
            AddUnlockedPlan(planId);
        }
    }
}

// Turns the id into a zero-based row: id 49 becomes row 48. The id must be at least 1, or the
// index would be negative.
void PlanAvailability::AddUnlockedPlan(int planId) {
    if (GameMain::Progress()._learnedExtras[planId - 1]) {
        GameState::CommandIds.push_back(planId - 1);
    }
}

// The order matters: gathering fills `ReadyUnits`, the item test may remove members from it, and
// the element test works with those who remain. The support plan passes with empty lists and
// without a table row being read.
bool PlanAvailability::IsTableEntryAvailable(int row) {
    if (row < 0) {
        return false;
    }
    GameState::ReadyUnits.clear();
    GameState::CandidateUnitsA.clear();
    GameState::CandidateUnitsB.clear();
    if (row == kSupportPlan) {
        return true;
    }
    const PartyActionRow& plan = MasterData::PartyActions[row];
    return GatherParticipants(row) && (!plan._needsWeaponTest || CheckHeldItems(row)) &&
           (!plan._needsSchoolTest || CheckElements(row));
}

bool PlanAvailability::GatherParticipants(int row) {
    const PartyActionRow& plan = MasterData::PartyActions[row];
    std::vector<int>& required = GameState::CandidateUnitsA;
    std::vector<int>& optional = GameState::CandidateUnitsB;
    if (plan._selectionFlags[kBackPairFlag]) {
        const int memberCount = GameMain::Progress()._memberCount;
        if (memberCount < kLeastMembersForPair) {
            return false;
        }
        // With six members this gives positions 3 and 4, with three it gives 0 and 1. The last
        // member is left out.
        required = {memberCount - 3, memberCount - 2};
    } else {
        for (int position = 0; position < slots::kFieldPositions; ++position) {
            if (plan._memberRoles[position] == kRoleRequired) {
                required.push_back(position);
            } else if (plan._memberRoles[position] == kRoleOptional) {
                optional.push_back(position);
            }
        }
    }

    // One required member who is not ready fails the plan, while optional ones simply stay out.
    for (int position : required) {
        if (!Member(position).IsReadyForCommand()) {
            return false;
        }
        GameState::ReadyUnits.push_back(position);
    }
    for (int position : optional) {
        if (Member(position).IsReadyForCommand()) {
            GameState::ReadyUnits.push_back(position);
        }
    }
    // A plan made up only of optional members needs at least one of them ready.
    return optional.empty() || !GameState::ReadyUnits.empty();
}

// Members without a fitting item are dropped from `ReadyUnits`. A plan without optional members
// fails on the first drop, while one with only optional members goes on as long as somebody is
// left.
bool PlanAvailability::CheckHeldItems(int row) {
    const bool unarmed = std::ranges::count(kUnarmedPlans, row) > 0;
    const auto dropped = std::erase_if(GameState::ReadyUnits,
                                       [&](int position) { return !unarmed && !MemberHoldsUsableItem(row, position); });
    if (!GameState::CandidateUnitsA.empty() && dropped == 0) {
        return true;
    }
    return !GameState::CandidateUnitsB.empty() && !GameState::ReadyUnits.empty();
}

// One held kind that the plan admits is enough.
bool PlanAvailability::MemberHoldsUsableItem(int row, int position) {
    const SlotKindSet held = Member(position)._slotTable->GetKindSet();
    for (int kind = 0; kind < std::ssize(held); ++kind) {
        if (held[kind] && UnitSlotTable::Admits(MasterData::PartyActions[row]._weaponGroupNeeds, kind, true)) {
            return true;
        }
    }
    return false;
}

// The table orders its needs differently from the element numbers: element 0 reads entry 2,
// element 3 reads entry 0. The work set is shared between plans, so it is cleared first.
void PlanAvailability::LoadElementRequirements(int row) {
    const PartyActionRow& plan = MasterData::PartyActions[row];
    const auto needFor = [&](int element) { return plan._schoolNeeds[kNeedByElement[element]]; };
    TypedValueSet& needs = GameState::CommandWorkSet;
    needs.Clear();
    for (int element = 0; element < kElementCount; ++element) {
        if (needFor(element) > 0) {
            needs.Add(element, needFor(element));
        }
    }
    for (const DoubledElement& doubled : kDoubledElements) {
        if (doubled.plan == row) {
            needs.Add(doubled.element, needFor(doubled.element));
        }
    }
    // Comes after the last Add, so that the doubled element is taken into account as well.
    needs.Evaluate(plan._selectionFlags[kBackPairFlag]);
}

bool PlanAvailability::CheckElements(int row) {
    LoadElementRequirements(row);
    GameState::UnitKindRecords.clear();
    for (int position : GameState::ReadyUnits) {
        GameState::UnitKindRecords.push_back(Member(position).GetDominantLevelsB(position));
    }
    SlotAssigner& assigner = GameState::EffectTargets;
    assigner.Clear();
    // Wishes go in first, are then cut down to the elements the plan uses, and are grouped last,
    // because the matching reads only the groups.
    assigner.AddWishes(GameState::UnitKindRecords);
    assigner.KeepSlots(GameState::CommandWorkSet._all);
    assigner.Bucket();
    return MatchElements(row);
}

bool PlanAvailability::MatchElements(int row) {
    if (row < kFirstChorusPlan || row > kLastPairPlan) {
        return true;
    }
    if (row < kFirstElementPlan) {
        return AssignOwnElements();
    }
    // Pair plans go one step further than element plans: once the required elements are covered,
    // every remaining member must get one too.
    return AssignRequiredElements() && (row < kFirstPairPlan || AssignRemainingMembers());
}

}  // namespace ember
