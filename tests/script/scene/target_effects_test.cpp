#include <gtest/gtest.h>

#include <vector>

#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class TargetEffectsTest : public StageTest {
protected:
    TargetEffectsTest() { Enter(); }

    /// An action with no script on these targets, each with its result.
    static std::shared_ptr<SceneRequest> Results(const std::vector<std::pair<int, ReactionCode>>& targets) {
        auto scene = Action(SceneKind::EnemySkill, 10, targets.front().first, -1, 0);
        scene->_targetSlots.clear();
        scene->_targetReactions.clear();
        for (const auto& [slot, reaction] : targets) {
            scene->_targetSlots.push_back(slot);
            scene->_targetReactions.push_back(reaction);
        }
        scene->_targetValues.assign(targets.size(), 0);
        scene->_targetHit.assign(targets.size(), true);
        scene->_targetMarkA.assign(targets.size(), false);
        scene->_targetMarkB.assign(targets.size(), false);
        scene->_targetNoEffect.assign(targets.size(), false);
        scene->_targetHpBands.assign(targets.size(), 0);
        return scene;
    }

    /// The state of every frame until the list has been shown.
    std::vector<SceneState> RunStates(const std::shared_ptr<SceneRequest>& scene,
                                      const std::function<void(int)>& each = {}) {
        std::vector<SceneState> states;
        _lastUpdate = 0;
        Start({scene});
        for (int frame = 1; frame < 600 && _lastUpdate != 1; ++frame) {
            StageFrame();
            states.push_back(Player().State());
            if (each) {
                each(frame);
            }
        }
        return states;
    }

    static int Count(const std::vector<SceneState>& states, SceneState state) {
        return static_cast<int>(std::ranges::count(states, state));
    }
};

TEST_F(TargetEffectsTest, AnActionThatTookHoldFlashesOverItsTargetForTwentySixFrames) {
    bool flashed = false;
    const std::vector<SceneState> states = RunStates(Results({{1, ReactionCode::Reaction2}}), [&](int frame) {
        flashed = flashed || Stage()._effectObjects[1] != nullptr;
        if (frame == 12) {
            Screenshot("stage_result_took_hold");
        }
    });
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_TRUE(flashed);
    EXPECT_EQ(Count(states, SceneState::TargetEffects), 26) << "from the frame that starts it to the 26th after";

    const std::vector<SceneState> none = RunStates(Results({{1, ReactionCode::None}}));
    EXPECT_EQ(Count(none, SceneState::TargetEffects), 0) << "with nothing to flash the shades follow at once";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetEffectsTest, ShadedTargetsShowTheirOutlineOneAfterAnotherAndTakeTheirColoursBack) {
    CharacterSprite& first = *Stage().Sprite(0);
    CharacterSprite& second = *Stage().Sprite(2);
    const Palette firstColours = first._image->GetFigurePalette();
    const Palette secondColours = second._image->GetFigurePalette();
    int firstOutline = -1;
    int secondOutline = -1;
    int enemyShade = -1;
    auto outlined = [](const CharacterSprite& sprite) {
        const Palette colours = sprite._image->GetFigurePalette();
        return colours[1].a == 0 && colours[5].a == 0 && colours[3].a != 0;
    };
    const std::vector<SceneState> states =
        RunStates(Results({{0, ReactionCode::Reaction3}, {2, ReactionCode::Reaction3}, {10, ReactionCode::Reaction3}}),
                  [&](int frame) {
                      if (firstOutline < 0 && outlined(first)) {
                          firstOutline = frame;
                          Screenshot("stage_result_shade");
                      }
                      if (secondOutline < 0 && outlined(second)) {
                          secondOutline = frame;
                      }
                      if (enemyShade < 0 && Stage()._effectObjects[10] != nullptr) {
                          enemyShade = frame;
                      }
                  });
    EXPECT_EQ(_lastUpdate, 1);
    ASSERT_GT(firstOutline, 0);
    // A wait of 45 frames has its last update on the 46th, and the next target's step begins after it.
    EXPECT_EQ(secondOutline - firstOutline, 46) << "each shaded target takes its own step";
    EXPECT_GT(enemyShade, secondOutline) << "an enemy gets its shade after the two members";
    EXPECT_GE(static_cast<int>(states.size()), 3 * 45);
    EXPECT_EQ(first._image->GetFigurePalette(), firstColours) << "the figure's colours came back";
    EXPECT_EQ(second._image->GetFigurePalette(), secondColours);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
