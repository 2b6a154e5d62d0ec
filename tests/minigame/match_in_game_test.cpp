#include <fmt/format.h>
#include "core/game_main.h"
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
        matches.emplace_back(entry, MenuData::GetEntryState(entry, false));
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

}  // namespace
}  // namespace ember
