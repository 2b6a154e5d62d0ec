// Real fights over the shipped scripts or over ones that the content builder made: a script plays column by column
// and ends where its row says, one that is broken is reported once and the fight goes on, and each fight starts clean.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "content/scene_scripts.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "effects/popups/number_popup.h"
#include "menu/command/status_pages_controller.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_script_table.h"
#include "script/scene/scene_stage.h"
#include "support/battle_setup.h"
#include "support/game_test.h"

namespace ember::test {
namespace {

/// Every action of the fight plays the table's one script: a raised weapon and a blow.
constexpr const char* kSource =
    "scripts 258\ndefault strike\nscript strike 0\n"
    "0: SetActorPose:24\n"
    "4: SetActorPose:6\n"
    "8: EndScript\n";

/// The rows that the content builder makes of a source.
std::vector<std::vector<std::string>> Build(const std::string& source) {
    return content::CompileSceneScripts(content::SplitLines(source, "fight.scene"));
}

SceneScriptTable Table(const std::vector<std::vector<std::string>>& rows) {
    return SceneScriptTable::Parse(SceneScriptTable::Format(rows), "fight");
}

class SceneScriptBattleTest : public GameTest {
protected:
    SceneScriptBattleTest() {
        BootIdle();
        TakeErrorCount();
        ArrangeParty({0, 1});
        ArrangeEnemies({0, 0, 0});
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
    }

    /// Fights the battle out with the first command of every menu, a key between rounds and confirms at its end,
    /// calling `each` after every frame in which the stage stands; the number of scripts that began to play.
    int FightCountingScripts(int maxFrames, const std::function<void(SceneScriptPlayer&)>& each = {}) {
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
            SceneScriptPlayer* stage = InBattle() ? GameMain::Preset().MessageStage() : nullptr;
            const bool nowPlaying = stage != nullptr && stage->IsPlayingScript();
            scripts += nowPlaying && !playing ? 1 : 0;
            playing = nowPlaying;
            if (stage != nullptr && each) {
                each(*stage);
            }
        }
        return scripts;
    }

    /// Gives the fight these tables for all three kinds of action.
    static void UseTable(const SceneScriptTable& table) {
        GameMain::Preset().MessageStage()->SetScriptTables({table, table, table});
    }
    /// Puts these rows on the stage once the fight waits for commands, fights it out, and expects the fight to end
    /// with one report for each script played.
    void FightReportingEachScriptOnce(const std::vector<std::vector<std::string>>& rows, const char* why) {
        ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
        UseTable(Table(rows));
        TakeErrorCount();

        const int scripts = FightCountingScripts(20000);
        EXPECT_FALSE(InBattle()) << "the fight must come to its end";
        EXPECT_TRUE(GameState::BattleOutcome == BattleResult::Victory ||
                    GameState::BattleOutcome == BattleResult::Defeat);
        EXPECT_GE(scripts, 3) << "both sides act";
        EXPECT_EQ(TakeErrorCount(), scripts) << why;
    }
};

TEST_F(SceneScriptBattleTest, AScriptWithAMalformedCommandIsReportedOnceAScriptAndTheFightGoesOn) {
    // The builder knows the command but cannot judge its argument; only the stage can.
    const std::vector<std::vector<std::string>> rows = Build(
        "scripts 258\ndefault strike\nscript strike 0\n0: SetActorPose:24 / WaitFrames:x\n4: SetActorPose:6\n"
        "8: EndScript\n");
    FightReportingEachScriptOnce(rows, "each script's bad command is reported once, not on every frame");
}

TEST_F(SceneScriptBattleTest, AScriptThatLostItsEndIsReportedOnceAScriptAndTheFightGoesOn) {
    std::vector<std::vector<std::string>> rows = Build(kSource);
    // A table damaged after it was built: no script reaches its end any more.
    for (std::vector<std::string>& row : rows) {
        std::ranges::replace(row, std::string("EndScript"), std::string());
    }
    FightReportingEachScriptOnce(rows, "a script that runs off its table is reported once and ends there");
}

TEST_F(SceneScriptBattleTest, TheSameFightWithWholeScriptsReportsNothing) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    UseTable(Table(Build(kSource)));
    TakeErrorCount();

    const int scripts = FightCountingScripts(20000);
    EXPECT_FALSE(InBattle());
    EXPECT_GE(scripts, 3) << "both sides act";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SceneScriptBattleTest, AScriptMovesItsActorInTheFrameOfItsFetchAndEndsOnItsTwentiethFrameLeavingNothingBehind) {
    // A run to the target in the first column, a blow, a run home, and the end in the twentieth.
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    UseTable(
        Table(Build("scripts 258\ndefault run\nscript run 0\n"
                    "0: SetActorPose:12 / MoveActor:target_8_80_0_30\n"
                    "8: SetActorPose:24 / EffectShow:0_0_target_0_-50 / HitFlash\n"
                    "10: SetActorPose:15 / MoveActor:self_8_0_0_30\n"
                    "19: EndScript\n")));
    TakeErrorCount();

    std::array<engine::Vec2, SceneStage::kSlotCount> before{};
    // For each script, the frames that fetched one of its columns: the one that enters the script fetches nothing,
    // and the one that fetches the end leaves it.
    std::vector<int> fetches;
    int movedAtFetch = 0;
    int leftClean = 0;
    bool playing = false;
    const int scripts = FightCountingScripts(20000, [&](SceneScriptPlayer& stage) {
        const bool nowPlaying = stage.IsPlayingScript();
        if (nowPlaying && !playing) {
            fetches.push_back(0);
        }
        if (nowPlaying && stage.Stage()._line > 0) {
            ++fetches.back();
        }
        if (nowPlaying && stage.Stage()._line == 1) {
            const auto actor = static_cast<std::size_t>(stage.GetCurrentParticipant()->_actorSlots.at(0));
            movedAtFetch += stage.Stage()._slotPositions[actor] != before[actor] ? 1 : 0;
        }
        if (!nowPlaying && playing) {
            ++fetches.back();
            const SceneStage& set = stage.Stage();
            const bool noEffect = std::ranges::all_of(set._slots, [](const auto& slot) { return slot == nullptr; }) &&
                                  std::ranges::all_of(set._overlays, [](const auto& slot) { return slot == nullptr; });
            leftClean += stage.Queue().Empty() && noEffect ? 1 : 0;
        }
        playing = nowPlaying;
        before = stage.Stage()._slotPositions;
    });
    EXPECT_FALSE(InBattle()) << "the fight must come to its end";
    EXPECT_GE(scripts, 3) << "both sides act";
    EXPECT_EQ(movedAtFetch, scripts) << "the first column's move starts in the frame that fetches it";
    EXPECT_EQ(fetches, std::vector<int>(static_cast<std::size_t>(scripts), 20))
        << "each script plays its twenty columns, a frame each, and ends with the twentieth";
    EXPECT_EQ(leftClean, scripts) << "no command waits and no effect stands once a script has ended";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// What the stage shows when a fight's first commands are asked for.
std::string DescribeStage(SceneScriptPlayer& player) {
    const SceneStage& stage = player.Stage();
    const auto live = [](const auto& slots) {
        return std::ranges::count_if(slots, [](const auto& slot) { return slot != nullptr; });
    };
    std::string text =
        fmt::format("state {} queue {} messages {} slots {} overlays {} effects {} numbers {} words {} figures {}\n",
                    static_cast<int>(player.State()), player.Queue().Empty(), player._messageQueue.size(),
                    live(stage._slots), live(stage._overlays), live(stage._effectObjects), NumberPopup::IsEmpty(),
                    WordPopup::IsEmpty(), stage._unitsVisible);
    for (int slot = 0; slot < SceneStage::kSlotCount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        text += fmt::format("slot {} at {},{} pose {}\n", slot, stage._slotPositions[s].x, stage._slotPositions[s].y,
                            stage._unitStates[s]);
    }
    return text;
}

TEST_F(SceneScriptBattleTest, TwoFightsInARowEachStartOnTheSameCleanStage) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    const std::string first = DescribeStage(*GameMain::Preset().MessageStage());
    // The foes are worn down, so that the first fight is won and the party goes on to the second.
    for (const auto& unit : GameMain::Preset().EnemyUnits) {
        if (unit && !unit->_isVacant) {
            unit->_hp.SetCurrent(1);
        }
    }
    FightCountingScripts(20000);
    ASSERT_FALSE(InBattle());
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Victory);

    ArrangeEnemies({0, 0, 0});
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600)) << "the second fight never reached its commands";
    EXPECT_EQ(DescribeStage(*GameMain::Preset().MessageStage()), first);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
