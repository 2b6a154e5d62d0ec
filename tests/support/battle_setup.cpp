/*
 * Writes a party or an enemy line-up straight into the game's shared records, from which a fight
 * takes it, and tells which step a running fight is at.
 */
#include "support/battle_setup.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember::test {

void ArrangeParty(const std::vector<int>& characters) {
    ProgressRecord& progress = GameMain::Progress();
    progress._memberCount = static_cast<int>(characters.size());
    // Clears the places that a larger party left behind; the copy below does not check that the
    // characters fit.
    progress._members.fill(kNoCharacter);
    std::ranges::copy(characters, progress._members.begin());
    progress._formationSlots = progress._members;
    progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
}

void ArrangeHeroInReserve(const std::vector<int>& characters) {
    ArrangeParty(characters);
    ProgressRecord& progress = GameMain::Progress();
    const auto end = progress._formationSlots.begin() + progress._memberCount;
    // Needs at least one character. The party {1, 2, 3} lines up as {2, 3, 1}, and the formation
    // for two leaves the last place outside; _members keeps its order.
    std::rotate(progress._formationSlots.begin(), progress._formationSlots.begin() + 1, end);
    progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount - 1);
    progress.SetGlobalFlags();
}

void ArrangeEnemies(const std::vector<int>& enemyKinds, int layout) {
    GameState::FormationIndex = layout;
    GameState::EnemySlotPlaces = MasterData::EncounterFormations[layout];
    GameState::EnemyEntries.clear();
    for (int position = 0; position < std::ssize(enemyKinds); ++position) {
        const EncounterSlot& slot = GameState::EnemySlotPlaces[position];
        GameState::EnemyEntries.push_back({enemyKinds[position], slot.Column, slot.Row});
    }
}

bool InBattle() {
    return GameMain::State() == MainState::Battle;
}

bool InState(GamePreset::StateHandler handler) {
    // InBattle comes first, so the preset is not asked outside a fight.
    return InBattle() && GameMain::Preset().IsInState(handler);
}

bool WaitsForCommands() {
    return InState(&GamePreset::PrepareCommandInput);
}

}  // namespace ember::test
