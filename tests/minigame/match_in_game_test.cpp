#include <fmt/format.h>
#include "core/game_main.h"
#include "core/util/ranges.h"
#include "data/progress/progress_record.h"
#include "minigame/management_game.h"
#include "minigame/match/match_controller.h"

#include "engine/platform/random.h"
#include "menu/menu_data.h"
#include "minigame/management_game_tables.h"
#include "minigame/match_fixture.h"
#include "support/game_test.h"
#include "support/new_game_test.h"

namespace ember {
namespace {

using MatchInGame = test::GameTest;

TEST_F(MatchInGame, AResetInTheMiddleOfAMatchFadesOutAndReachesTheTitle) {
    BootIdle();
    test::UseShippedManagementTables();
    test::ResetManagementState();
    ManagementGame::SetMatchMode(0);
    ManagementGame::SetMatchEntry(5);
    ManagementGame::SetRivalIndex(0);
    GameMain::SetState(MainState::ManagementGame);
    RunFrames(30);
    EXPECT_NE(GameMain::Match().GetState(), MatchState::Start);
    GameMain::RequestReset();
    EXPECT_TRUE(RunUntil([] { return GameMain::Match().GetState() == MatchState::Start; }, 60));
    EXPECT_TRUE(RunUntil(MainState::Title, 600));
    EXPECT_FALSE(GameMain::Match().GetBoard().IsBuilt());
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

using ShippedMatches = test::ShippedManagementTest;

TEST_F(ShippedMatches, EveryRivalOfTheShippedTablesPlaysAMatchToItsEnd) {
    engine::Random::Shared().Seed(11);
    const std::vector<RivalRecord>& rivals = ManagementGameTables::GetRivals();
    // The twenty rivals by the entries they go by, then the entries of the fixed codes and the free match.
    std::vector<std::pair<int, int>> matches;
    for (int rival = 0; rival < 20; ++rival) {
        matches.emplace_back(rivals[static_cast<std::size_t>(rival)].guardedEntry - 1, rival);
    }
    for (int entry = 85; entry < static_cast<int>(ManagementGameTables::GetEntries().size()); entry += 3) {
        // The numbers that the table leaves out hold no holding.
        if (ManagementGameTables::GetEntries()[static_cast<std::size_t>(entry)].kind != 0) {
            matches.emplace_back(entry, MenuData::GetEntryState(entry, false));
        }
    }
    matches.emplace_back(ManagementGame::kFreeEntry, ManagementGame::kNoRival);
    for (const auto& [entry, rival] : matches) {
        SCOPED_TRACE(fmt::format("entry {} against {}", entry, rival));
        ASSERT_GE(rival, 0);
        ManagementGame::DropState();
        ManagementGame::SetMatchMode(entry % 2);
        ManagementGame::SetMatchEntry(entry);
        ManagementGame::SetRivalIndex(rival);
        test::QuietSurroundings world;
        MatchController match(world);
        int frames = 0;
        while (match.GetState() != MatchState::ResultScreen && frames < 20'000) {
            if (match.GetState() == MatchState::Play && frames % 97 == 0) {
                match.AddEvent(true, MatchEventKind::Action, frames % 24, -1);
            }
            match.Update();
            ++frames;
        }
        EXPECT_EQ(match.GetState(), MatchState::ResultScreen);
        EXPECT_GE(ManagementGame::GetRivalFunds(), 0);
    }
}

TEST_F(ShippedMatches, EachMoveThatAHoldingTeachesIsWonByAMatchAgainstTheRivalThatHoldsIt) {
    // Ledger Trick comes with a won holding that counts in accounts (trade 50), Bell Call with one that counts in bells
    // (29), and Silver Tongue, by chance, to one who owns a holding that counts in taverns (38). Guild Seal comes to
    // one who owns a Guildgate holding (143 or 144), and Crown Favour with a won Crownhill Vineyard (166). A rival
    // holds each of them, so a won match against that rival brings the holding in and the move with it.
    struct Case {
        int move;
        int trade;  ///< Any holding that counts in it, when no holding is named.
        int holding;
    };
    constexpr std::array kCases{Case{1, 50, -1},  Case{6, 29, -1},  Case{8, 38, -1},
                                Case{11, 0, 143}, Case{11, 0, 144}, Case{15, 0, 166}};
    constexpr int kGuardingRivals = 20;
    constexpr int kMostTries = 40;
    const std::vector<RivalRecord>& rivals = ManagementGameTables::GetRivals();
    const std::vector<EntryRecord>& entries = ManagementGameTables::GetEntries();
    ProgressRecord& progress = GameMain::Progress();
    for (const Case& c : kCases) {
        SCOPED_TRACE(fmt::format("move {}, holding {}", c.move, c.holding));
        progress._ownedEntries.fill(false);
        progress._moveFlags.fill(false);
        progress._rivalFlags.fill(false);
        int holding = c.holding;
        for (int entry = 0; entry < std::ssize(entries) && holding < 0; ++entry) {
            const int guard = MenuData::GetEntryState(entry, false);
            if (MenuData::EntryListsValue(entry, c.trade) && guard >= 0 && guard < kGuardingRivals) {
                holding = entry;
            }
        }
        const int rival = holding >= 0 ? MenuData::GetEntryState(holding, false) : -1;
        if (rival < 0 || rival >= kGuardingRivals) {
            ADD_FAILURE() << "no rival holds a holding for the move";
            continue;
        }
        // The market shows it among the holdings of its kind, and the rival's list among the rival's.
        const int kind = entries[static_cast<std::size_t>(holding)].kind;
        EXPECT_TRUE(Contains(MenuData::GetAvailableEntriesOfKind(kind), holding));
        EXPECT_TRUE(Contains(MenuData::GetEntriesOfCategory(rival), holding));
        EXPECT_FALSE(MenuData::GetCategory16Text(holding).empty());
        const int stake = rivals[static_cast<std::size_t>(rival)].guardedEntry - 1;
        for (int attempt = 1; attempt <= kMostTries && !progress._moveFlags[c.move]; ++attempt) {
            engine::Random::Shared().Seed(attempt);
            ManagementGame::DropState();
            ManagementGame::SetMatchMode(0);
            ManagementGame::SetMatchEntry(stake);
            ManagementGame::SetRivalIndex(rival);
            test::QuietSurroundings world;
            MatchController match(world);
            for (int frame = 0; frame < 20'000 && match.GetState() != MatchState::ResultScreen; ++frame) {
                // The match's set-up puts the developer's switches back; the player outbids the rival at once.
                ManagementGame::Switches().win = true;
                match.Update();
            }
            ASSERT_EQ(match.GetState(), MatchState::ResultScreen);
            EXPECT_TRUE(progress._ownedEntries[holding]);
        }
        EXPECT_TRUE(progress._moveFlags[c.move]);
    }
}

TEST_F(ShippedMatches, AWonFreeMatchOwnsNothingThoughTheTableRunsPastItsNumber) {
    ASSERT_GT(std::ssize(ManagementGameTables::GetEntries()), ManagementGame::kFreeEntry);
    ManagementGame::DropState();
    ManagementGame::SetMatchMode(0);
    ManagementGame::SetMatchEntry(ManagementGame::kFreeEntry);
    ManagementGame::SetRivalIndex(ManagementGame::kNoRival);
    test::QuietSurroundings world;
    MatchController match(world);
    for (int frame = 0; frame < 20'000 && match.GetState() != MatchState::ResultScreen; ++frame) {
        ManagementGame::Switches().win = true;
        match.Update();
    }
    ASSERT_EQ(match.GetState(), MatchState::ResultScreen);
    EXPECT_FALSE(GameMain::Progress()._ownedEntries[ManagementGame::kFreeEntry]);
    EXPECT_NO_THROW(ManagementGame::CheckRecord(GameMain::Progress()));
}

}  // namespace
}  // namespace ember
