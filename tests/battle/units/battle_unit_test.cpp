/*
 * Follows battle units through set-up, damage, statuses, turn order, costs, naming, automatic
 * choices and growth, and then checks the smaller parts they are built from: stats, defence, item
 * slots and skills. Most tests call a unit's methods directly and read its gauges, flags and
 * result record, in the order a round would use them: BeginRound, the blows, AfterAction, the
 * end-of-round effects, PostResult. Much of the state lies in the shared GameState, GameMain and
 * Battle objects, so it has to be in place before the call that reads it.
 */
#include <array>
#include <set>

#include "battle/units/battle_skill.h"
#include "data/master/master_data.h"
#include "support/battle_test.h"
#include "text/sources/message_table.h"

namespace ember::test {
namespace {

// Row ids in the game's master data. Expected values in the tests depend on these rows as well as
// on the code.
constexpr int kShortSword = 8;
constexpr int kWoodenShield = 80;
constexpr int kChainMail = 96;
constexpr int kGaleCut = 20;
constexpr int kFlameFan = 177;

// Bit 7 stands for the first attribute and bit 0 for the eighth, as the armour values in the
// UnitSubState test show: 0b1000'0000 selects the first value, 20.
AttributeFlags Attributes(int bits) {
    AttributeFlags flags;
    flags.SetFromByte(bits);
    return flags;
}

/// One ally with 100 Hp and 3 Life against one enemy.
class BattleUnitTest : public BattleTest {
protected:
    BattleUnitTest() {
        SetUpParty({0});
        SetUpEnemies({0});
        // The order is Hp, Life, points A and B, followed by the maxima of Life and both points.
        Hero().SetGauges(100, 3, 20, 20, 3, 20, 20);
        // Hits add up in the result record, so both units must begin with a cleared one for the
        // shown values to be exact.
        Hero()._result->ClearResult();
        Enemy(0)._result->ClearResult();
    }

    static BattleUnit& Hero() { return Ally(0); }
    static int Shown() { return Hero()._result->_value; }
};

TEST(Stat, TheTotalIsClampedAndModifiersFadeTowardZero) {
    // The sum of 105 is held to 99, and 3 - 5 is held to 0.
    EXPECT_EQ((Stat{._base = 95, ._bonus = 10}).GetTotal(), 99);
    EXPECT_EQ((Stat{._base = 3, ._penalty = 5}).GetTotal(), 0);
    // The rows agree with keeping three quarters and cutting toward zero: 7 gives 5.25 and so 5,
    // -3 gives -2.25 and so -2, and 1 drops straight to 0.
    for (const auto& [before, after] : {std::pair{7, 5}, {-7, -5}, {-3, -2}, {1, 0}}) {
        Stat stat{._modifier = before};
        stat.ReduceModifier();
        EXPECT_EQ(stat._modifier, after);
    }
}

TEST_F(BattleTest, AnEnemyIsSetUpFromItsRow) {
    SetUpEnemies({0});
    const BattleUnit& bandit = Enemy(0);
    EXPECT_EQ(bandit.GetHp(), 85);
    EXPECT_EQ(bandit.GetLife(), 1);
    EXPECT_EQ(bandit.GetPointsA(), 42);
    EXPECT_EQ(bandit.GetPointsB(), 16);
    EXPECT_EQ(bandit.GetSkillLevel(5), 6);
    EXPECT_EQ(bandit.GetSkillLevel(11), 2);
    EXPECT_EQ(bandit._slotTable->GetEntryId(0), kShortSword);
    EXPECT_EQ(bandit._displayName, "Road Bandit");
    EXPECT_TRUE(bandit.CanAct());
    // Only one enemy was set up, and the place after it must not count as a fighter.
    EXPECT_FALSE(Enemy(1).CanAct());
}

TEST_F(BattleTest, AMemberEntersWithFullHpButTheLifeAndPointsOfTheRecord) {
    CharacterRecord& record = GameMain::Character(0);
    record.Gauge1Current = 5;
    record.Gauge2Current = 4;
    record.Gauge3Current = 2;
    record.EquipA2 = kWoodenShield;
    GameMain::Progress()._heroName = "Ash";
    // Set-up copies from the character records, so the edits above must come before it.
    SetUpParty({0, 1});

    // The record's current 5 is ignored in favour of its maximum, whereas Life and points A keep
    // the current 4 and 2.
    EXPECT_EQ(Ally(0).GetHp(), record.Gauge1Max);
    EXPECT_EQ(Ally(0).GetLife(), 4);
    EXPECT_EQ(Ally(0).GetPointsA(), 2);
    EXPECT_TRUE(Ally(0)._subState->HasBonus());
    EXPECT_FALSE(Ally(1)._subState->HasBonus());
    EXPECT_EQ(Ally(0)._displayName, "Ash");
    EXPECT_EQ(Ally(1)._displayName, "Corin");
}

TEST_F(BattleTest, EveryEnemyAndCharacterCanBeSetUpAndChooseAnAction) {
    // Enemy(0) is set up again and again without clearing, so a row that relied on a fresh unit
    // could fail here. A negative group would mean that nothing was chosen.
    for (int id = 0; id < kEnemyCount; ++id) {
        Enemy(0).SetupFromEnemy(id);
        EXPECT_GE(Enemy(0).ChooseHeldItemGroup(), 0) << id;
    }
    for (int id = 0; id < kCharacterCount; ++id) {
        SetUpParty({id});
        for (int tactic : {0, RoundTactic::kDefend, RoundTactic::kAllOut}) {
            // Has to follow SetUpParty and precede the choice, which reads the tactic of the
            // round.
            Battle()._roundTactics = {{tactic, -1}};
            EXPECT_GE(Ally(0).ChooseAutomaticAction(), 0) << id;
        }
        EXPECT_GE(Ally(0).ChooseRandomActionAll(), 0) << id;
    }
}

TEST_F(BattleTest, AReinforcementInheritsNothingFromItsPredecessor) {
    SetUpEnemies({0, 0});
    // Leaves equipment and an immunity on the first enemy before the same row is loaded into it
    // again. Enemy(1), loaded from that row and never touched, is the model that each value below
    // is compared with.
    Enemy(0).ApplyEquipmentSet({kChainMail, 248, kNoItem, kNoItem});
    Enemy(0)._immunePoison = true;
    Enemy(0).SetupFromEnemy(0);

    EXPECT_EQ(Enemy(0).GetStat0(), Enemy(1).GetStat0());
    for (const auto bonus : {&BattleUnit::GetStat0Bonus, &BattleUnit::GetStat1Bonus, &BattleUnit::GetStat2Bonus,
                             &BattleUnit::GetStat3Bonus, &BattleUnit::GetStat4Bonus, &BattleUnit::GetStat5Bonus,
                             &BattleUnit::GetStat6Bonus}) {
        // The loop holds pointers to member functions, so one comparison serves all seven bonuses.
        EXPECT_EQ((Enemy(0).*bonus)(), (Enemy(1).*bonus)());
    }
    EXPECT_EQ(Enemy(0)._equipmentValueSum, Enemy(1)._equipmentValueSum);
    EXPECT_EQ(Enemy(0)._subState->_equipmentValues, Enemy(1)._subState->_equipmentValues);
    EXPECT_EQ(Enemy(0)._immunePoison, Enemy(1)._immunePoison);
    EXPECT_FALSE(Enemy(0)._halfCostA);
}

TEST_F(BattleTest, BossesOfSomeBattlesGrowWithThePartysRank) {
    GameState::EventBattleCode = 8;
    GameMain::Progress()._battleRank = 16;
    SetUpEnemies({0});
    // The row's own 85 Hp grow by 4. The battle code and the rank are set first because the Hp are
    // fixed during set-up.
    EXPECT_EQ(Enemy(0).GetHp(), 85 + 2 * 2);
}

TEST_F(BattleUnitTest, HitsAddUpUntilTheUnitFallsAndThenCostLife) {
    Hero().TakeHpDamage(20);
    Hero().TakeHpDamage(30);
    EXPECT_EQ(Shown(), 50);

    Hero().ApplyPoison();
    // With 50 Hp left, the 80 fells the hero: one of three Lives goes and the poison ends. The
    // hero stays present but cannot act.
    Hero().TakeHpDamage(80);
    EXPECT_EQ(Hero().GetLife(), 2);
    EXPECT_FALSE(Hero()._isPoisoned);
    EXPECT_TRUE(Hero().IsPresent());
    EXPECT_FALSE(Hero().CanAct());

    // A blow against a fallen unit costs a Life whatever its size, and the result shows a code in
    // place of a number.
    Hero().TakeHpDamage(1);
    EXPECT_EQ(Shown(), value_codes::kLifeStruck);
    EXPECT_EQ(Hero().GetLife(), 1);

    Hero().HealHp(40);
    // Healing is shown as a negative value. It also puts a fallen unit back on its feet while a
    // Life remains.
    EXPECT_EQ(Shown(), -40);
    EXPECT_TRUE(Hero().CanAct());

    // Takes the last Life, after which the same healing has no effect and the Hp stay at 0.
    Hero().TakeHpDamage(999);
    Hero().HealHp(40);
    EXPECT_FALSE(Hero().IsPresent());
    EXPECT_EQ(Hero().GetHp(), 0);
}

TEST_F(BattleUnitTest, TheFatalBlowGuardAbsorbsOneBlowAndGivesATurn) {
    Hero()._fatalBlowGuard = true;
    Hero().BeginRound();
    Hero().SetOrderBase(90);
    Hero().TakeHpDamage(60);
    // The 60 leaves 40 Hp and is not fatal, so the guard must not be spent on it.
    EXPECT_TRUE(Hero()._fatalBlowGuard);

    // Exactly the Hp that are left, the smallest blow that would be fatal. The guard swallows it
    // whole, so the Hp stay at 40, and the unit has two actions left in the round.
    Hero().TakeHpDamage(40);
    EXPECT_EQ(Hero().GetHp(), 40);
    EXPECT_FALSE(Hero()._fatalBlowGuard);
    EXPECT_EQ(Hero()._actionsLeft, 2);
    EXPECT_TRUE(GameState::RoundFlagD);

    // The recovery waits at the head of the queue, and goes first.
    const auto& queue = Battle().FlowManager->GetActionQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front()._actionId, action_ids::kGuardRecovery);
    EXPECT_EQ(Battle().FlowManager->PendingRecoveries(), std::vector<int>{Hero().GetSlotId()});
    Hero().AfterAction();
    // The unit moves to the front with its order fixed and its turn still open, so that the
    // waiting recovery can be carried out.
    EXPECT_EQ(Hero().GetOrderBase(), BattleUnit::kOrderFirst);
    EXPECT_TRUE(Hero()._orderFixed);
    EXPECT_FALSE(Hero()._turnDone);
}

TEST_F(BattleUnitTest, TheChallengerShowsTheWholeBlowButTakesATenth) {
    BattleUnit& challenger = Enemy(0);
    challenger._characterId = 310;
    challenger.TakeHpDamage(100);
    EXPECT_EQ(challenger._result->_value, 100);
    // Only 10 of the 100 come off the 85 Hp, although the result shows the full blow.
    EXPECT_EQ(challenger.GetHp(), 75);

    GameState::EventCode255 = GameState::BattleFlagD = true;
    // Even a tenth of this is 999, far above the 75 Hp left, yet with both flags set the unit
    // stops at 1.
    challenger.TakeHpDamage(9999);
    EXPECT_EQ(challenger.GetHp(), 1);
}

TEST_F(BattleUnitTest, PetrifyingShieldsAnAllyAndDefeatsAnEnemy) {
    Hero().TakeHpDamage(50);
    Hero().ApplyStatus1Effect();
    Hero().TakeHpDamage(10);
    Hero().ProtectedHeal(40);
    // Neither the blow of 10 nor the healing of 40 gets through the petrified state, so the Hp
    // stay at the 50 left by the first hit.
    EXPECT_EQ(Shown(), value_codes::kNoEffect);
    EXPECT_EQ(Hero().GetHp(), 50);
    EXPECT_FALSE(Hero().CanAct());

    // The second cure flag is the one that lifts the petrified state.
    Hero().ApplyCureRecord({.Amount = 5, .CureFlags = {{false, true}}}, false);
    EXPECT_TRUE(Hero().CanAct());

    // The same state counts as a defeat for an enemy, and it raises the battle counter by a share
    // of its Hp: 85 / 32 = 2 at the least.
    Enemy(0).ApplyCountedStatus1Effect();
    EXPECT_FALSE(Enemy(0).IsPresent());
    EXPECT_EQ(Enemy(0)._result->_value, value_codes::kDefeated);
    EXPECT_GE(GameState::BattleCounterA, 85 / 32);
}

TEST_F(BattleUnitTest, StatusesReplaceWeakerOnesAndFadeWithStamina) {
    Hero().ApplyStatus3(10);
    EXPECT_GE(Hero()._statusCounter, 10 - 6 + 64 + 1);
    Hero().ApplyStatus2(10);
    Hero().ApplyStatus4(10);
    // Status 2 displaces status 3, and status 4, applied last, cannot displace status 2. The order
    // of the calls is the point of the test.
    EXPECT_EQ(Hero().GetStatusCode(), StatusCode::Status2);
    EXPECT_FALSE(Hero()._status3 || Hero()._status4);

    Hero()._stats[3] = {._base = 40};
    Hero()._statusCounter = 200;
    // With a stat of 40 the counter loses 90, then 69, and the last 41 go at once without passing
    // below zero. Commands stay blocked until it reaches 0.
    for (int left : {110, 41, 0}) {
        EXPECT_FALSE(Hero().IsReadyForCommand());
        Hero().EndRoundFirstEffect();
        EXPECT_EQ(Hero()._statusCounter, left);
    }
    EXPECT_TRUE(Hero().IsReadyForCommand());
}

TEST_F(BattleUnitTest, StatusFourLeavesAConditionEvenOnTheImmune) {
    Hero()._immuneConditions = true;
    Hero().ApplyStatus4(0);
    const int strength = Hero()._statusCounter;
    // One step from its end, so the next decay finishes the status. The condition it leaves behind
    // must take the strength noted above, not this shortened counter.
    Hero()._statusCounter = 1;
    Hero().DecayStatusCounter();
    EXPECT_NE(Hero().GetConditionLevel(), ConditionLevel::None);
    EXPECT_EQ(Hero()._conditionCounter, strength);
}

TEST_F(BattleUnitTest, ConditionsDecideWhetherThePlayerStillCommands) {
    for (ConditionLevel level : {ConditionLevel::LightC, ConditionLevel::MiddleC, ConditionLevel::DeepC}) {
        // Applying the same condition again deepens it by one level, from light to middle to deep.
        // Only the deep level takes the unit out of the menu.
        Hero().ApplyConditionC(0);
        EXPECT_EQ(Hero().GetConditionLevel(), level);
        EXPECT_EQ(Hero().IsSelectableInMenu(), level != ConditionLevel::DeepC);
    }
    Hero().ApplyConditionB(0);
    // Being ready for a command and being selectable are separate: under condition B the unit
    // still takes a turn, but the player does not choose for it.
    EXPECT_TRUE(Hero().IsReadyForCommand());
    EXPECT_FALSE(Hero().IsSelectableInMenu());
    Hero().ApplyConditionA(0);
    EXPECT_TRUE(Hero().IsSelectableInMenu());
}

TEST_F(BattleUnitTest, PoisonAndRegenerationAreReportedAtTheEndOfTheRound) {
    Hero().SetGauges(400, 3, 0, 0, 3, 0, 0);
    Hero()._stats[3] = {._base = 10};
    Hero().ApplyPoison();
    Hero()._regenerates = true;
    // The two end-of-round calls go in this order. Poison and regeneration are written to
    // snapshots of their own, so both numbers remain readable: 70 lost, and 24 gained, shown as
    // -24.
    Hero().EndRoundFirstEffect();
    Hero().EndRoundOtherEffects();

    EXPECT_EQ(Hero()._snapshotPoison->_value, 70);
    EXPECT_TRUE(Hero()._snapshotPoison->_flagD);
    EXPECT_EQ(Hero()._snapshotRegen->_value, -24);
    EXPECT_EQ(Hero()._summary->_regenAmount, 24);
    // Nothing recovered by that route this round, so its snapshot must stay without a hit.
    EXPECT_FALSE(Hero()._snapshotRecovery->_hit);
    EXPECT_EQ(Hero().GetHp(), 400 - 70 + 24);
}

TEST_F(BattleUnitTest, RecoveryCuresConditionsButNotPoisonAndNotWhenPlayedByHand) {
    for (bool byHand : {false, true}) {
        SCOPED_TRACE(byHand);
        // A shared flag, put back to false after the loop so that it does not leak into later
        // tests.
        GameState::TemporaryParty = byHand;
        Hero().ApplyPoison();
        Hero().ApplyStatus5();
        Hero().ApplyConditionA(0);
        Hero().ClearStatusesForRecovery();
        // Poison outlasts the call in both passes. Status 5 and condition A go only in the first,
        // and the second pass keeps what it has just applied.
        EXPECT_TRUE(Hero()._isPoisoned);
        EXPECT_EQ(Hero()._status5, byHand);
        EXPECT_EQ(Hero()._conditionA, byHand);
    }
    GameState::TemporaryParty = false;
}

TEST_F(BattleUnitTest, HardeningEndsInStone) {
    for (BattleUnit* unit : {&Hero(), &Enemy(0)}) {
        // Enough to need two ends of round: the unit still acts after the first and turns to stone
        // at the second. The ally keeps its 100 Hp in stone, while the enemy drops to 0.
        unit->AdvanceHardening(8 * 48);
        unit->EndRoundFirstEffect();
        EXPECT_TRUE(unit->CanAct());
        unit->EndRoundFirstEffect();
        EXPECT_EQ(unit->GetStatusCode(), StatusCode::Status1);
    }
    EXPECT_EQ(Hero().GetHp(), 100);
    EXPECT_EQ(Enemy(0).GetHp(), 0);
}

TEST_F(BattleUnitTest, ASwiftEnemyActsTwiceAtHalfItsOrder) {
    BattleUnit& enemy = Enemy(0);
    enemy._actsTwice = true;
    enemy.BeginRound();
    enemy.SetOrderBase(200);
    enemy.AfterAction();
    // Half of 200 for the second action. The two gains that follow add 5 in total, and after the
    // second action the unit is done for the round.
    EXPECT_EQ(enemy.GetOrderBase(), 100);
    EXPECT_TRUE(enemy.IsReadyForCommand());
    enemy.GainOrderFromOpponent(true);
    enemy.GainOrderFromOpponent(false);
    EXPECT_EQ(enemy.GetOrderBase(), 105);
    enemy.AfterAction();
    EXPECT_FALSE(enemy.IsReadyForCommand());
}

TEST_F(BattleUnitTest, APostedResultCarriesTheUnitsStateAndItsShownSide) {
    // A pending penalty takes effect when the result is posted, which is why the stat is read as 0
    // only after PostResult.
    Hero()._stats[0].SetPendingPenalty(99);
    Hero().TakeHpDamage(75);
    Hero().PostResult();
    EXPECT_TRUE(Hero()._result->_hit);
    // 25 of 100 Hp are left after the blow.
    EXPECT_EQ(Hero()._result->_hpBand, hp_bands::kLow);
    EXPECT_EQ(Hero().GetStat0(), 0);

    SetUpParty({0, 1});
    GameState::EventCode21 = true;
    Ally(1).MarkResultA();
    Ally(1).MarkEventB();
    Ally(1).PostResult();
    EXPECT_FALSE(Ally(1)._result->_hit);
    // While EventCode21 is set, the second ally is reported under number 11, and its event B slot
    // carries the same number. Event A was never marked and stays at -1.
    EXPECT_EQ(Ally(1)._result->_unitId, 11);
    EXPECT_EQ(Ally(1)._result->_eventSlotB, 11);
    EXPECT_EQ(Ally(1)._result->_eventSlotA, -1);
}

TEST_F(BattleUnitTest, CostsAreHalvedThenLoweredThenDoubled) {
    const int listed = MasterData::AllySkills[kGaleCut]._costA;
    // Keeps the halved cost at 1 or more, so that lowering it by 1 cannot go below zero.
    ASSERT_GE(listed, 2);
    EXPECT_EQ(Hero().GetActionCostA(kGaleCut), listed);
    Hero()._pointsASpecialist = true;
    Hero()._costShift = 1;
    EXPECT_EQ(Hero().GetActionCostA(kGaleCut), (listed - 1) * 2);
    Hero()._halfCostA = true;
    // Shows the order with whole numbers: a listed cost of 5 is halved to 2, lowered to 1 and
    // doubled to 2. Without the halving it would be (5 - 1) * 2 = 8.
    EXPECT_EQ(Hero().GetActionCostA(kGaleCut), (listed / 2 - 1) * 2);
    EXPECT_EQ(Hero().GetActionCostB(kGaleCut), 0);
    // Guarding has no cost to list and answers -1, not 0.
    EXPECT_EQ(Hero().GetActionCostA(action_ids::kGuard), -1);

    Hero()._isHelpless = true;
    EXPECT_EQ(Hero().GetActionCostB(kFlameFan), 0);
    EXPECT_EQ(Hero().GetActionCostA(13), 20);
    EXPECT_EQ(Hero().GetActionCostB(197), 20);
}

TEST_F(BattleTest, NamesTellFormsApartInBothLanguagesButDecoysOnlyInJapanese) {
    constexpr int kHead = 62;
    constexpr int kEcho = 258;
    constexpr int kLastForm = 319;
    SetUpParty({0});
    SetUpEnemies({kHead, kLastForm, 0});
    Enemy(0)._isDecoy = true;
    // The unit was set up from row 0, so the name must come from the id it carries now.
    Enemy(2)._characterId = kEcho;
    const auto base = [](int enemyId, int language) {
        // Message ids count from one, hence the enemy id plus 1. The language is passed in, so the
        // expected names do not depend on the current setting.
        return MessageTable::GetTextForLanguage(MessageCategory::Enemy, enemyId + 1, language);
    };
    struct Case {
        int language;
        int enemy;
        std::string name;
    };
    const Case cases[] = {
        {LanguageSetting::kJapanese, 0, base(kHead, LanguageSetting::kJapanese) + "の影・頭"},
        {LanguageSetting::kEnglish, 0, base(kHead, LanguageSetting::kEnglish)},
        {LanguageSetting::kJapanese, 1, base(kLastForm, LanguageSetting::kJapanese) + "・果て"},
        {LanguageSetting::kEnglish, 1, base(kLastForm, LanguageSetting::kEnglish) + ", Last"},
        {LanguageSetting::kJapanese, 2, "こだま・写し身"},
        {LanguageSetting::kEnglish, 2, "Echo Double"},
    };
    for (const Case& c : cases) {
        // The name is put together when it is asked for, so a change of language takes effect
        // without setting the units up again.
        GameMain::SetLanguage(c.language);
        EXPECT_EQ(Enemy(c.enemy).GetDisplayName(), c.name) << "language " << c.language << ", enemy " << c.enemy;
    }
    Ally(0)._isVacant = true;
    EXPECT_EQ(Ally(0).GetDisplayName(), "(Nobody)");
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    EXPECT_EQ(Ally(0).GetDisplayName(), "（なし）");
    // Only the Japanese name knows the member held in reserve.
    GameState::ProgressMismatch = true;
    Ally(0)._slotId = slots::kReserve;
    EXPECT_NE(Ally(0).GetDisplayName(), "（なし）");
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(Ally(0).GetDisplayName(), "(Nobody)");
    GameState::ProgressMismatch = false;
}

TEST_F(BattleUnitTest, TheTacticAndTheModeDecideTheAutomaticAction) {
    struct Case {
        int mode;
        int tactic;
        int hp;
        int points;
        int action;
    };
    const int swordAttack = 1;
    // Mode 1 attacks with the sword unless the tactic says otherwise: all-out uses the skill if
    // there are points for it, and defending guards at 100 Hp but attacks at 25. Modes 2 and 3
    // pick Flame Fan, and mode 3 falls back to guarding without points. Mode 9 without points
    // attacks, and mode 0 chooses nothing.
    const Case cases[] = {
        {1, 0, 100, 20, swordAttack},
        {1, RoundTactic::kAllOut, 100, 20, kGaleCut},
        {1, RoundTactic::kAllOut, 100, 0, swordAttack},
        {1, RoundTactic::kDefend, 100, 20, action_ids::kGuard},
        {1, RoundTactic::kDefend, 25, 20, swordAttack},
        {3, 0, 100, 20, kFlameFan},
        {2, 0, 100, 20, kFlameFan},
        {3, 0, 100, 0, action_ids::kGuard},
        {9, 0, 100, 0, swordAttack},
        {0, 0, 100, 20, action_ids::kNone},
    };
    Hero()._slotTable->SetEntry(0, kShortSword);
    // Gale Cut is the only skill, with -1 in the unused places, so a row that expects it cannot
    // pick another by accident.
    Hero()._skillList->CopyFrom(std::array{kGaleCut, -1, -1, -1, -1, -1, -1, -1});
    Hero().SetSkillLevelsB({0, 4, 0, 0, 0, 0});
    for (const Case& c : cases) {
        Hero()._autoMode = c.mode;
        Hero().SetHp(c.hp);
        Hero().SetPointsA(c.points);
        Hero().SetPointsB(c.points);
        Battle()._roundTactics = {{c.tactic, -1}};
        EXPECT_EQ(Hero().ChooseAutomaticAction(), c.action) << "case " << &c - cases;
    }
}

TEST_F(BattleUnitTest, OnlyWhatWasUsedGrows) {
    Hero().SetSkillLevelsA({20, 20, 0, 0, 0});
    Hero().SetSkillLevelsB({20, 0, 0, 0, 0, 49});
    // The sum 60 comes from the three levels of 20; the 49 in the last place is left out. Whole
    // division gives 3.
    EXPECT_EQ(Hero().GetGrowthPenalty(), 60 / 16);

    Hero().SetGrowthFlagByType(11);
    std::set<int> growing;
    // Starts one below the first type and goes on to kCount itself, so ids at both edges of the
    // range are asked as well.
    for (int type = -1; type <= growth_types::kCount; ++type) {
        if (Hero().CanGrow(type)) {
            growing.insert(type);
        }
    }
    EXPECT_EQ(growing, (std::set{growth_types::kHp, growth_types::kPointsB, growth_types::kLevel, 14}));

    EXPECT_EQ(Hero().GetGrowthChance(14, 54, 3), BattleStaticTables::_levelDiffTable[5] - 3);
    Hero().Grow(14);
    // Growing uses up the permission, so a type grows once for each time it was earned.
    EXPECT_FALSE(Hero().CanGrow(14));
    Hero()._stats[3] = {._base = 3};
    Hero().Grow(growth_types::kHp);
    // The gain equals the stat of 3 set just above.
    EXPECT_EQ(Hero().GetMaxHp(), 103);
    // The 50 is the level of 49 raised by the growth of type 14.
    EXPECT_EQ(Hero().GetDominantLevelsB(2), (DominantLevels{2, 3, 20, 5, 50}));
}

TEST_F(BattleUnitTest, AWardLendsItsAffinityUnlessTheShieldShutsItOut) {
    ReactionState& reaction = *Hero()._reaction;
    const int own = Hero()._affinity.GetValue();
    reaction.SetState194(true);
    // State 194 replaces the unit's own affinity with 4 for as long as nothing shuts it out.
    EXPECT_EQ(Hero()._affinity.GetValue(), 4);
    reaction.SetState204(true);
    // State 204 brings the unit's own value back, so it is noted before any state is set.
    EXPECT_EQ(Hero()._affinity.GetValue(), own);
    EXPECT_EQ(reaction.GetActiveActionId(), 204);

    reaction.SetState219(true);
    reaction.SetState172(true);
    // The reverse order: with 219 already up, 172 changes neither the affinity nor the active
    // action.
    EXPECT_EQ(Hero()._affinity.GetValue(), own);
    EXPECT_EQ(reaction.GetActiveActionId(), 219);
}

TEST(UnitSubState, TheWeakestArmourAmongTheBlowsAttributesCounts) {
    UnitSubState defence;
    defence._equipmentValues = {{20, 10, 30, 30, 8, 40, 40, 40}};
    const auto against = [&](int bits) {
        defence.ComputeAttributeValue(Attributes(bits));
        return defence.GetBattleValue();
    };
    // The blow has the first two attributes, whose armour is 20 and 10, and the lower one counts.
    // A blow without attributes meets no armour at all.
    EXPECT_EQ(against(0b1100'0000), 10);
    EXPECT_EQ(against(0), 0);

    defence._armourHalved = true;
    defence._decayB = 5;
    EXPECT_EQ(against(0b1000'0000), 10);
    // Asked twice on purpose: the halving from 20 to 10 must not be written back, or the second
    // answer would be 5.
    EXPECT_EQ(against(0b1000'0000), 10);
    // The sixth attribute gives 40 + 5 and is not halved, so the two changes act on different
    // attributes.
    EXPECT_EQ(against(0b0000'0100), 45);

    defence.SetBonus(7, 100, false, Attributes(0b1000'0000));
    defence._bonus.RollMany(false, false, 2, Attributes(0b1000'0000), true, 3, false);
    // The bonus of 7 enters three times on top of the halved armour, 10 + 21 = 31.
    EXPECT_EQ(against(0b1000'0000), 10 + 3 * 7);

    defence.AddAttributeBit(1);
    EXPECT_TRUE(defence.MatchesAttributeIndex(1));
    EXPECT_FALSE(defence.MatchesAttributeIndex(2));
    EXPECT_EQ(against(0b1000'0000), 3 * 7) << "a weak point leaves only the shield";
}

TEST(UnitSlotTable, EachWeaponGroupOfAPlanAdmitsItsKindsAndTheLastAlsoKind17WhenOneSlotIsAsked) {
    const std::array<std::set<int>, UnitSlotTable::kCategoryCount> kindsByGroup = {
        {{1, 4, 8, 18}, {16, 17, 18, 23}, {5}, {6, 7}, {3, 4}, {19, 20, 21}, {22}, {2}}};
    for (int group = 0; group < UnitSlotTable::kCategoryCount; ++group) {
        std::array<int, UnitSlotTable::kCategoryCount> needs{};
        // Exactly one group has a demand, of 1 or 2 by turns, while the others stay at 0. A kind
        // that is admitted can therefore only come from that group.
        needs[group] = 1 + group % 2;  // either demand admits the group
        // Runs from -1, the kind of an entry that has none, to one past the highest listed kind,
        // 23.
        for (int kind = -1; kind <= 24; ++kind) {
            const bool listed = kindsByGroup[group].contains(kind);
            EXPECT_EQ(UnitSlotTable::Admits(needs, kind, false), listed) << "group " << group << ", kind " << kind;
            EXPECT_EQ(UnitSlotTable::Admits(needs, kind, true), listed || (group == 7 && kind == 17))
                << "group " << group << ", kind " << kind;
        }
    }
    // An empty slot serves only the plan that is fought bare-handed.
    const UnitSlotTable empty;
    for (int row = 0; row < kPartyActionCount; ++row) {
        // Row 13 is the one plan that accepts slot 0 while it is empty.
        EXPECT_EQ(empty.IsEntryUsableForRow(row, 0), row == 13) << row;
    }
}

TEST(UnitSlotTable, OnlyTheFirstTwoSlotsKeepAFlag) {
    UnitSlotTable table;
    table.SetEntryWithFlag(0, kWoodenShield, true);
    table.SetEntryWithFlag(3, kShortSword, true);
    EXPECT_TRUE(table.GetSlotFlag(0));
    EXPECT_FALSE(table.GetSlotFlag(3));
    EXPECT_EQ(table.GetEntryKind(0), -1);
    EXPECT_EQ(table.GetBestSlot(), 3);
    EXPECT_EQ(table.FindReplacementSlot(0), 3);
    // Slots 0 and 3 are taken, so the first empty one is 1.
    EXPECT_EQ(table.FindFreeSlot(), 1);

    table.ClearEntryAndFlag(3);
    EXPECT_EQ(table.GetEntryId(3), -1);
    EXPECT_THROW(table.GetEntryId(4), std::out_of_range);
}

TEST(UnitSlotTable, AFlagWriteOnTheLastTwoSlotsChangesTheirEntryAndNoFlag) {
    for (const int slot : {2, 3}) {
        UnitSlotTable table;
        // One flag set and one clear, so a write that strayed from slot 2 or 3 into either of them
        // would show up.
        table.SetEntryWithFlag(0, kShortSword, true);
        table.SetEntryWithFlag(1, kShortSword, false);

        table.SetEntryWithFlag(slot, kShortSword, true);
        EXPECT_EQ(table.GetEntryId(slot), kShortSword) << "slot " << slot;
        EXPECT_FALSE(table.GetSlotFlag(slot)) << "slot " << slot;
        EXPECT_EQ(table._slotFlags, (std::array{true, false})) << "slot " << slot;

        table.ClearEntryAndFlag(slot);
        EXPECT_EQ(table.GetEntryId(slot), -1) << "slot " << slot;
        EXPECT_EQ(table._slotFlags, (std::array{true, false})) << "slot " << slot;
    }

    // Beyond the four slots, the flag reads and clears those of slot 0.
    UnitSlotTable table;
    table.SetEntryWithFlag(0, kShortSword, true);
    // GetEntryId throws for an index past the slots, but the flag calls accept 7 and act on slot
    // 0.
    EXPECT_TRUE(table.GetSlotFlag(7));
    table.ClearEntryAndFlag(7);
    EXPECT_EQ(table.GetEntryId(0), -1);
    EXPECT_FALSE(table._slotFlags[0]);
}

TEST(BattleSkill, EnemyAndPlanRowsCountTheirLinksFromOne) {
    BattleSkill skill;
    skill.LoadEnemySkill({._actionKind = 0, ._costA = 4, ._learnableSkill = 16});
    // Row values count from one, so a kind of 0 means no link and becomes -1, while skill 16
    // becomes index 15.
    EXPECT_EQ(skill._linkIndexA, -1);
    EXPECT_EQ(skill._linkedIndex, 15);

    skill.LoadPlanRow({._optionFlags = {{true, false, false, true}}, ._actionKind = 51});
    EXPECT_EQ(skill._linkIndexA, 50);
    EXPECT_EQ(skill._stepBytes, (std::array{false, true, false, false}));
    EXPECT_TRUE(skill._orderReset);
    EXPECT_EQ(skill._coefB, 1);
    // Loading a plan row into the same object leaves the cost of 4 from the enemy row in place.
    EXPECT_EQ(skill._costA, 4);
}

}  // namespace
}  // namespace ember::test
