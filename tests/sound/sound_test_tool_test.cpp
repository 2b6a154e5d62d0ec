// The developers' sound test, driven as a developer drives it: by the mouse on its panels.

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/scene_object.h"
#include "sound/lock_step_sound.h"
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

}  // namespace
}  // namespace ember
