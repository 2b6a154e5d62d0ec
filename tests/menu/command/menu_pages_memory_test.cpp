#include <gtest/gtest.h>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/battle_command.h"
#include "data/progress/progress_record.h"
#include "menu/command/menu_pages_controller.h"
#include "support/scripted_fight_test.h"

namespace ember::test {
namespace {

/// Two kinds of salve in the bag, each three times, so that the second row of the items is there in every turn.
constexpr int kFirstSalve = 0;
constexpr int kSecondSalve = 1;

/// The hero leads from the reserve; the party's pages remember where the last command was chosen.
class MenuPagesMemoryTest : public ScriptedFightTest {
protected:
    MenuPagesMemoryTest() {
        EnterWithHeroInReserve({1, 2, 3}, {0}, [](ProgressRecord& progress) {
            for (int count = 0; count < 3; ++count) {
                progress.AddItem(kFirstSalve);
                progress.AddItem(kSecondSalve);
            }
        });
    }

    /// Once the round has played, a key brings the next turn's pages.
    bool NextTurn() {
        if (!RunUntil([] { return GameMain::Preset().IsInState(&GamePreset::CommandPhase); }, 3000)) {
            return false;
        }
        PressKey("Return");
        return RunUntil(PagesWait, 60);
    }
    /// The item under the cursor, for the first ally.
    void UseItem() {
        PressKey("Return");
        ASSERT_EQ(Pages().GetState(), MenuPagesState::TargetSelect);
        PressKey("Return");
        ASSERT_EQ(Pages().GetState(), MenuPagesState::Idle);
    }
};

TEST_F(MenuPagesMemoryTest, TheNextTurnAndATurnAfterSavingAndLoadingOpenWhereTheLastCommandWasChosen) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    // The enemy stands through the turns that the test plays.
    BattleUnit& enemy = GameMain::Preset().EnemyParty.GetMember(0);
    enemy.SetMaxHp(BattleUnit::kMaxHp);
    enemy.SetHp(BattleUnit::kMaxHp);
    PressKey("Right");
    ASSERT_EQ(Pages().GetPage(), 1);
    PressKey("Down");
    ASSERT_EQ(Pages().GetCursor(), 1);
    UseItem();
    ASSERT_TRUE(NextTurn()) << "the next turn never came " << static_cast<int>(GameMain::State());
    EXPECT_EQ(Pages().GetPage(), 1);
    EXPECT_EQ(Pages().GetCursor(), 1);
    UseItem();

    // The record goes through its saved form while the round runs.
    GameMain::Progress() = ProgressRecord::FromJson(GameMain::Progress().ToJson());
    ASSERT_TRUE(NextTurn()) << "the turn after loading never came";
    EXPECT_EQ(Pages().GetPage(), 1);
    EXPECT_EQ(Pages().GetCursor(), 1);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
