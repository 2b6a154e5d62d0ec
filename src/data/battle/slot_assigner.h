#pragma once

#include <array>
#include <map>
#include <span>
#include <vector>

namespace ember {

/// The elements of magic, as plans and the stage number them: 0 to 3 are the schools of the first group, 4 and 5 those
/// of the second.
inline constexpr int kElementCount = 6;
inline constexpr int kNoElement = -1;

/// The two elements that a member can bring to a plan: the strongest school of each group, with its level.
struct DominantLevels {
    /// The member's position.
    int _index = 0;
    int _codeA = 0;
    int _levelA = 0;
    int _codeB = 0;
    int _levelB = 0;

    bool HasValue() const { return _levelB != -_levelA; }
    /// The element with the higher level.
    int PreferredSlot(bool preferSecond) const;
    int BestValue() const;
    /// The member's level in that element, or 0.
    int ValueForSlot(int slot) const;

    bool operator==(const DominantLevels&) const = default;
};

/// Settles which member supplies which element (a "slot") of a plan, when several could.
class SlotAssigner {
public:
    /// Slots with more candidates than this are never picked.
    static constexpr int kMostCandidates = 3;

    void Clear() { *this = {}; }

    /// The members who offer the slot. Empty for a number that is no slot.
    std::span<const int> GetCandidates(int slot) const;
    int CountCandidates(int slot) const;
    /// How many of the other slots this member offers.
    int CountElsewhere(int slot, int id) const;

    void AddWishes(std::span<const DominantLevels> wishes);
    /// Drops the candidates of every slot that is not listed.
    void KeepSlots(std::span<const int> slots);

    /// Sorts the slots by their number of candidates, for `SlotsWith`.
    void Bucket();
    /// The slots that had so many candidates at the last `Bucket`, the highest slot first.
    std::span<const int> SlotsWith(int candidateCount) const { return _bySize.at(candidateCount); }

    /// Gives the slot to the candidate who is needed least elsewhere, and withdraws that member from every slot.
    /// Between two, a tie goes to the higher level in `GameState::UnitKindRecords`.
    void Pick(int slot);
    /// Gives a member a slot without looking at the candidates.
    void RecordMain(int id, int slot) { _assigned[id] = slot; }

    /// The slot of each member decided so far.
    std::map<int, int> _assigned;

private:
    int ChooseCandidate(int slot) const;

    std::array<std::vector<int>, kElementCount> _candidates;
    std::array<std::vector<int>, kMostCandidates + 1> _bySize;
};

/// One of the two performers of a pair plan, and the element that he or she brings.
struct SlotRef {
    int UnitIndex = 0;
    int Kind = 0;

    void Reset() { UnitIndex = -1; }
    bool operator==(const SlotRef&) const = default;
};

/// The performers of a pair plan, the stronger one first.
struct SlotPair {
    SlotRef First;
    SlotRef Second;

    /// Forgets both performers once the battle is over.
    void Reset();
    bool HasKind(int kind) const { return First.Kind == kind || Second.Kind == kind; }
    bool operator==(const SlotPair&) const = default;
};

}  // namespace ember
