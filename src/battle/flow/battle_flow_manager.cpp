/*
 * Readies the manager for a battle and holds small helpers for units and scenes. The parties and
 * command lists are kept only as pointers, so SetParties has to come before a unit is looked up by
 * slot. Begin clears what the previous battle left and reads the progress values of the side
 * forms.
 */
#include "battle/flow/battle_flow_manager.h"

#include <algorithm>

#include "battle/action/action_resolver.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"

namespace ember {
namespace {

/// The progress values that say which of the challenger's side forms the party has seen off, in the order of the
/// forms 315 to 318.
constexpr std::array<int, 4> kSideFormProgress = {136, 138, 139, 137};
constexpr int kSideFormBeaten = 15;

}  // namespace

BattleFlowManager::BattleFlowManager() {
    _supportCommand._actionId = action_ids::kNone;
    _groupCommand._actionId = action_ids::kNone;
}

// Defined here because the header only declares ActionResolver, and destroying the unique_ptr
// needs the complete type.
BattleFlowManager::~BattleFlowManager() = default;

void BattleFlowManager::SetParties(Party& allUnits, Party& allies, Party& enemies) {
    _allUnits = &allUnits;
    _allies = &allies;
    _enemies = &enemies;
}

void BattleFlowManager::SetSources(std::vector<BattleCommand>& allyCommands,
                                   std::vector<BattleCommand>& enemyCommands) {
    _allyCommands = &allyCommands;
    _enemyCommands = &enemyCommands;
    _supportCommand = {};
    _supportCommand._actionId = action_ids::kNone;
}

void BattleFlowManager::Begin() {
    _participants.clear();
    _readyAllies.clear();
    _readyEnemies.clear();
    _resolver = std::make_unique<ActionResolver>();
    _actionQueue.clear();
    _groupCommand = {};
    _groupCommand._actionId = action_ids::kNone;
    _scriptedEnemySlots.clear();
    // Of the challenge's state only this flag carries over; the rest returns to its defaults, such
    // as a carried Hp of 7500.
    const bool switched = _challenge._switched;
    _challenge = {};
    _challenge._switched = switched;
    _supportQueued = false;
    for (int form = 0; form < std::ssize(kSideFormProgress); ++form) {
        // Only a value of exactly 15 counts as beaten.
        _sideFlags[form] = GameMain::GetProgressValue(kSideFormProgress[form]) == kSideFormBeaten;
        _anySideFlag = _anySideFlag || _sideFlags[form];
    }
    GameState::BattleFlagD = !_anySideFlag;
}

void BattleFlowManager::AddUniqueTarget(BattleUnit& unit) {
    // Compares addresses, so two units with equal stats both get in, and the order of joining is
    // kept.
    if (std::ranges::find(_participants, &unit) == _participants.end()) {
        _participants.push_back(&unit);
    }
}

BattleUnit& BattleFlowManager::UnitAt(int slot) const {
    return _allUnits->GetMember(slot);
}

void BattleFlowManager::NoteMemberNumbers() const {
    PartyNumbers numbers;
    for (int position = 0; position < kNumberedPlaces; ++position) {
        const BattleUnit& unit = UnitAt(position);
        numbers.at(position) = {unit.GetHp(), unit.GetMaxHp(), unit.GetLife(), unit.GetMaxLife()};
    }
    for (const std::shared_ptr<SceneRequest>& scene : GameState::SceneParticipants) {
        // Scenes that already have numbers keep them: one noted at 300 Hp still says 300 after a
        // later blow brings the member down to 250.
        if (scene && !scene->_memberNumbers) {
            scene->_memberNumbers = numbers;
        }
    }
}

}  // namespace ember
