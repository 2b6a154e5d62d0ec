/*
 * Plays out a battle round with rolled or fixed amounts and records the actions as scenes. Init
 * lends the unit rows and the progress record, and must come before Run, which empties the last
 * round's lists and calls SimulateRound. That starts the round on the units and branches on the
 * progress mode to a directed or a command round. In both, allies act before enemies, HitEnemy and
 * HitMember take the HP and update the standing flags in GameState that later blows consult, and
 * the collected scenes finally replace SceneParticipants.
 */
#include "battle/flow/round_simulator.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/id_name_table.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// So many picks at most before a blow gives up looking for a foe who stands.
constexpr int kMostPicks = 64;
constexpr int kItemScript = 21;
constexpr int kEnemyScript = 21;
constexpr int kGuardOrLeaveScript = 60;
constexpr int kHealingItem = 12;

/// The skill's scene animation at that place of its list, or -1.
int AnimationAt(int skill, int index) {
    // The table is read by id directly, so an id outside 0 to kCount - 1 must be turned away
    // first.
    if (skill < 0 || skill >= IdNameTable::kCount) {
        return -1;
    }
    const BattleSkillData entry = IdNameTable::Entry(skill);
    // A skill with three animations answers for places 0 to 2 and gives -1 for place 3; an empty
    // list gives -1 for any place.
    return index >= 0 && index < std::ssize(entry._animationNum) ? entry._animationNum[static_cast<std::size_t>(index)]
                                                                 : -1;
}

int FirstAnimation(int skill) {
    return AnimationAt(skill, 0);
}

// An id outside the table gives an empty name instead of reading a row.
std::string SkillName(int skill) {
    return skill >= 0 && skill < IdNameTable::kCount ? BattleSkill::FromRow(SkillSource::Ally, skill).GetName(skill)
                                                     : std::string();
}

// These kinds take the damage branch of ApplyItemDecision, provided that their effect skill is
// also a valid row.
bool IsThrown(int kind) {
    return kind == 8 || kind == 9 || kind == 10;
}

}  // namespace

// The one instance is made on the first call and keeps its rows and lists between rounds.
RoundSimulator& RoundSimulator::GetInstance() {
    static RoundSimulator instance;
    return instance;
}

void RoundSimulator::Init(std::span<std::shared_ptr<BattleUnit>> allies, std::span<std::shared_ptr<BattleUnit>> enemies,
                          ProgressRecord& progress) {
    // Spans and a pointer are kept, not copies, so damage and formation changes reach the caller's
    // own objects. The pointer starts null and SimulateRound uses it unchecked.
    _allies = allies;
    _enemies = enemies;
    _progress = &progress;
}

void RoundSimulator::Run() {
    // Both kinds of round append to these lists, so stale entries would be shown again. Scenes
    // already handed to SceneParticipants survive, because it shares their ownership.
    _results.clear();
    _decisions.clear();
    _tactics.clear();
    SimulateRound();
}

void RoundSimulator::SimulateRound() {
    // A copy, so the round works through its own list even if the global one changes. Only the
    // command round reads it.
    _commands = GameState::ResultListA;
    for (auto& unit : _allies) {
        unit->BeginRound();
    }
    for (auto& unit : _enemies) {
        unit->BeginRound();
    }
    // The counts are used as loop bounds over the rows, so they may not exceed them: six members
    // recorded with four allies in the row gives 4.
    const int members = std::clamp(_progress->_memberCount, 0, static_cast<int>(_allies.size()));
    const int enemies = std::clamp(static_cast<int>(GameState::EnemyEntries.size()), 0,
                                   std::min(static_cast<int>(_enemies.size()), slots::kPerSide));
    if (_progress->IsModeOne()) {
        SimulateDirectedRound(members, enemies);
    } else {
        SimulateCommandRound(members, enemies);
    }
}

// `position` indexes the enemy row unchecked, while `targetSlot` is the number recorded for the
// scene. The flag is renewed before the band is read, so a felling blow records kEmpty and
// PickStandingEnemy passes over this enemy from then on. The three target lists grow together, one
// entry for each blow.
void RoundSimulator::HitEnemy(SceneRequest& scene, int position, int targetSlot, int amount) {
    BattleUnit& enemy = *_enemies[position];
    enemy.TakeHpDamage(amount);
    GameState::PositionEnabled[position] = !enemy.IsHpEmpty();
    scene._targetSlots.push_back(targetSlot);
    scene._targetValues.push_back(amount);
    scene._targetHpBands.push_back(GameState::PositionEnabled[position] ? hp_bands::kNormal : hp_bands::kEmpty);
}

// The members' counterpart of HitEnemy, with PositionMarks as the standing flag; here the position
// is also the recorded slot. The fallen test comes before the low test, since empty HP is below
// half as well. With a maximum of 200, 99 HP is low and 100 is still normal.
void RoundSimulator::HitMember(SceneRequest& scene, int position, int amount) {
    BattleUnit& member = *_allies[position];
    member.TakeHpDamage(amount);
    GameState::PositionMarks[position] = !member.IsHpEmpty();
    scene._targetSlots.push_back(position);
    scene._targetValues.push_back(amount);
    scene._targetLifeLost.push_back(false);
    const bool low = static_cast<float>(member.GetHp()) < 0.5F * static_cast<float>(member.GetMaxHp());
    scene._targetHpBands.push_back(!GameState::PositionMarks[position] ? hp_bands::kEmpty
                                   : low                               ? hp_bands::kLow
                                                                       : hp_bands::kNormal);
}

// The slot asked for is tried first, and random picks begin only if it has fallen. The slot that
// comes back can still be a fallen one, when the front enemies are all down or the picks run out.
int RoundSimulator::PickStandingEnemy(int slot, int enemyCount) const {
    // When the picks find only fallen foes the search gives up, rather than go on for ever.
    for (int pick = 0; pick < kMostPicks && !GameState::PositionEnabled[((slot % 10) + 10) % 10]; ++pick) {
        if (GameState::AreFrontEnemiesDown()) {
            break;
        }
        slot = GameUtil::RandomRange(slots::kFirstEnemy, enemyCount + slots::kFirstEnemy);
    }
    return slot;
}

void RoundSimulator::SimulateDirectedRound(int memberCount, int enemyCount) {
    const int last = memberCount - 1;
    GamePreset& preset = GameMain::Preset();
    // The front entries are read below, which is undefined on an empty list, so a default is added
    // first. It stays in the preset after the round.
    if (preset._roundDecisions.empty()) {
        preset._roundDecisions.push_back({-1, 0, slots::kNone});
    }
    if (preset._roundTactics.empty()) {
        preset._roundTactics.push_back({});
    }
    _decisions.push_back(preset._roundDecisions.front());
    // A reference, so the reset to kind 0 and the first enemy also changes the preset's own entry.
    // `_tactics` receives a copy afterwards, and a later change of target touches only that copy.
    RoundTactic& tactic = preset._roundTactics.front();
    tactic._tacticKind = 0;
    tactic._tacticTarget = slots::kFirstEnemy;
    _tactics.push_back(tactic);
    const RoundDecision& decision = _decisions.front();
    switch (decision._decisionKind) {
        case RoundDecision::kLineup: {
            auto scene = std::make_shared<SceneRequest>();
            // The formation changes in the progress record at once; the scene only carries the
            // same number for showing it.
            _progress->_formation = decision._decisionId;
            scene->_kind = SceneKind::LineupChange;
            scene->_targetValues = {decision._decisionId};
            _results.push_back(std::move(scene));
            break;
        }
        case RoundDecision::kPlan:
            ApplyPlanDecision(decision, enemyCount);
            break;
        case RoundDecision::kItem:
            ApplyItemDecision(decision, last, enemyCount);
            break;
        default:
            break;
    }
    // The bound leaves out the last member, who makes the decision: of four members, positions 0
    // to 2 may strike.
    for (int position = 0; position < last; ++position) {
        // The decision's scene, if there is one, is the first result, so members listed as its
        // actors have spent their turn. If a plan lists 0 and 2 out of four members, only 1
        // strikes here.
        const bool acted = !_results.empty() && std::ranges::count(_results.front()->_actorSlots, position) > 0;
        if (_allies[position]->IsHpEmpty() || GameState::AreFrontEnemiesDown() || acted) {
            continue;
        }
        auto scene = std::make_shared<SceneRequest>();
        scene->_actorSlots = {position};
        scene->_kind = SceneKind::AllySkill;
        scene->_scriptNumber = FirstAnimation(0);
        scene->_skillName = SkillName(0);
        int target = GameUtil::RandomRange(slots::kFirstEnemy, enemyCount + slots::kFirstEnemy);
        // Kind 0 sends the members at one shared target; once it falls, PickStandingEnemy looks
        // for another.
        if (_tactics.front()._tacticKind == 0) {
            target = _tactics.front()._tacticTarget;
        }
        const int amount = GameUtil::RandomRange(50, 200);
        target = PickStandingEnemy(target, enemyCount);
        HitEnemy(*scene, ((target % 10) + 10) % 10, target, amount);
        _results.push_back(std::move(scene));
    }
    for (int position = 0; position < enemyCount; ++position) {
        // HP is tested now, after the allies' blows, so an enemy felled this round does not strike
        // back.
        if (_enemies[position]->IsHpEmpty() || _allies.empty()) {
            continue;
        }
        auto scene = std::make_shared<SceneRequest>();
        scene->_actorSlots = {position + slots::kFirstEnemy};
        scene->_kind = SceneKind::EnemySkill;
        scene->_scriptNumber = kEnemyScript;
        const int member = GameUtil::RandomRange(0, last);
        HitMember(*scene, member, GameUtil::RandomRange(60, 100));
        _results.push_back(std::move(scene));
    }
    GameState::SceneParticipants = _results;
}

void RoundSimulator::ApplyPlanDecision(const RoundDecision& decision, int enemyCount) {
    const int row = decision._decisionId;
    // A number outside the plan table is no plan: it only aims the members' later strikes at the
    // chosen target, and adds no scene.
    if (row < 0 || row >= kPartyActionCount) {
        _tactics.front()._tacticTarget = decision._decisionTarget;
        return;
    }
    const PartyActionRow& plan = MasterData::PartyActions[row];
    auto scene = std::make_shared<SceneRequest>();
    GameState::SharedPoints -= plan._partyCost;
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        // Those with a role become the scene's actors, which also keeps them out of the single
        // strikes that follow.
        if (plan._memberRoles[position] > 0) {
            scene->_actorSlots.push_back(position);
        }
    }
    scene->_targetExtras = {0, 1, 2};
    scene->_kind = SceneKind::Plan;
    scene->_scriptNumber = row;
    scene->_skillName = BattleSkill::FromRow(SkillSource::Plan, row).GetName(row);
    if (plan._optionFlags[PartyActionRow::kHeld]) {
        return;
    }
    if (!plan._autoTarget) {
        const int target = decision._decisionTarget;
        const int position = ((target % 10) + 10) % 10;
        const int amount = GameUtil::RandomRange(3600, 4800);
        // If the chosen enemy has fallen or lies beyond the count, nobody is hurt, but the scene
        // is still added, without a target.
        if (position < enemyCount && GameState::PositionEnabled[position]) {
            HitEnemy(*scene, position, target, amount);
        }
    } else {
        for (int position = 0; position < enemyCount; ++position) {
            // Rolled inside the loop, so each enemy takes its own amount.
            const int amount = GameUtil::RandomRange(2600, 3200);
            if (GameState::PositionEnabled[position]) {
                HitEnemy(*scene, position, position + slots::kFirstEnemy, amount);
            }
        }
    }
    _results.push_back(std::move(scene));
}

void RoundSimulator::ApplyItemDecision(const RoundDecision& decision, int last, int enemyCount) {
    const int item = decision._decisionId;
    const RecoveryItemRow row = MasterData::FindRecoveryItem(item);
    auto scene = std::make_shared<SceneRequest>();
    // The item is used up whatever its kind, even when the branches below find nobody to affect.
    _progress->RemoveItem(item);
    scene->_actorSlots = {last};
    scene->_kind = SceneKind::AllySkill;
    scene->_scriptNumber = kItemScript;
    scene->_skillName = SkillName(row.EffectSkill);
    // The effect skill indexes the skill table directly, hence the range test. A thrown item that
    // fails it keeps the general item script and hits nobody.
    if (IsThrown(row.ItemKind) && row.EffectSkill >= 0 && row.EffectSkill < kAllySkillCount) {
        const AllySkillRow& skill = MasterData::AllySkills[row.EffectSkill];
        // Not rolled: a power of 150 deals 600 to each enemy hit.
        const int amount = 4 * skill._power;
        scene->_scriptNumber = FirstAnimation(row.EffectSkill);
        if (!skill._autoTarget) {
            const int target = decision._decisionTarget;
            const int position = ((target % 10) + 10) % 10;
            if (position < enemyCount && GameState::PositionEnabled[position]) {
                HitEnemy(*scene, position, target, amount);
            }
        } else {
            for (int position = 0; position < enemyCount; ++position) {
                if (GameState::PositionEnabled[position]) {
                    HitEnemy(*scene, position, position + slots::kFirstEnemy, amount);
                }
            }
        }
    } else if (row.ItemKind == kHealingItem) {
        // For healing, the target is a position in the ally row, not an enemy slot.
        const int member = decision._decisionTarget;
        if (member >= 0 && member < static_cast<int>(_allies.size())) {
            BattleUnit& unit = *_allies[member];
            unit.ProtectedHeal(4 * row.Amount);
            scene->_targetSlots.push_back(member);
            // Healing is recorded with the opposite sign to damage: an amount of 50 asks for 200
            // HP and records -200. The value comes from the item's row, not from the HP actually
            // regained.
            scene->_targetValues.push_back(-4 * row.Amount);
            // The restoring items hold the first ids, each shown by the animation at its id's place among its skill's.
            scene->_scriptNumber = AnimationAt(row.EffectSkill, row.Id);
            // Half itself counts as low here: 100 of 200 gives kLow.
            const bool low = static_cast<float>(unit.GetHp()) <= 0.5F * static_cast<float>(unit.GetMaxHp());
            scene->_targetHpBands.push_back(low ? hp_bands::kLow : hp_bands::kNormal);
        }
    }
    _results.push_back(std::move(scene));
}

void RoundSimulator::SimulateCommandRound(int memberCount, int enemyCount) {
    for (std::size_t index = 0; index < _commands.size(); ++index) {
        const BattleCommand command = _commands[index];
        // Commands run in list order, so once the front enemies are down the rest leave no scene;
        // a negative target is passed over likewise.
        if (GameState::AreFrontEnemiesDown() || command._targetSlot < 0) {
            continue;
        }
        auto scene = std::make_shared<SceneRequest>();
        scene->_actorSlots = {command._actorSlot};
        scene->_kind = SceneKind::AllySkill;
        // The flag is only recorded for the scene; the damage rolled below does not depend on it.
        if (GameUtil::RandomRange(0, 5) == 0) {
            scene->_flaggedTargetsB.push_back(command._actorSlot);
        }
        const int action = command._actionId;
        const bool guardOrLeave = action == action_ids::kGuard || action == action_ids::kLeave;
        // These two ids take a fixed script instead of a lookup in the skill table.
        scene->_scriptNumber = guardOrLeave ? kGuardOrLeaveScript : FirstAnimation(action);
        if (action >= 0 && action < IdNameTable::kCount) {
            scene->_skillName = SkillName(action);
        }
        const int amount = GameUtil::RandomRange(50, 200);
        const int target = PickStandingEnemy(command._targetSlot, enemyCount);
        const int position = ((target % 10) + 10) % 10;
        // A position can be as high as 9 while the row is shorter, and HitEnemy does not check it.
        // The scene is then added without a target.
        if (position < static_cast<int>(_enemies.size())) {
            HitEnemy(*scene, position, target, amount);
        }
        _results.push_back(std::move(scene));
    }
    for (int position = 0; position < enemyCount; ++position) {
        if (_enemies[position]->IsHpEmpty() || _allies.empty()) {
            continue;
        }
        auto scene = std::make_shared<SceneRequest>();
        scene->_actorSlots = {position + slots::kFirstEnemy};
        scene->_kind = SceneKind::EnemySkill;
        scene->_scriptNumber = kEnemyScript;
        const int member = GameUtil::RandomRange(0, memberCount == 6 ? 5 : memberCount);
        int amount = GameUtil::RandomRange(50, 200);
        const int roll = GameUtil::RandomRange(0, 10);
        // Rolls of 1 and 0 both cancel the damage but flag the member in different lists.
        // HitMember still runs, so the target lists get their entry, with a value of 0.
        if (roll == 1) {
            scene->_flaggedTargetsD.push_back(member);
            amount = 0;
        } else if (roll == 0) {
            scene->_flaggedTargetsA.push_back(member);
            amount = 0;
        }
        HitMember(*scene, member, amount);
        _results.push_back(std::move(scene));
    }
    // The global list is replaced, not extended, so message scenes queued there before this point
    // are dropped.
    GameState::SceneParticipants = _results;
}

}  // namespace ember
