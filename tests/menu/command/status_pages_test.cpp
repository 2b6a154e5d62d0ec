#include <gtest/gtest.h>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "menu/command/battle_status_display.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/status_pages_controller.h"
#include "render/sprite_2d.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "support/battle_setup.h"
#include "support/game_test.h"

namespace ember::test {
namespace {

/// An ordinary fight: every member takes its own command through the status pages.
class StatusPagesTest : public GameTest {
protected:
    StatusPagesTest() {
        BootIdle();
        TakeErrorCount();
        ArrangeParty({0, 1});
        ArrangeEnemies({0});
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
    }

    static StatusPagesController& Menu() { return GameMain::Preset().StatusPages(); }
    static bool TakesKeys() {
        return GameMain::State() == MainState::Battle &&
               GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput) && Menu().IsPoseDone();
    }
    static SceneStage& Stage() { return const_cast<SceneScriptPlayer&>(GameMain::Preset().Stage()).Stage(); }
    static engine::Vec2 HpSlash(int position) {
        return Menu()
            .GetStatusDisplay()
            .GetGauges()
            .GetSeparators(false)
            .at(static_cast<std::size_t>(position))
            .GetPosition();
    }
};

TEST_F(StatusPagesTest, AMembersNumbersGoAlongWhenItsFigureMoves) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    // The enemy view draws the members' numbers with its own copies.
    PressKey("c");
    ASSERT_EQ(Menu().GetState(), StatusPagesState::EnemyInfo);
    RunFrames(1);
    const engine::Vec2 before = HpSlash(1);
    const engine::Vec2 other = HpSlash(0);
    Stage()._slotPositions[1] += engine::Vec2(-30.0F, 12.0F);
    RunFrames(1);
    EXPECT_EQ(HpSlash(1), before + engine::Vec2(-30.0F, 12.0F));
    EXPECT_EQ(HpSlash(0), other);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
