#include <algorithm>
#include <vector>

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

class MenuHelperAim : public BattleTest {
protected:
    MenuHelperAim() {
        SetUpParty({0, 1, 2, 3, 4});
        SetUpEnemies({0, 0});
    }

    const MenuHelper helper{};
};

/// Choosing one of the seven formations whose own action strikes a single enemy asks where to aim, once the members
/// that the action needs can perform it; every other formation goes ahead without aim.
TEST_F(MenuHelperAim, OnlyTheFormationsThatStrikeOneEnemyAskWhereToAim) {
    struct Case {
        std::vector<int> party;
        std::vector<int> asking;
        const char* why;
    };
    const std::vector<Case> cases{
        {{0, 1, 2, 3, 4}, {1, 3, 6, 7, 10}, "Bram's bow at a flank cannot join the pincer of formations 2 and 5"},
        {{2, 0, 1, 3, 4}, {1, 2, 3, 5, 6, 7, 10}, "a sword and a hatchet at the flanks can"},
    };
    for (const Case& c : cases) {
        SetUpParty(c.party);
        for (int formation = 0; formation < ProgressRecord::kFormationCount; ++formation) {
            const bool asks = std::ranges::count(c.asking, formation) > 0;
            EXPECT_EQ(helper.IsSpecialActionAvailable(formation), asks) << "formation " << formation << ": " << c.why;
        }
        // The no for the bulwark is its shape's, not a lack of hands: its own action, on a whole side, can be
        // performed.
        constexpr int kBulwark = 8;
        EXPECT_TRUE(helper.IsJointActionAvailable(MasterData::FormationTable[kBulwark]._actionEntry - 1)) << c.why;
    }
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
