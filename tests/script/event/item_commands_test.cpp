// Item storage, random variables and the words that do nothing, on the real game.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/game_main.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "minigame/tournament_bracket.h"
#include "render/screen_manager.h"
#include "script/event/event_test.h"
#include "text/sources/help_text_table.h"

namespace ember {
namespace {

using test::EmptyBag;
using test::EventTest;

// The two screens of a tournament bout, told apart by the menu manager's top screen id. A normal
// bout shows the bracket first and the party's order after it, while the final showing ends at the
// bracket.
constexpr auto kBracketScreen = static_cast<ScreenId>(42);
constexpr auto kPartyOrderScreen = static_cast<ScreenId>(43);

// Work value 0 names the item and work value 1 the amount. Storage starts at 1 rather than 0, so 1
// + 2 = 3 proves that the amount is added to what was there and does not replace it.
TEST_F(EventTest, ItemsGoIntoStorageFromTheWorkValues) {
    LoadScripts("store|SetWork $00$03\n|SetWork $01$02\n|AddToStock\n|end\n");
    GameMain::Progress()._storage[3] = 1;
    Start("store");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::Progress()._storage[3], 3);
}

// The purse stops at 10000 and only the excess goes to money. From 9950, adding 100 gives 10050,
// so 50 moves over and money goes from 7 to 57. A purse at the int maximum hands over kMost + 100
// - 10000 = kMost - 9900; the sum in between does not fit an int, so it must not be formed in one.
// Money itself also stops at the int maximum, as the last case shows.
TEST_F(EventTest, PointsBeyondThePursesLimitSpillIntoMoneyEvenFromAFullPurse) {
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Case {
        int purse;
        int money;
        int expectedPurse;
        int expectedMoney;
    };
    // The script adds 0x64 = 100.
    for (const Case& c : {Case{5, 0, 105, 0}, Case{9950, 7, 10000, 57}, Case{kMost, 0, 10000, kMost - 9900},
                          Case{kMost, kMost - 5, 10000, kMost}}) {
        SCOPED_TRACE(c.purse);
        // AddPoints reads three work values, so 2 and 3 are set to zero here to leave 100 as the
        // whole amount.
        LoadScripts("pay|SetWork $01$64\n|SetWork $02$00\n|SetWork $03$00\n|AddPoints\n|end\n");
        GameMain::Progress()._points = c.purse;
        GameMain::Progress().SetMoney(c.money);
        Start("pay");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(GameMain::Progress()._points, c.expectedPurse);
        EXPECT_EQ(GameMain::Progress().GetMoney(), c.expectedMoney);
    }
}

TEST_F(EventTest, ThePointsAddTheirThreeWorkValuesByWeightEvenWhereOneHoldsMoreThanAByte) {
    // 300 + 256 x 1 + 65536 x 0: added, 556; combined bit by bit they would give 300.
    LoadScripts("pay|SetWorkValues 0,300,1,0\n|AddPoints\n|end\n");
    GameMain::Progress()._points = 0;
    Start("pay");
    ASSERT_TRUE(RunToEnd());
    // The value must stay whole in its work value. Cut to a byte, 300 would become 44 and the
    // points would come to 44 + 256 = 300 instead of 556.
    EXPECT_EQ(Work(1), 300);
    EXPECT_EQ(GameMain::Progress()._points, 556);
}

// The bounds are read as hexadecimal and both belong to the range: 0a,0c allows 10, 11 and 12, and
// 5,5 can only give 5. Without bounds the range is 0 to 15.
TEST_F(EventTest, ARandomVariableStaysWithinItsBounds) {
    struct Case {
        std::string_view argument;
        int low;
        int high;
    };
    for (const Case& c :
         {Case{"elder_answer,5,5", 5, 5}, Case{"elder_answer,0a,0c", 10, 12}, Case{"elder_answer", 0, 15}}) {
        SCOPED_TRACE(c.argument);
        LoadScripts("roll|RandomVariable " + std::string(c.argument) + "\n|end\n");
        // One roll could land inside the bounds by luck, so each range is rolled twenty times. The
        // test checks the limits only, not that every value in between turns up.
        for (int i = 0; i < 20; ++i) {
            Start("roll");
            ASSERT_TRUE(RunToEnd());
            EXPECT_GE(Variable("elder_answer"), c.low);
            EXPECT_LE(Variable("elder_answer"), c.high);
        }
    }
}

// The SetVar at the end is the marker: the variable can reach 4 only if the unknown variable name
// and the words before it neither stop the script nor hold it up.
TEST_F(EventTest, WordsWithoutEffectChangeNothingAndAMissingWordIsPassedOver) {
    LoadScripts(
        "quiet|RandomVariable no_such_name,1,1\n|QueryValue\n|NoEffect x\n|NoEffect\n|SetVar $<elder_answer>$4\n"
        "|end\n");
    Start("quiet");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 4);
}

// The deposit counts pieces by item number and keeps no record of what was worn. What the leader
// had equipped therefore comes back into the bag, not onto the leader.
TEST_F(EventTest, TheDepositTakesTheBagAndTheLeadersEquipmentAndGivesThemBack) {
    LoadScripts("keep|StoreAllItems\n|end\nback|RetrieveStoredItems\n|end\n");
    ProgressRecord& progress = GameMain::Progress();
    EmptyBag();
    progress.AddMember(0);
    constexpr int kSalve = 0;  // up to 99 of it
    constexpr int kSword = 9;  // up to 9 of it
    CharacterRecord& leader = GameMain::Character(0);
    // Anything the leader wears goes into the deposit too, so every slot is emptied first and only
    // the two items set below can add to the counts.
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        leader.Equip(slot) = kNoItem;
    }
    leader.Equip(0) = kSword;
    leader.Equip(5) = 120;
    for (int i = 0; i < 12; ++i) {
        progress.AddItem(kSalve);
    }
    // Nine swords in the bag and the one worn in slot 0 make ten, one more than the deposit holds
    // of that item.
    for (int i = 0; i < 9; ++i) {
        progress.AddItem(kSword);
    }
    Start("keep");
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(progress.HasItem(kSalve));
    EXPECT_EQ(progress._bagCounts[0], 0);
    EXPECT_EQ(leader.Equip(0), kNoItem);
    EXPECT_EQ(leader.Equip(5), kNoItem);
    EXPECT_EQ(progress._pendingItems[kSalve], 12);
    EXPECT_EQ(progress._pendingItems[kSword], 9) << "ten swords, but the deposit keeps nine of them";
    EXPECT_EQ(progress._pendingItems[120], 1);

    Start("back");
    ASSERT_TRUE(RunToEnd());
    // The bag is refilled from its first slot in order of item number: 0, then 9, then 120. Item
    // 120 was only ever worn, so its place here shows that equipment returns through the bag.
    const std::vector<BagEntry> expected{{kSalve, 12}, {kSword, 9}, {120, 1}};
    for (std::size_t slot = 0; slot < expected.size(); ++slot) {
        EXPECT_EQ(progress._bagItems[static_cast<int>(slot)], expected[slot].itemId);
        EXPECT_EQ(progress._bagCounts[static_cast<int>(slot)], expected[slot].count);
    }
    EXPECT_EQ(progress._pendingItems[kSalve], 0);
    EXPECT_EQ(progress._pendingItems[kSword], 0);
}

TEST_F(EventTest, WhatAFullBagCannotTakeStaysInTheDeposit) {
    LoadScripts("back|RetrieveStoredItems\n|end\n");
    ProgressRecord& progress = GameMain::Progress();
    EmptyBag();
    // These items take one slot each and leave a single slot free, which item 9 fills next. Their
    // numbers start at 20 so that none of them is item 5 or item 9.
    for (int item = 20; item < 20 + ProgressRecord::kBagSize - 1; ++item) {
        progress.AddItem(item);
    }
    progress.AddItem(9);
    // With the one added above this makes eight of item 9, one below its limit of nine. Of the
    // three in the deposit one fits and two stay, while item 5 would need a slot of its own and
    // stays whole.
    for (int i = 0; i < 7; ++i) {
        progress.AddItem(9);
    }
    progress._pendingItems[9] = 3;  // room for one more
    progress._pendingItems[5] = 2;  // no slot for it
    Start("back");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(progress._pendingItems[9], 2);
    EXPECT_EQ(progress._pendingItems[5], 2);
    EXPECT_FALSE(progress.HasItem(5));
}

TEST_F(EventTest, HelpEntriesAreUnlockedAndLockedByNumber) {
    LoadScripts("");
    GameMain::Progress().AddMember(0);
    int entry = 1;
    // Finds the lowest number whose help entry exists and belongs to the current hero, so the test
    // does not depend on particular content. Member 0 joins before the search, just as before each
    // run below.
    while (
        entry < ProgressRecord::kLibrarySize &&
        !(HelpTextTable::FindEntry(entry) && HelpTextTable::IsEntryForCurrentHero(*HelpTextTable::FindEntry(entry)))) {
        ++entry;
    }
    ASSERT_LT(entry, ProgressRecord::kLibrarySize) << "the content has a help entry";
    const std::string number = std::to_string(entry);
    struct Case {
        std::string argument;
        bool before;
        bool after;
    };
    // Only the word "lock", in either case, locks an entry; a different word after the comma
    // leaves an unlocked entry unlocked.
    const Case cases[] = {{number, false, true},
                          {number + ",lock", true, false},
                          {number + ",LOCK", true, false},
                          {number + ",other", true, true},
                          {"0", false, false},
                          {"838", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        LoadScripts("help|SetEntryFlag " + c.argument + "\n|end\n");
        GameMain::Progress().AddMember(0);
        // The rows for 0 and 838 look at entry 0 instead, which must stay locked.
        const int shown = c.argument.starts_with(number) ? entry : 0;
        GameMain::Progress().SetLibraryEntry(entry, false);
        if (c.before) {
            GameMain::Progress().SetLibraryEntry(entry, true);
        }
        ASSERT_EQ(GameMain::Progress()._libraryUnlocked[entry], c.before);
        Start("help");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(GameMain::Progress()._libraryUnlocked[shown], c.after);
    }
}

TEST_F(EventTest, TheManagementStepsSetTheFormationAsideAndBringItBack) {
    LoadScripts("in|SaveParty\n|end\nout|RestoreParty\n|end\n");
    ProgressRecord& progress = GameMain::Progress();
    for (const int member : {0, 1, 2}) {
        progress.AddMember(member);
    }
    const auto members = progress._members;
    // The formation has gaps and another order than the member list. If the two were equal, the
    // test would pass even with steps that did nothing.
    progress._formationSlots = {{2, kNoCharacter, 0, 1, kNoCharacter, kNoCharacter}};
    const auto formation = progress._formationSlots;
    Start("in");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(progress._formationSlots, members);
    Start("out");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(progress._formationSlots, formation);
}

TEST_F(EventTest, TheReturnFlagAndTheSignalTakeTheirWordsAndTheArmysScreenOpensAndGivesTheScriptBack) {
    // The wait of $3c, which is 60, keeps the first two events running well past the 5 frames
    // after which the flag is read.
    LoadScripts(
        "skip|SetStatusFlag skip\n|wait $3c\n|end\n"
        "keep|SetStatusFlag no\n|wait $3c\n|end\n"
        "menus|NotifyValue 12\n|OpenMenuScreen\n|SetWork $01$05\n|end\n");
    // The flag holds while the event runs: ending it clears the flag.
    Start("skip");
    RunFrames(5);
    EXPECT_TRUE(GameMain::Flags().skipAfterBattleScript);
    ASSERT_TRUE(RunToEnd());
    Start("keep");
    RunFrames(5);
    EXPECT_FALSE(GameMain::Flags().skipAfterBattleScript);
    ASSERT_TRUE(RunToEnd());
    Start("menus");
    // Removes any fade left from before, so that the check below sees only what opening the screen
    // does.
    ScreenManager::ClearFade();
    ASSERT_TRUE(RunUntil([] { return GameMain::State() == MainState::Menu; }));
    EXPECT_NE(ScreenManager::FadeMode, Fade::In) << "the army's screen takes over without a fade";
    // The menu state is reached before the screen is ready, so Escape is held back until a screen
    // is idle on top.
    ASSERT_TRUE(RunUntil([] {
        return MenuManager::GetInstance().GetIdleScreen() &&
               MenuManager::GetInstance().GetTopScreenId() == static_cast<ScreenId>(45);
    }));
    EXPECT_EQ(GameMain::State(), MainState::Menu);
    PressKey("Escape");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(1), 5);
    EXPECT_EQ(GameMain::State(), MainState::Field);
}

TEST_F(EventTest, ATournamentBoutGoesOnAfterTheFightAndJumpsToItsFollowUpOnStandingDown) {
    LoadScripts(
        "bout|SaveParty\n|OpenMenuAndWait\n|SetWork $01$05\n|end\n"
        "after_management|SetWork $01$07\n|end\n");
    // Plays one bout up to the choice on the party's order screen. Return on the first command
    // fights, and the script goes on to set 5; the last command stands down, and the script jumps
    // to after_management, which sets 7.
    const auto runBout = [this](bool fight) {
        Start("bout");
        ASSERT_TRUE(RunUntil([] {
            return MenuManager::GetInstance().GetTopScreenId() == kPartyOrderScreen ||
                   (MenuManager::GetInstance().GetIdleScreen() &&
                    MenuManager::GetInstance().GetTopScreenId() == kBracketScreen);
        }));
        PressKey("Return");  // The bracket gives way to the party's order.
        ASSERT_TRUE(RunUntil([] {
            return MenuManager::GetInstance().GetIdleScreen() &&
                   MenuManager::GetInstance().GetTopScreenId() == kPartyOrderScreen;
        }));
        RunFrames(90);  // The party walks in.
        if (!fight) {
            PressKey("Up");  // Round to the last command.
        }
        PressKey("Return");
        ASSERT_TRUE(RunToEnd());
    };
    runBout(true);
    EXPECT_EQ(Work(1), 5);
    // The second bout expects another number than the first, so a 5 left over in the work value
    // cannot pass for a result.
    runBout(false);
    EXPECT_EQ(Work(1), 7);
}

TEST_F(EventTest, TheFinalShowingOfTheBracketLetsTheWaitingScriptGoOn) {
    LoadScripts("final|OpenMenuAndWait\n|SetWork $01$09\n|end\n");
    TournamentBracket::Start(GameMain::Progress());
    // Four rounds forward from the start bring the bracket to its final showing. There Return
    // hands control straight back to the script, with no party order in between.
    for (int showing = 0; showing < 4; ++showing) {
        TournamentBracket::AdvanceRound();
    }
    Start("final");
    ASSERT_TRUE(RunUntil([] {
        return MenuManager::GetInstance().GetIdleScreen() &&
               MenuManager::GetInstance().GetTopScreenId() == kBracketScreen;
    }));
    RunFrames(400);  // The beads run to the end of the tournament.
    PressKey("Return");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(1), 9);
}

}  // namespace
}  // namespace ember
