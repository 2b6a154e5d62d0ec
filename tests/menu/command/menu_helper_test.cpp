#include <gtest/gtest.h>

#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/command/menu_helper.h"
#include "sound/audio_manager.h"
#include "sound/lock_step_sound.h"
#include "support/battle_test.h"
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
    const MenuHelper helper{};
    EXPECT_FALSE(helper.IsSePlaying(helper.GetSePath(17)));
    EXPECT_FALSE(helper.IsJointActionAvailable(-1));
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

class MenuHelperAim : public BattleTest {
protected:
    MenuHelperAim() {
        SetUpParty({0, 1, 2, 3, 4});
        SetUpEnemies({0, 0});
    }

    const MenuHelper helper{};
};

/// Choosing a formation asks where to aim exactly when its own action strikes one enemy and can be performed; a
/// formation whose action reaches a whole side goes ahead without aim.
TEST_F(MenuHelperAim, OnlyAFormationWhoseActionStrikesOneEnemyAsksWhereToAim) {
    int aimed = 0;
    int unaimed = 0;
    for (int formation = 0; formation < ProgressRecord::kFormationCount; ++formation) {
        const int entry = MasterData::FormationTable[formation]._actionEntry - 1;
        if (entry < 0) {
            EXPECT_FALSE(helper.IsSpecialActionAvailable(formation)) << formation;
            continue;
        }
        const bool strikesOne = MasterData::PartyActions[entry]._area == ActionArea::Single;
        const bool available = helper.IsJointActionAvailable(entry);
        EXPECT_EQ(helper.IsSpecialActionAvailable(formation), strikesOne && available) << formation;
        aimed += strikesOne && available ? 1 : 0;
        unaimed += !strikesOne && available ? 1 : 0;
    }
    // Both ways were met: the full party can perform actions of each shape.
    EXPECT_GT(aimed, 0);
    EXPECT_GT(unaimed, 0);
}

TEST_F(MenuHelperAim, AFormationsActionThatCannotBePerformedNeverAsks) {
    // With every member held back from commands, no formation's action can be performed.
    for (int position = 0; position < 5; ++position) {
        Ally(position)._holdCommand = true;
    }
    for (int formation = 0; formation < ProgressRecord::kFormationCount; ++formation) {
        EXPECT_FALSE(helper.IsSpecialActionAvailable(formation)) << formation;
    }
}

}  // namespace
}  // namespace ember::test
