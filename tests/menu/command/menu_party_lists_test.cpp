/*
 * Checks which formations, items and commands the menus offer, mostly by calling the builders of
 * MenuCommandRows without opening a menu. The tests write the progress record, a member's skills
 * or a hand directly and compare the returned lists whole, so order and repeats count as well as
 * contents. A row with nothing to offer holds the single entry kEmpty and is not an empty list.
 * The last tests cover the position flags, the touch control option and the number ranges of the
 * challenger's forms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "battle/units/challenge_form.h"
#include "battle/units/skill_lists.h"
#include "core/game_main.h"
#include "core/option_data.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_helper.h"
#include "storage/named_tables.h"
#include "support/battle_test.h"
#include "support/game_test.h"

namespace ember::test {
namespace {

class MenuPartyListsTest : public BattleTest {
protected:
    // Returns the game's own record by reference, so what a test writes here is what the builders
    // read.
    static ProgressRecord& Progress() { return GameMain::Progress(); }
};

struct FormationCase {
    int formation;
    // For groups 1 to 4 this is also the number of formations offered, such as 16 to 19 for group
    // 4. Group 5 offers only as many as have been learned, besides formation 0.
    int group;
    std::vector<int> offered;
};

TEST_F(MenuPartyListsTest, AFormationOffersTheOthersOfItsGroupAndOnlyTheFullGroupMustBeLearned) {
    Progress()._formations = 0;
    // Formation 7 is learned before 2, yet the expected lists read 0, 2, 7: the order is by
    // number, not by time of learning.
    Progress().UnlockFormation(7);
    Progress().UnlockFormation(2);
    // Formation 17 belongs to group 4, so it must not turn up among the offers of group 5. Its
    // companions 16, 18 and 19 are offered without having been learned.
    Progress().UnlockFormation(17);
    const FormationCase cases[] = {
        {3, 5, {0, 2, 7}},  // the open line, then the learned ones in order
        {0, 5, {0, 2, 7}},     {10, 5, {0, 2, 7}}, {17, 4, {16, 17, 18, 19}},
        {25, 3, {24, 25, 26}}, {29, 2, {29, 30}},  {31, 1, {31}},
    };
    for (const FormationCase& test : cases) {
        // The current formation need not be learned itself: 3 and 10 are set here but are missing
        // from their own offers.
        Progress()._formation = test.formation;
        EXPECT_EQ(MenuCommandRows::GetModeGroup(), test.group) << "formation " << test.formation;
        EXPECT_EQ(MenuCommandRows::GetModeCharacterIds(), test.offered) << "formation " << test.formation;
        EXPECT_EQ(MenuCommandRows::GetModeTextId(), test.formation + 64);
    }
}

TEST_F(MenuPartyListsTest, AFormationOutsideTheGroupsIsAnError) {
    // These numbers lie in the gaps between the groups and past their end: 11 follows 10, 20
    // follows 19, 27 follows 26 and 32 follows 31. Both calls must throw and not fall back to a
    // neighbouring group.
    for (const int formation : {11, 12, 15, 20, 23, 27, 28, 32}) {
        Progress()._formation = formation;
        EXPECT_THROW(MenuCommandRows::GetModeGroup(), std::out_of_range) << "formation " << formation;
        EXPECT_THROW(MenuCommandRows::BuildModeCharacterIds(), std::out_of_range) << "formation " << formation;
    }
}

TEST_F(MenuPartyListsTest, UsableItemsAreTheBagsFirstEightKindsInTheOrderOfItsSlots) {
    EmptyBag();
    // The 99 is a marker: for an empty bag the list gets its kEmpty entry, but the counts are left
    // untouched.
    std::vector<int> counts{99};
    EXPECT_EQ(MenuCommandRows::GetUsableItems(counts), std::vector<int>{MenuCommandRows::kEmpty});
    EXPECT_EQ(counts, std::vector<int>{99});

    // Only kinds 0 to 7 pass. Kinds 12 and 8, in slots 1 and 4, drop out together with their
    // counts 1 and 6, so the two resulting lists still match entry by entry.
    const int items[] = {5, 12, 0, 7, 8};
    const int held[] = {2, 1, 4, 3, 6};
    for (int slot = 0; slot < 5; ++slot) {
        Progress()._bagItems[slot] = items[slot];
        Progress()._bagCounts[slot] = held[slot];
    }
    counts.clear();
    EXPECT_EQ(MenuCommandRows::GetUsableItems(counts), (std::vector<int>{5, 0, 7}));
    EXPECT_EQ(counts, (std::vector<int>{2, 4, 3}));
}

TEST_F(MenuPartyListsTest, TheGearRowOffersTheSpellsThatAMemberKnowsEachOnce) {
    SetUpParty({0, 10});
    EXPECT_EQ(MenuCommandRows::BuildCommandRows(Ally(0))[MenuCommandRows::kGearRow],
              std::vector<int>{MenuCommandRows::kEmpty});
    EXPECT_EQ(MenuCommandRows::BuildCommandRows(Ally(1))[MenuCommandRows::kGearRow],
              (std::vector<int>{192, 193, 196, 201}));
    // Slots with -1 are skipped, and a repeated spell keeps its first place only: 171 stands here
    // three times and is listed once, before 172.
    Ally(1)._secondSkillList->_actionIds = {-1, 171, 171, -1, 172, 171, -1, -1};
    EXPECT_EQ(MenuCommandRows::BuildCommandRows(Ally(1))[MenuCommandRows::kGearRow], (std::vector<int>{171, 172}));
}

TEST_F(MenuPartyListsTest, ASalveInHandOffersItsUseOnItsHandsRow) {
    // Corin holds his hatchet and, in his last hand, a salve; the salves' three kinds each offer their use.
    constexpr int kUseItem = 8;
    constexpr int kLastHand = 3;
    ListRegistry::ReloadIfEnabled();
    for (const int salve : {0, 1, 2}) {
        // The hand is filled before the party is set up, in every pass, so that the battle member
        // is made with this salve.
        GameMain::Character(1).Equip(kLastHand) = salve;
        SetUpParty({1});
        const CommandRowSet rows = MenuCommandRows::BuildCommandRows(Ally(0));
        EXPECT_EQ(rows[kLastHand], std::vector<int>{kUseItem}) << "salve " << salve;
        EXPECT_EQ(rows[1], std::vector<int>{MenuCommandRows::kEmpty}) << "an empty hand offers nothing";
    }
}

TEST_F(MenuPartyListsTest, AnArtThatAWeaponGrantsTheWholePartyShowsInItsRowOnlyOnceThePartyHasIt) {
    // Wren's sword row: her blow, Feint, and Draw Cut, which only a sword that grants it teaches the party.
    constexpr int kSwordRow = 0;
    constexpr int kFeint = 17;
    constexpr int kDrawCut = 30;
    ListRegistry::ReloadIfEnabled();
    SetUpParty({0});
    // Both arts go into the member's own list, so the party's learned flag is all that changes
    // between the two looks at the row.
    Ally(0)._skillList->Add(kFeint);
    Ally(0)._skillList->Add(kDrawCut);
    Progress()._learnedSkills[kDrawCut] = false;
    const auto holds = [](const std::vector<int>& row, int action) { return std::ranges::count(row, action) > 0; };
    CommandRowSet rows = MenuCommandRows::BuildCommandRows(Ally(0));
    EXPECT_TRUE(holds(rows[kSwordRow], kFeint));
    EXPECT_FALSE(holds(rows[kSwordRow], kDrawCut));
    Progress()._learnedSkills[kDrawCut] = true;
    // The rows are a snapshot, so they are built again after the flag has changed.
    rows = MenuCommandRows::BuildCommandRows(Ally(0));
    EXPECT_TRUE(holds(rows[kSwordRow], kDrawCut));
}

TEST_F(MenuPartyListsTest, APositionCountsAsAvailableOnlyOnItsSideWithItsFlagSet) {
    GameState::PositionEnabled.fill(false);
    const std::vector<int> positions{-1, 3, 12};
    EXPECT_FALSE(GameState::HasAvailablePosition(positions));
    EXPECT_FALSE(GameState::HasAvailablePosition({}));
    // Flag 2 is set but position 2 is not in the list, so nothing matches; flag 3 then matches the
    // entry 3.
    GameState::PositionEnabled[2] = true;
    EXPECT_FALSE(GameState::HasAvailablePosition(positions));
    GameState::PositionEnabled[3] = true;
    EXPECT_TRUE(GameState::HasAvailablePosition(positions));
    GameState::PositionEnabled.fill(false);
}

TEST_F(MenuPartyListsTest, TheHiddenTouchControlsAreTheOptionThatTheMenusAsk) {
    const MenuHelper helper;
    // The option counts as set for the value 1 only; 2 gives false, so a test for any nonzero
    // value would not do.
    for (const auto& [flag, set] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, false}}) {
        GameMain::Options().SetFlag(flag);
        EXPECT_EQ(helper.IsOptionFlagSet(), set) << "flag " << flag;
    }
    GameMain::Options().SetFlag(0);
}

TEST(ChallengeForm, TheChallengerEndsInOneOfTwoLastFormsAfterFourSideForms) {
    // The range reaches past the forms at both ends: 315 to 318 are the side forms, 314 and 319
    // enclose them as the last ones, and 312, 313, 320 and 321 are neither.
    for (int id = 312; id <= 321; ++id) {
        EXPECT_EQ(ChallengeForm::IsFinal(id), id == 314 || id == 319) << id;
        EXPECT_EQ(ChallengeForm::IsSide(id), id >= 315 && id <= 318) << id;
    }
}

}  // namespace
}  // namespace ember::test
