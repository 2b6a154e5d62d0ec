#include <gtest/gtest.h>

#include "menu/command/menu_helper.h"
#include "sound/audio_manager.h"
#include "sound/lock_step_sound.h"
#include "support/engine_test.h"

namespace ember::test {
namespace {

struct RecordedSound {
    LockStepSound sound{LockStepSound::Recording::On};
};

class MenuHelperSound : protected RecordedSound, public EngineTest {
protected:
    MenuHelperSound() { AudioManager::Initialize(); }
    ~MenuHelperSound() override { AudioManager::Release(); }

    MenuHelper helper;
};

TEST_F(MenuHelperSound, AMenuSoundIsFoundInThePoolByItsFullNameOnly) {
    EXPECT_FALSE(helper.IsSePlaying(helper.GetSePath(5)));
    helper.PlaySe5();
    AudioManager::Update();
    EXPECT_TRUE(helper.IsSePlaying(helper.GetSePath(5)));
    EXPECT_FALSE(helper.IsSePlaying(helper.GetSePath(3)));
    // The bare sound name lacks the path that the pool keeps its players under.
    EXPECT_FALSE(helper.IsSePlaying(AudioManager::MakeSoundName(0, 5)));
    EXPECT_NE(helper.GetSePath(5), AudioManager::MakeSoundName(0, 5));
}

TEST(MenuHelper, WithoutTheSoundNothingPlaysAndANegativePartyActionIsNeverAvailable) {
    const MenuHelper helper;
    EXPECT_FALSE(helper.IsSePlaying(helper.GetSePath(17)));
    EXPECT_FALSE(helper.IsJointActionAvailable(-1));
}

}  // namespace
}  // namespace ember::test
