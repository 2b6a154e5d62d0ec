#pragma once

#include <memory>
#include <span>
#include <vector>

namespace ember {

class BattleUnit;
class SlotAssigner;

/// A view of a row of units by position: the allies, the enemies, or all twenty slots. The battle controller owns the
/// rows, and a unit is in its side's row and in the combined one.
///
/// Lists come in position order. Picks give a slot id, or -1 when nobody qualifies.
class Party {
public:
    using UnitList = std::vector<BattleUnit*>;

    /// The row must outlive the party.
    void SetMembers(std::span<std::shared_ptr<BattleUnit>> members) { _members = members; }
    int Size() const { return static_cast<int>(_members.size()); }
    /// A bad position throws.
    BattleUnit& GetMember(int position) const;
    const std::shared_ptr<BattleUnit>& GetSharedMember(int position) const;
    /// Replaces the unit in this row only. The old one dies with its last row, and so do pointers to it in lists.
    void SetMember(int position, std::shared_ptr<BattleUnit> unit);

    /// Whether the side still stands: somebody can act.
    bool AnyMatch() const;
    bool AnySelectableInMenu() const;
    /// The same among the units on the field.
    bool AnyCommandable() const;
    /// Whether every ally that the formation places can act.
    static bool FirstMembersCanAct();

    UnitList ToList() const;
    UnitList GetReadyMembers() const;
    UnitList GetMembersNotRemoved() const;
    /// The front line, and those of it who can act.
    UnitList GetParticipants() const;
    UnitList GetParticipatingMembers() const;
    std::vector<int> GetActiveSlotIds() const;
    std::vector<int> GetActivePositions() const;
    /// Those behind the front line.
    UnitList GetBenchMembers() const;
    std::vector<int> GetBenchCharacterIds() const;
    /// Everybody in the same line as the unit in that slot. Empty without such a unit.
    UnitList GetMembersWithSameParticipation(int slotId) const;
    std::vector<int> GetSlotIdsWithSameParticipation(int slotId) const;
    int PickAnyTargetable() const;
    int PickAnyStandingTargetable() const;
    /// These prefer the front line.
    int PickRandomTargetable() const;
    int PickRandomAllyExcept(int excludedSlot) const;
    /// These prefer the sunborn, and the moonborn.
    int PickTargetWithStatusBit2() const;
    int PickTargetWithStatusBit4() const;
    int PickLowestHpTarget() const;
    int PickHighestHpTarget() const;
    /// Somebody who is down and can be raised.
    int PickDownedMember() const;
    /// By an enemy skill's rule for its target, 1 to 6; any other rule picks by the formation's weights among
    /// `opponents`, and anybody who can be aimed at otherwise.
    int PickByStrategy(int strategy, bool opponents) const;

    // ---- For the allies.

    /// Whether the formation stands. The hero in reserve does not count.
    bool AllCountedMembersCanAct() const;
    /// These keep `GameState::BattleFlagA`. The recheck notes when the formation breaks and ends its protection.
    void StoreAllAlliesCanAct() const;
    void InitAllAlliesCanAct() const;
    void RecheckAllAlliesCanAct() const;

    /// By the weights of the formation's positions, while it stands.
    int PickWeightedStandingTarget() const;
    /// The same, but may fall on a unit that is down.
    int PickWeightedTarget() const;
    /// The one who stands behind a weighted pick.
    int PickWeightedTargetBehind() const;
    /// The living ally nearest to the enemy.
    int GetFrontMemberSlot() const;

    // ---- For the enemies.

    /// Decides who is in the front line: those behind step up when the ones that cover them have fallen.
    void ApplyFormation() const;
    /// The first position of the layout whose enemy cannot act, or -1.
    int FindFallenEnemySlot() const;
    int FindFormationLeader() const;
    /// Never -1.
    int PickEnemyLeaderSlot() const;

    // ---- For the combined party: who else an area action reaches.

    UnitList GetRowNeighbours(const BattleUnit& target) const;
    UnitList GetColumnNeighbours(const BattleUnit& target) const;

private:
    enum class Line { Row, Column };

    template <typename Test>
    UnitList Select(Test test) const;
    template <typename Test>
    int PickPreferring(Test preferred, int excludedSlot) const;
    int PickByWeight(bool standingOnly) const;
    UnitList GetAllyNeighbours(const BattleUnit& target, Line line) const;
    UnitList GetEnemyNeighbours(const BattleUnit& target, Line line) const;
    UnitList GetEscortNeighbours(const BattleUnit& target, Line line) const;

    std::span<std::shared_ptr<BattleUnit>> _members;
};

/// Gathers, position by position in a party, the element that the current plan gives each member, for the scene of
/// the plan.
class MemberValueCollector {
public:
    explicit MemberValueCollector(const Party& party);
    /// 0 for a member that the plan gives nothing. A bad position throws.
    void Collect(int position);

    std::vector<int> _values;

private:
    const SlotAssigner& _state;
    const Party& _party;
};

}  // namespace ember
