#pragma once

namespace ember {

/// Moments of progress that the game reports as they happen: a party's highest level, a skill learnt, a turn of the
/// trading game. Nothing listens to them here, and callers count on their having no effect.
class ProgressHooks {
public:
    /// With the highest level over the active characters.
    static void ReportMemberValue(int /*value*/) {}
    static void ReportSkillLearned() {}
    static void ReportMiniGameEvent() {}
};

}  // namespace ember
