/*
 * Applies the rules for leaders that rise again in another form, for enemies that share one Hp,
 * and for the scripted turns of battle 31. A rule tied to a battle or an event tests that first
 * and returns without effect when it does not apply. One that fires rewrites the enemy units in
 * place and then edits or adds to GameState::SceneParticipants, whose last scene is taken as the
 * latest blow. While _scriptEventFired is set, by the last stand or by the finish of battle 31,
 * the banners and the last stand stay quiet.
 */
#include <algorithm>
#include <array>
#include <limits>

#include "battle/flow/battle_flow_manager.h"
#include "battle/flow/battle_messages.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

/// The battles whose leader rises once more in a second form, and those forms.
constexpr std::array<int, 4> kRisingLeaderBattles = {15, 18, 26, 30};
// Each pair is a leader's id and the id it rises as: leader 158 is set up again as enemy 110. The
// lookup goes by the leader and not by the battle, so the order need not match the list above.
constexpr std::array<std::pair<int, int>, 4> kSecondForms = {{{158, 110}, {157, 109}, {156, 108}, {92, 107}}};
/// Battle 31: its leader's first form, the one it turns into, and the member whose blow can end it.
constexpr int kFinaleBattle = 31;
constexpr int kFirstFinaleForm = 29;
/// What the stage says as that leader rises into its second form, with the pause after the first line.
constexpr int kRisingText = 26;
constexpr int kRisingPause = 20;
constexpr int kRisenText = 27;
constexpr int kSecondFinaleForm = 299;
constexpr int kFinisher = 15;
constexpr int kLastStander = 31;
constexpr int kLastStand = 148;
/// The leaders that go through a ladder of forms, and their last forms.
constexpr int kLastFormA = 268;
constexpr int kLastFormB = 273;
/// The battles whose enemies share one Hp, the real body, and the sweep that shows on all of them.
constexpr int kRealBody = 257;
constexpr int kSharedHpPlaces = 8;
constexpr int kSweepNameId = 241;
constexpr int kSharedTarget = 18;
/// Kinds whose blow on the leader of battle 31 ends it, besides those of the fixed set.
constexpr std::array<int, 17> kStrikeKinds = {0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 16, 24, 26, 27, 28, 33, 40};
constexpr int kFixedStrike = 5;
constexpr int kPowerStrike = 41;
/// What the stage says as the finisher's blow ends battle 31, with the pause after the first line, and the names of
/// the two strikes that it shows.
constexpr int kFinishingText = 48;
constexpr int kFinishingPause = 20;
constexpr int kFinishedText = 49;
constexpr int kFirstFinishingStrike = 50;
constexpr int kSecondFinishingStrike = 51;

// Puts the first target's Hp band back to normal, so that the blow which felled a rising leader
// does not show it as emptied. It must run before anything else is queued, or the mark lands on a
// later scene.
void MarkLastSceneStanding() {
    auto& scenes = GameState::SceneParticipants;
    if (!scenes.empty() && !scenes.back()->_targetHpBands.empty()) {
        scenes.back()->_targetHpBands.front() = hp_bands::kNormal;
    }
}

std::shared_ptr<SceneRequest> MakeScene(SceneKind kind) {
    auto scene = std::make_shared<SceneRequest>();
    scene->_kind = kind;
    return scene;
}

/// Removes entry 1 from every list that runs parallel to a scene's targets.
void RemoveSecondTarget(SceneRequest& scene) {
    // A list with fewer than two entries is left as it is. A new list that runs parallel to the
    // targets needs a line below as well, or its entries fall out of step with them.
    const auto erase = [](auto& list) {
        if (list.size() > 1) {
            list.erase(list.begin() + 1);
        }
    };
    erase(scene._targetSlots);
    erase(scene._targetValues);
    erase(scene._targetHit);
    erase(scene._targetMarkB);
    erase(scene._targetLifeLost);
    erase(scene._targetStatusA);
    erase(scene._targetNoEffect);
    erase(scene._targetMarkA);
    erase(scene._targetReactions);
    erase(scene._targetStatusB);
    erase(scene._targetStatusCodes);
    erase(scene._targetFlagC);
    erase(scene._targetFlagD);
    erase(scene._targetConditionLevels);
    erase(scene._targetHpBands);
}

}  // namespace

void BattleFlowManager::TransformLeaderByTable() {
    if (std::ranges::count(kRisingLeaderBattles, GameState::EventBattleCode) == 0) {
        return;
    }
    BattleUnit& leader = _enemies->GetMember(0);
    // The flag records that the rise has been used, so a leader that falls again in its second
    // form stays down.
    if (leader.CanAct() || leader._specialItem249) {
        return;
    }
    MarkLastSceneStanding();
    const auto form = std::ranges::find(kSecondForms, leader._characterId, &std::pair<int, int>::first);
    // A leader that is missing from the table becomes enemy 0.
    leader.SetupFromEnemy(form == kSecondForms.end() ? 0 : form->second);
    leader._specialItem249 = true;
    leader.BeginRound();
}

void BattleFlowManager::TransformLeader29() {
    if (GameState::EventBattleCode != kFinaleBattle || !LeaderHasFallen()) {
        return;
    }
    BattleUnit& leader = _enemies->GetMember(0);
    // Read before the unit changes, because the order below depends on the old id. The blow's
    // scene is marked before the banner is queued, and the banner appears only while the id is
    // still 29, so the change to 299 comes last. When the second form falls, none of these steps
    // has an effect.
    const bool firstForm = leader._characterId == kFirstFinaleForm;
    if (firstForm) {
        MarkLastSceneStanding();
    }
    ShowLeader29Banner();
    if (firstForm) {
        leader.SetupFromEnemy(kSecondFinaleForm);
    }
}

void BattleFlowManager::TransformFirstEnemy(int enemyId) {
    BattleUnit& first = _enemies->GetMember(0);
    // Saved before the set-up replaces the unit's figures. The new maximum caps it: 900 Hp carried
    // into a form with 700 becomes 700, while 300 stays 300.
    const int hp = first.GetHp();
    first.SetupFromEnemy(enemyId);
    first.SetHp(std::min(hp, first.GetMaxHp()));
}

void BattleFlowManager::ShowLeader29Banner() {
    if (_scriptEventFired || _enemies->GetMember(0)._characterId != kFirstFinaleForm) {
        return;
    }
    QueueBattleMessage({{BattleLineText(kRisingText), kRisingPause}, {BattleLineText(kRisenText)}});
    GameState::LeaderBannerShown = true;
}

void BattleFlowManager::ShowLeaderFallBanner() {
    if (_scriptEventFired) {
        return;
    }
    // The wait belongs to the latest blow's scene, so it is added before the message is queued.
    if (!GameState::SceneParticipants.empty()) {
        GameState::SceneParticipants.back()->_targetValues.push_back(value_codes::kWait);
    }
    QueueBattleMessage({{BattleLineText(kRisingText), kRisingPause}, {BattleLineText(kRisenText)}},
                       {._leaderBanner = true});
    GameState::LeaderBannerShown = true;
}

// Moves a fallen leader one step along forms with consecutive ids. With a last form of 268, a
// leader that falls as 266 returns as 267, then as 268, and its fall as 268 wins the battle. Only
// that exact id ends the ladder in victory, so the caller must pass the one that belongs to this
// leader.
void BattleFlowManager::AdvanceLeaderForm(int lastForm) {
    if (!LeaderHasFallen()) {
        return;
    }
    BattleUnit& leader = _enemies->GetMember(0);
    auto scene = std::make_shared<SceneRequest>();
    if (leader._characterId == lastForm) {
        _running = false;
        scene->SetupKind5(0, -1, -1);
        GameState::SceneParticipants.push_back(std::move(scene));
        GameState::BattleOutcome = BattleResult::Victory;
        return;
    }
    const int next = leader._characterId + 1;
    // Without an enemy row for the next id, the leader stays fallen and no scene is queued.
    if (next < 0 || next >= kEnemyCount) {
        return;
    }
    scene->SetupKind5(0, next, 1);
    GameState::SceneParticipants.push_back(std::move(scene));
    leader.SetupFromEnemy(next);
}

void BattleFlowManager::AdvanceLeaderFormA() {
    if (GameState::EventCode20) {
        AdvanceLeaderForm(kLastFormA);
    }
}

void BattleFlowManager::AdvanceLeaderFormB() {
    if (GameState::EventCode21) {
        AdvanceLeaderForm(kLastFormB);
    }
}

void BattleFlowManager::ApplySharedEnemyHp() {
    if (!GameState::EventCode9Or10 || GameState::SceneParticipants.empty() ||
        GameState::SceneParticipants.back()->_targetSlots.empty()) {
        return;
    }
    SceneRequest& last = *GameState::SceneParticipants.back();
    // The sweep's scene is recognised by its displayed name, so this id must stay the same as the
    // one QueueSweepScene uses.
    const std::string sweep = MessageTable::GetTextInCurrentLanguage(MessageCategory::Item, kSweepNameId);
    const bool onFront = std::ranges::count(last._targetSlots, _frontEnemySlot + slots::kFirstEnemy) > 0;
    if (onFront && last._skillName != sweep && last._kind == SceneKind::AllySkill && _running) {
        last._targetSubStateBits = 1;
    }
    // The lowest Hp of the units other than the real body becomes the Hp of them all: when a blow
    // takes one from 800 to 650, the others drop to 650 too. A gain by one alone is lost again in
    // the same way. The real body neither lends its Hp nor receives any.
    int lowest = std::numeric_limits<int>::max();
    for (int position = 0; position < kSharedHpPlaces; ++position) {
        if (_enemies->GetMember(position)._characterId != kRealBody) {
            lowest = std::min(lowest, _enemies->GetMember(position).GetHp());
        }
    }
    for (int position = 0; position < kSharedHpPlaces; ++position) {
        if (_enemies->GetMember(position)._characterId != kRealBody) {
            _enemies->GetMember(position)._hp.SetCurrent(lowest);
        }
    }
    if (last._skillName != sweep && last._targetSlots.front() >= slots::kFirstEnemy) {
        // Taken before the loop, because each pass shrinks the lists. With three targets, two
        // passes look at entry 1 and drop it, which leaves entry 0. An empty band on a dropped
        // entry is first copied to the front, so the merged target still shows that the shared Hp
        // ran out.
        const std::size_t count = last._targetSlots.size();
        for (std::size_t i = 1; i < count; ++i) {
            if (last._targetHpBands.size() > 1 && last._targetHpBands[1] == hp_bands::kEmpty) {
                last._targetHpBands.front() = hp_bands::kEmpty;
            }
            RemoveSecondTarget(last);
        }
        last._targetSlots.front() = kSharedTarget;
    }
    // One empty unit among the eight is enough to win, and here the real body counts too.
    for (int position = 0; position < kSharedHpPlaces; ++position) {
        if (_enemies->GetMember(position).IsHpEmpty()) {
            EndWith(BattleResult::Victory);
            return;
        }
    }
}

void BattleFlowManager::TriggerLastStandAction() {
    if (!GameState::EventUnitFlag || _scriptEventFired || !GameState::EventBattleUnit) {
        return;
    }
    // Stays true only if member 31 can act and each other ally on the field cannot.
    bool lastStand = true;
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        const BattleUnit& ally = _allies->GetMember(position);
        lastStand = lastStand && (ally._characterId == kLastStander ? ally.CanAct() : !ally.CanAct());
    }
    if (!lastStand) {
        return;
    }
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kLastStand));
    InsertActionForTarget(*GameState::EventBattleUnit, _enemies->GetMember(0), kLastStand, std::move(skill));
    // Turns later calls away at the top, so the action is not queued twice.
    _scriptEventFired = true;
    GameState::ScenarioFlagE = true;
}

void BattleFlowManager::CheckScriptedFinish31() {
    if (GameState::EventBattleCode != kFinaleBattle) {
        return;
    }
    // The fall of the first form is handled by TransformLeader29; what follows concerns the form
    // after it.
    if (_enemies->GetMember(0)._characterId == kFirstFinaleForm) {
        return;
    }
    // If somebody else acts, a fallen leader brings the banner and BattleFlagB, but this method
    // does not end the battle.
    const bool finisherActs = GameState::EventBattleUnit && _currentActor && _currentActor->_characterId == kFinisher;
    if (!finisherActs) {
        if (LeaderHasFallen()) {
            ShowLeaderFallBanner();
            GameState::BattleFlagB = true;
        }
        return;
    }
    const int action = _currentAction._actionId;
    if (action < 0 || action >= kAllySkillCount) {
        return;
    }
    // From here on nothing asks whether the leader has fallen: a blow of a fitting kind ends the
    // battle whatever Hp is left.
    const int kind = MasterData::AllySkills[action]._actionKind;
    if (std::ranges::count(kStrikeKinds, kind) == 0 && kind != kPowerStrike && kind != kFixedStrike) {
        return;
    }
    auto& scenes = GameState::SceneParticipants;
    if (scenes.empty()) {
        return;
    }
    SceneRequest& last = *scenes.back();
    // The latest scene must be of a kind up to Plan, with an enemy as its first target and no
    // _targetMarkA on that target. An empty mark list counts as unmarked.
    if (static_cast<int>(last._kind) > static_cast<int>(SceneKind::Plan) || last._targetSlots.empty() ||
        last._targetSlots.front() < slots::kFirstEnemy || (!last._targetMarkA.empty() && last._targetMarkA.front())) {
        return;
    }
    const int slot = _currentActor->_slotId;
    // The story commands both strikes: their captions name them, not the member's own action.
    auto strike = [&](int nameText) {
        auto scene = std::make_shared<SceneRequest>();
        scene->_actorSlots = {slot};
        scene->_skillName = BattleLineText(nameText);
        scene->_actorName = scene_tags::kForced;
        scene->_kind = SceneKind::AllySkill;
        scene->_scriptNumber = -1;
        return scene;
    };
    const std::shared_ptr<SceneRequest> added[] = {
        MakeScene(SceneKind::Kind15),
        MakeBattleMessage({{BattleLineText(kFinishingText), kFinishingPause}, {BattleLineText(kFinishedText)}}),
        strike(kFirstFinishingStrike), strike(kSecondFinishingStrike), MakeScene(SceneKind::Kind16)};
    // Each scene goes in just before the blow's own, so they keep the order of the list and the
    // blow stays last. The reference to the blow's scene survives the insertions, because it
    // refers to the shared object and not to an element of the vector.
    for (const auto& scene : added) {
        scenes.insert(scenes.end() - 1, scene);
    }
    _scriptEventFired = true;
    EndWith(BattleResult::Victory);
    // The blow that now closes the sequence shows its target emptied and without a number, to
    // agree with the victory.
    last._targetHpBands.front() = hp_bands::kEmpty;
    last._targetValues.front() = value_codes::kNothing;
}

}  // namespace ember
