/*
 * Applies the special rules that certain battles add to the ordinary fight. Two entry points, one
 * after each action and one at the end of the round, call the rules in a fixed order, and many of
 * them return at once unless an event code or battle number applies. A rule that decides the
 * battle calls EndWith, which sets the outcome and stops the action loop, but the remaining rules
 * of the list still run. Rules can be called many times in a battle, so those that must speak only
 * once keep a flag in GameState.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "battle/flow/battle_flow_manager.h"
#include "battle/flow/battle_messages.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// Until the story raises this progress value past 6, any ally out of Life loses the battle.
constexpr int kStoryProgress = 128;
constexpr int kEarlyStory = 6;
/// Enough to fell any follower when its leader has fallen.
constexpr int kFellingBlow = 99999;
/// The escorted ally, and the formation that the party takes when it falls behind.
constexpr int kEscortedAlly = 3;
constexpr int kRaceFormation = 13;
// Masks the lowest four bits, so a masked score lies between 0 and 15.
constexpr int kLowBits = 0xF;
constexpr int kRegenerationPerPoint = 100;
/// The battles whose leaders are announced when they fall, once or each time.
constexpr int kAnnouncedOnce = 8;
constexpr int kFirstAnnouncedEachTime = 11;
constexpr int kLastAnnouncedEachTime = 14;
/// The lines of those announcements, of the decided finish and of the round limit, with their pauses.
constexpr int kLeaderPrefixText = 12;
constexpr int kLeaderFallenText = 13;
constexpr int kFellingBlowText = 14;
constexpr int kFellingBlowPause = 60;
constexpr int kHushText = 15;
constexpr int kHushPause = 20;
constexpr int kHushCount = 3;
constexpr int kDecidedText = 16;
constexpr int kDecidedPause = 40;
constexpr int kTimeUpText = 18;
constexpr int kTimeUpPause = 60;
constexpr int kUndecidedText = 19;

bool InJapanese() {
    return GameMain::Language() == LanguageSetting::kJapanese;
}

void AddScene(SceneKind kind) {
    auto scene = std::make_shared<SceneRequest>();
    scene->_kind = kind;
    GameState::SceneParticipants.push_back(std::move(scene));
}

/// Makes the stage wait at the last scene before it goes on.
void AddWait() {
    if (!GameState::SceneParticipants.empty()) {
        GameState::SceneParticipants.back()->_targetValues.push_back(value_codes::kWait);
    }
}

// Empties Hp alone. Life is a separate value and stays as it is.
void KnockOut(BattleUnit& unit) {
    unit._hp.SetCurrent(0);
}

}  // namespace

// The leader is the enemy at position 0. Being unable to act is what counts here, not the amount
// of Hp.
bool BattleFlowManager::LeaderHasFallen() const {
    return !_enemies->GetMember(0).CanAct();
}

// Overwrites an outcome set earlier, so when two rules of one list both decide the battle, the
// later one wins.
void BattleFlowManager::EndWith(BattleResult outcome) {
    _running = false;
    GameState::BattleOutcome = outcome;
}

void BattleFlowManager::ApplyScriptedRulesAfterAction() {
    // Stands before the test of the battle's origin because it holds for every battle, scripted or
    // not.
    CheckEarlyLifeLoss();
    if (GameState::BattleOrigin != battle_origins::kScripted) {
        return;
    }
    CheckLeaderFallWin();
    TransformLeaderByTable();
    TransformLeader29();
    ApplySharedEnemyHp();
    CheckEscortLine();
    AnnounceLeaderFall();
    AnnounceLeaderFallOnce();
    FinishOnLeaderFall();
    AdvanceLeaderFormA();
    AdvanceLeaderFormB();
    CheckPairFall();
    TriggerLastStandAction();
    CheckScriptedFinish31();
    ApplyDuelRules();
    UpdateChallengeScore();
    CheckChallengeDefeat();
}

// EndRound calls ApplyScriptedRulesAfterAction just before this, so several rules run twice in a
// row and have to bear it.
void BattleFlowManager::ApplyScriptedRulesAtRoundEnd() {
    if (GameState::BattleOrigin != battle_origins::kScripted) {
        return;
    }
    RollReinforcements();
    ApplyRelayLineup();
    AnnounceLeaderFallOnce();
    AnnounceLeaderFall();
    RotateDecoy();
    QueueSweepScene();
    CheckRoundLimit();
    FinishOnLeaderFall();
    CheckRoundLimitWithMessage();
    CheckHpRace();
    CheckEscortLine();
    RegenerateLeader();
}

void BattleFlowManager::CheckEarlyLifeLoss() {
    // At a value of 6 the rule still holds; from 7 on, an ally out of Life no longer ends the
    // battle here.
    if (GameMain::GetProgressValue(kStoryProgress) > kEarlyStory) {
        return;
    }
    bool lost = false;
    for (int slot = 0; slot < slots::kFieldPositions; ++slot) {
        const BattleUnit& unit = UnitAt(slot);
        // Vacant slots don't count, nor do units marked _diesAtZeroHp.
        if (!unit._isVacant && unit._life.IsEmpty() && !unit._diesAtZeroHp) {
            EndWith(BattleResult::Defeat);
            lost = true;
        }
    }
    // The loop runs through all positions, so several losses at once still give a single scene.
    if (lost) {
        AddScene(SceneKind::Kind24);
    }
}

void BattleFlowManager::CheckLeaderFallWin() {
    const int battle = GameState::EventBattleCode;
    // Battle numbers start at 1 and the table at 0: battle 1 reads row 0. The test keeps the index
    // inside the table.
    if (battle < 1 || battle > kBattleDefinitionCount) {
        return;
    }
    const BattleDefinition& row = MasterData::BattleDefinitionTable[battle - 1];
    if ((row._reinforcementCount <= 0 && !GameState::EventCode120) || !LeaderHasFallen()) {
        return;
    }
    EndWith(BattleResult::Victory);
    // Starts at 1, as the leader at position 0 is already down.
    for (int position = 1; position < slots::kFieldPositions; ++position) {
        _enemies->GetMember(position).TakeHpDamage(kFellingBlow);
    }
}

// The defeats are tested before the victory, so if the escorted ally and the enemy leader fall
// together, the battle is lost.
void BattleFlowManager::CheckEscortLine() {
    if (!GameState::EventCode28) {
        return;
    }
    std::vector<int> fallen;
    for (int position = 0; position < kEscortedAlly; ++position) {
        BattleUnit& unit = _allies->GetMember(position);
        if (!unit._isVacant && !unit._isRemoved && unit.IsHpEmpty()) {
            // Marking the unit vacant keeps the next call from reporting the same fall again.
            unit._isVacant = true;
            fallen.push_back(unit._slotId);
        }
    }
    if (!fallen.empty()) {
        auto scene = std::make_shared<SceneRequest>();
        scene->SetupKind11(std::move(fallen));
        GameState::SceneParticipants.push_back(std::move(scene));
    }
    BattleUnit& escorted = _allies->GetMember(kEscortedAlly);
    const int protectedAlly = GameState::ScenarioValueA;
    if (GameState::ScenarioFlagA && protectedAlly >= 0 && protectedAlly < slots::kPerSide &&
        _allies->GetMember(protectedAlly).IsLifeEmpty()) {
        KnockOut(escorted);
        return EndWith(BattleResult::KeyMemberFell);
    }
    // Positions 0 to 2 guard the escorted ally, and one of them able to act is enough.
    const bool anyGuard =
        std::ranges::any_of(std::array{0, 1, 2}, [&](int position) { return _allies->GetMember(position).CanAct(); });
    if (!anyGuard) {
        KnockOut(escorted);
        return EndWith(BattleResult::Defeat);
    }
    if (!escorted.CanAct()) {
        return EndWith(BattleResult::Defeat);
    }
    if (_enemies->GetMember(0).GetHp() > 0) {
        return;
    }
    KnockOut(_enemies->GetMember(1));
    KnockOut(_enemies->GetMember(2));
    EndWith(BattleResult::Victory);
}

// Covers battles 11 to 14 and keeps no flag, so the line is queued at each call while the leader
// is down.
void BattleFlowManager::AnnounceLeaderFall() {
    const int battle = GameState::EventBattleCode;
    if (battle < kFirstAnnouncedEachTime || battle > kLastAnnouncedEachTime || !LeaderHasFallen()) {
        return;
    }
    // Japanese names the leader first; English leads into the name.
    const std::string name = _enemies->GetMember(0).GetDisplayName();
    const std::string lead = InJapanese() ? std::string() : BattleLineText(kLeaderPrefixText);
    QueueBattleMessage({{lead + name + BattleLineText(kLeaderFallenText)}});
}

void BattleFlowManager::AnnounceLeaderFallOnce() {
    if (GameState::EventBattleCode != kAnnouncedOnce || !LeaderHasFallen() || GameState::BattleFlagB) {
        return;
    }
    GameState::BattleFlagB = true;
    // There may be no current actor, and the name is then left empty.
    const std::string striker = _currentActor != nullptr ? _currentActor->GetDisplayName() : std::string();
    // The wait attaches to the scene that is last at this moment, so it has to be set before the
    // message is queued.
    AddWait();
    QueueBattleMessage({{striker, kFellingBlowPause}, {BattleLineText(kFellingBlowText)}});
}

void BattleFlowManager::FinishOnLeaderFall() {
    if (!GameState::EventCode113To115 || !LeaderHasFallen()) {
        return;
    }
    GameState::BattleFlagB = true;
    std::vector<MessagePart> parts;
    if (InJapanese()) {
        // Japanese gets three hush lines with a pause of 20 each before the deciding line; other
        // languages get the deciding line alone.
        parts.assign(kHushCount, {BattleLineText(kHushText), kHushPause});
    }
    parts.push_back({BattleLineText(kDecidedText), kDecidedPause});
    AddWait();
    QueueBattleMessage(parts);
    EndWith(BattleResult::Victory);
}

void BattleFlowManager::CheckPairFall() {
    if (!GameState::EventCode21) {
        return;
    }
    BattleUnit& first = _allies->GetMember(0);
    BattleUnit& second = _allies->GetMember(1);
    // The two stand or fall together: one of them unable to act is enough to lose the battle.
    if (first.CanAct() && second.CanAct()) {
        return;
    }
    if (first.CanAct()) {
        KnockOut(first);
    } else {
        KnockOut(second);
        second._life.SetCurrent(0);
    }
    EndWith(BattleResult::Defeat);
}

void BattleFlowManager::CheckRoundLimit() {
    // The limit round itself counts: with _ruleRound at 10, the rule applies when _roundNumber is
    // 10 or more.
    if (GameState::EventCode142 && _roundNumber >= GameState::BattleRow._ruleRound) {
        EndWith(BattleResult::EndedByRule);
    }
}

void BattleFlowManager::CheckRoundLimitWithMessage() {
    if (!GameState::EventCode113To115) {
        return;
    }
    const BattleUnit& leader = _enemies->GetMember(0);
    // A leader out of Hp passes over the limit, since FinishOnLeaderFall, called just before this,
    // deals with a fallen leader.
    if ((!leader._isVacant && leader.IsHpEmpty()) || _roundNumber < GameState::BattleRow._ruleRound) {
        return;
    }
    QueueBattleMessage({{BattleLineText(kTimeUpText), kTimeUpPause}, {BattleLineText(kUndecidedText)}});
    EndWith(BattleResult::RoundLimit);
}

void BattleFlowManager::CheckHpRace() {
    if (!GameState::EventCode28) {
        return;
    }
    const BattleUnit& leader = _enemies->GetMember(0);
    // Without this the escorted ally would count as ahead of a fallen leader whatever its own Hp.
    if (leader.GetHp() == 0) {
        return;
    }
    const bool ahead = _allies->GetMember(kEscortedAlly).GetHp() >= leader.GetHp();
    const bool before = GameState::BattleFlagE;
    GameState::BattleFlagE = ahead;
    // Only a change of lead is shown. Equal Hp counts as ahead: at 500 against 500 the flag is
    // set, and at 499 against 500 it is cleared and Kind10 follows.
    if (ahead == before) {
        return;
    }
    AddScene(ahead ? SceneKind::Kind9 : SceneKind::Kind10);
    GameMain::Progress()._formation = kRaceFormation;
}

void BattleFlowManager::RegenerateLeader() {
    // Scores of 37 and 18 have low bits of 5 and 2, a lead of 3, so the leader gains 300 Hp. A
    // negative lead is raised to 0 below and never costs Hp; the largest gain is 1500.
    const int lead = (_challenge._scoreA & kLowBits) - (_challenge._scoreB & kLowBits);
    BattleUnit& leader = _enemies->GetMember(0);
    leader._hp.SetCurrent(leader.GetHp() + std::max(lead * kRegenerationPerPoint, 0));
}

}  // namespace ember
