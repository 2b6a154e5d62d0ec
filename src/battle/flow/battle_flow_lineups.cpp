/*
 * Changes which units stand in the battle: chance brings replacements for fallen enemies, the
 * relay battle adds members until its boss arrives, and the real body trades places with a decoy.
 * The units are altered first, and a scene appended to GameState::SceneParticipants then shows
 * newcomers, while the shift of the decoys queues none. _frontEnemySlot holds the real body's
 * place and is also read by the rule for shared Hp, so it has to move together with the body.
 */
#include <algorithm>
#include <array>

#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

/// A reinforcement comes when the battle's bonus and a roll of 0 to 99 reach this together.
constexpr int kReinforcementRoll = 99;
constexpr int kDrawsForAKind = 16;
/// In the relay battle the party's formation grows with each member who joins, from round 2 on.
constexpr std::array<std::pair<int, int>, 4> kRelayFormations = {{{2, 29}, {3, 24}, {4, 16}, {5, 0}}};
constexpr int kLastRelayRound = 6;
/// The boss of the relay battle, who takes the leader's place once everybody has joined.
constexpr int kRelayBoss = 294;
/// The real body among the decoys, and the decoys.
constexpr int kRealBody = 257;
constexpr int kDecoy = 256;
constexpr int kDecoyPlaces = 8;
/// The sweep shows this much on every decoy, and nothing on the body.
constexpr int kSweepValue = 99;
constexpr int kSweepNameId = 241;

// Keeps GameState::EnemyEntries in step with a unit that was just set up: an existing entry is
// overwritten, and a position past the end is appended. Column and row come from the slot and not
// from the enemy.
void PlaceEntry(int position, int enemyId) {
    const EncounterSlot& place = GameState::EnemySlotPlaces[position];
    const EnemyEntry entry{enemyId, place.Column, place.Row};
    auto& entries = GameState::EnemyEntries;
    if (position < std::ssize(entries)) {
        entries[position] = entry;
    } else {
        entries.push_back(entry);
    }
}

}  // namespace

void BattleFlowManager::RollReinforcements() {
    const BattleDefinition& row = GameState::BattleRow;
    const int rolls = row._reinforcementCount;
    // A negative count switches reinforcements off, and nobody joins once the battle is decided.
    if (rolls < 0 || GameState::BattleOutcome != BattleResult::Undecided) {
        return;
    }
    std::vector<int> joined;
    for (int roll = 0; roll < rolls; ++roll) {
        // Searched again for each roll, since an earlier one may have filled a slot. A roll that
        // finds no free slot is spent.
        const int position = _enemies->FindFallenEnemySlot();
        if (position < 0 || position >= slots::kFieldPositions) {
            continue;
        }
        // With a bonus of 30 the roll must be 69 or more, which holds for 31 of the 100 values. A
        // bonus of 0 leaves only 99, and from 99 upwards each roll succeeds.
        if (row._reinforcementChance + GameUtil::RandomRange(0, 100) < kReinforcementRoll) {
            continue;
        }
        int enemyId = 0;
        // Draws again until a usable kind turns up; after sixteen tries the last one drawn stands.
        // An entry of 0 gives -1, and if that is what remains, the range check below spends the
        // roll.
        for (int draw = 0; draw < kDrawsForAKind; ++draw) {
            enemyId = row._reinforcements[GameUtil::RandomRange(0, 5)] - 1;
            if (GameState::CanUseEnemyKind(enemyId)) {
                break;
            }
        }
        if (enemyId < 0 || enemyId >= kEnemyCount) {
            continue;
        }
        BattleUnit& unit = _enemies->GetMember(position);
        unit.SetupFromEnemy(enemyId);
        // Comes after the set-up, which supplies the maximum that the factor scales.
        unit.ScaleMaxHp(row._followerHpFactor);
        PlaceEntry(position, enemyId);
        joined.push_back(position);
    }
    if (!joined.empty()) {
        auto scene = std::make_shared<SceneRequest>();
        scene->SetupKind6(std::move(joined));
        GameState::SceneParticipants.push_back(std::move(scene));
    }
}

void BattleFlowManager::ApplyRelayLineup() {
    if (!GameState::EventCode120 || _roundNumber > kLastRelayRound) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    // A mismatch takes one off the member count. With five members, rounds 2 to 5 each bring one
    // in and round 6 brings the boss; with the mismatch, the last member stays out and the boss
    // comes in round 5.
    const int guest = GameState::ProgressMismatch ? 1 : 0;
    const int members = progress._memberCount;
    if (_roundNumber >= 2 && _roundNumber <= members - guest && _roundNumber - 1 < slots::kPerSide) {
        // This writes to the progress record itself, so the formation stays changed after the
        // call. A round that the table does not list keeps the current one.
        for (const auto& [round, formation] : kRelayFormations) {
            if (round == _roundNumber) {
                progress._formation = formation;
            }
        }
        // Positions count from 0, so round 3 brings in position 2.
        _allies->GetMember(_roundNumber - 1)._isRemoved = false;
        const auto& cells = MasterData::FormationGrid[progress._formation];
        // A new formation also moves the members who were already there, so resistance and
        // front-line state are worked out again for everyone up to the newcomer.
        for (int position = 0; position < _roundNumber && position < slots::kFieldPositions; ++position) {
            BattleUnit& ally = _allies->GetMember(position);
            ally._resistance.Load(progress._formation, position);
            ally._participates = cells[position].IsFrontLine();
        }
        auto scene = std::make_shared<SceneRequest>();
        scene->SetupKind7(_roundNumber - 1);
        GameState::SceneParticipants.push_back(std::move(scene));
        return;
    }
    if (_roundNumber != members + 1 - guest) {
        return;
    }
    BattleUnit& leader = _enemies->GetMember(0);
    leader.ResetBattleState();
    leader.SetupFromEnemy(kRelayBoss);
    // Queued before the followers' scene, so the boss appears first.
    auto boss = std::make_shared<SceneRequest>();
    boss->SetupKind5(0, kRelayBoss, -1);
    GameState::SceneParticipants.push_back(std::move(boss));
    std::vector<int> followers;
    for (int position = 1; position <= 4; ++position) {
        const int enemyId = GameState::BattleRow._reinforcements[position - 1];
        // An id outside the enemy table leaves that place without a follower.
        if (enemyId < 0 || enemyId >= kEnemyCount) {
            continue;
        }
        const EncounterSlot& place = GameState::EnemySlotPlaces[position];
        GameState::EnemyEntries.push_back({enemyId, place.Column, place.Row});
        _enemies->GetMember(position).SetupFromEnemy(enemyId);
        followers.push_back(position);
    }
    auto scene = std::make_shared<SceneRequest>();
    scene->SetupKind6(std::move(followers));
    GameState::SceneParticipants.push_back(std::move(scene));
}

void BattleFlowManager::RotateDecoy() {
    if (!GameState::EventCode9Or10 || (!_running && GameState::BattleOutcome != BattleResult::Undecided)) {
        return;
    }
    int body = -1;
    for (int position = 0; position < kDecoyPlaces; ++position) {
        if (_enemies->GetMember(position)._characterId == kRealBody) {
            body = position;
            break;
        }
    }
    // If the real body is not on the field, nothing moves, but the decoy marks below are still
    // dealt out.
    if (body >= 0) {
        const int place = GameUtil::RandomRange(0, kDecoyPlaces);
        // Drawing the place that the body already holds ends the whole method, so the decoy marks
        // stay as they were too.
        if (place == _frontEnemySlot) {
            return;
        }
        // Read before this place is overwritten. The new decoy at the body's old place takes over
        // this Hp, so the amount the decoys share survives the swap.
        const int hp = _enemies->GetMember(place).GetHp();
        auto moved = _enemies->GetMember(body).Clone();
        moved->SetSlotId(place + slots::kFirstEnemy);
        _enemies->SetMember(place, moved);
        // Both parties must hold the same object for a place, the enemies by position and the full
        // list by slot. Updating only one would leave two different units there.
        _allUnits->SetMember(place + slots::kFirstEnemy, moved);
        _frontEnemySlot = place;
        auto decoy = std::make_shared<BattleUnit>();
        decoy->SetSlotId(body + slots::kFirstEnemy);
        decoy->SetupFromEnemy(kDecoy);
        decoy->SetHp(hp);
        decoy->_isDecoy = true;
        _enemies->SetMember(body, decoy);
        _allUnits->SetMember(body + slots::kFirstEnemy, decoy);
    }
    std::vector<int> decoys;
    for (int position = 0; position < kDecoyPlaces; ++position) {
        BattleUnit& unit = _enemies->GetMember(position);
        if (unit._characterId != kRealBody) {
            decoys.push_back(position);
            unit._isDecoy = true;
        }
    }
    // Each unit but the body has just been marked; taking the mark from one at random leaves
    // exactly one of them without it.
    if (!decoys.empty()) {
        _enemies->GetMember(decoys[GameUtil::RandomRange(0, static_cast<int>(decoys.size()))])._isDecoy = false;
    }
    for (int position = 0; position < kDecoyPlaces; ++position) {
        _enemies->GetMember(position)._participates = true;
    }
}

void BattleFlowManager::QueueSweepScene() {
    if (!GameState::EventCode10 || (!_running && GameState::BattleOutcome != BattleResult::Undecided)) {
        return;
    }
    auto scene = std::make_shared<SceneRequest>();
    scene->_actorSlots = {slots::kFirstEnemy};
    // ApplySharedEnemyHp compares against this name and then leaves the scene's eight targets
    // unmerged.
    scene->_skillName = MessageTable::GetTextInCurrentLanguage(MessageCategory::Item, kSweepNameId);
    scene->_kind = SceneKind::EnemySkill;
    scene->_scriptNumber = -1;
    scene->_actorName = scene_tags::kFoes;
    BattleActionRecord record;
    for (int position = 0; position < kDecoyPlaces; ++position) {
        record._unitId = position + slots::kFirstEnemy;
        // These numbers are only for show; the loop takes no Hp from the units.
        record._value = _enemies->GetMember(position)._characterId == kRealBody ? 0 : kSweepValue;
        record._eventSlotA = record._eventSlotB = slots::kNone;
        record._hit = true;
        scene->AddTarget(record);
    }
    GameState::SceneParticipants.push_back(std::move(scene));
}

}  // namespace ember
