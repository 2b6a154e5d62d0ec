// The menu keywords on the real game: a screen takes over and the script goes on once the field is back.

#include <gtest/gtest.h>

#include "battle/rules/battle_state.h"

#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "menu/menu_screen.h"
#include "minigame/management_game.h"
#include "script/event/event_test.h"

namespace ember {
namespace {

using test::EventTest;

// The least a menu screen needs here: a prefab and one touch name, with everything else left to
// the base class. The test below registers it under the shop's screen id, so the keyword opens
// this in place of the shop.
class PlainPrompt final : public MenuScreen {
public:
    explicit PlainPrompt(ScreenId id) : MenuScreen(id) {
        _prefabName = "notice";
        _touchNames = {"msg_system_11_Caption"};
    }
};

TEST_F(EventTest, AMenuKeywordHandsOverToItsScreenAndGoesOnOnceTheFieldIsBack) {
    LoadScripts("shop|OpenShop3\n|SetVar $<elder_answer>$1\n|end\n");
    constexpr auto kShopPrompt = static_cast<ScreenId>(53);
    // The registration comes before the script starts, because the keyword has the factory build
    // the screen while the script runs.
    MenuManager::GetInstance().Factory().Register(kShopPrompt,
                                                  [](ScreenId id) { return std::make_unique<PlainPrompt>(id); });
    Start("shop");
    ASSERT_TRUE(RunUntil(MainState::Menu, 5));
    ASSERT_TRUE(RunUntil([] { return MenuManager::GetInstance().GetTopScreenId() == kShopPrompt; }, 10));
    RunFrames(5);
    EXPECT_TRUE(Engine().IsEventRunning());
    EXPECT_EQ(Variable("elder_answer"), 0) << "the script waits while the screen is open";

    // This call sends the game back to the field. Until then the variable stays 0, and the
    // script's next row sets it to 1.
    MenuManager::GetInstance().Call5(false);
    ASSERT_TRUE(RunUntil(MainState::Field, 60));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 1);
}

TEST_F(EventTest, AListedBattleHoldsTheScriptUntilTheFieldIsBack) {
    // The keyword's place in its list is the battle's kind, and the first general value side A's leader.
    LoadScripts(
        "menu|SetWorkWord $10#dbfa\n|SetWork $12$02\n|SetGameValue $12$10\n|ListedBattle5\n"
        "|SetVar $<elder_answer>$1\n|end\n");
    Start("menu");
    ASSERT_TRUE(RunUntil(MainState::RulesBattle, 120));
    EXPECT_EQ(BattleTables::battleKind, 5);
    // The script puts 2 into work value $12, and SetGameValue passes it on to the general value
    // from which the battle takes this leader.
    EXPECT_EQ(BattleTables::leaderIdA, 2);
    RunFrames(5);
    EXPECT_EQ(Variable("elder_answer"), 0) << "the script waits while the battle runs";

    // The battle is ended first and the game leaves it second; after both the script's wait is
    // over.
    GameMain::RulesBattle()->EndBattle();
    GameMain::EndRulesBattle();
    ASSERT_TRUE(RunToEnd(30));
    EXPECT_EQ(Variable("elder_answer"), 1);
}

TEST_F(EventTest, StartingTheTradeNamesItsSetUpOpensTheHubAndGoesOnOnceTheFieldIsBack) {
    LoadScripts("trade|StartManagement3\n|SetVar $<elder_answer>$1\n|end\n");
    // The trade is reset before the script starts, so the scenario number checked below comes from
    // this run.
    ManagementGame::ResetNewGame(GameMain::Progress());
    Start("trade");
    ASSERT_TRUE(RunUntil([] {
        return MenuManager::GetInstance().GetIdleScreen() &&
               MenuManager::GetInstance().GetTopScreenId() == static_cast<ScreenId>(82);
    }));
    // The digit at the end of the keyword picks the scenario: StartManagement3 gives 3.
    EXPECT_EQ(ManagementGame::ScenarioIndex, 3);
    EXPECT_EQ(Variable("elder_answer"), 0);
    RunFrames(40);  // The hub's opening pause.
    PressKey("Escape");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 1);
}

}  // namespace
}  // namespace ember
