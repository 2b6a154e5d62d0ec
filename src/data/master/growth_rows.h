#pragma once

#include "core/util/checked_array.h"

namespace ember {

/// Maximum Hp, PointsA and PointsB; then skill level 12, levels 1-5 and levels 6-11.
inline constexpr int kGrowthKindCount = 15;

/// A character's bonus to the chance of each kind of growth.
struct GrowthValues {
    CheckedArray<int, kGrowthKindCount> _bonuses{};

    /// -1 for anything that is not a growth kind.
    int Get(int kind) const { return HasIndex(_bonuses, kind) ? _bonuses[kind] : -1; }
};

/// The growth kinds in the order in which they are tried.
struct GrowthOrder {
    CheckedArray<int, kGrowthKindCount> _kinds{};
};

/// What one skill level is worth, by value kind minus one.
using LevelValues = CheckedArray<int, 15>;

struct SkillAptitudeRow {
    CheckedArray<bool, 16> _aptitude{};  ///< By learner number minus one.
};

struct LearnCandidate {
    int _actionId = 0;  ///< -1 ends a list.
    int _difficulty = 0;
};

/// The ally skills that may be learned while performing one.
struct ActionLearningRow {
    int _id = 0;
    CheckedArray<LearnCandidate, 20> _candidates{};
};

/// The party actions that may be learned while fighting in a formation.
struct FormationLearningRow {
    CheckedArray<LearnCandidate, 5> _candidates{};
};

/// The ally skill that may be learned by being hit with an enemy skill.
struct ObservedSkillRow {
    int _id = 0;
    int _learnedAction = 0;
    int _difficulty = 0;
};

}  // namespace ember
