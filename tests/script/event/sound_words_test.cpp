// The keywords that play a sound effect of their own.

#include <gtest/gtest.h>

#include "data/progress/progress_record.h"
#include "script/event/event_test.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"

namespace ember {
namespace {

using test::EventTest;

TEST_F(EventTest, ASoundWordPlaysItsEffectAndTheQuietOneNothing) {
    LoadScripts("");
    struct Case {
        std::string_view word;
        std::string_view effect;  ///< Empty: nothing starts.
    };
    for (const Case& c :
         {Case{"Chime", "system_120.sab"}, Case{"Door", "system_122.sab"}, Case{"DoorOpen", "system_122.sab"},
          Case{"DoorShut", "system_123.sab"}, Case{"Hush", ""}, Case{"Lever", "system_188.sab"}}) {
        SCOPED_TRACE(c.word);
        RunFrames(1);  // Forgets the effects that the last frame started.
        Engine().ExecuteCommand(c.word);
        if (c.effect.empty()) {
            for (const EventSyntax::SoundWord& word : EventSyntax::SoundWords()) {
                if (!word.sound.empty()) {
                    EXPECT_FALSE(AudioManager::WasSeStarted(SoundNames::SeFullName(
                        std::string(EventSyntax::kSoundWordPrefix) + std::string(word.sound) + SoundSuffix)));
                }
            }
        } else {
            EXPECT_TRUE(AudioManager::WasSeStarted(SoundNames::SeFullName(c.effect)));
        }
    }
    EXPECT_EQ(EventSyntax::SoundWords().size(), 71u);
}

TEST_F(EventTest, SavedMusicPlaysAgainAfterAnotherPiece) {
    LoadScripts(
        "tunes|Music no 20\n|SaveMusic\n|Music no 22\n|SetVar $<met_elder>$1\n|wait 30\n|PlaySavedMusic\n"
        "|wait 30\n|end\n");
    Start("tunes");
    ASSERT_TRUE(RunUntil([] { return Variable("met_elder") == 1; }));
    RunFrames(10);
    EXPECT_EQ(GameMain::Progress()._currentMusic, "tune_022.sab");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::Progress()._currentMusic, "tune_020.sab") << "the village's tune again";
}

}  // namespace
}  // namespace ember
