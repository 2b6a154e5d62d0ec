#pragma once

namespace ember {

class BattleUnit;
struct SceneRequest;

/// Picks out the unit that stands in one slot.
struct UnitIdMatch {
    int id = 0;

    bool Matches(const BattleUnit& unit) const;
};

/// What became of a target slot in the action: 0 not a target, 1 hit, 2 missed, 3 singled out, 4 shielded.
int GetTargetState(const SceneRequest& scene, int slot);
/// Whether the action could act on the target at that place at all.
bool ParticipantCanUse(const SceneRequest& scene, int place);

}  // namespace ember
