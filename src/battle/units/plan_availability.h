#pragma once

#include <vector>

namespace ember {

/// Decides which plans the party can perform now. Every test leaves its findings in `GameState` (the participants in
/// `ReadyUnits`, their elements in `EffectTargets`), so test a plan again just before carrying it out.
class PlanAvailability {
public:
    /// The plan of the challenge, which needs nobody.
    static constexpr int kSupportPlan = 54;

    /// The learned plans of the party's formation that pass the test.
    static std::vector<int> GetAvailablePlans();
    /// The same outside a battle: sets the party's units up first.
    static std::vector<int> PrepareAvailablePlans();

    /// Whether the plan's members are ready and have the weapons and the schools that it needs.
    static bool IsTableEntryAvailable(int row);

    /// Fills `GameState::CommandIds` with the plans of a formation that the party has learned.
    static void BuildPlanList(int formation);
    /// Offers a plan, numbered from 1, when the party has learned it.
    static void AddUnlockedPlan(int planId);
    static bool MemberHoldsUsableItem(int row, int position);

private:
    static bool GatherParticipants(int row);
    static bool CheckHeldItems(int row);
    static bool CheckElements(int row);
    static void LoadElementRequirements(int row);
    static bool MatchElements(int row);
};

}  // namespace ember
