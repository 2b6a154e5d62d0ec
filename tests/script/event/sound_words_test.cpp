// The sound family: music and effects by name, and the keywords that play a sound of their own.

#include <gtest/gtest.h>

#include "data/progress/progress_record.h"
#include "script/event/event_test.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound/sound_player_pool.h"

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

// A script names a sound as "system_017", and the game asks for "system_017.sab".
TEST_F(EventTest, ANamedSoundPlaysUnderItsSoundName) {
    LoadScripts("");
    Engine().ExecuteLine("Sound system_017", "");
    EXPECT_TRUE(AudioManager::WasSeStarted("sound/effects/system_017.sab"));
    EXPECT_FALSE(AudioManager::WasSeStarted("sound/effects/system_017"));

    Engine().ExecuteLine("Music tune_022", "");
    EXPECT_EQ(Engine()._currentMusic, "tune_022.sab");
    ASSERT_NE(AudioManager::BgmPool(), nullptr);
    EXPECT_NE(AudioManager::BgmPool()->Find("sound/music/tune_022.sab"), nullptr);
}

TEST_F(EventTest, ANamedSoundFadesOutOrStops) {
    LoadScripts("");
    ASSERT_NE(AudioManager::SePool(), nullptr);
    SoundPlayerPool& effects = *AudioManager::SePool();
    SoundPlayerPool& music = *AudioManager::BgmPool();
    using State = SoundPlayer::State;

    Engine().ExecuteLine("Sound system_120", "");
    RunFrames(1);
    Engine().ExecuteLine("Sound system_017 stop 500", "");  // Not playing: nothing to fade.
    EXPECT_EQ(effects.Find("sound/effects/system_017.sab"), nullptr);
    Engine().ExecuteLine("Sound system_120 stop 500", "");
    ASSERT_NE(effects.Find("sound/effects/system_120.sab"), nullptr);
    EXPECT_EQ(effects.Find("sound/effects/system_120.sab")->Stage(), State::Stopping);

    Engine().ExecuteLine("Music tune_022", "");
    RunFrames(1);
    Engine().ExecuteLine("Music tune_022 STOP 500", "");  // After a name the stop word is exact: this plays it.
    EXPECT_EQ(music.Find("sound/music/tune_022.sab")->Stage(), State::Playing);
    Engine().ExecuteLine("Music tune_022 stop 500", "");
    EXPECT_EQ(music.Find("sound/music/tune_022.sab")->Stage(), State::Stopping);

    Engine().ExecuteLine("Music tune_020", "");
    RunFrames(1);
    ASSERT_TRUE(music.Find("sound/music/tune_020.sab")->HasSound());
    Engine().ExecuteLine("Music stop tune_020", "");
    EXPECT_FALSE(music.Find("sound/music/tune_020.sab")->HasSound()) << "cut at once";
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
// A fraction that is not a number is a malformed line like any other: reported, and the script goes on.
TEST_F(EventTest, APitchOrAnOpacityThatIsNoNumberIsReportedAndPassedOver) {
    LoadScripts(
        "bad|Music pitch fast\n|Music pitch 1.5,soon\n|Picture load lantern,0,0,0,bright\n|Music pitch 1.5,2\n"
        "|SetVar $<met_elder>$1\n|end\n");
    Start("bad");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 1);
}

}  // namespace ember
