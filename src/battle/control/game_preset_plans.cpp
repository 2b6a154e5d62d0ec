// GamePreset: the party actions that some allies perform together while the menus command the rest.

#include "battle/control/game_preset.h"
#include "battle/units/plan_availability.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {

// Resolves a chosen party action to a table entry and marks the allies ready for it as automatic,
// until ClearAllyMarks unmarks every ally. An id past the end of PartyActions means the current
// formation's own action, stored one higher than its entry, so a stored 0 gives -1 and nobody is
// marked.
int GamePreset::JointActionEntry(int actionId) {
    if (actionId >= static_cast<int>(MasterData::PartyActions.size())) {
        return MasterData::FormationTable[GameMain::Progress()._formation]._actionEntry - 1;
    }
    return actionId;
}

void GamePreset::MarkTargetsOfEntry(int actionId) {
    const int entry = JointActionEntry(actionId);
    if (entry < 0) {
        return;
    }
    // The answer is dropped; ReadyUnits must be read after this call, not before.
    PlanAvailability::IsTableEntryAvailable(entry);
    for (const int position : GameState::ReadyUnits) {
        if (position >= 0 && position < slots::kPerSide) {
            AllParty.GetMember(position)._isAutomatic = true;
        }
    }
}

void GamePreset::ClearAllyMarks() {
    for (const auto& ally : AllyUnits) {
        ally->_isAutomatic = false;
    }
}

}  // namespace ember
