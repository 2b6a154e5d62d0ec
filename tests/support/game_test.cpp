/*
 * Boots and steps the real game on top of EngineTest, with the sound advanced after each frame.
 * State that outlives a test is reset in the constructor; Boot and BootIdle then install the game,
 * and the other helpers run frames on it.
 */
#include "support/game_test.h"

#include <filesystem>

#include "battle/rules/battle_tables.h"
#include "core/game_bootstrap.h"
#include "core/option_data.h"
#include "core/options_file.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "engine/app/time.h"
#include "engine/scene/scene_object.h"
#include "render/display/display_model.h"
#include "render/screen_manager.h"
#include "storage/save/save_manager.h"
#include "text/widgets/menu_resource_cache.h"

namespace ember::test {

GameTest::GameTest(engine::AppOptions options) : EngineTest(std::move(options)) {
    GameMain::ClearRegistry();
    // A cold start finds no battle under way, the army tables as their file has them, no menu picture decoded and no
    // model read ahead, whichever test ran before.
    GameState::Reset();
    BattleTables::Reset();
    MenuResourceCache::UnloadAll();
    DisplayModel::RemovePreload(nullptr);
    GameUtil::Seed(1);
}

void GameTest::Boot() {
    InstallGame();
    RunFrames(1);
}

void GameTest::BootIdle() {
    // Set ahead of Boot, because Boot already runs a frame.
    GameMain::SetState(MainState::Idle);
    Boot();
    EXPECT_TRUE(RunUntil([] { return !SaveManager::IsBusy() && !OptionsFile::IsBusy(); }));
    // An options file in the data folder means choices were stored, which a second boot must keep.
    // `withoutTouchScreen` has to be set before this call.
    if (!withoutTouchScreen && !std::filesystem::exists(DataDir() / OptionsFile::kFileName)) {
        GameMain::Options().SetFlag(OptionData::kOnScreenButtons);
    }
    ScreenManager::ResetFadeAndEffect();
}

// The constructor's resets are not repeated here.
void GameTest::Restart() {
    engine::Scene::Clear();
    Boot();
}

// A condition that already holds costs no frame, and one that comes true in the last frame still
// counts. It is called again for the result, so it should have no side effects.
bool GameTest::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !condition(); ++frame) {
        RunFrames(1);
    }
    return condition();
}

bool GameTest::RunUntil(MainState state, int maxFrames) {
    return RunUntil([state] { return GameMain::State() == state; }, maxFrames);
}

void GameTest::RunFrames(int count) {
    RunFrames(count, {});
}

void GameTest::RunFrames(int count, const std::function<void()>& update) {
    for (int frame = 0; frame < count; ++frame) {
        Frame(update);
        // Sound moves by the frame's own time step; calling Frame directly would leave it behind.
        sound.Step(engine::Time::GetDeltaTime());
    }
}

// Hides EngineTest::PressKey, which does not step the sound.
void GameTest::PressKey(std::string_view name, const std::function<void()>& update) {
    for (const bool down : {true, false}) {
        engine::InjectedInput::SetKey(name, down);
        Frame(update);
        sound.Step(engine::Time::GetDeltaTime());
    }
}

void GameTest::Click(int x, int y) {
    for (const bool down : {true, false}) {
        engine::InjectedInput::SetMouseButton(x, y, down);
        RunFrames(1);
    }
}

void GameTest::SaveInto(int slot) {
    SaveManager::Save(slot);
    // Save may still be at work when it returns, so frames run until the manager is no longer
    // busy.
    ASSERT_TRUE(RunUntil([] { return !SaveManager::IsBusy(); }));
}

// Clears ids and counts together, so that neither array keeps a trace of the other.
void EmptyBag() {
    ProgressRecord& progress = GameMain::Progress();
    progress._bagItems.fill(0);
    progress._bagCounts.fill(0);
}

}  // namespace ember::test
