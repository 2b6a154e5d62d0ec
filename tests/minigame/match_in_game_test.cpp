#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "minigame/management_game.h"
#include "minigame/match/match_controller.h"
#include "support/game_test.h"

namespace ember {
namespace {

using MatchInGame = test::GameTest;

TEST_F(MatchInGame, AResetInTheMiddleOfAMatchFadesOutAndReachesTheTitle) {
    BootIdle();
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
