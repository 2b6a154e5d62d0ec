/*
 * Checks the party side of the progress record: members and formation, ranks, the library list and
 * the start of a new cycle. Membership is kept in two orders, _members by joining and
 * _formationSlots by position, with 255 in the free places and _memberCount beside them; a removal
 * has to update all three. Joining and leaving also write to the character's own record, which is
 * why several tests read Character() after changing the party.
 */
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/characters/new_game_setup.h"
#include "support/new_game_test.h"

namespace ember {
namespace {

using PartyRecord = test::NewGameTest;
using Six = std::array<int, 6>;

TEST_F(PartyRecord, MembersJoinOnceAndLeaveWithoutAGap) {
    // The second 1 is ignored as already present, and 6 finds the six places taken by 0, 1, 2, 3,
    // 4 and 35.
    for (const int character : {0, 1, 1, 2, 3, 4, 35, 6}) {
        Progress().AddMember(character);
    }
    EXPECT_EQ(Progress()._members, (Six{0, 1, 2, 3, 4, 35}));
    EXPECT_EQ(Character(18).Name, "tansy");

    Progress()._battleRank = 7;
    Progress().SwapFormationSlots(0, 2);
    // The slot is one of the formation, not of _members. After the swap, slot 0 holds character 2,
    // so 2 leaves and not 0. Removing 9, who never joined, changes nothing.
    Progress().RemoveMemberAtSlot(0);
    Progress().RemoveMember(4);
    Progress().RemoveMember(9);
    EXPECT_EQ(Progress()._members, (Six{0, 1, 3, 35, 255, 255}));
    EXPECT_EQ(Progress()._formationSlots, (Six{1, 0, 3, 35, 255, 255}));
    EXPECT_EQ(Progress()._memberCount, 4);
    // Leaving notes the battle rank of that moment in the character's record.
    EXPECT_EQ(Character(2).Misc47, 7);
}

TEST_F(PartyRecord, ABadRequestIsRefusedBeforeAnythingIsWritten) {
    Progress().AddMember(0);
    const ProgressRecord before = Progress();
    EXPECT_THROW(Progress().AddMember(42), std::out_of_range);
    EXPECT_THROW(Progress().AddMemberAt(1, 6), std::out_of_range);
    EXPECT_THROW(Progress().AddMemberAtSlots(1, 1, -1), std::out_of_range);
    // With one member, slot 1 is empty and asking for it throws, whereas removing kNoCharacter
    // below is quietly ignored.
    EXPECT_THROW(Progress().RemoveMemberAtSlot(1), std::out_of_range);
    Progress().RemoveMember(kNoCharacter);
    EXPECT_TRUE(Progress() == before);
}

TEST_F(PartyRecord, ALatecomerCatchesUpOnce) {
    Progress()._battleRank = 40;
    Progress().AddMember(10);
    // This has to be a copy: a reference would show the state after the second joining and the
    // comparisons below would always hold.
    const CharacterRecord joined = Character(10);
    EXPECT_EQ(joined.Gauge1Max, 90 + 75);
    EXPECT_EQ(joined.LevelsA(), (std::array{0, 3, 0, 0, 0}));
    EXPECT_EQ(joined.LevelsB(), (std::array{0, 0, 0, 11, 6, 0}));
    EXPECT_EQ(joined.Gauge3Max, 9);
    EXPECT_EQ(joined.Gauge4Max, 39);

    Progress().RemoveMember(10);
    Progress().AddMember(10);
    EXPECT_EQ(Character(10).Gauge1Max, joined.Gauge1Max);
    EXPECT_EQ(Character(10).LevelsB(), joined.LevelsB());
}

TEST_F(PartyRecord, TheFormationIsFittedToTheMembers) {
    // Four members in formation 10 are moved to 19, not to their default 16. Five in 24 keep it
    // although one of them waits, and six in 0 also leave one waiting.
    const struct {
        int members, formation, fitted;
        bool somebodyWaits;
        int byDefault;
    } cases[] = {{1, 0, 31, false, 31}, {2, 0, 29, false, 29}, {4, 0, 16, false, 16}, {4, 10, 19, false, 16},
                 {5, 0, 0, false, 0},   {5, 24, 24, true, 16}, {6, 0, 0, true, 0}};
    for (const auto& row : cases) {
        // Only the count is set, so the fitting is tested apart from who the members are.
        Progress()._memberCount = row.members;
        Progress()._formation = row.formation;
        Progress().SetGlobalFlags();
        SCOPED_TRACE(testing::Message() << row.members << " in " << row.formation);
        EXPECT_EQ(Progress()._formation, row.fitted);
        EXPECT_EQ(GameState::ProgressMismatch, row.somebodyWaits);
        EXPECT_EQ(Progress().GetDefaultFormation(), row.byDefault);
    }
}

TEST_F(PartyRecord, MembersTeachTheirFormations) {
    EXPECT_TRUE(Progress().GetFormationList(5).empty());
    EXPECT_EQ(Progress().GetFormationList(4), (std::vector{16, 17, 18}));
    Progress().AddMember(4);
    Progress().AddMember(0);
    // The argument is a party size and need not match the party: two members are present, yet the
    // list for five can be asked for. Members 4 and 0 add 2 and 10 there, and 19 to the list for
    // four.
    EXPECT_EQ(Progress().GetFormationList(5), (std::vector{2, 10}));
    EXPECT_EQ(Progress().GetFormationList(4), (std::vector{16, 17, 18, 19}));
    EXPECT_EQ(Progress().GetFormationList(1), std::vector{31});
    // Formation 31 is listed for a lone member without counting as one the party has.
    EXPECT_FALSE(Progress().HasFormation(31));
}

TEST_F(PartyRecord, RanksFollowEachOtherUpToTheirLimits) {
    GameUtil::Seed(1);
    GameState::BattleSettingA = 0;
    GameState::BattleOrigin = battle_origins::kScripted;
    Progress()._areaRanks[0] = 90;
    Progress().AdvanceRanks();
    // A single battle lifts the battle rank to at least a sixteenth of the area's rank, 90 / 16 =
    // 5 in whole numbers.
    EXPECT_GE(Progress()._battleRank, 90 / 16);

    const auto fight = [] {
        // Enough battles to run into the limits, so the expected values do not hang on single
        // random steps.
        for (int battle = 0; battle < 2000; ++battle) {
            Progress().AdvanceRanks();
        }
    };
    fight();
    EXPECT_EQ(Progress()._battleRank, 158);
    // Scripted battles raise the battle rank but leave the area's rank alone. Once the origin is
    // 0, area 0 climbs to 95 and area 1 stays untouched.
    EXPECT_EQ(Progress()._areaRanks[0], 90);
    GameState::BattleOrigin = 0;
    fight();
    EXPECT_EQ(Progress()._areaRanks[0], 95);
    EXPECT_EQ(Progress()._areaRanks[1], 0);
}

TEST_F(PartyRecord, LockingALibraryEntryClosesItsGap) {
    std::ranges::copy(std::array{5, 9, 12}, Progress()._libraryList.begin());
    Progress()._libraryUnlocked[9] = true;
    Progress().SetLibraryEntry(9, false);
    EXPECT_EQ(Progress().SetLibraryEntry(838), 0);
    EXPECT_FALSE(Progress()._libraryUnlocked[9]);
    // Entry 12 moves from index 2 into the place of 9. The 0 behind it also shows that the call
    // with 838 added nothing there.
    EXPECT_EQ(Progress()._libraryList[1], 12);
    EXPECT_EQ(Progress()._libraryList[2], 0);
}

TEST_F(PartyRecord, ANewCycleKeepsGrowthAndStorageAndForgetsTheStory) {
    ProgressRecord& progress = Progress();
    progress.AddMember(0);
    progress.AddMember(28);
    Character(28).Active = true;
    Character(0).LevelA1 = 30;
    Character(0).Gauge1Max = 700;
    Character(0).EquipA1 = 12;
    CharacterRecord::SetListB(0, GameMain::Characters(), {208, -1, 171, -1, -1, -1, -1, 172});
    for (int i = 0; i < 9; ++i) {
        progress.AddItem(10);
    }
    progress.AddItem(242);
    progress._storage[10] = 5;
    progress._progressValues[7] = progress._progressValues[218] = 3;
    progress._points = 40;
    progress._funds = 5;
    progress._battleRank = 32;

    progress.StartNewCycle();

    EXPECT_EQ(progress._memberCount, 0);
    EXPECT_FALSE(progress.HasItem(10));
    // Storage takes in the bag and what was worn: 9 + 5 of item 10 stop at its limit of 9, 12
    // comes from character 0 and 58 from member 28. Items 242 and 134 are not carried over.
    for (const auto& [item, count] : {std::pair{10, 9}, {12, 1}, {58, 1}, {242, 0}, {134, 0}, {30, 0}}) {
        EXPECT_EQ(progress._storage[item], count) << item;
    }
    EXPECT_EQ(Character(0).EquipA1, 8);
    EXPECT_EQ(Character(0).LevelA1, 30);
    EXPECT_EQ(Character(0).Gauge1Max, 80);
    // The entries that are kept move to the front without gaps; 208 is dropped.
    EXPECT_EQ(Character(0).ListB, (std::array{171, 172, -1, -1, -1, -1, -1, -1}));
    // The old battle rank still counts here, 1 + 32 / 16 = 3, although it reads 0 afterwards. It
    // must therefore be used before it is reset.
    EXPECT_EQ(Character(1).LevelA2, 1 + 32 / 16);
    // Value 7 is cleared and 218 survives, while 196 and 240 are given values that this test never
    // set.
    for (const auto& [index, value] : {std::pair{7, 0}, {218, 3}, {196, 15}, {240, 6}}) {
        EXPECT_EQ(progress._progressValues[index], value) << index;
    }
    EXPECT_EQ(progress._points, 100);
    EXPECT_EQ(progress._funds, 5);
    EXPECT_EQ(progress._battleRank, 0);
    EXPECT_TRUE(NewGameSetup::IsApplied());
}

TEST_F(PartyRecord, ANewCycleFromARecordThatNobodyLeadsLeavesTheHeroToBeChosen) {
    ProgressRecord& progress = Progress();
    progress._points = 40;

    progress.StartNewCycle();

    // With no member at the start there is no one to set the new game up for, so the setup stays
    // open, though the points are already raised to 100.
    EXPECT_EQ(progress._memberCount, 0);
    EXPECT_EQ(progress._points, 100);
    EXPECT_FALSE(NewGameSetup::IsApplied());
}

}  // namespace
}  // namespace ember
