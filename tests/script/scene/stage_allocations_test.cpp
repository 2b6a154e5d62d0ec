// What the stage's pass costs in memory once its figures stand.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/battle/game_state.h"
#include "engine/object/live_count.h"
#include "menu/command/digit_sprite_set.h"
#include "render/sprites/character_sprite.h"
#include "stage_test.h"
#include "support/allocation_counter.h"
#include "support/live_counts.h"

namespace ember::test {
namespace {

class StageAllocationTest : public StageTest {
protected:
    /// Allocations made by the stage's own frames over so many frames, the engine's part of the frame left out.
    int StageAllocations(int frames) {
        int made = 0;
        for (int frame = 0; frame < frames; ++frame) {
            Frame([&] {
                _road.SetScroll(_road.mapWidth / 2, _road.mapHeight / 2);
                _road.Update();
                const int before = AllocationCount();
                _lastUpdate = Player().Update();
                made += AllocationCount() - before;
            });
        }
        return made;
    }
};

TEST_F(StageAllocationTest, ThePassOverTheStandingFiguresAllocatesNothing) {
    Enter();
    // The first frames draw each pose once, which keeps its mesh; then the pass only moves and draws what it holds.
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0);

    // So also once a round has been shown and the stage stands idle again.
    ASSERT_TRUE(Play({Action(SceneKind::AllySkill, 0, 10, 61, 24), Action(SceneKind::EnemySkill, 11, 1, 8, 17)}));
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageAllocationTest, WithABackdropOnThePassAllocatesOnlyWhenItsKindChanges) {
    Enter();
    Stage().SetBackgroundEffectOn(true);
    GameState::StageBackdrop = 2;
    // The first frame loads the pair; the next few draw each of its frames and fill the drawing layer's spares.
    EXPECT_GT(StageAllocations(1), 0);
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0) << "the backdrop is drawn, rendered through its camera and waved every frame";

    // The backdrop's camera then hands its picture to the device at once, as in a window.
    App().SetRasterizing(true);
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(60), 0) << "rasterised";
    App().SetRasterizing(false);

    GameState::StageBackdrop = 3;
    EXPECT_GT(StageAllocations(1), 0) << "a new kind loads its own pair";
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0);

    ASSERT_TRUE(Play({Action(SceneKind::AllySkill, 0, 10, 61, 24), Action(SceneKind::EnemySkill, 11, 1, 8, 17)}));
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0) << "nor once a round has been shown over it";
    EXPECT_EQ(TakeErrorCount(), 0);
    GameState::StageBackdrop = 0;
}

TEST_F(StageAllocationTest, WithABackdropTheObjectsAliveStayFlatOverManyFramesAndTwoBattles) {
    const auto battle = [&] {
        Enter();
        Stage().SetBackgroundEffectOn(true);
        StageAllocations(30);
    };
    const auto round = [&] {
        ASSERT_TRUE(Play({Action(SceneKind::AllySkill, 0, 10, 61, 24), Action(SceneKind::EnemySkill, 11, 1, 8, 17)}));
        StageAllocations(30);
    };
    GameState::StageBackdrop = 2;
    battle();
    const engine::LiveCounts standing = LiveCountsBeyondCaches();
    StageAllocations(600);
    EXPECT_EQ(LiveCountsBeyondCaches(), standing);
    // The first round loads the pictures of its effects into the texture cache, where they stay for the next.
    round();
    const engine::LiveCounts settled = LiveCountsBeyondCaches();
    EXPECT_EQ(settled.meshes, standing.meshes);
    EXPECT_EQ(settled.materials, standing.materials);
    round();
    EXPECT_EQ(LiveCountsBeyondCaches(), settled) << "once the second round's effects have gone";

    Player().Release();
    StageAllocations(2);
    battle();
    EXPECT_EQ(LiveCountsBeyondCaches(), standing)
        << "the second battle, whose stage let go of the effects' pictures with the first";
    EXPECT_EQ(TakeErrorCount(), 0);
    GameState::StageBackdrop = 0;
}

TEST_F(StageAllocationTest, ABattlesEndLetsGoOfTheMeshesOfItsFiguresFrames) {
    Enter();
    StageAllocations(30);
    const auto cached = static_cast<int>(CharacterSprite::_meshCache.size());
    ASSERT_GT(cached, 0) << "each pose drawn keeps its mesh while the battle lasts";
    const int before = engine::GetLiveCounts().meshes;
    Player().Release();
    StageAllocations(2);
    EXPECT_TRUE(CharacterSprite::_meshCache.empty());
    EXPECT_LE(engine::GetLiveCounts().meshes, before - cached);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageAllocationTest, TheMembersNumbersOverTheStageAllocateNothingOnceLoaded) {
    Enter();
    DigitSpriteSet::Load();
    const auto drawNumbers = [](int frame) {
        DigitSpriteSet::BeginFrame();
        for (int member = 0; member < 3; ++member) {
            DigitSpriteSet::DrawValue((frame * 7 + member * 31) % 120, 100, 3, 300 + 40 * member, 200);
        }
    };
    int made = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frame([&] {
            Player().Update();
            const int before = AllocationCount();
            drawNumbers(frame);
            made += AllocationCount() - before;
        });
    }
    EXPECT_EQ(made, 0) << "each digit takes the next sprite of the pool and only changes what it shows";
    DigitSpriteSet::Unload();
}

TEST_F(StageAllocationTest, TheHeaviestScriptsOfTheLaterFamiliesAllocateNothingBetweenTheFramesThatStartCommands) {
    // The markers and the ring of the gale cut, the lullaby's icons, the mire's swell, the ambush's wisps, the slot
    // models of the deep well and the high noon, the shade step's shadows, the gloaming's fades, and the sprites on
    // the actors of the long reach, the decoy strike, the twin flames and the thorn shot.
    struct Script {
        SceneKind kind;
        int number;
    };
    const Script scripts[] = {{SceneKind::AllySkill, 74},  {SceneKind::AllySkill, 10},   {SceneKind::AllySkill, 29},
                              {SceneKind::Plan, 9},        {SceneKind::AllySkill, 40},   {SceneKind::AllySkill, 45},
                              {SceneKind::AllySkill, 143}, {SceneKind::EnemySkill, 221}, {SceneKind::AllySkill, 177},
                              {SceneKind::Plan, 8},        {SceneKind::Plan, 46},        {SceneKind::EnemySkill, 43}};
    Enter();
    const auto scene = [](const Script& script) {
        const bool enemy = script.kind == SceneKind::EnemySkill;
        auto action = Action(script.kind, enemy ? 10 : 0, enemy ? 0 : 10, script.number, 5);
        if (script.kind == SceneKind::Plan) {
            action->_actorSlots = {0, 1, 2};
            action->_code = script.number;
        }
        action->_targetExtras = {19, 3, 16};
        return action;
    };
    for (const Script& script : scripts) {
        // The first time through loads the script's models and fills the stage's spares.
        ASSERT_TRUE(Play({scene(script)})) << script.number;
        Start({scene(script)});
        _lastUpdate = 0;
        const SceneScriptTable* table = Player().TableOf(static_cast<int>(script.kind));
        ASSERT_NE(table, nullptr);
        int quietFrames = 0;
        int loadingFrames = 0;
        std::vector<int> noisy;
        for (int frame = 0; frame < 600 && _lastUpdate != 1; ++frame) {
            const bool playing = Player().IsPlayingScript();
            const std::optional<std::string_view> cell = table->Cell(script.number + 2, Stage()._line + 1);
            const int meshes = engine::GetLiveCounts().meshes;
            const std::vector<PendingCommand> pending = Player().Queue().Pending();
            const int made = StageAllocations(1);
            // Only a frame of the script that starts no command counts: a start makes its objects and queues.
            if (!playing || !Player().IsPlayingScript() || (cell && !cell->empty())) {
                continue;
            }
            // Nor does one on which a running command queued another, as a hit hands its effect on.
            const bool queued = std::ranges::any_of(Player().Queue().Pending(), [&](const PendingCommand& command) {
                return std::ranges::none_of(pending, [&](const PendingCommand& before) {
                    return before.name == command.name && before.argument == command.argument;
                });
            });
            if (queued) {
                continue;
            }
            // A model makes the mesh of each of its parts as it first draws it, which finishes loading it; a frame
            // that lets one model go may make another's.
            if (engine::GetLiveCounts().meshes != meshes) {
                ++loadingFrames;
                continue;
            }
            ++quietFrames;
            if (made != 0) {
                noisy.push_back(frame);
            }
        }
        EXPECT_EQ(_lastUpdate, 1) << script.number;
        EXPECT_GT(quietFrames, 10) << script.number;
        EXPECT_GT(quietFrames, loadingFrames) << script.number;
        EXPECT_TRUE(noisy.empty()) << "script " << script.number << " allocates on " << noisy.size()
                                   << " quiet frames, the first " << (noisy.empty() ? -1 : noisy.front());
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
