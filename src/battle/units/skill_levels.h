#pragma once

#include <algorithm>
#include <numeric>

#include "core/util/checked_array.h"
#include "data/battle/action_ids.h"

namespace ember {

/// The levels of a run of skill kinds that starts at `FirstKind`.
template <int Count, int FirstKind>
struct LevelGroup {
    CheckedArray<int, Count> _levels{};

    int& operator[](int index) { return _levels[index]; }
    int operator[](int index) const { return _levels[index]; }

    int Sum() const { return std::accumulate(_levels.begin(), _levels.end(), 0); }
    int Max() const { return std::ranges::max(_levels); }

    /// The kind with the highest level, the earlier one on a tie; 0 when that level is 0.
    int StrongestKind() const {
        const auto best = std::ranges::max_element(_levels);
        return *best == 0 ? 0 : FirstKind + static_cast<int>(best - _levels.begin());
    }
};

/// The levels of the five weapon families.
using FiveInts = LevelGroup<5, 1>;
using LevelQuad = LevelGroup<4, schools::kFirst>;
using LevelPair = LevelGroup<2, schools::kFirstOfSecondGroup>;

/// The levels of the six schools of spells.
struct SkillLevelsB {
    static constexpr int kSizeOfGroupA = schools::kFirstOfSecondGroup - schools::kFirst;

    LevelQuad _groupA;
    LevelPair _groupB;

    /// By position, 0 to 5.
    int& operator[](int index) { return index < kSizeOfGroupA ? _groupA[index] : _groupB[index - kSizeOfGroupA]; }
    int operator[](int index) const { return index < kSizeOfGroupA ? _groupA[index] : _groupB[index - kSizeOfGroupA]; }

    /// 0 for a kind that is no school.
    int OfSchool(int kind) const { return schools::IsSchool(kind) ? (*this)[kind - schools::kFirst] : 0; }

    int Sum() const { return _groupA.Sum() + _groupB.Sum(); }
    int Max() const { return std::max(_groupA.Max(), _groupB.Max()); }
    bool HasAny() const { return Max() != 0; }
};

}  // namespace ember
