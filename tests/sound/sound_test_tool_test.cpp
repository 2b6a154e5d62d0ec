// The developers' sound test, driven as a developer drives it: by the mouse on its panels.

#include <gtest/gtest.h>

#include <functional>

#include "core/util/debug_overlay.h"
#include "engine/platform/resources.h"
#include "engine/scene/scene_object.h"
#include "sound/audio_manager.h"
#include "sound/lock_step_sound.h"
#include "sound/sound_names.h"
#include "sound/sound_player_pool.h"
#include "sound/zoht_panel_layout.h"
#include "sound/zoht_player_panels.h"
#include "sound_test_scene.h"
#include "support/engine_test.h"

namespace ember {
namespace {

using engine::InjectedInput;
using Layout = ZohtPanelLayout;

class SoundTestTool : public test::EngineTest {
protected:
    /// Frames at the game's rate, with the driver stepped in lock with them.
    void Step(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
            _sound.Step(1.0 / 60.0);
        }
    }

    /// Steps until the condition holds; false when it has not after so many frames.
    bool StepUntil(const std::function<bool()>& condition, int frames) {
        for (int frame = 0; frame < frames && !condition(); ++frame) {
            Step(1);
        }
        return condition();
    }

    void Click(float x, float y) {
        const int left = static_cast<int>(x);
        const int top = static_cast<int>(y);
        InjectedInput::MoveMouse(left, top);
        Step(2);
        for (const bool down : {true, false}) {
            InjectedInput::SetMouseButton(left, top, down);
            Step(1);
        }
    }

    /// The middle of a button of the panel whose left edge is `panelX`, in row `row` below the transport buttons
    /// (-1 for theirs), `fromLeft` pixels in.
    void ClickPanel(float panelX, int row, float fromLeft) {
        const float left = panelX + Layout::margin;
        const float top = soundtest::kPlayersTop + Layout::margin + (Layout::rowHeight + Layout::margin) * (row + 1);
        Click(left + fromLeft, top + Layout::rowHeight / 2);
    }

private:
    LockStepSound _sound;
};

TEST_F(SoundTestTool, ThePanelsPlayTheEffectAndStepAndStopTheStreamedTune) {
    soundtest::InstallPlayers();
    // The panels find their players when they start, in the first frame.
    Step(1);
    const auto panel = engine::SceneObject::Find(soundtest::kMusicObject)->GetComponent<ZohtMusicPlayerPanel>();
    const auto effect = engine::SceneObject::Find(soundtest::kEffectObject)->GetComponent<ZohtSoundPlayer>();
    ASSERT_TRUE(panel && panel->music && effect);
    const auto tune = [&] { return panel->music->soundHandle; };
    // A streamed music knows its sections once its bank's head is in.
    ASSERT_TRUE(StepUntil([&] { return zohtGetNumSections(tune()) == 2; }, 600)) << "the tune plays from the start";
    EXPECT_EQ(zohtSoundGetState(tune()), ZOHT_SOUND_PLAYING);

    // The effect's panel shows only its play button until the effect sounds.
    EXPECT_NE(effect->bankHandle, 0u) << "its bank is among the game's effects";
    EXPECT_EQ(zohtSoundGetState(effect->soundHandle), ZOHT_SOUND_NONE);
    ClickPanel(soundtest::kEffectPanelX, -1, Layout::buttonWidth / 2);
    EXPECT_TRUE(StepUntil([&] { return zohtSoundGetState(effect->soundHandle) != ZOHT_SOUND_NONE; }, 30));

    // The section row: a small button either side of the name; the right one steps on, the left one back round.
    const float small = static_cast<float>(panel->smallButtonWidth);
    const float right = small + static_cast<float>(panel->nameLabelWidth) + 2 * Layout::margin + small / 2;
    ClickPanel(soundtest::kMusicPanelX, 2, right);
    EXPECT_EQ(panel->section, 1);
    EXPECT_EQ(panel->sectionName, "loop");
    // A bar at 108 beats a minute lasts 2.2 seconds: the change comes on a bar line.
    EXPECT_TRUE(StepUntil([&] { return zohtMusicGetSectionIndex(tune()) == 1; }, 4 * 60));
    ClickPanel(soundtest::kMusicPanelX, 2, small / 2);
    EXPECT_EQ(panel->section, 0);
    EXPECT_TRUE(StepUntil([&] { return zohtMusicGetSectionIndex(tune()) == 0; }, 4 * 60));

    ClickPanel(soundtest::kMusicPanelX, -1, Layout::buttonWidth / 2);
    EXPECT_TRUE(StepUntil([&] { return zohtSoundGetState(tune()) == ZOHT_SOUND_NONE; }, 60)) << "stopped";
    // Its panel now offers to play it again, from the first section.
    ClickPanel(soundtest::kMusicPanelX, -1, Layout::buttonWidth / 2);
    EXPECT_TRUE(StepUntil([&] { return zohtSoundGetState(tune()) == ZOHT_SOUND_PLAYING; }, 60)) << "played again";
    EXPECT_EQ(zohtMusicGetSectionIndex(tune()), 0);
}

// The panel by number: rows of one button height, the effect's steps in the fourth row and its play button in the
// sixth; the music's steps in the ninth row and its play button in the eleventh.
TEST_F(SoundTestTool, ThePanelByNumberStepsAndPlaysAnEffectAndATuneByKeysAndButtons) {
    soundtest::InstallNumberedTest();
    Step(2);
    const auto button = [&](int row, int column) {
        Click(Layout::margin + Layout::buttonWidth * (static_cast<float>(column) + 0.5f),
              Layout::margin + Layout::rowHeight * (static_cast<float>(row) + 0.5f));
    };
    const auto effectPlayed = [](int number) {
        const std::string name = SoundNames::SeFullName(AudioManager::MakeSoundName(0, number));
        return [name] { return AudioManager::SePool()->Find(name) != nullptr; };
    };
    // Buttons of +10 and then -1 three times come to the flourish, the seventh of the scenes' effects.
    constexpr int kEffectSteps = 3;
    button(kEffectSteps, 4);
    for (int press = 0; press < 3; ++press) {
        button(kEffectSteps, 2);
    }
    button(5, 0);
    EXPECT_TRUE(StepUntil(effectPlayed(7), 10));
    button(5, 1);
    EXPECT_TRUE(StepUntil([] { return AudioManager::SePool()->Players().empty(); }, 30)) << "stopped";

    // The arrow keys: two to the right, three back, and down plays what that leaves from the scenes' effects.
    for (const char* key : {"Right", "Right", "Left", "Left", "Left"}) {
        InjectedInput::SetKey(key, true);
        Step(1);
        InjectedInput::SetKey(key, false);
        Step(1);
    }
    InjectedInput::SetKey("Down", true);
    Step(1);
    InjectedInput::SetKey("Down", false);
    EXPECT_TRUE(StepUntil(effectPlayed(6), 10));

    // The music starts at the title's tune; +1 and -1 come back to it.
    constexpr int kMusicSteps = 8;
    button(kMusicSteps, 2);
    button(kMusicSteps, 1);
    button(10, 0);
    const std::string title = SoundNames::BgmFullName(AudioManager::FormatBgmNumber(tunes::Title));
    EXPECT_TRUE(StepUntil([&] { return AudioManager::BgmPool()->Find(title) != nullptr; }, 10));

    // An effect that does not ship plays nothing, and the developer's log names the bank it looked for.
    DebugOverlay::LogLines.clear();
    button(kEffectSteps, 5);
    button(kEffectSteps, 5);
    const std::string missing = SoundNames::SeFullName(AudioManager::MakeSoundName(0, 206));
    ASSERT_FALSE(engine::HasResource(engine::ResourceKind::Text, missing));
    button(5, 0);
    Step(2);
    EXPECT_EQ(AudioManager::SePool()->Find(missing), nullptr);
    ASSERT_FALSE(DebugOverlay::LogLines.empty());
    EXPECT_NE(DebugOverlay::LogLines.back().find(missing), std::string::npos) << DebugOverlay::LogLines.back();
    DebugOverlay::LogLines.clear();
}

}  // namespace
}  // namespace ember
