/*
 * Checks how battle sound and music indices turn into cue and piece numbers, with indices on both
 * sides of the tables. UI sounds are really played, and the audio manager is asked which name was
 * started.
 */
#include <gtest/gtest.h>

#include "battle/control/battle_audio.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

bool WasStarted(int category, int number) {
    return AudioManager::WasSeStarted(SoundNames::SeFullName(AudioManager::MakeSoundName(category, number)));
}

TEST(BattleAudio, EachUiSoundPlaysItsSceneCueAndAnUnknownOnePlaysCueZero) {
    struct Case {
        int index;
        int cue;
    };
    // Indices 3 and 4 share cue 3, so the update between cases matters: it parts the sounds of one
    // case from those of the next.
    for (const Case c :
         {Case{0, 17}, Case{1, 5}, Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{5, 6}, Case{6, 0}, Case{-1, 0}}) {
        AudioManager::Update();
        BattleAudio::PlayUiSound(c.index);
        EXPECT_TRUE(WasStarted(1, c.cue)) << "UI sound " << c.index;
        EXPECT_FALSE(WasStarted(0, c.cue)) << "UI sound " << c.index << " belongs to the scene category";
        EXPECT_EQ(BattleAudio::GetUiCue(c.index), c.cue);
    }
    AudioManager::Update();
}

TEST(BattleAudio, MusicIndicesNameTheBattlePiecesAndNothingOutsideTheTable) {
    EXPECT_EQ(BattleAudio::GetMusicNumber(0), 4) << "victory";
    EXPECT_EQ(BattleAudio::GetMusicNumber(1), 11) << "defeat";
    EXPECT_EQ(BattleAudio::GetMusicNumber(6), 78) << "the battle";
    // Index 10 is the last with a piece; 11 and -1 fall outside and give 0.
    EXPECT_EQ(BattleAudio::GetMusicNumber(10), 87);
    EXPECT_EQ(BattleAudio::GetMusicNumber(11), 0);
    EXPECT_EQ(BattleAudio::GetMusicNumber(-1), 0);
}

}  // namespace
}  // namespace ember
