/*
 * Applies battle rules that lie outside the units' normal turns: pending field conditions, an
 * enemy that withdraws at a set round, and a challenger in enemy position 0 that changes form.
 * UpdateChallenge drives the challenger: it rolls for a switch, then checks for the finish, then
 * updates the scores, from which the next main form is picked. What must outlast a call is kept in
 * _challenge. Forms replace each other through ReplaceChallengeEnemy, which carries the Hp over
 * except into a side form.
 */
#include <algorithm>
#include <array>

#include "battle/action/action_resolver.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/flow/battle_messages.h"
#include "battle/units/battle_unit.h"
#include "battle/units/challenge_form.h"
#include "battle/units/party.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "text/windows/message_box_window.h"

namespace ember {
namespace {

/// The enemy that withdraws once its round has come, and how.
constexpr int kWithdrawingEnemy = 14;
constexpr int kWithdrawal = 107;

/// The challenger's forms: four main ones, four side forms, and the two final ones.
constexpr int kFirstMainForm = 310;
constexpr int kLastMainForm = 313;
constexpr int kMostSwitchChance = 8;
/// The challenger's Hp at which the challenge enters its end.
constexpr int kFinishingHp = 1500;
constexpr int kHpWithoutSides = 4000;
/// The scenes that the challenger plays on itself when it changes form: the change itself, then the side form's
/// or the final form's entrance.
constexpr int kChangeScene = 217;
constexpr int kSideFormScene = 214;
constexpr int kFinalFormScene = 215;
/// The field condition of the final form.
constexpr int kFinalCondition = 8;
// The score comparisons use the low four bits, so a score of 18 counts as 2 there.
constexpr int kLowBits = 0xF;

bool IsMainForm(int id) {
    return id >= kFirstMainForm && id <= kLastMainForm;
}

/// What the rules say as the withdrawing enemy leaves and as the challenger's last form nears, with their pauses.
constexpr int kWithdrawalLookText = 8;
constexpr int kWithdrawalFleeText = 9;
constexpr int kWithdrawalLookPause = 20;
constexpr int kChallengeStaggerText = 10;
constexpr int kChallengeTrueFormText = 11;
constexpr int kChallengePause = 40;

void AddEnemySkillScene(int scriptNumber, int extraValue = -1) {
    auto scene = std::make_shared<SceneRequest>();
    scene->SetupEnemySkillScene(scriptNumber);
    if (extraValue >= 0) {
        scene->_targetValues.push_back(extraValue);
    }
    GameState::SceneParticipants.push_back(std::move(scene));
}

}  // namespace

void BattleFlowManager::UpdateFieldConditions() {
    const int pendingA = GameState::PendingConditionA;
    const int pendingB = GameState::PendingConditionB;
    if (pendingA == 0 && pendingB == 0) {
        return;
    }
    if (GameState::RoundValueA > 0 && !GameState::TemporaryParty) {
        return;
    }
    // Once one pending condition is in force, neither is touched again; otherwise the toggling
    // below would remove it.
    if ((pendingB != 0 && pendingB == GameState::RoundStageValue) ||
        (pendingA != 0 && pendingA == GameState::RoundStage)) {
        return;
    }
    // Three calls in four end here.
    if (GameUtil::RandomRange(0, 4) != 0) {
        return;
    }
    // An old condition is cleared first, and the pending one takes hold from 0 at a later success.
    // With stage 2 in force and just 5 pending here, the first success gives 0 and the next gives
    // 5.
    if (pendingA != 0) {
        GameState::RoundStage = GameState::RoundStage != 0 ? 0 : pendingA;
    }
    if (pendingB != 0) {
        GameState::RoundStageValue = GameState::RoundStageValue != 0 ? 0 : pendingB;
    }
}

void BattleFlowManager::CheckWithdrawingEnemy() {
    BattleUnit& enemy = _enemies->GetMember(0);
    if (enemy._characterId != kWithdrawingEnemy || (!enemy._isVacant && enemy.IsHpEmpty()) ||
        _roundNumber < GameState::BattleRow._ruleRound) {
        return;
    }
    const int target = _allies->PickWeightedStandingTarget();
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, kWithdrawal));
    BattleUnit& actor = UnitAt(slots::kFirstEnemy);
    // The enemy may have acted already, so it gets one more action before the resolver runs the
    // withdrawal directly, past the action queue.
    actor._actionsLeft = 1;
    actor._turnDone = false;
    _resolver->SetCommand(QueuedAction::From({slots::kFirstEnemy, target, kWithdrawal, 0, 0}, std::move(skill)));
    _resolver->Resolve();
    QueueBattleMessage({{enemy.GetDisplayName() + BattleLineText(kWithdrawalLookText), kWithdrawalLookPause},
                        {BattleLineText(kWithdrawalFleeText), MessageBoxWindow::kUntilInput}},
                       {._keepOpen = true});
    _running = false;
    // Comes first so that a withdrawal that decides the battle keeps that result; EndedByRule
    // fills in when the outcome is still open.
    CheckOutcome();
    if (GameState::BattleOutcome == BattleResult::Undecided) {
        GameState::BattleOutcome = BattleResult::EndedByRule;
    }
}

void BattleFlowManager::UpdateChallenge() {
    if (!GameState::EventCode255) {
        return;
    }
    const int id = _enemies->GetMember(0)._characterId;
    const int lowA = _challenge._scoreA & kLowBits;
    const int lowB = _challenge._scoreB & kLowBits;
    if (GameState::TemporaryParty && lowB > lowA) {
        // Forms 310 to 312 give one point. The others give two in 3 of 10 rolls and one otherwise.
        const bool steady = id >= kFirstMainForm && id <= kLastMainForm - 1;
        const int step = steady ? 1 : (GameUtil::RandomRange(0, 10) < 3 ? 2 : 1);
        GameState::SharedPoints = std::min(GameState::SharedPoints + step, GameState::SharedPointsMax);
    }
    // Set anew before the early returns, so it falls back to false as soon as the challenger is no
    // longer in a side form.
    GameState::ChallengeFlagA = GameState::TemporaryParty && lowA > lowB && ChallengeForm::IsSide(id);
    if (_challenge._finished || GameState::BattleOutcome == BattleResult::Defeat ||
        GameState::BattleOutcome == BattleResult::KeyMemberFell) {
        return;
    }
    _challenge._switched = false;
    if (_enemies->GetMember(0).GetHp() <= 0 || ChallengeForm::IsSide(id)) {
        return;
    }
    RollChallengeSwitch();
    if (_challenge._switched) {
        return;
    }
    CheckChallengeFinish();
    // Read again, because both calls above can bring in the final form without setting _switched,
    // and `id` would then name a form that is gone.
    const int current = _enemies->GetMember(0)._characterId;
    if (!ChallengeForm::IsFinal(current)) {
        _challenge._switchChance = std::min(_challenge._switchChance + 1, kMostSwitchChance);
    }
    // The decay touches the low four bits alone and stops at 0, and scoreB's low bits are lifted
    // to match but not lowered. With scoreA 21, decay 2 and scoreB 35, raised is 22, low is 4,
    // scoreA becomes 20 and scoreB 36.
    const int raised = _challenge._scoreA + 1;
    const int low = std::max((raised & kLowBits) - _challenge._scoreDecay, 0);
    _challenge._scoreA = (raised & ~kLowBits) | low;
    _challenge._scoreB += std::max(low - (_challenge._scoreB & kLowBits), 0);
    if (!ChallengeForm::IsFinal(current)) {
        SummonNextChallenger();
    }
}

void BattleFlowManager::ClearFrontLineEffects() {
    for (int slot = 0; slot < slots::kFieldPositions; ++slot) {
        UnitAt(slot).ClearBattleEffects();
    }
    // With a chance of 0 no roll in RollChallengeSwitch succeeds, so a change of form is not
    // followed by another at once.
    _challenge._switchChance = 0;
}

void BattleFlowManager::EnterFinalForm() {
    AddEnemySkillScene(kChangeScene);
    ClearFrontLineEffects();
    AddEnemySkillScene(kFinalFormScene);
    ReplaceChallengeEnemy(_anySideFlag ? ChallengeForm::kFinalWithSides : ChallengeForm::kFinal);
    GameState::RoundStage = 0;
    GameState::RoundStageValue = kFinalCondition;
}

void BattleFlowManager::RollChallengeSwitch() {
    const int id = _enemies->GetMember(0)._characterId;
    static constexpr std::array<int, 4> kBounds = {8, 4, 8, 4};
    // Form 310 rolls 0 to 8, so a chance of 3 succeeds in 3 of 9 cases. Form 311 rolls 0 to 4 and
    // is certain to switch from a chance of 5 on.
    const int bound = IsMainForm(id) ? kBounds[id - kFirstMainForm] : 255;
    if (GameUtil::RandomRange(0, bound + 1) >= _challenge._switchChance) {
        return;
    }
    // Forms 312 and 313 lead to the final form, 310 and 311 to a side form that is still unset.
    if (id == kLastMainForm - 1 || id == kLastMainForm) {
        EnterFinalForm();
        return;
    }
    if (id != kFirstMainForm && id != kFirstMainForm + 1) {
        return;
    }
    const int side = PickUnsetSideFlag();
    if (side == -1) {
        return;
    }
    AddEnemySkillScene(kChangeScene);
    ClearFrontLineEffects();
    AddEnemySkillScene(kSideFormScene, side + ChallengeForm::kFirstSide + 1);
    ReplaceChallengeEnemy(ChallengeForm::kFirstSide + side);
    GameState::RoundStage = side + 1;
    GameState::RoundStageValue = 0;
    // Makes UpdateChallenge stop after this roll; going on, it would summon a main form over the
    // new side form.
    _challenge._switched = true;
}

void BattleFlowManager::CheckChallengeFinish() {
    BattleUnit& challenger = _enemies->GetMember(0);
    // Holds from 1 to 1500 Hp and takes effect once, since _finished ends later updates before
    // they get here.
    if (challenger.GetHp() <= 0 || challenger.GetHp() > kFinishingHp) {
        return;
    }
    _challenge._finished = true;
    _resolver->ForceConditionChange();
    if (!_anySideFlag) {
        // Must come before EnterFinalForm, which carries the current Hp into the new form.
        challenger.SetHp(kHpWithoutSides);
        GameState::BattleFlagD = false;
    }
    if (IsMainForm(challenger._characterId)) {
        EnterFinalForm();
    }
    QueueBattleMessage({{BattleLineText(kChallengeStaggerText), kChallengePause}}, {._frameless = true});
    QueueBattleMessage({{BattleLineText(kChallengeTrueFormText), kChallengePause}}, {._frameless = true});
}

void BattleFlowManager::SummonNextChallenger() {
    // Bits 2 and 3 of scoreB choose the form: a score of 9 gives 312. Every four points move one
    // form on, and after 313 it starts over at 310.
    ReplaceChallengeEnemy(kFirstMainForm + ((_challenge._scoreB >> 2) & 3));
}

void BattleFlowManager::ReplaceChallengeEnemy(int enemyId) {
    BattleUnit& challenger = _enemies->GetMember(0);
    // Saved before the reset and the new setup can change it. A side form keeps the Hp that
    // SetupFromEnemy gives it.
    _challenge._carriedHp = challenger.GetHp();
    challenger.ResetBattleState();
    challenger.SetupFromEnemy(enemyId);
    if (!ChallengeForm::IsSide(enemyId)) {
        challenger.SetHp(_challenge._carriedHp);
    }
}

// Each unset side is equally likely; -1 means that all are set, and the challenger then keeps its
// form.
int BattleFlowManager::PickUnsetSideFlag() const {
    std::vector<int> unset;
    for (int side = 0; side < std::ssize(_sideFlags); ++side) {
        if (!_sideFlags[side]) {
            unset.push_back(side);
        }
    }
    if (unset.empty()) {
        return -1;
    }
    return unset[GameUtil::RandomRange(0, static_cast<int>(unset.size()))];
}

void BattleFlowManager::AddScoreA(int count) {
    // Rolls at least once, even for a count of 0 or less. Each roll adds a point in one case of
    // four, so a count of 8 adds two on average.
    for (int roll = 0; roll < std::max(count, 1); ++roll) {
        _challenge._scoreA += GameUtil::RandomRange(0, 4) == 0 ? 1 : 0;
    }
}

void BattleFlowManager::AddScoreB(int count) {
    for (int roll = 0; roll < std::max(count, 1); ++roll) {
        _challenge._scoreB += GameUtil::RandomRange(0, 4) == 0 ? 1 : 0;
    }
}

}  // namespace ember
