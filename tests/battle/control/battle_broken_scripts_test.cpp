// A fight whose action scripts are broken still runs to its end: each broken script is reported once, ends, and the
// next action plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/control/game_preset.h"
#include "content/scene_scripts.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "menu/command/status_pages_controller.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_script_table.h"
#include "support/battle_setup.h"
#include "support/game_test.h"

namespace ember::test {
namespace {

/// Every action of the fight plays the table's one script: a run to the target, a swing and a run home.
constexpr const char* kSource =
    "scripts 258\ndefault strike\nscript strike 0\n"
    "0: SetActorPose:24\n"
    "4: SetActorPose:6\n"
    "8: EndScript\n";

/// The rows that the content builder makes of a source.
std::vector<std::vector<std::string>> Build(const std::string& source) {
    return content::CompileSceneScripts(content::SplitLines(source, "broken.scene"));
}

SceneScriptTable Table(const std::vector<std::vector<std::string>>& rows) {
    return SceneScriptTable::Parse(SceneScriptTable::Format(rows), "broken");
}

class BrokenScriptBattleTest : public GameTest {
protected:
    BrokenScriptBattleTest() {
        BootIdle();
        TakeErrorCount();
        ArrangeParty({0, 1});
        ArrangeEnemies({0, 0, 0});
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
    }

    static bool InBattle() { return GameMain::State() == MainState::Battle; }
    static bool WaitsForCommands() {
        return InBattle() && GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput);
    }

    /// Fights the battle out with the first command of every menu, a key between rounds and confirms at its end; the
    /// number of
    /// scripts that began to play.
    int FightCountingScripts(int maxFrames) {
        int scripts = 0;
        bool playing = false;
        for (int frame = 0; frame < maxFrames && InBattle(); ++frame) {
            const bool asks = (WaitsForCommands() && GameMain::Preset().StatusPages().IsPoseDone()) ||
                              (InBattle() && (GameMain::Preset().IsInState(&GamePreset::CommandPhase) ||
                                              GameMain::Preset().IsInState(&GamePreset::AwaitEndShown)));
            if (asks) {
                PressKey("Return");
            } else {
                RunFrames(1);
            }
            const SceneScriptPlayer* stage = InBattle() ? GameMain::Preset().MessageStage() : nullptr;
            const bool nowPlaying = stage != nullptr && stage->IsPlayingScript();
            scripts += nowPlaying && !playing ? 1 : 0;
            playing = nowPlaying;
        }
        return scripts;
    }

    /// Gives the fight these tables for all three kinds of action.
    static void UseTable(const SceneScriptTable& table) {
        GameMain::Preset().MessageStage()->SetScriptTables({table, table, table});
    }
};

TEST_F(BrokenScriptBattleTest, AScriptWithAMalformedCommandIsReportedOnceAScriptAndTheFightGoesOn) {
    // The builder knows the command but cannot judge its argument; only the stage can.
    const std::vector<std::vector<std::string>> rows = Build(
        "scripts 258\ndefault strike\nscript strike 0\n0: SetActorPose:24 / WaitFrames:x\n4: SetActorPose:6\n"
        "8: EndScript\n");
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    UseTable(Table(rows));
    TakeErrorCount();

    const int scripts = FightCountingScripts(20000);
    EXPECT_FALSE(InBattle()) << "the fight must come to its end";
    EXPECT_TRUE(GameState::BattleOutcome == BattleResult::Victory || GameState::BattleOutcome == BattleResult::Defeat);
    EXPECT_GE(scripts, 3) << "both sides act";
    EXPECT_EQ(TakeErrorCount(), scripts) << "each script's bad command is reported once, not on every frame";
}

TEST_F(BrokenScriptBattleTest, AScriptThatLostItsEndIsReportedOnceAScriptAndTheFightGoesOn) {
    std::vector<std::vector<std::string>> rows = Build(kSource);
    // A table damaged after it was built: no script reaches its end any more.
    for (std::vector<std::string>& row : rows) {
        std::ranges::replace(row, std::string("EndScript"), std::string());
    }
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    UseTable(Table(rows));
    TakeErrorCount();

    const int scripts = FightCountingScripts(20000);
    EXPECT_FALSE(InBattle()) << "the fight must come to its end";
    EXPECT_TRUE(GameState::BattleOutcome == BattleResult::Victory || GameState::BattleOutcome == BattleResult::Defeat);
    EXPECT_GE(scripts, 3) << "both sides act";
    EXPECT_EQ(TakeErrorCount(), scripts) << "a script that runs off its table is reported once and ends there";
}

TEST_F(BrokenScriptBattleTest, TheSameFightWithWholeScriptsReportsNothing) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    UseTable(Table(Build(kSource)));
    TakeErrorCount();

    const int scripts = FightCountingScripts(20000);
    EXPECT_FALSE(InBattle());
    EXPECT_GE(scripts, 3) << "both sides act";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
