// The effects over the actor and the screen that end their own commands: the warp and the auras.

#include <gtest/gtest.h>

#include "script/scene/commands/actor_effect_commands.h"
#include "stage_test.h"

namespace ember::test {
namespace {

using ActorEffectsTest = CurrentActionTest;

TEST_F(ActorEffectsTest, TheWarpHoldsBendsAndEndsOnlyOnceItsRiftHasPlayed) {
    float levelAt40 = -1;
    float levelAt67 = -1;
    const int passes = RunAlone("WarpEffect", "", [&](int pass) {
        Frame([&] { Player().ActorEffects().DrawWarp(); });
        if (pass == 40) {
            levelAt40 = Player().ActorEffects().GetWarpLevel();
        }
        if (pass == 68) {
            levelAt67 = Player().ActorEffects().GetWarpLevel();
        }
    });
    // The start's pass, 36 holding passes, then a tenth more bend on each of the 30 passes up to the 67th.
    EXPECT_NEAR(levelAt40, 0.3F, 1e-5F);
    EXPECT_NEAR(levelAt67, 3.0F, 1e-4F);
    EXPECT_GT(passes, 68) << "never done before its bending is over";
    EXPECT_FALSE(Player().ActorEffects().IsWarping());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorEffectsTest, TheAurasPlayOverTheActorAndTheWideOneEndsWithItsFlash) {
    const auto drawn = [&](int) { Frame([&] { Stage().Draw(); }); };
    const int plain = RunAlone("ActorAura", "", drawn);
    EXPECT_GE(plain, 46);
    EXPECT_LE(plain, 50);
    bool bothShown = false;
    const int wide = RunAlone("ActorAuraWide", "", [&](int pass) {
        drawn(pass);
        bothShown = bothShown || (Stage()._overlays[0] && Stage()._overlays[1]);
    });
    // The plain aura's 48 frames outlast the flash's start on pass 35; the flash then plays its 24 frames.
    EXPECT_TRUE(bothShown);
    EXPECT_GE(wide, 35 + 22);
    EXPECT_LE(wide, 35 + 26);
    EXPECT_FALSE(Stage()._overlays[0]);
    EXPECT_FALSE(Stage()._overlays[1]);

    // An action that carries the wide aura's name plays the wide one, gold.
    _scene->_skillName = "ActorAuraWide";
    std::vector<std::string> queued;
    Player().Queue().Clear();
    Player().Dispatch("ActorAura", "");
    for (const auto& command : Player().Queue().Pending()) {
        queued.push_back(command.name);
    }
    EXPECT_EQ(queued, std::vector<std::string>{"ActorAuraWideStep"});
    Player().Queue().Clear();
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
