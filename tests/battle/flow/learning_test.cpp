#include <algorithm>
#include <memory>

#include "battle/action/action_sequence.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/skill_learning.h"
#include "battle/units/skill_lists.h"
#include "battle/units/unit_slot_table.h"
#include "data/battle/action_ids.h"
#include "data/battle/battle_action_record.h"
#include "data/battle/scene_request.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

using LearningFromBlows = BattleTest;

/// A member who fights bare-handed can pick up a kick that it learns only as an answer, or the counter.
constexpr int kBareHands = 0;
constexpr int kAnswerOnlyKick = 152;
constexpr int kCounter = 153;

/// An enemy's blow that sets off the answers of power 0, 1 and 3.
std::shared_ptr<BattleSkill> TriggeringBlow() {
    auto blow = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, 0));
    blow->_switches[BattleSkill::kTriggersHeldA] = true;
    blow->_switches[BattleSkill::kTriggersHeldB] = false;
    return blow;
}

/// Lets the foe's blow reach the member's learning step once. True when it learned or answered.
bool StrikeOnce(BattleUnit& foe, BattleUnit& member, const std::shared_ptr<BattleSkill>& blow) {
    ActionSequence sequence;
    sequence.Init();
    sequence.Result = std::make_shared<BattleActionRecord>();
    sequence.Actor = &foe;
    sequence.Target = &member;
    sequence.Skill = blow;
    sequence.ActionId = 0;
    sequence.Add(ActionStep::Learning);
    sequence.Add(ActionStep::End);
    sequence.PlayOnTarget();
    return sequence.FollowUpQueued;
}

const QueuedAction* QueuedFor(int actorSlot) {
    const auto& queue = GameMain::Preset().FlowManager->GetActionQueue();
    const auto found = std::ranges::find(queue, actorSlot, &QueuedAction::_actorSlot);
    return found == queue.end() ? nullptr : &*found;
}

TEST_F(LearningFromBlows, AMemberHitBareHandedLearnsAnAnswerFromItsListAndAnswersAtOnce) {
    SetUpParty({0});
    SetUpEnemies({0});
    BattleUnit& member = Ally(0);
    member._queuedActionId = kBareHands;
    const auto blow = TriggeringBlow();
    int tries = 0;
    while (!StrikeOnce(Enemy(0), member, blow) && ++tries < 20000) {
    }
    ASSERT_LT(tries, 20000);

    ASSERT_TRUE(member._pinnedSkill);
    const bool kick = member._skillList->Contains(kAnswerOnlyKick);
    EXPECT_TRUE(kick || member._skillList->Contains(kCounter));
    EXPECT_EQ(GameState::LearnRollCounter, 1);
    EXPECT_TRUE(member._heldSkillNew);
    EXPECT_TRUE(GameState::RoundFlagD) << "no follow-up chain starts after it";
    const QueuedAction* answer = QueuedFor(member._slotId);
    if (kick) {
        // The kick is no held answer of its own, so nothing is queued; the blow that taught it is still shown.
        EXPECT_EQ(answer, nullptr);
        EXPECT_TRUE(member._result->_hit);
        EXPECT_FALSE(member._result->_markB);
    } else {
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->_actionId, kCounter);
        EXPECT_EQ(answer->_targetSlot, Enemy(0)._slotId);
    }

    // What it learned has a place in its list, so a second blow teaches nothing more from that list.
    GameState::RoundFlagD = false;
    member._heldSkillNew = false;
    member._pinnedSkill.reset();
    GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
    for (int again = 0; again < 2000; ++again) {
        ASSERT_FALSE(StrikeOnce(Enemy(0), member, blow)) << "eight learned in a battle are the most";
    }
}

TEST_F(LearningFromBlows, TheKickThatABlowTaughtIsNoStanceSoTheBlowsAfterTheMembersNextActionStillLand) {
    SetUpParty({0});
    SetUpEnemies({0});
    BattleUnit& member = Ally(0);
    BattleUnit& foe = Enemy(0);
    member._queuedActionId = kBareHands;
    // As a blow leaves it when it teaches the kick: nothing answered, the member's own command still to come.
    member._skillList->Add(kAnswerOnlyKick);
    member._pinnedSkill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kAnswerOnlyKick));
    member._heldSkillNew = true;
    ASSERT_TRUE(ResolveCommand({member._slotId, foe._slotId, kBareHands, 0, 0},
                               std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kBareHands))));
    EXPECT_FALSE(member._heldSkillNew);
    EXPECT_FALSE(member._actionPinned) << "only an answer is kept ready";

    GameState::LearnRollCounter = SkillLearning::kMostPerBattle;  // nothing more to learn from the list
    const auto blow = TriggeringBlow();
    for (int strike = 0; strike < 200; ++strike) {
        GameState::RoundFlagD = false;
        ASSERT_FALSE(StrikeOnce(foe, member, blow)) << "a blow taken back with no answer, strike " << strike;
    }
    EXPECT_EQ(QueuedFor(member._slotId), nullptr);
}

TEST_F(LearningFromBlows, OnlyAFoesTriggeringBlowOnAMemberWithRoomTeachesFromAList) {
    struct Case {
        const char* name;
        bool fullList;
        bool actorIsAlly;
        bool turnDone;
        bool lacksTrigger;
        bool learns;
    };
    for (const Case& c : {Case{"a plain blow", false, false, false, false, true},
                          Case{"a list with no free place", true, false, false, false, false},
                          Case{"a blow of an ally", false, true, false, false, false},
                          Case{"a member whose turn changed", false, false, true, false, false},
                          Case{"a blow that sets off no answer", false, false, false, true, false}}) {
        GameState::LearnRollCounter = 0;
        SetUpParty({0});
        SetUpEnemies({0});
        BattleUnit& member = Ally(0);
        member._queuedActionId = kBareHands;
        member._turnDone = c.turnDone;
        if (c.fullList) {
            for (int skill = 1; member._skillList->HasFreeSlot(); ++skill) {
                member._skillList->Add(skill);
            }
        }
        Enemy(0)._isAlly = c.actorIsAlly;
        Enemy(0)._rewardD = 30;
        auto blow = TriggeringBlow();
        blow->_switches[BattleSkill::kTriggersHeldA] = !c.lacksTrigger;
        for (int strike = 0; strike < 3000; ++strike) {
            StrikeOnce(Enemy(0), member, blow);
        }
        EXPECT_EQ(member._skillList->Contains(kAnswerOnlyKick) || member._skillList->Contains(kCounter), c.learns)
            << c.name;
        EXPECT_EQ(GameState::LearnRollCounter, c.learns ? 1 : 0) << c.name;
    }
}

TEST_F(LearningFromBlows, TheFirstRarePlanIsLearnedOnceAndNotWhileAFormationChangeWaits) {
    constexpr int kRarePlan = 10;
    SetUpParty({0});
    SetUpEnemies({0});
    BattleUnit& member = Ally(0);
    member._queuedActionId = -1;  // no learn list
    // A foe far above the plan's difficulty teaches it one time in four.
    Enemy(0)._rewardD = 30;
    GameState::ActionFlagC = true;
    const auto blow = TriggeringBlow();

    auto change = std::make_shared<SceneRequest>();
    change->_kind = SceneKind::LineupChange;
    GameState::SceneParticipants.push_back(change);
    for (int strike = 0; strike < 3000; ++strike) {
        ASSERT_FALSE(StrikeOnce(Enemy(0), member, blow));
    }
    GameState::SceneParticipants.clear();

    int tries = 0;
    while (!StrikeOnce(Enemy(0), member, blow) && ++tries < 20000) {
    }
    ASSERT_LT(tries, 20000);
    EXPECT_TRUE(GameMain::Progress()._learnedExtras[kRarePlan]);
    EXPECT_EQ(GameState::ActionSubjectIndex, kRarePlan);
    ASSERT_TRUE(member._pinnedSkill);
    EXPECT_TRUE(member._pinnedSkill->_fromPlanTable);
    EXPECT_TRUE(member._heldSkillNew);

    // Learned for good: the next blows do not teach it again.
    member._pinnedSkill.reset();
    member._heldSkillNew = false;
    GameState::ActionSubjectIndex = -1;
    for (int strike = 0; strike < 3000; ++strike) {
        StrikeOnce(Enemy(0), member, blow);
    }
    EXPECT_EQ(GameState::ActionSubjectIndex, -1);
}

TEST_F(LearningFromBlows, AnAnswerThatTakesTheFoesWeaponPutsItInAFreeSlotAndStillAnswersWhenTheTakeFails) {
    constexpr int kFoeWeapon = 8;
    SetUpParty({0});
    SetUpEnemies({0});
    BattleUnit& member = Ally(0);
    BattleUnit& foe = Enemy(0);
    auto taking = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kCounter));
    taking->_coefA = 3;    // takes the foe's item
    taking->_code = 1000;  // always answers
    member._pinnedSkill = taking;
    member._actionPinned = true;
    member._queuedActionId = kCounter;
    const auto blow = TriggeringBlow();

    bool took = false;
    bool failed = false;
    for (int strike = 0; strike < 400 && !(took && failed); ++strike) {
        member._slotTable->_entries = {};
        foe._slotTable->SetEntryWithFlag(0, kFoeWeapon, true);
        GameMain::Preset().FlowManager->CancelActionsOfActor(member._slotId);
        GameState::RoundFlagD = false;
        ASSERT_TRUE(StrikeOnce(foe, member, blow));
        const QueuedAction* answer = QueuedFor(member._slotId);
        ASSERT_NE(answer, nullptr) << "a failed take still answers";
        const bool nowHeld = member._slotTable->GetEntryId(0) == kFoeWeapon;
        EXPECT_EQ(answer->_skill->_stepBytes[1], nowHeld);
        EXPECT_EQ(foe._slotTable->GetEntryId(0) < 0, nowHeld);
        if (nowHeld) {
            EXPECT_EQ(member._commandValue5, 0);
            took = true;
        } else {
            failed = true;
        }
    }
    EXPECT_TRUE(took);
}

TEST_F(LearningFromBlows, AStanceThatABlowTaughtAnswersTheNextBlowsAsItselfNotAsTheCommandItReplaced) {
    constexpr int kAttack = 2;
    constexpr int kBladeWall = 42;
    SetUpParty({0});
    SetUpEnemies({0});
    BattleUnit& member = Ally(0);
    BattleUnit& foe = Enemy(0);
    member._queuedActionId = kAttack;
    // Of the attack's list, only the stance answers a blow that sets off the second trigger alone.
    auto blow = TriggeringBlow();
    blow->_switches[BattleSkill::kTriggersHeldA] = false;
    blow->_switches[BattleSkill::kTriggersHeldB] = true;
    int tries = 0;
    while (!StrikeOnce(foe, member, blow) && ++tries < 20000) {
    }
    ASSERT_LT(tries, 20000);
    ASSERT_TRUE(member._skillList->Contains(kBladeWall));

    // The member answers at once with what it learned; that first use keeps the stance ready for the round.
    const QueuedAction* first = QueuedFor(member._slotId);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->_actionId, kBladeWall);
    EXPECT_EQ(first->_targetSlot, foe._slotId);
    ASSERT_TRUE(
        ResolveCommand({first->_actorSlot, first->_targetSlot, first->_actionId, first->_value1, first->_value2},
                       std::make_shared<BattleSkill>(*first->_skill)));
    const std::string firstScenes = DescribeScenes();
    ASSERT_TRUE(member._actionPinned);

    // Each later blow that the stance answers is answered by the stance itself, against the foe that struck; the
    // attack that it replaced would have been played with no foe to strike.
    member._pinnedSkill->_code = 1000;  // always answers
    for (int blowNumber = 2; blowNumber <= 3; ++blowNumber) {
        GameMain::Preset().FlowManager->CancelActionsOfActor(member._slotId);
        GameState::RoundFlagD = false;
        ASSERT_TRUE(StrikeOnce(foe, member, blow)) << "blow " << blowNumber;
        const QueuedAction* answer = QueuedFor(member._slotId);
        ASSERT_NE(answer, nullptr) << "blow " << blowNumber;
        EXPECT_EQ(answer->_actionId, kBladeWall) << "blow " << blowNumber;
        EXPECT_EQ(answer->_targetSlot, foe._slotId) << "blow " << blowNumber;
        ResolveCommand({answer->_actorSlot, answer->_targetSlot, answer->_actionId, answer->_value1, answer->_value2},
                       std::make_shared<BattleSkill>(*answer->_skill));
        EXPECT_EQ(DescribeScenes(), firstScenes) << "blow " << blowNumber;
    }
}

TEST_F(LearningFromBlows, AHeldSkillAsksTheBlowForItsTriggerOnlyUpToSubKindThree) {
    SetUpParty({0});
    SetUpEnemies({0});
    BattleUnit& member = Ally(0);
    member._actionPinned = true;
    member._queuedActionId = kCounter;
    auto blow = TriggeringBlow();
    blow->_switches[BattleSkill::kTriggersHeldA] = false;
    for (const int subKind : {0, 1, 2, 3, 4, 9, 255}) {
        GameMain::Preset().FlowManager->CancelActionsOfActor(member._slotId);
        GameState::RoundFlagD = false;
        member._pinnedSkill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kCounter));
        member._pinnedSkill->_coefA = subKind;
        member._pinnedSkill->_code = 1000;  // always answers
        EXPECT_EQ(StrikeOnce(Enemy(0), member, blow), subKind > 3) << "sub-kind " << subKind;
    }
}

TEST_F(LearningFromBlows, AFormChoosesTheSpellOfEachRoleOrTheStrongestWeapon) {
    SetUpParty({0});
    SetUpEnemies({0});
    BattleUnit& member = Ally(0);
    member.SetMaxPointsB(99);

    GameState::ActionSubjectIndex = 54;
    EXPECT_EQ(ActionSequence::ChooseSlotForForm(member), 0) << "this form chooses nothing";

    // Forms 48 to 63 cast the first spell of the member's role: role 1 is the second school's.
    GameState::ActionSubjectIndex = 50;
    GameState::EffectTargets._assigned[member._slotId] = 1;
    member.SetPointsB(99);
    EXPECT_EQ(ActionSequence::ChooseSlotForForm(member), 191);
    member.SetPointsB(0);
    EXPECT_EQ(ActionSequence::ChooseSlotForForm(member), action_ids::kGuard) << "one who cannot pay guards";

    // Other forms strike with the weapon that hits hardest.
    constexpr int kShortSword = 8;
    constexpr int kKnightsSword = 10;
    member._slotTable->SetEntry(0, kShortSword);
    member._slotTable->SetEntry(1, kKnightsSword);
    GameState::RoundValueC = -1;
    const int attack = ActionSequence::ChooseBestSlotForUnit(member);
    EXPECT_EQ(GameState::RoundValueC, 1) << "the knight's sword outweighs the short one";
    EXPECT_EQ(member._commandValue2, 1);
    EXPECT_EQ(attack, member._slotTable->GetEntryKindGroup(1));
}

}  // namespace
}  // namespace ember::test
