// A spell as the shipped scripts play it: the screen dims, the effect strikes the target with its sound, and the stage
// is left as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "render/display/display_object.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound/sound_player.h"
#include "sound/sound_player_pool.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

class StageSpellTest : public StageTest {};

// Tests each entry for null instead of the size, so one live entry in any of the three caches
// makes it false. The test asks before the scene as well as after it, so that nothing the entrance
// left could be mistaken for the script's.
bool CachesEmpty() {
    const auto empty = [](const auto& cache) {
        return std::ranges::all_of(cache, [](const auto& entry) { return entry == nullptr; });
    };
    return empty(TextStyleTables::ModelCacheA) && empty(TextStyleTables::ModelCacheB) &&
           empty(TextStyleTables::ModelCacheC);
}

TEST_F(StageSpellTest, ASpellDimsTheScreenInTenFramesStrikesItsTargetWithAPannedSoundAndLeavesNothingBehind) {
    constexpr int kWindScript = 0;
    constexpr int kBolt = 6;
    constexpr int kThunder = 16;
    constexpr int kDimAlpha = 96;
    Enter();
    ASSERT_TRUE(CachesEmpty());
    const std::string thunder = SoundNames::SeFullName(AudioManager::MakeSoundName(0, kThunder));
    const engine::Vec2 target = Stage()._slotPositions[10];

    Start({Action(SceneKind::AllySkill, 1, 10, kWindScript, 30)});
    int dimming = 0;
    bool dimmed = false;
    bool boltOnTarget = false;
    std::optional<float> pan;
    for (int frame = 0; frame < 600 && _lastUpdate != 1; ++frame) {
        StageFrame();
        const int alpha = Player().ScreenFade().IsShown() ? Player().ScreenFade().CurrentColor().a : 0;
        // Counts from the first shown frame up to and including the one whose alpha is exactly 96,
        // then latches, so the later clearing adds nothing. An alpha that stepped past 96 would
        // leave dimmed false and the count running.
        if (!dimmed && Player().ScreenFade().IsShown()) {
            ++dimming;
            dimmed = alpha == kDimAlpha;
        }
        // The slot is null at the start and again at the end, so the place is tested on every
        // frame, and one frame within 40 by 80 pixels is enough.
        if (const DisplayObject* bolt = TextStyleTables::ModelCacheC[kBolt].get()) {
            const engine::Vec2 place = bolt->GetScreenPosition();
            boltOnTarget = boltOnTarget || (std::abs(place.x - target.x) < 40 && std::abs(place.y - target.y) < 80);
        }
        // Keeps the latest pan seen under the thunder's name. It stays empty if no player ever
        // bore that name, hence the assertion before it is dereferenced.
        for (const auto& player : AudioManager::SePool()->Players()) {
            if (player->Name() == thunder) {
                pan = player->KeptPan();
            }
        }
    }
    ASSERT_EQ(_lastUpdate, 1);
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(dimming, 10) << "a fade of twenty counter steps takes ten frames";
    EXPECT_TRUE(boltOnTarget) << "the bolt strikes where the target stands";
    ASSERT_TRUE(pan.has_value()) << "the thunder sounds where the target stands";
    EXPECT_LT(*pan, 0) << "the target stands left of the middle";
    EXPECT_FALSE(Player().ScreenFade().IsShown()) << "the screen is clear again";
    EXPECT_TRUE(CachesEmpty()) << "the script's end lets go of its effects";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
