/*
 * Checks how a party is lined up, aimed at and reached by area actions, which joint plans its
 * members may perform, and how skills and plans are learned. The three suite names are aliases of
 * one fixture, whose SetUpParty and SetUpEnemies must run before a test reaches a unit through
 * Ally or Enemy by position. Slot ids count allies from 0 and enemies from 10, so enemy position 2
 * is slot 12. Much of the outcome is read back from shared GameState fields, such as ReadyUnits,
 * DuoPair, CommandIds and LearnRollCounter, so the order of calls within a test matters. Random
 * choices are judged by counts over many tries.
 */
#include <map>
#include <set>

#include "battle/units/party.h"
#include "battle/units/plan_availability.h"
#include "battle/units/skill_learning.h"
#include "battle/units/skill_lists.h"
#include "data/battle/action_ids.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

using PartyTest = BattleTest;
using PlanTest = BattleTest;
using LearningTest = BattleTest;

// Reduces a list of units to slot ids, keeping its order, so that a result can be compared with
// plain numbers.
std::vector<int> Slots(const Party::UnitList& units) {
    std::vector<int> slotIds;
    for (const BattleUnit* unit : units) {
        slotIds.push_back(unit->GetSlotId());
    }
    return slotIds;
}

TEST_F(PartyTest, EnemiesStepUpWhenThoseInFrontHaveFallen) {
    // The fallen are given by position and the expected front line by slot id, so 3 in one list
    // and 13 in the other are the same enemy.
    struct Case {
        int layout;
        std::vector<int> fallen;
        std::vector<int> frontLine;
    };
    // One gap need not bring anybody forward. In layout 0 the loss of position 0 leaves 11 and 12
    // alone in front; only when 1 falls too does 13 step up, and when 0 and 2 are gone it is 14
    // that does.
    const Case cases[] = {
        {0, {}, {10, 11, 12}}, {0, {0}, {11, 12}}, {0, {0, 1}, {12, 13}}, {0, {0, 2}, {11, 14}},
        {1, {1, 2}, {10, 13}}, {2, {0}, {11, 13}}, {3, {2}, {11, 14}},    {2, {0, 1}, {12, 13, 14}},
    };
    for (const Case& c : cases) {
        SetUpEnemies({0, 0, 0, 0, 0}, c.layout);
        for (int position : c.fallen) {
            Enemy(position).KnockOut();
        }
        // The knock-outs come first, because the front line is read straight after this call and
        // must reflect them.
        Battle().EnemyParty.ApplyFormation();
        EXPECT_EQ(Battle().EnemyParty.GetActiveSlotIds(), c.frontLine) << "case " << &c - cases;
    }
}

TEST_F(PartyTest, EnemiesAimByTheFormationsWeightsUntilItBreaks) {
    SetUpParty({0, 1, 2});
    // The weights add up to 1000, as many as the picks in a tally, so each weight is also the
    // number of picks to expect.
    const int weights[] = {900, 0, 100};
    for (int position = 0; position < 3; ++position) {
        Ally(position)._resistance._rates._targetWeight = weights[position];
    }
    // Reading a position that was never picked through the map's operator[] yields 0, so the
    // checks below need no lookup first.
    const auto tally = [] {
        std::map<int, int> picks;
        for (int i = 0; i < 1000; ++i) {
            ++picks[Battle().AllyParty.PickWeightedStandingTarget()];
        }
        return picks;
    };
    std::map<int, int> picks = tally();
    EXPECT_NEAR(picks[0], 900, 40);
    EXPECT_EQ(picks[1], 0);

    Ally(2)._resistanceMark = true;
    GameState::SceneParticipants = {std::make_shared<SceneRequest>()};
    Ally(0).KnockOut();
    // Member 2's mark and the fall of member 0 are both in place before this recheck, which has to
    // clear the flag, set the limit to 1 and remove the mark.
    Battle().AllyParty.RecheckAllAlliesCanAct();
    EXPECT_FALSE(GameState::BattleFlagA);
    EXPECT_EQ(GameState::BattleLimitA, 1);
    EXPECT_FALSE(Ally(2)._resistanceMark);
    picks = tally();
    // With the formation broken the weights no longer count: members 1 and 2 share the 1000 picks
    // evenly, although member 1 weighed 0 and was never picked before.
    EXPECT_NEAR(picks[1], 500, 60);
    EXPECT_EQ(picks[0], 0);
    EXPECT_EQ(Battle().AllyParty.PickDownedMember(), 0);
}

TEST_F(PartyTest, PicksPassOverThoseOutOfReach) {
    SetUpEnemies({0, 0, 0}, 8);
    const Party& enemies = Battle().EnemyParty;
    Enemy(0).SetHp(1);
    // Enemy 0 has the lowest HP of the three but cannot be targeted, so the lowest pick must fall
    // on slot 12 with its 2 HP.
    Enemy(0)._isUntargetable = true;
    Enemy(2).SetHp(2);
    EXPECT_EQ(enemies.PickLowestHpTarget(), 12);
    EXPECT_EQ(enemies.PickHighestHpTarget(), 11);
    EXPECT_EQ(enemies.PickRandomAllyExcept(11), 12);

    Enemy(1).KnockOut();
    Enemy(2)._isHidden = true;
    // One enemy is untargetable, one fallen and one hidden, so nobody is left to pick and the
    // answer is -1.
    EXPECT_EQ(enemies.PickRandomTargetable(), -1);
    // The answer here is the position 1, not the slot id 11 that the picks above would give.
    EXPECT_EQ(enemies.FindFallenEnemySlot(), 1);
    EXPECT_TRUE(enemies.AnyMatch());
}

TEST_F(PartyTest, AreaActionsReachEnemiesWithinSixCells) {
    SetUpEnemies({0, 0, 0, 0, 0}, 0);
    // Seen from enemy 0 at 20, 20, the column test compares the first coordinate: 14 is 6 away and
    // counts, 13 is 7 away and does not. The row test compares the second: 14 is 6 away and
    // counts, 27 is 7 away and does not. Exactly six cells is therefore still within reach.
    GameState::EnemyEntries = {{0, 20, 20}, {0, 14, 5}, {0, 13, 20}, {0, 5, 14}, {0, 5, 27}};
    EXPECT_EQ(Slots(Battle().AllParty.GetColumnNeighbours(Enemy(0))), std::vector{11});
    EXPECT_EQ(Slots(Battle().AllParty.GetRowNeighbours(Enemy(0))), std::vector{13}) << "12 is in the front line";
    EXPECT_TRUE(Battle().AllParty.GetRowNeighbours(Enemy(9)).empty());
}

TEST_F(PartyTest, NoFourthKindOfEnemyJoins) {
    SetUpEnemies({0, 1, 16});
    EXPECT_TRUE(GameState::CanUseEnemyKind(1));
    // Kinds 0, 1 and 16 already make three, so a new kind is refused while a kind already present
    // is not. A fallen enemy's kind stops counting, which is why 17 is accepted once enemy 2 is
    // down.
    EXPECT_FALSE(GameState::CanUseEnemyKind(17));
    Enemy(2).KnockOut();
    EXPECT_TRUE(GameState::CanUseEnemyKind(17));
}

TEST_F(PartyTest, EachMemberOfAPlanShowsTheElementItWasGiven) {
    SetUpParty({0, 1, 2});
    SetUpEnemies({0});
    GameState::EffectTargets.Clear();
    GameState::EffectTargets.RecordMain(0, 4);
    GameState::EffectTargets.RecordMain(2, 1);
    // The values come back in the order in which the positions were collected, not in slot order:
    // 2, 1, 0 gives 1, 0, 4, with 0 for the member that has no record.
    const auto collect = [](const Party& party, std::initializer_list<int> positions) {
        MemberValueCollector collector(party);
        for (const int position : positions) {
            collector.Collect(position);
        }
        return collector._values;
    };
    // The party's row counts by position; the combined row by slot, where the first foe stands at 10.
    EXPECT_EQ(collect(Battle().AllyParty, {2, 1, 0}), (std::vector{1, 0, 4}));
    EXPECT_EQ(collect(Battle().AllParty, {0, 10}), (std::vector{4, 0}));
    // A position outside the party throws, whereas a valid one without a record just gives 0.
    EXPECT_THROW(collect(Battle().AllyParty, {99}), std::exception);
    SlotValueCollector bySlot;
    for (const int slot : {2, 0, 7}) {
        bySlot.Collect(slot);
    }
    EXPECT_EQ(bySlot._values, (std::vector{1, 4, 0}));
}

TEST_F(PlanTest, AWeaponPlanNeedsItsMembersReadyAndArmed) {
    constexpr int kPincer = 0;
    SetUpParty({0, 0, 0});
    EXPECT_TRUE(PlanAvailability::IsTableEntryAvailable(kPincer));
    EXPECT_EQ(GameState::ReadyUnits, (std::vector{1, 2}));

    Ally(2).ApplyStatus5();
    EXPECT_FALSE(PlanAvailability::IsTableEntryAvailable(kPincer));
    // Member 2 is made ready again before member 1 loses the weapon, so that the last refusal
    // turns on the emptied entry and not on the status.
    Ally(2).CureStatuses();
    Ally(2).BeginRound();
    Ally(1)._slotTable->ClearEntry(0);
    EXPECT_FALSE(PlanAvailability::IsTableEntryAvailable(kPincer));
}

TEST_F(PlanTest, ThePairAtTheBackIsOfferedThePlanOfItsStrongestElements) {
    struct Case {
        std::array<int, 6> front;
        std::array<int, 6> back;
        std::vector<int> plans;
        int leader;
    };
    // The leader in these rows is the member with the higher top level: 5 against 3 gives 0, 2
    // against 5 gives 1, and the tie at 5 goes to member 1. The last row offers no plan because
    // the front member has no level at all, however high the other's are.
    const Case cases[] = {
        {{0, 0, 0, 0, 5, 0}, {0, 0, 0, 0, 3, 0}, {55}, 0},     {{0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 5}, {56}, 1},
        {{0, 0, 0, 0, 2, 0}, {0, 0, 0, 0, 0, 5}, {57}, 1},     {{0, 0, 0, 0, 2, 0}, {0, 9, 0, 0, 0, 1}, {58}, 1},
        {{7, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 3}, {59, 60}, 0}, {{0, 0, 0, 0, 0, 0}, {9, 0, 0, 0, 9, 0}, {}, 0},
    };
    SetUpParty({0, 1, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Ally(0).SetSkillLevelsB(c.front);
        Ally(1).SetSkillLevelsB(c.back);
        std::vector plans = {55, 56, 57, 58, 59, 60, 61, 62, 63};
        // Plans that cannot be performed are dropped first; the refinement then cuts the remaining
        // list down in place.
        std::erase_if(plans, [](int row) { return !PlanAvailability::IsTableEntryAvailable(row); });
        GameState::RefinePlanListForThreeOrMore(plans);
        EXPECT_EQ(plans, c.plans);
        // DuoPair is only checked when a plan is left, so the leader given in the last row is
        // never compared.
        if (!plans.empty()) {
            EXPECT_EQ(GameState::DuoPair.First.UnitIndex, c.leader);
        }
    }
}

TEST_F(PlanTest, AnElementGoesToTheMemberWhoIsNeededLeastElsewhere) {
    // Each record holds a member, then a slot with its level, then a second slot with its level,
    // where -1 and 0 mean there is none. Slot 2 goes to member 1 at level 1 rather than member 0
    // at level 9, since member 0 is also wanted in slot 4. Members 2 and 3 are equally needed, so
    // level 5 beats level 1 in slot 3.
    GameState::UnitKindRecords = {{0, 2, 9, 4, 9}, {1, 2, 1, -1, 0}, {2, 3, 1, -1, 0}, {3, 3, 5, -1, 0}};
    SlotAssigner assigner;
    assigner.AddWishes(GameState::UnitKindRecords);
    for (int element : {2, 3, 4}) {
        assigner.Pick(element);
    }
    EXPECT_EQ(assigner._assigned, (std::map<int, int>{{1, 2}, {3, 3}, {0, 4}}));
}

TEST_F(PlanTest, AmongThreeTheFirstLeastNeededWinsAndEqualRivalsLeaveItToTheFirst) {
    struct Case {
        const char* story;
        std::vector<DominantLevels> wishes;
        int slot;
        int chosen;
    };
    const Case cases[] = {
        // Member 0 is also wanted in slot 4; members 1 and 2 nowhere else.
        {"three: counts 1, 0, 0 give the second", {{0, 2, 1, 4, 1}, {1, 2, 1, -1, 0}, {2, 2, 1, -1, 0}}, 2, 1},
        {"two equally needed with equal levels: the first", {{5, 3, 4, -1, 0}, {6, 3, 4, -1, 0}}, 3, 5},
        {"two equally needed: the higher level", {{5, 3, 4, -1, 0}, {6, 3, 7, -1, 0}}, 3, 6},
    };
    for (const Case& c : cases) {
        GameState::UnitKindRecords = c.wishes;
        SlotAssigner assigner;
        assigner.AddWishes(c.wishes);
        assigner.Pick(c.slot);
        EXPECT_EQ(assigner._assigned, (std::map<int, int>{{c.chosen, c.slot}})) << c.story;
        // A chosen member must vanish from the candidates of every slot, or a later pick could
        // give the same member a second one.
        for (int slot = 0; slot < kElementCount; ++slot) {
            EXPECT_EQ(std::ranges::count(assigner.GetCandidates(slot), c.chosen), 0) << c.story << ", slot " << slot;
        }
    }
    EXPECT_TRUE(SlotAssigner{}.GetCandidates(6).empty());
    const DominantLevels even{0, 1, 5, 4, 5};
    // Both slots have level 5, so the flag alone decides: false takes the first slot, true the
    // second.
    EXPECT_EQ(even.PreferredSlot(false), 1);
    EXPECT_EQ(even.PreferredSlot(true), 4);
    EXPECT_FALSE((DominantLevels{0, 1, 0, 4, 0}.HasValue())) << "two zeros cancel out";
}

TEST_F(PlanTest, OutsideABattleThePlansAreWeighedForThePartyAsItStandsNow) {
    SetUpParty({0});
    ProgressRecord& progress = GameMain::Progress();
    progress._memberCount = 3;
    progress._members = {0, 1, 2, kNoCharacter, kNoCharacter, kNoCharacter};
    progress._formationSlots = progress._members;
    progress._formation = ProgressRecord::GetFormationForCount(3);
    progress._learnedExtras.fill(true);
    constexpr int kTrefoil = 40;  // the first two positions must join it
    // This must run before PrepareAvailablePlans, which gives members 1 and 2 the units that the
    // progress record calls for and so changes the answer.
    EXPECT_EQ(PlanAvailability::GetAvailablePlans(), std::vector<int>{}) << "only the first member has a unit";

    EXPECT_EQ(PlanAvailability::PrepareAvailablePlans(), std::vector<int>{kTrefoil});
    EXPECT_EQ(Ally(1)._characterId, 1);
    EXPECT_EQ(Ally(2)._characterId, 2);
}

TEST_F(PlanTest, AFormationOffersOnlyThePlansThePartyHasLearned) {
    const auto& listed = MasterData::FormationTable[0]._commandIds;
    // Ids in the formation table start at 1, and values of 0 or less are skipped as empty. The
    // learned flags and CommandIds count from 0, so a listed id of 5 would be flag 4 and command
    // 4.
    const auto first = std::ranges::find_if(listed, [](int id) { return id > 0; });
    ASSERT_NE(first, listed.end());
    GameMain::Progress()._learnedExtras.fill(false);
    PlanAvailability::BuildPlanList(0);
    EXPECT_TRUE(GameState::CommandIds.empty());
    GameMain::Progress()._learnedExtras[*first - 1] = true;
    PlanAvailability::BuildPlanList(0);
    EXPECT_EQ(GameState::CommandIds, (std::vector{*first - 1}));
    PlanAvailability::AddUnlockedPlan(*first);
    EXPECT_EQ(GameState::CommandIds.size(), 2U);
}

TEST_F(LearningTest, TechniquesSortDearestFirstAndSpellsCheapestFirst) {
    const auto& skills = MasterData::AllySkills;
    // Searches the table for two skills with different costs above zero, cheaper first, so the
    // test does not depend on particular ids. If there is no such pair it returns 0 twice, which
    // the ASSERT_NE checks catch.
    const auto findPair = [&](auto cost) {
        for (int x = 0; x < kAllySkillCount; ++x) {
            for (int y = 0; y < kAllySkillCount; ++y) {
                if (cost(skills[x]) > 0 && cost(skills[x]) < cost(skills[y])) {
                    return std::pair{x, y};
                }
            }
        }
        return std::pair{0, 0};
    };
    const auto [cheapA, dearA] = findPair([](const AllySkillRow& row) { return row._costA; });
    const auto [cheapB, dearB] = findPair([](const AllySkillRow& row) { return row._costB; });
    ASSERT_NE(cheapA, dearA);
    ASSERT_NE(cheapB, dearB);
    EXPECT_EQ(SkillList::CompareByCostDescending(dearA, cheapA), -1);
    EXPECT_EQ(SkillList::CompareByCostDescending(cheapA, dearA), 1);
    EXPECT_EQ(SkillList::CompareByCostDescending(dearA, dearA), 0);
    EXPECT_EQ(SecondSkillList::CompareCostB(cheapB, dearB), -1);
    EXPECT_EQ(SecondSkillList::CompareCostB(dearB, cheapB), 1);
    EXPECT_EQ(SecondSkillList::CompareCostB(dearB, dearB), 0);
}

TEST_F(LearningTest, ChancesFallWithDifficultyAndWithWhatWasLearnedAlready) {
    const auto successes = [](bool eased, int difficulty) {
        int count = 0;
        // Out of 2560 rolls, 640 successes mean a chance of one in four, and 10 mean one in 256.
        for (int i = 0; i < 2560; ++i) {
            count += SkillLearning::RollChance(eased, true, difficulty, 20) ? 1 : 0;
        }
        return count;
    };
    EXPECT_NEAR(successes(true, 0), 640, 70);
    EXPECT_NEAR(successes(false, 0), 10, 9);
    EXPECT_EQ(successes(false, 30), 0);
    // The counter lowers the chance for everything learned later: a quarter at 0, an eighth at 4
    // and nothing at 8.
    GameState::LearnRollCounter = 4;
    EXPECT_NEAR(successes(true, 0), 320, 60);
    GameState::LearnRollCounter = 8;
    EXPECT_EQ(successes(true, 0), 0);
}

TEST_F(LearningTest, ASwordsmanLearnsNewTechniquesOnceEach) {
    constexpr int kSwordAttack = 1;
    SetUpParty({0});
    std::vector<int> learned;
    for (int i = 0; i < 300 && Ally(0)._skillList->HasFreeSlot(); ++i) {
        if (const int action = SkillLearning::LearnFromAction(kSwordAttack, 0, Ally(0), 50); action != -1) {
            EXPECT_EQ(std::ranges::count(learned, action), 0);
            // A learned action shows up either in the member's own list or among the learned
            // skills of the progress record, so one of the two is enough.
            EXPECT_TRUE(Ally(0)._skillList->Contains(action) || GameMain::Progress()._learnedSkills[action]);
            learned.push_back(action);
        }
    }
    EXPECT_FALSE(learned.empty());
    EXPECT_EQ(GameState::LearnRollCounter, std::ssize(learned));
}

TEST_F(LearningTest, AnActionPerformedWithAWeaponThatTeachesNothingMakesNoLearningCheck) {
    constexpr int kSwordAttack = 1;
    constexpr int kHuntingBow = 20;
    // Guards the premise: if the table let this weapon teach, the loop below would be testing
    // something else.
    ASSERT_TRUE(MasterData::FindRow72(kHuntingBow)->_noLearning);
    SetUpParty({0});
    Ally(0)._slotTable->SetEntry(0, kHuntingBow);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(SkillLearning::LearnFromAction(kSwordAttack, 0, Ally(0), 50), -1);
        EXPECT_EQ(SkillLearning::LearnGrantedFromAction(kSwordAttack, 0, Ally(0), 50), -1);
    }
    EXPECT_EQ(GameState::LearnRollCounter, 0);
}

TEST_F(LearningTest, AFormationTeachesTheNewPlansItListsThatThePartyCanPerformSaveTheBulwarksOne) {
    SetUpParty({0, 0, 0, 0, 0});
    auto& learned = GameMain::Progress()._learnedExtras;
    learned.fill(false);
    // Gathers the different plans taught over 2000 tries. Trying does not itself mark a plan as
    // learned, which is why later calls for the same formation can return the same plans again.
    const auto taught = [](int formation) {
        std::set<int> plans;
        for (int roll = 0; roll < 2000; ++roll) {
            if (const int plan = SkillLearning::TryLearnLineupPlan(formation, 50); plan != action_ids::kNone) {
                plans.insert(plan);
            }
        }
        return plans;
    };
    // The spearhead, formation 8's only plan, is one this party can perform.
    constexpr int kSpearhead = 2;
    ASSERT_TRUE(PlanAvailability::IsTableEntryAvailable(kSpearhead));
    EXPECT_EQ(taught(2), (std::set{2, 3, 4, 5, 7}));
    // Formation 8 teaches nothing even though its plan is new and can be performed, and -1 gives
    // an empty result instead of an error.
    for (const int formation : {8, 0, 4, -1, 11}) {
        EXPECT_TRUE(taught(formation).empty()) << formation;
    }

    learned[kSpearhead] = true;
    EXPECT_EQ(taught(2), (std::set{3, 4, 5, 7})) << "a plan already learned";
    learned[kSpearhead] = false;
    Ally(0).ApplyStatus5();
    EXPECT_EQ(taught(2), (std::set{kSpearhead})) << "the others need the first member, who cannot act";
}

TEST_F(LearningTest, FourTechniquesABattleAreMasteredAndNoSpell) {
    GameMain::Progress()._learnedSkills.fill(false);
    // The first three ids are tried while the list still has room, so the limit of four cannot
    // explain their absence. Id 24 comes fifth among the techniques and finds the list full, and
    // 200 tries of one action never enter it twice.
    for (int action : {170, 230, 260, 20, 21, 22, 23, 24}) {
        for (int i = 0; i < 200; ++i) {
            ActionUnlock::TryUnlock(action, 0, true);
        }
    }
    EXPECT_EQ(GameState::IdList, (std::vector{20, 21, 22, 23}));
}

}  // namespace
}  // namespace ember::test
