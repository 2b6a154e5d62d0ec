/*
 * Builds the battle's units and parties, runs the current state once per update, and tells which
 * slot the player is commanding. The constructor makes the units and the flow manager; the stage
 * and menus exist only after InitSubsystems, so GetSelectedSlot tests each pointer first.
 */
#include "battle/control/game_preset.h"

#include "data/battle/game_state.h"
#include "field/tilemap/tile_map.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "render/components/background_layers.h"
#include "script/scene/scene_script_player.h"

namespace ember {

// Each unit is shared between AllUnits and its side's array, where the remainder gives its place:
// slot kPerSide + 1 goes to index 1. The parties are filled after the loop, when the arrays hold
// units.
GamePreset::GamePreset() : FlowManager(std::make_unique<BattleFlowManager>()) {
    for (int slot = 0; slot < slots::kCount; ++slot) {
        AllUnits[slot] = std::make_shared<BattleUnit>();
        AllUnits[slot]->SetSlotId(slot);
        (slots::IsEnemy(slot) ? EnemyUnits : AllyUnits)[slot % slots::kPerSide] = AllUnits[slot];
    }
    AllParty.SetMembers(AllUnits);
    AllyParty.SetMembers(AllyUnits);
    EnemyParty.SetMembers(EnemyUnits);
    FlowManager->SetParties(AllParty, AllyParty, EnemyParty);
    FlowManager->SetSources(GameState::ResultListA, GameState::ResultListB);
}

GamePreset::~GamePreset() {
    ReleaseStage();
}

// The state runs before the drawing, so its changes show in the same update.
void GamePreset::Update() {
    (this->*State)();
    _shake.Step();
    DrawStage();
}

void GamePreset::InitSubsystems() {
    _stage = std::make_unique<SceneScriptPlayer>();
    _gauges = std::make_unique<GaugeNumberDisplay>();
    _statusPages = std::make_unique<StatusPagesController>();
    _menuPages = std::make_unique<MenuPagesController>();
    _commandMenu = std::make_unique<BattleCommandMenu>();
    _shake = RandomJitter{};
}

int GamePreset::GetSelectedSlot() const {
    if (!IsInState(&GamePreset::PrepareCommandInput)) {
        return slots::kNone;
    }
    // The command menu wins over the menu pages, and these over the status pages.
    if (_commandMenu && BattleCommandMenu::IsActive()) {
        return _commandMenu->GetSelectedSlot();
    }
    if (_menuPages && MenuPagesController::IsActive()) {
        // The hero in reserve commands the party through the first ally.
        return _menuPages->GetState() == MenuPagesState::Idle ? slots::kNone : 0;
    }
    if (_statusPages) {
        return _statusPages->GetSelectedSlot();
    }
    return slots::kNone;
}

}  // namespace ember
