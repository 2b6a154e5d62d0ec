// GamePreset: the duel series, where the party's members fight one at a time against a line of opponents.

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/encounter_rows.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// The first opponent stands alone at this place; the others step in as each falls.
constexpr int kOpponentColumn = 12;
constexpr int kOpponentRow = 15;
/// Ends the line of opponents.
constexpr int kNoOpponent = -1;

}  // namespace

void GamePreset::BuildDuelEntries() {
    const int battle = GameState::EventBattleCode;
    if (battle < 1 || battle > kBattleDefinitionCount) {
        return;
    }
    // The battle's definition was taken when its background was loaded.
    const auto& opponents = GameState::BattleRow._enemies;
    GameState::EnemyEntries = {{opponents[0], kOpponentColumn, kOpponentRow}};
    const int count = static_cast<int>(opponents.size());
    for (int i = 0; i < count; ++i) {
        GameState::EventValues[i] = opponents[i];
    }
    GameState::EventValues[count] = kNoOpponent;
}

void GamePreset::SetAllyUnit(int position, std::shared_ptr<BattleUnit> unit) {
    AllUnits.at(static_cast<std::size_t>(position)) = unit;
    AllyUnits.at(static_cast<std::size_t>(position)) = std::move(unit);
}

void GamePreset::LineUpDuelFighters() {
    FieldWithoutReserve();
    ProgressRecord::RestoreAllGauges();
    // Each member waits one place further down the line, out of the fight; the first steps out to fight alone.
    for (int position = slots::kPerSide - 1; position >= 1; --position) {
        AllyUnits[static_cast<std::size_t>(position - 1)]->_isVacant = true;
        SetAllyUnit(position, AllyUnits[static_cast<std::size_t>(position - 1)]->Clone());
    }
    auto fighter = AllyUnits[1]->Clone();
    fighter->_isVacant = false;
    fighter->_resistance.ResetRates();
    SetAllyUnit(0, fighter);
    GameState::ScenarioStep = 1;
    FlowManager->SetLeadName(fighter->GetDisplayName());
}

void GamePreset::NumberDuelSlots() {
    // Only the two who fight have places on the stage.
    for (int slot = 0; slot < slots::kCount; ++slot) {
        const bool fighting = slot == 0 || slot == slots::kFirstEnemy;
        AllUnits[static_cast<std::size_t>(slot)]->SetSlotId(fighting ? slot : slots::kNone);
    }
}

void GamePreset::ReturnDuelFighters() {
    for (int position = 0; position < slots::kPerSide - 1; ++position) {
        SetAllyUnit(position, AllyUnits[static_cast<std::size_t>(position + 1)]->Clone());
    }
    // What the fighters learned and wore goes back to their records; their gauges were only lent.
    const int fighters = std::min(GameMain::Progress()._memberCount, slots::kPerSide);
    for (int position = 0; position < fighters; ++position) {
        const BattleUnit& unit = *AllyUnits[static_cast<std::size_t>(position)];
        if (IsCharacter(unit._characterId)) {
            GameMain::Character(unit._characterId).CopyBackListsAndEquip(unit);
        }
    }
}

}  // namespace ember
