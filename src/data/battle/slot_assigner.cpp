/*
 * Shares out slots among units so that no unit gets two. Wishes are first entered as candidates
 * under the slots they name, which can then be narrowed to the slots in use and grouped by how
 * many candidates each has. Each pick settles one slot and strikes the chosen unit from all lists,
 * so the order of picks affects the result.
 */
#include "data/battle/slot_assigner.h"

#include <algorithm>

#include "data/battle/game_state.h"
#include "engine/platform/errors.h"

namespace ember {
namespace {

constexpr int kNobody = -1;

bool IsSlot(int slot) {
    return slot >= 0 && slot < kElementCount;
}

// Reads the shared records, not the wishes handed to `AddWishes`; a unit without a record counts
// as level 0.
int LevelOf(int id, int slot) {
    const auto& wishes = GameState::UnitKindRecords;
    const auto wish = std::ranges::find(wishes, id, &DominantLevels::_index);
    return wish == wishes.end() ? 0 : wish->ValueForSlot(slot);
}

}  // namespace

// `preferSecond` matters only when both levels are equal.
int DominantLevels::PreferredSlot(bool preferSecond) const {
    if (_levelA == _levelB) {
        return preferSecond ? _codeB : _codeA;
    }
    return _levelA > _levelB ? _codeA : _codeB;
}

int DominantLevels::BestValue() const {
    return std::max(_levelA, _levelB);
}

int DominantLevels::ValueForSlot(int slot) const {
    if (slot == _codeA) {
        return _levelA;
    }
    return slot == _codeB ? _levelB : 0;
}

// The span views the stored list, so adding wishes or picking can invalidate it. A slot out of
// range yields an empty one.
std::span<const int> SlotAssigner::GetCandidates(int slot) const {
    if (!IsSlot(slot)) {
        return {};
    }
    return _candidates[slot];
}

int SlotAssigner::CountCandidates(int slot) const {
    return static_cast<int>(GetCandidates(slot).size());
}

int SlotAssigner::CountElsewhere(int slot, int id) const {
    int count = 0;
    for (int other = 0; other < kElementCount; ++other) {
        if (other != slot && std::ranges::count(_candidates[other], id) > 0) {
            ++count;
        }
    }
    return count;
}

void SlotAssigner::AddWishes(std::span<const DominantLevels> wishes) {
    for (const DominantLevels& wish : wishes) {
        for (int slot : {wish._codeA, wish._codeB}) {
            if (IsSlot(slot)) {
                _candidates[slot].push_back(wish._index);
            }
        }
    }
}

void SlotAssigner::KeepSlots(std::span<const int> slots) {
    for (int slot = 0; slot < kElementCount; ++slot) {
        if (std::ranges::count(slots, slot) == 0) {
            _candidates[slot].clear();
        }
    }
}

// The groups are a snapshot: `Pick` shrinks the candidate lists without updating them, so they are
// current only until then. Slots go in from the highest down, so if 1 and 3 both have two
// candidates, that group reads 3, 1. Slots with more than `kMostCandidates` are in no group.
void SlotAssigner::Bucket() {
    _bySize = {};
    for (int slot = kElementCount - 1; slot >= 0; --slot) {
        const int count = CountCandidates(slot);
        if (count <= kMostCandidates) {
            _bySize[count].push_back(slot);
        }
    }
}

void SlotAssigner::Pick(int slot) {
    const int chosen = ChooseCandidate(slot);
    // `emplace` refuses a key that is already present, and the throw comes before any candidate
    // list is touched.
    if (!_assigned.emplace(chosen, slot).second) {
        throw engine::DataError("A member was given two elements of one plan");
    }
    for (std::vector<int>& candidates : _candidates) {
        if (const auto entry = std::ranges::find(candidates, chosen); entry != candidates.end()) {
            candidates.erase(entry);
        }
    }
}

int SlotAssigner::ChooseCandidate(int slot) const {
    const std::span<const int> candidates = GetCandidates(slot);
    if (candidates.empty() || CountCandidates(slot) > kMostCandidates) {
        return kNobody;
    }
    // Demand is the number of other slots that still list the unit. The least wanted goes first,
    // as it has the fewest places left: with unit 4 also listed under one other slot and unit 7
    // only here, 7 is chosen.
    const auto demandFor = [&](int id) { return CountElsewhere(slot, id); };
    // Two candidates in equal demand are decided by their level for this slot, the earlier one
    // winning a full tie. With three or more, levels are not consulted and the earliest of the
    // lowest demand wins.
    if (candidates.size() == 2 && demandFor(candidates[0]) == demandFor(candidates[1])) {
        return LevelOf(candidates[0], slot) < LevelOf(candidates[1], slot) ? candidates[1] : candidates[0];
    }
    return *std::ranges::min_element(candidates, {}, demandFor);
}

void SlotPair::Reset() {
    First.Reset();
    Second.Reset();
}

}  // namespace ember
