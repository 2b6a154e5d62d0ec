/*
 * Checks the game's music and effects by what reaches the mix and by which players remain in the
 * pools. A test asks AudioManager or BgmController for a sound, runs some frames, and then reads
 * the recorded samples, a player's state or the count of reported errors. Requests and stops take
 * effect over the following frames, so the number of frames between a call and its check is part
 * of what is tested. The recorder has to exist before AudioManager is initialized and outlive its
 * release, which the order of the fixture's bases ensures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/files.h"
#include "sound/audio_manager.h"
#include "sound/bgm_controller.h"
#include "sound/lock_step_sound.h"
#include "sound/sound_player.h"
#include "sound/sound_player_pool.h"
#include "sound_driver/music/music_manager.h"
#include "support/engine_test.h"
#include "zoht.h"

namespace ember {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// A base class and not a member, because bases are built in the order they are listed: the
// recorder then exists before EngineTest and before the fixture's constructor body, and is
// destroyed after both are done.
struct RecordedSound {
    LockStepSound sound{LockStepSound::Recording::On};
};

/// The game's sound over the built content, stepped by hand a frame at a time, with the mix kept for inspection.
class AudioManagerTest : protected RecordedSound, public test::EngineTest {
protected:
    AudioManagerTest() { AudioManager::Initialize(); }
    ~AudioManagerTest() override { AudioManager::Release(); }

    // The manager goes first and the driver then advances by a sixtieth of a second, so 60 frames
    // give one second of mix.
    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            AudioManager::Update();
            sound.Step(kFrameSeconds);
        }
    }

    /// The loudest sample of the mix since the last call.
    int TakePeak() {
        int peak = 0;
        for (const std::int16_t sample : sound.Samples()) {
            // The sample is widened before its sign is dropped: -32768 becomes 32768, which an
            // int16_t cannot hold.
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        // Because the recording is emptied here, tests also call this and ignore the result, to
        // throw away what sounded before the stretch they want to measure.
        sound.ClearSamples();
        return peak;
    }
};

TEST_F(AudioManagerTest, TheTitleMusicIsHeard) {
    ASSERT_TRUE(zohtIsActive());
    AudioManager::PlayBgmByNumber(44);
    RunFrames(180);
    // A peak of 1000 is about -30 dBFS, well above silence.
    EXPECT_GT(TakePeak(), 1000);
}

TEST_F(AudioManagerTest, EveryEffectThatTheCodeAsksForIsHeard) {
    for (const SoundCue cue : {cues::Refuse, cues::Back, cues::Accept, cues::Cancel, cues::Notice, cues::Decide,
                               cues::Cursor, cues::PageRefuse, cues::PageBack, cues::PageAccept, cues::PageCursor}) {
        AudioManager::PlaySe(cue);
        RunFrames(30);
        // Taking the peak also clears the recording, so samples recorded during earlier cues do
        // not count towards this one.
        EXPECT_GT(TakePeak(), 300) << AudioManager::MakeSoundName(cue);
    }
    // The battle stage's blows, spells, marks, outcomes, the sounds that every battle loads first, growth and falls,
    // and the field's encounter, fall and landing.
    std::vector<SoundCue> numbered = {
        {SoundCategory::System, 71}, {SoundCategory::System, 78}, {SoundCategory::System, 103},
        {SoundCategory::Scene, 7},   {SoundCategory::Scene, 66},  {SoundCategory::Scene, 82},
        {SoundCategory::Scene, 88},  {SoundCategory::Scene, 166}, {SoundCategory::Scene, 171},
        {SoundCategory::Scene, 190}, {SoundCategory::Scene, 194}, {SoundCategory::Scene, 217},
        {SoundCategory::Scene, 221}, {SoundCategory::Scene, 222}};
    // Both ends are included: sixteen more cues, which make thirty with the fourteen listed above.
    for (int number = 10; number <= 25; ++number) {
        numbered.push_back({SoundCategory::Scene, number});
    }
    for (const SoundCue cue : numbered) {
        AudioManager::PlaySe(cue);
        RunFrames(30);
        EXPECT_GT(TakePeak(), 300) << AudioManager::MakeSoundName(cue);
    }
}

// The loudest moment of the game: the warden's tune at full volume, with the two loudest blows of its fight struck
// together, as the stage strikes a pair, every half second over one pass of it.
TEST_F(AudioManagerTest, TheBossTuneWithTheLoudestBlowsOnTopNeverReachesFullScale) {
    constexpr int kBossTune = 66;
    // 25 seconds at 60 frames each, 1500 frames, so the pair is struck 50 times, at frames 0, 30
    // and so on up to 1470.
    constexpr int kOnePassFrames = 25 * 60;
    constexpr int kBlowEvery = 30;
    constexpr std::array loudest = {SoundCue{SoundCategory::Scene, 18}, SoundCue{SoundCategory::Battle, 3}};
    AudioManager::PlayBgmByNumber(kBossTune);
    int peak = 0;
    int atFullScale = 0;
    for (int frame = 0; frame < kOnePassFrames; ++frame) {
        if (frame % kBlowEvery == 0) {
            for (const SoundCue cue : loudest) {
                AudioManager::PlaySe(cue);
            }
        }
        RunFrames(1);
        // The samples are walked here and not through TakePeak, because the count at full scale is
        // needed beside the peak. They are cleared each frame, so the recording does not grow over
        // the whole pass.
        for (const std::int16_t sample : sound.Samples()) {
            const int level = std::abs(static_cast<int>(sample));
            peak = std::max(peak, level);
            // Touching the limit already counts, since a clipped sample and one that just reaches
            // it look the same in the mix. The most negative sample has level 32768 and counts
            // too.
            atFullScale += level >= std::numeric_limits<std::int16_t>::max() ? 1 : 0;
        }
        sound.ClearSamples();
    }
    // A peak of 16384, half of full scale, prints as -6.0.
    std::printf("the boss tune under its loudest blows peaks at %.1f dBFS\n",
                20.0 * std::log10(static_cast<double>(peak) / std::numeric_limits<std::int16_t>::max()));
    EXPECT_EQ(atFullScale, 0);
    // Without this lower bound a silent mix would pass the check above.
    EXPECT_GT(peak, 8000) << "the blows and the tune are heard";
}

TEST_F(AudioManagerTest, ANewPieceStopsTheOldOne) {
    AudioManager::PlayBgmByNumber(44);
    RunFrames(10);
    AudioManager::PlayBgmByNumber(78);
    RunFrames(30);
    const auto& players = AudioManager::BgmPool()->Players();
    // This has to be an ASSERT: front() on an empty list is undefined, so the test must not go on
    // without a player.
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players.front()->Name(), SoundNames::BgmFullName(AudioManager::FormatBgmNumber(78)));
    EXPECT_EQ(players.front()->GetState(), ZOHT_SOUND_PLAYING);
}

// The road's piece is interactive: its opening phrase, four bars at 108 beats a minute, gives way to its loop on the
// bar line, and it fades like any other piece.
TEST_F(AudioManagerTest, TheRoadsPiecePlaysItsOpeningThenItsLoopAndFades) {
    constexpr int kRoad = 21;
    constexpr int kMusicBanks = 0x4000;
    AudioManager::PlayBgmByNumber(kRoad);
    RunFrames(60);
    // The piece is looked up afresh at each call, by the id made from bank 0x4000 + 21 = 0x4015,
    // because the answer turns to null when the fade has ended; a pointer kept from the start
    // could not show that.
    const auto music = [] {
        return QARN::Sd::Vesk::MusicManager::GetMusicFromID(QARN::Sd::MakeSoundId(kMusicBanks + kRoad, 0));
    };
    ASSERT_NE(music(), nullptr);
    EXPECT_EQ(music()->GetCurrentSection(), 0);
    EXPECT_GT(TakePeak(), 1000);
    // Four bars take 8.9 seconds.
    RunFrames(9 * 60);
    ASSERT_NE(music(), nullptr);
    // Ten seconds have run by now, one before the first check and nine after it, which is past the
    // end of the opening at 8.9.
    EXPECT_EQ(music()->GetCurrentSection(), 1);
    // The loop names itself as its next section, so it goes on repeating.
    EXPECT_EQ(music()->GetNextSection(), 1);
    EXPECT_GT(TakePeak(), 1000);

    AudioManager::FadeOutBgm(1000);
    // 1.5 seconds, which leaves half a second beyond the end of the fade for the piece to be
    // removed.
    RunFrames(90);
    EXPECT_EQ(music(), nullptr);
    // Drops what was recorded during the fade, so that the ten frames after it are judged alone.
    TakePeak();
    RunFrames(10);
    EXPECT_EQ(TakePeak(), 0);
}

TEST_F(AudioManagerTest, TheSeventeenthEffectIsRefused) {
    // Each number gives a different name, because a repeated name can be refused for being a
    // repeat. No frame runs in between, so no slot is freed and the refusal below comes from the
    // full pool.
    for (int number = 0; number < SoundPlayerPool::EffectCapacity; ++number) {
        EXPECT_NE(AudioManager::PlaySe(AudioManager::MakeSoundName(SoundCategory::Battle, number)), nullptr);
    }
    EXPECT_EQ(AudioManager::PlaySe(AudioManager::MakeSoundName(SoundCategory::Battle, 16)), nullptr);
}

TEST_F(AudioManagerTest, TheCursorAskedForTwiceInAFrameStartsOnce) {
    EXPECT_NE(AudioManager::PlaySe(cues::Cursor), nullptr);
    // No frame has run since the first request, so this one is a repeat and gets no player.
    EXPECT_EQ(AudioManager::PlaySe(cues::Cursor), nullptr);
    RunFrames(1);
    EXPECT_EQ(AudioManager::SePool()->Players().size(), 1u);
}

TEST_F(AudioManagerTest, WithTheEffectVolumeAtZeroTheMixStaysSilent) {
    // The volume is set before the cue, so not even the effect's first samples may be heard.
    AudioManager::SetSeVolume(0.0f);
    AudioManager::PlaySe(cues::Notice);
    RunFrames(30);
    EXPECT_EQ(TakePeak(), 0);
}

TEST_F(AudioManagerTest, StoppingAndAskingForAPieceInOneFrameRestartsIt) {
    AudioManager::PlayBgmByNumber(44);
    RunFrames(10);
    AudioManager::StopBgm();
    // No frame runs between the stop and this request; the result shows that it is not refused as
    // a repeat of the piece just stopped.
    EXPECT_NE(AudioManager::PlayBgmByNumber(44), nullptr);
    RunFrames(30);
    // The first half second is thrown away, so sound left from before the stop cannot pass for the
    // restarted piece.
    TakePeak();
    RunFrames(60);
    EXPECT_GT(TakePeak(), 1000);
}

TEST_F(AudioManagerTest, NewMusicDuringAFadeStartsWithoutWaitingForIt) {
    AudioManager::PlayBgmByNumber(44);
    RunFrames(30);
    AudioManager::FadeOutBgm(2000);
    // Six frames are a tenth of a second, so about 1.9 seconds of the fade are left when the new
    // piece is asked for.
    RunFrames(6);
    ASSERT_NE(AudioManager::PlayBgmByNumber(78), nullptr);
    RunFrames(10);
    const auto& players = AudioManager::BgmPool()->Players();
    // Ten frames later the fade would still be running, so a single player means that the fading
    // piece was dropped and not waited for.
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players.front()->Name(), SoundNames::BgmFullName(AudioManager::FormatBgmNumber(78)));
    EXPECT_EQ(players.front()->GetState(), ZOHT_SOUND_PLAYING);
}

TEST_F(AudioManagerTest, ANameThatLeavesTheSoundFolderIsAMissingSound) {
    // A step up, an absolute path, and a path that goes down one folder and up two, which ends
    // where the first one does.
    for (const char* name : {"../driver.scnf", "/etc/passwd", "a/../../driver.scnf"}) {
        EXPECT_EQ(LoadBankBytes(SoundNames::BgmFullName(name)), nullptr) << name;
    }
    EXPECT_EQ(TakeErrorCount(), 3) << "each is reported";
    // An ordinary name still loads, so the nulls above come from the names and not from a loader
    // that finds nothing.
    EXPECT_NE(LoadBankBytes(SoundNames::BgmFullName(AudioManager::FormatBgmNumber(44))), nullptr);
}

TEST_F(AudioManagerTest, AMissingBankIsSilentIsReportedAndFreesItsSlotWithinFourUpdates) {
    // The request itself succeeds and returns a player; that the bank is missing shows only in the
    // frames that follow.
    ASSERT_NE(AudioManager::PlaySe("system_999.sab"), nullptr);
    RunFrames(4);
    EXPECT_TRUE(AudioManager::SePool()->Players().empty());
    EXPECT_EQ(TakePeak(), 0);
    // Taking the count also resets it, which is why the second missing bank below is again
    // expected to give 1 and not 2.
    EXPECT_EQ(TakeErrorCount(), 1) << "content that names an effect nobody made is a mistake to mend";
    // A missing piece still displaces the one that plays.
    AudioManager::PlayBgmByNumber(44);
    RunFrames(5);
    AudioManager::PlayBgm("tune_999.sab");
    RunFrames(5);
    TakePeak();
    RunFrames(5);
    EXPECT_EQ(TakePeak(), 0);
    EXPECT_EQ(TakeErrorCount(), 1);
}

TEST_F(AudioManagerTest, PitchWithoutMusicDoesNothing) {
    AudioManager::SetBgmPitch(1.5f);
    AudioManager::SetBgmPitchOverTime(0.5f, 1.0f);
    // The frames give the gradual change time to run with no player to act on.
    RunFrames(2);
    EXPECT_TRUE(AudioManager::BgmPool()->Players().empty());
}

TEST_F(AudioManagerTest, QuittingDuringAPreloadedEffectIsClean) {
    AudioManager::PreloadSe(AudioManager::MakeSoundName(cues::Notice));
    AudioManager::PlaySe(cues::Notice);
    RunFrames(3);
    ASSERT_GT(TakePeak(), 0);
    AudioManager::Release();
    EXPECT_FALSE(zohtIsActive());
    // The fixture's destructor releases the manager once more, so it is started again here to keep
    // the two calls paired.
    AudioManager::Initialize();
}

TEST_F(AudioManagerTest, APanSweepCrossesTheScreenOverItsFramesAndThenLetsGo) {
    const auto player = AudioManager::PlaySePanSweep(AudioManager::MakeSoundName(cues::Notice), 8, 200.0f, 760.0f);
    ASSERT_NE(player, nullptr);
    // The sweep's starting position holds at once, before any frame has run.
    EXPECT_FLOAT_EQ(player->KeptPan().value(), AudioManager::PanAtScreenX(200.0f));
    std::vector<float> pans;
    for (int frame = 0; frame < 10; ++frame) {
        // The sound step runs inside an engine frame here, so the engine and the sound each
        // advance once for every pan recorded.
        Frame([this] { RunFrames(1); });
        pans.push_back(player->KeptPan().value());
    }
    // From x = 200 to 760 in 8 frames: 70 pixels a frame, and then it stays where it ended.
    EXPECT_FLOAT_EQ(pans[0], AudioManager::PanAtScreenX(270.0f));
    // Each pan is recorded after its frame's move, so index 3 has made four moves: 200 + 4 * 70 =
    // 480.
    EXPECT_FLOAT_EQ(pans[3], AudioManager::PanAtScreenX(480.0f));
    EXPECT_FLOAT_EQ(pans[7], AudioManager::PanAtScreenX(760.0f));
    EXPECT_FLOAT_EQ(pans[9], pans[7]);
    EXPECT_FLOAT_EQ(AudioManager::PanAtScreenX(0.0f), -0.5f);
    EXPECT_FLOAT_EQ(AudioManager::PanAtScreenX(2000.0f), 0.5f);
}

TEST_F(AudioManagerTest, TheSavedPieceComesBackAfterAnotherAndWithoutOneTheMusicStops) {
    // The progress record is shared by the whole game, so a saved piece left in it must not decide
    // the result.
    GameMain::Progress()._savedMusic.clear();
    AudioManager::PlayBgmByNumber(20);
    RunFrames(2);
    // The record holds the bare file name, with the number padded to three digits; the players'
    // names carry the folder prefix as well.
    EXPECT_EQ(GameMain::Progress()._currentMusic, "tune_020.sab");
    AudioManager::SaveCurrentBgm();
    AudioManager::PlayBgmByNumber(78);
    RunFrames(2);
    AudioManager::PlaySavedBgm();
    RunFrames(2);
    const auto& players = AudioManager::BgmPool()->Players();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players.front()->Name(), SoundNames::BgmFullName("tune_020.sab"));

    GameMain::Progress()._savedMusic.clear();
    EXPECT_EQ(AudioManager::PlaySavedBgm(), nullptr);
    // No frame has run yet, so the old player may still be in the pool and emptiness cannot be
    // asked for here. An empty name would give a player called by the prefix alone, so that is
    // what is looked for.
    EXPECT_TRUE(std::ranges::none_of(AudioManager::BgmPool()->Players(), [](const auto& player) {
        return player->Name() == SoundNames::BgmPathPrefix;
    })) << "no piece without a name is asked for";
    EXPECT_EQ(GameMain::Progress()._currentMusic, "");
    RunFrames(4);
    EXPECT_TRUE(AudioManager::BgmPool()->Players().empty());
}

// A play that restarts the game records each process apart; the parts are joined in order, and a part that is not a
// whole recording is refused rather than joined.
TEST_F(AudioManagerTest, RecordedPartsJoinInOrderAndABrokenPartIsRefused) {
    constexpr std::size_t kHeaderBytes = 44;
    const engine::TemporaryFolder folder;
    const auto path = [&](const char* name) { return (folder.Path() / name).string(); };
    AudioManager::PlayBgmByNumber(44);
    RunFrames(30);
    sound.WriteWav(path("first.wav"));
    sound.ClearSamples();
    // 20 frames against the first part's 30: parts of different length and content make a join in
    // the wrong order show up.
    RunFrames(20);
    sound.WriteWav(path("second.wav"));

    LockStepSound::JoinWavs({path("first.wav"), path("second.wav")}, path("whole.wav"));
    const engine::Bytes first = engine::ReadFile(path("first.wav")).value();
    const engine::Bytes second = engine::ReadFile(path("second.wav")).value();
    const engine::Bytes whole = engine::ReadFile(path("whole.wav")).value();
    // With 1000 and 600 bytes of samples the parts are 1044 and 644 bytes long, and the whole is
    // 1644, as the second header is left out.
    ASSERT_EQ(whole.size(), first.size() + second.size() - kHeaderBytes);
    engine::Bytes expected(first.begin(), first.begin() + kHeaderBytes);
    expected.insert(expected.end(), first.begin() + kHeaderBytes, first.end());
    expected.insert(expected.end(), second.begin() + kHeaderBytes, second.end());
    // Only the header's two sizes differ from the first part's: the rest of the file, and the data size.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(whole.size() - kHeaderBytes);
    // A WAV's first size counts what follows its own first 8 bytes: 1600 bytes of samples give
    // 1600 + 44 - 8 = 1636.
    const std::uint32_t restBytes = dataBytes + kHeaderBytes - 8;
    std::memcpy(expected.data() + 4, &restBytes, 4);
    std::memcpy(expected.data() + 40, &dataBytes, 4);
    EXPECT_EQ(whole, expected);

    engine::Bytes cut = second;
    // The header still promises the two bytes cut off here. The other broken parts are a file
    // shorter than a header and one that was never written.
    cut.resize(cut.size() - 2);
    ASSERT_TRUE(engine::ReplaceFile(path("cut.wav"), cut));
    ASSERT_TRUE(engine::ReplaceFile(path("short.wav"), engine::Bytes(10, 0)));
    for (const char* broken : {"cut.wav", "short.wav", "missing.wav"}) {
        EXPECT_THROW(LockStepSound::JoinWavs({path("first.wav"), path(broken)}, path("broken.wav")), std::runtime_error)
            << broken;
    }
}

// The music by number ------------------------------------------------------------------------------------------

class BgmControllerTest : public AudioManagerTest {
protected:
    // The base class's constructor has already initialized AudioManager when this runs.
    BgmControllerTest() { BgmController::Initialize(); }
};

TEST_F(BgmControllerTest, AFadeOutOfASecondFallsAFrameAtATimeAndThenStopsEverything) {
    BgmController::PlayByIndex(44);
    RunFrames(10);
    // A frame is 33 ms, so each update takes 3300 from 100000, the first one at once.
    BgmController::StartFade(1000);
    // 100000 - 3300 = 96700, and the percentage drops the fraction, which gives 96.
    EXPECT_EQ(BgmController::FadePercent(), 96);
    for (int update = 2; update <= 30; ++update) {
        BgmController::UpdateFade();
    }
    EXPECT_TRUE(BgmController::IsFading());
    // After 30 steps 100000 - 99000 = 1000 is left, still 1 percent, so the fade goes on. The next
    // step would pass zero, and that ends it.
    EXPECT_EQ(BgmController::FadePercent(), 1);
    EXPECT_FALSE(AudioManager::BgmPool()->Players().empty());
    BgmController::UpdateFade();
    EXPECT_FALSE(BgmController::IsFading());
    // The level returns to full when the fade ends, so that the next piece does not start silent.
    EXPECT_EQ(BgmController::FadePercent(), 100);
    RunFrames(3);
    EXPECT_TRUE(AudioManager::BgmPool()->Players().empty());
}

TEST_F(BgmControllerTest, AFadeInOfMinusOneIsAtOnceAndOneOfZeroNeverEnds) {
    BgmController::StartFade(-1);
    EXPECT_FALSE(BgmController::IsFading());
    EXPECT_EQ(BgmController::FadePercent(), 100);
    BgmController::StartFade(0);
    // More than three times the 31 updates that finish a fade of one second. Code that waits for a
    // fade of zero to end would wait until something else cancels it.
    for (int update = 0; update < 100; ++update) {
        BgmController::UpdateFade();
    }
    EXPECT_TRUE(BgmController::IsFading());
    EXPECT_EQ(BgmController::FadePercent(), 100);
}

TEST_F(BgmControllerTest, AskingForTheSamePieceSoonAfterCancelsTheFadeInsteadOfRestartingIt) {
    BgmController::RequestByNumber(20);
    RunFrames(2);
    const auto player = AudioManager::BgmPool()->Players().front();
    BgmController::StartFade(1000);
    BgmController::RequestByNumber(20);
    EXPECT_FALSE(BgmController::IsFading());
    RunFrames(2);
    // The player is compared, not its name: a restarted piece would have the same name but a new
    // player.
    EXPECT_EQ(AudioManager::BgmPool()->Players().front(), player);
}

TEST_F(BgmControllerTest, NumberTwoFiftyFiveIsSilence) {
    BgmController::PlayByIndex(44);
    RunFrames(5);
    BgmController::PlayByIndex(BgmController::NoMusic);
    // The number changes at once, while the player takes some frames to leave the pool.
    EXPECT_EQ(BgmController::CurrentMusic(), BgmController::NoMusic);
    RunFrames(3);
    EXPECT_TRUE(AudioManager::BgmPool()->Players().empty());
    TakePeak();
    RunFrames(3);
    EXPECT_EQ(TakePeak(), 0);
}

// Piece 42 has no name: it displaces the music with silence, and is no missing sound (the fixture fails on a
// reported error).
TEST_F(BgmControllerTest, TheNamelessPieceSilencesTheMusicAndIsNoMissingSound) {
    constexpr int kSilentPiece = 42;
    BgmController::PlayByIndex(44);
    RunFrames(5);
    BgmController::PlayByIndex(kSilentPiece);
    RunFrames(5);
    TakePeak();
    RunFrames(3);
    EXPECT_EQ(TakePeak(), 0);
}

TEST_F(BgmControllerTest, AnEffectOfACategoryThatDoesNotExistDoesNothing) {
    // The two calls differ only in the category, so that alone decides. The refused call must also
    // leave the channel free, or it would look busy with no effect playing.
    BgmController::PlaySeWithPriority(7, 17, 1);
    EXPECT_FALSE(BgmController::IsChannelBusy(BgmController::EffectChannel));
    BgmController::PlaySeWithPriority(1, 17, 1);
    EXPECT_TRUE(BgmController::IsChannelBusy(BgmController::EffectChannel));
}

}  // namespace
}  // namespace ember
