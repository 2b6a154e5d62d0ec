/*
 * Decides what follows when a fighter falls, for duel series and for the challenge against a
 * form-changing enemy leader. Duels keep the active unit of each side at position 0 and share
 * _scriptRound (opponents beaten), _scriptCount (index of the current fighter) and _scriptStep
 * (wins of that fighter). Scenes are appended to GameState::SceneParticipants, and several steps
 * patch the last one there, so the order of appends matters. BattleOutcome gets the verdict, and
 * clearing _running marks the point where the flow is interrupted.
 */
#include <algorithm>
#include <string>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/flow/battle_messages.h"
#include "battle/units/battle_unit.h"
#include "battle/units/challenge_form.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/progress/progress_record.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

/// The duel series that has a sixth opponent.
constexpr int kLongSeries = 236;
constexpr int kOpponentsInASeries = 5;
constexpr int kMostFighters = 5;
/// The challenger's first main form.
constexpr int kFirstMainForm = 310;
constexpr int kSideFormHpLoss = 500;
constexpr int kLowestCarriedHp = 1500;
/// The field conditions under which the challenger's barrier is not raised.
constexpr int kFirstCalmCondition = 7;
constexpr int kLastCalmCondition = 8;
constexpr int kChallengeSlots = 11;
/// The lines of a duel series: the banner of each opponent as it steps in, the banner of the wins of the fighter
/// (named in Japanese), the champion's announcement and the long series' finale, with their pauses.
constexpr int kFirstOpponentBanner = 40;
// An offset from kFirstOpponentBanner, not a line number of its own: the banners run from 40 to
// 45.
constexpr int kLastOpponentBanner = 5;
constexpr int kBannerNameOpen = 30;
constexpr int kBannerNamedWins = 31;
constexpr int kBannerNamedWinsEnd = 32;
constexpr int kBannerNamedFinal = 33;
constexpr int kBannerWins = 34;
constexpr int kBannerWinsEnd = 35;
constexpr int kBannerFinal = 36;
constexpr int kChampionText = 17;
constexpr int kChampionPause = 40;
constexpr int kFinaleTextA = 37;
constexpr int kFinaleTextB = 38;
constexpr int kFinaleTextC = 39;
constexpr int kFinalePause = 40;
constexpr int kFighterBannerRight = 840;
constexpr int kFighterBannerTop = 5;

void AddScene(SceneKind kind, std::vector<int> actors = {}) {
    auto scene = std::make_shared<SceneRequest>();
    scene->_kind = kind;
    scene->_actorSlots = std::move(actors);
    GameState::SceneParticipants.push_back(std::move(scene));
}

}  // namespace

void BattleFlowManager::ApplyDuelRules() {
    if (!GameState::EventCode225To239) {
        return;
    }
    // The enemy side goes first so that a win is added to _scriptStep before AdvanceDuelAlly can
    // reset it to 0; swapped, the newcomer would be credited with the fallen fighter's win.
    AdvanceDuelEnemy();
    AdvanceDuelAlly();
}

void BattleFlowManager::ShowWinBanner(bool finalForm) {
    const bool japanese = GameMain::Language() == LanguageSetting::kJapanese;
    const std::string wins = std::to_string(_scriptStep);
    std::string text;
    if (japanese) {
        const std::string named = BattleLineText(kBannerNameOpen) + _scriptUnitName;
        text = finalForm ? named + BattleLineText(kBannerNamedFinal)
                         : named + BattleLineText(kBannerNamedWins) + wins + BattleLineText(kBannerNamedWinsEnd);
    } else {
        text = finalForm ? BattleLineText(kBannerFinal)
                         : BattleLineText(kBannerWins) + wins + BattleLineText(kBannerWinsEnd);
    }
    AddScene(SceneKind::Kind13);
    QueueBattleMessage({{text}}, {._shownAtOnce = true});
}

// Replaces the enemy at position 0 with the one listed at this index in EventValues. An index out
// of range or an entry of -1 leaves the field, the scenes and the messages untouched.
void BattleFlowManager::BringInOpponent(int index) {
    if (index < 0 || index >= std::ssize(GameState::EventValues) || GameState::EventValues[index] == -1) {
        return;
    }
    const int enemyId = GameState::EventValues[index];
    AddScene(SceneKind::Kind13);
    QueueBattleMessage({{BattleLineText(kFirstOpponentBanner + std::min(index, kLastOpponentBanner))}},
                       {._padded = true});
    _enemies->GetMember(0).SetupFromEnemy(enemyId);
    if (!GameState::EnemyEntries.empty()) {
        GameState::EnemyEntries.front().KindId = enemyId;
    }
    auto scene = std::make_shared<SceneRequest>();
    scene->SetupKind6({0});
    GameState::SceneParticipants.push_back(std::move(scene));
}

// Counts the win, then moves on by the new _scriptRound: 1 to 4 bring in the opponent of that
// index, 5 ends a normal series but announces the sixth opponent of the long one, and 6 ends the
// long one.
void BattleFlowManager::AdvanceDuelEnemy() {
    if (!LeaderHasFallen()) {
        return;
    }
    _running = false;
    const int beaten = _scriptRound;
    ++_scriptRound;
    ++_scriptStep;
    const bool longSeries = GameState::EventBattleCode == kLongSeries;
    // The long series' last win is skipped here because its banner comes after the finale below.
    // The final form needs five wins in _scriptStep, which restarts with each new fighter, so one
    // fighter must have beaten all five.
    if (!longSeries || beaten != kOpponentsInASeries) {
        ShowWinBanner(!longSeries && _scriptStep == kOpponentsInASeries);
    }
    if (longSeries && _scriptRound == kOpponentsInASeries) {
        // The last opponent of the long series is announced before it steps in.
        QueueBattleMessage({{BattleLineText(kChampionText), kChampionPause}});
        BringInOpponent(kOpponentsInASeries);
        return;
    }
    const int lastOpponent = longSeries ? kOpponentsInASeries + 1 : kOpponentsInASeries;
    if (_scriptRound < lastOpponent) {
        BringInOpponent(_scriptRound);
        return;
    }
    if (longSeries) {
        GameState::BattleFlagB = true;
        if (!GameState::SceneParticipants.empty()) {
            GameState::SceneParticipants.back()->_targetValues.push_back(value_codes::kWait);
        }
        QueueBattleMessage({{BattleLineText(kFinaleTextA), kFinalePause},
                            {BattleLineText(kFinaleTextB), kFinalePause},
                            {BattleLineText(kFinaleTextC), kFinalePause}});
    }
    // Fighter n is kept at position n + 1, the place AdvanceDuelAlly uses for one who retires, so
    // the winner's state ends up there too.
    if (_scriptCount + 1 < slots::kPerSide) {
        _allies->SetMember(_scriptCount + 1, _allies->GetMember(0).Clone());
    }
    GameState::BattleOutcome = BattleResult::Victory;
    if (longSeries) {
        ShowWinBanner(_scriptStep == kOpponentsInASeries + 1);
    }
    // The series' end plays before the banner that shows it.
    auto ending = std::make_shared<SceneRequest>();
    ending->_kind = SceneKind::Kind14;
    auto& scenes = GameState::SceneParticipants;
    // The ending goes in front of the last two scenes: with five in the list it takes index 3.
    // With fewer than two, the min keeps the iterator from running past the beginning.
    scenes.insert(scenes.end() - std::min<std::ptrdiff_t>(2, std::ssize(scenes)), std::move(ending));
}

// Swaps in the next fighter once the one at position 0 can't act, or declares defeat when none is
// left. When the first falls (_scriptCount 0), its state is kept at position 1 and the next
// fighter is cloned from position 2.
void BattleFlowManager::AdvanceDuelAlly() {
    if (_allies->GetMember(0).CanAct()) {
        return;
    }
    _running = false;
    const ProgressRecord& progress = GameMain::Progress();
    const int fighters = std::min(progress._memberCount, kMostFighters);
    const int next = _scriptCount + 1;
    if (next + 1 >= slots::kPerSide) {
        return;
    }
    // With three members, the third falls while _scriptCount is 2, so next is 3 and equals the
    // limit.
    if (fighters == next) {
        _allies->SetMember(next, _allies->GetMember(0).Clone());
        GameState::BattleOutcome = BattleResult::Defeat;
        GameMain::Preset().ShowEndMessage();
        return;
    }
    if (next >= std::ssize(progress._formationSlots) || progress._formationSlots[next] == -1) {
        return;
    }
    AddScene(SceneKind::Kind12);
    // The next fighter's bout is named in the top right corner.
    AddScene(SceneKind::Kind13);
    QueueBattleMessage({{BattleLineText(kFirstOpponentBanner + std::min(next, kLastOpponentBanner))}},
                       {._padded = true, ._right = kFighterBannerRight, ._top = kFighterBannerTop});
    // The marks and the clearing come before Clone so that the kept copy carries them; a copy made
    // earlier would still hold its old slot.
    BattleUnit& retired = _allies->GetMember(0);
    retired._isVacant = true;
    retired._slotId = slots::kNone;
    retired._reaction->_ownerSlot = slots::kNone;
    retired.ClearBattleEffects();
    auto kept = retired.Clone();
    _allies->SetMember(next, kept);
    _allUnits->SetMember(next, kept);
    const int old = _scriptCount;
    _scriptCount = next;
    // old + 2 equals next + 1, which the kPerSide check above has bounded. The clone goes into
    // _allies and _allUnits alike so that both agree on who stands at position 0.
    auto fighter = _allies->GetMember(old + 2).Clone();
    fighter->_isVacant = false;
    fighter->_slotId = 0;
    fighter->_reaction->_ownerSlot = 0;
    fighter->_resistance.ResetRates();
    _allies->SetMember(0, fighter);
    _allUnits->SetMember(0, fighter);
    _scriptUnitName = fighter->GetDisplayName();
    AddScene(SceneKind::Kind12, {fighter->_characterId});
    _scriptStep = 0;
}

// Handles the leader's fall by form, then decides on a support action. A fallen side form turns
// back into the first main form; a fallen main form ends the challenge only once _anySideFlag or
// the finished mark is set.
void BattleFlowManager::UpdateChallengeScore() {
    if (!GameState::EventCode255) {
        return;
    }
    BattleUnit& leader = _enemies->GetMember(0);
    const int id = leader._characterId;
    _challenge._damageTotal += _resolver->GetBonusCount();
    if (leader.GetHp() <= 0) {
        if (ChallengeForm::IsSide(id)) {
            if (!GameState::SceneParticipants.empty() && !GameState::SceneParticipants.back()->_targetHpBands.empty()) {
                GameState::SceneParticipants.back()->_targetHpBands.front() = hp_bands::kNormal;
            }
            _sideFlags[id - ChallengeForm::kFirstSide] = true;
            // A fallen side form costs 500 of the carried HP, with a floor of 1500: 3000 becomes
            // 2500, and 1800 becomes 1500 rather than 1300.
            _challenge._carriedHp = std::max(_challenge._carriedHp - kSideFormHpLoss, kLowestCarriedHp);
            leader.SetupFromEnemy(kFirstMainForm);
            leader.SetHp(_challenge._carriedHp);
            CancelInterruptibleActions(slots::kFirstEnemy);
            AddScene(SceneKind::Kind17);
            CheckChallengeFinish();
            return;
        }
        if (_anySideFlag || _challenge._finished) {
            RecordChallengeEnd(id);
            return;
        }
        if (!GameState::SceneParticipants.empty() && !GameState::SceneParticipants.back()->_targetHpBands.empty()) {
            GameState::SceneParticipants.back()->_targetHpBands.front() = hp_bands::kNormal;
        }
    }
    const bool finalForm = ChallengeForm::IsFinal(id);
    const bool calm =
        GameState::RoundStageValue == kFirstCalmCondition || GameState::RoundStageValue == kLastCalmCondition;
    if (!_challenge._finished && finalForm && !calm) {
        QueueSupportAction();
        return;
    }
    if (GameState::TemporaryParty) {
        return;
    }
    if (ChallengeForm::IsSide(id) && _challenge._scoreB < _challenge._scoreA) {
        QueueSupportAction();
    }
}

void BattleFlowManager::RecordChallengeEnd(int challengerId) {
    GameState::SimulationValue = challengerId;
    // Taken before Kind19 is added below, so it holds the last scene before the closing one, or
    // null when there was none.
    GameState::NewGameSetup = GameState::SceneParticipants.empty() ? nullptr : GameState::SceneParticipants.back();
    for (int slot = 0; slot < kChallengeSlots; ++slot) {
        UnitAt(slot).EndRoundFirstEffect();
    }
    for (int slot = 0; slot < kChallengeSlots; ++slot) {
        GameState::RoundWorkSet.Append(*UnitAt(slot)._summary);
    }
    const ProgressRecord& progress = GameMain::Progress();
    GameState::SceneValueA = progress._memberCount;
    for (int position = 0; position < GameState::kPartySlotCount; ++position) {
        GameState::NewGamePartyA[position] = progress._members[position];
        GameState::NewGamePartyB[position] = progress._formationSlots[position];
    }
    GameState::SceneValueC = progress._formation;
    GameState::NewGameFlag = progress._mode == 1;
    // How many of the party stand on the stage; a round computed without a stage leaves the last count.
    if (SceneScriptPlayer* stage = GameMain::Preset().MessageStage(); stage != nullptr) {
        GameState::SceneValueB = stage->Stage()._unitCount;
    }
    AddScene(SceneKind::Kind19);
    _running = false;
    GameState::BattleOutcome = BattleResult::EndedByRule;
}

// Declares defeat when the protected ally's life is empty or the allies' AnyMatch comes back
// false. BattleFlagC is set at the end and tested at the start, so repeated calls don't queue the
// closing scene again while it stays set.
void BattleFlowManager::CheckChallengeDefeat() {
    if (!GameState::EventCode255 || GameState::BattleFlagC) {
        return;
    }
    const int protectedAlly = GameState::ScenarioValueA;
    const bool keyMemberFell = GameState::ScenarioFlagA && !GameState::EventCode225To239 && protectedAlly >= 0 &&
                               protectedAlly < slots::kPerSide && _allies->GetMember(protectedAlly).IsLifeEmpty();
    if (!keyMemberFell && _allies->AnyMatch()) {
        return;
    }
    GameState::BattleOutcome = BattleResult::Defeat;
    _running = false;
    auto scene = std::make_shared<SceneRequest>();
    scene->_actorSlots = {slots::kFirstEnemy};
    scene->_kind = SceneKind::ChallengeEnd;
    scene->_scriptNumber = -1;
    GameState::SceneParticipants.push_back(std::move(scene));
    GameState::BattleFlagC = true;
}

}  // namespace ember
