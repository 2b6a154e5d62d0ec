#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "sound_driver/control/facade.h"
#include "sound_driver/files/bank_writer.h"
#include "sound_driver/music/instrument.h"
#include "sound_driver/music_fixture.h"
#include "sound_driver/positional/zoht_lay.h"

namespace QARN::Sd::test {
namespace {

using Vesk::Music;
using Vesk::SYNC_TYPE;

constexpr std::int16_t kLoud = 8000;
/// Well above what a silent layer leaves, well below a loud one.
constexpr int kHeard = 1000;

// Frames of the mix up to and including block `blocks`.
constexpr int Frames(int blocks) {
    return blocks * ZOHT_BLOCK_FRAMES;
}

using MusicTest = MusicDriver;

TEST_F(MusicTest, AMusicBankPlaysLoopsAndFadesThroughTheSoundInterface) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)}));
    ASSERT_EQ(KindOf(music), HandleKind::Music);
    zohtSoundPlay(music, 0.0f, 0.0f);
    // Three bars: the one-bar section has looped twice and still sounds.
    std::vector<std::int16_t> mix = Run(3 * kBar / ZOHT_BLOCK_FRAMES);
    EXPECT_GT(std::abs(mix[mix.size() - 2]), kHeard);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 0);
    EXPECT_GE(zohtMusicGetJust(music).bar, 0);

    zohtSoundStop(music, 0.5f);
    mix = Run(60);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_NONE);
    EXPECT_EQ(mix.back(), 0);
}

// The destination's entry sample sounds at the sync point: a silent section gives way to a loud one on the bar line.
TEST_F(MusicTest, ASectionRequestedMidBarSoundsOnTheNextBarLine) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("calm", 4, {0}, 0), MusicSection("bold", 1, {1}, 1)},
                                                   {Level(4 * kBar, 0), Level(kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    std::vector<std::int16_t> mix = Run(70);
    zohtMusicSetNextSection(music, 1);
    const std::vector<std::int16_t> rest = Run(100);
    mix.insert(mix.end(), rest.begin(), rest.end());
    EXPECT_EQ(Onset(mix, kHeard), kBar);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
}

TEST_F(MusicTest, AMusicBanksIdFindsItsLiveMusic) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(2);
    // Bank 7, music 0.
    Driver::SoundController found;
    EXPECT_EQ(Driver::Zoht::GetSoundFromSoundID(found, MakeSoundId(7, 0)), ZOHT_OK);
    EXPECT_EQ(found.GetHandle(), music);
    Driver::SoundController none;
    EXPECT_EQ(Driver::Zoht::GetSoundFromSoundID(none, MakeSoundId(8, 0)), ZOHT_REFUSED);
    EXPECT_EQ(none.GetHandle(), 0u);
}

// A positional object on a music bank takes its distances and curve from the music's record.
TEST_F(MusicTest, AMusicBankGivesItsMusicsPositionalValues) {
    MusicBankContents contents = MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)});
    MAB_MUSIC_HEADER& header = contents.musics[0].header;
    header.param20 = 10.0f;
    header.param24 = 2.0f;
    header.param0C = 0.25f;
    header.param0B = 3;
    header.musicFlags = MAB_MUSIC_HEADER::kFixedVolume;
    const ZohtHandle bank = CreateBank(WriteMusicBank(contents));
    const Driver::BankController controller(bank);
    Driver::SOUNDPARAMETERS parameters;
    ASSERT_EQ(controller.GetSoundParameters(parameters, 0), ZOHT_OK);
    EXPECT_STREQ(parameters.name.data(), "piece");
    EXPECT_FLOAT_EQ(parameters.record.param1C, 10.0f);
    EXPECT_FLOAT_EQ(parameters.record.param2C, 2.0f);
    EXPECT_FLOAT_EQ(parameters.record.param28, 0.25f);
    EXPECT_EQ(parameters.record.param21, 3);
    EXPECT_EQ(parameters.record.soundFlags, SABSOUNDHEADER::kFixedVolume);
    EXPECT_EQ(controller.GetSoundParameters(parameters, 1), ZOHT_OUT_OF_RANGE);
    EXPECT_EQ(parameters.record.param1C, 0.0f);
}

// A positional object that plays a music passes the music's own orders on to the music it made.
TEST_F(MusicTest, APositionalObjectsMusicTakesItsOrdersThroughTheObject) {
    MusicBankContents contents =
        MusicBank({MusicSection("first", 1, {0}, 0), MusicSection("second", 1, {0}, 1)}, {Level(kBar, kLoud)});
    contents.musics[0].header.param20 = 10.0f;  // Heard up to ten away.
    contents.musics[0].header.param24 = 2.0f;
    const ZohtHandle bank = CreateBank(WriteMusicBank(contents));
    ASSERT_EQ(Lay::ZohtLay::Initialize({.numSoundObjects = 8, .numActions = 64}), ZOHT_OK);
    zohtLayListenerSetTransformation(false, 0, 0, 0, 0, 0, 1, 0, 1, 0);
    ZohtHandle object = 0;
    ASSERT_EQ(zohtLayCreateDynamicSoundObject(&object, bank, 0), ZOHT_OK);
    EXPECT_EQ(zohtMusicSetNextSection(object, 1), ZOHT_REFUSED) << "before it has made its music";
    zohtSoundSetPosition(object, false, 1.0f, 0.0f, 0.0f);
    ASSERT_EQ(zohtMusicPlayFrom(object, 0, 0, 0.0f, 0.0f), ZOHT_OK);
    const auto ticks = [](int count) {
        for (int tick = 0; tick < count; ++tick) {
            Lay::ZohtLay::Step(0.032f);
            zohtStepUpdate(0.0f);
            Render();
        }
    };
    ticks(4);
    EXPECT_EQ(zohtMusicGetSectionIndex(object), 0);
    EXPECT_EQ(zohtMusicSetNextSection(object, 1), ZOHT_OK);
    ticks(2);
    EXPECT_EQ(zohtMusicGetNextSectionIndex(object), 1);
    // Names, and a start on a beat, are for a music's own handle only.
    EXPECT_EQ(zohtMusicSetNextSectionByName(object, "first"), ZOHT_REFUSED);
    EXPECT_EQ(zohtMusicSyncToByName(object, "first", 0.0f), ZOHT_REFUSED);
    EXPECT_EQ(zohtMusicPlayFromTiming(object, 1, 0, 0, 0, 0, 0.0f), ZOHT_REFUSED);
    ticks(2);
    EXPECT_EQ(zohtMusicGetNextSectionIndex(object), 1);
    zohtLayRelease();
}

// An event starts a music of its ID by a start method, moves the live one on and ends it by an end method.
TEST_F(MusicTest, AnEventStartsAMusicByItsIdMovesItOnAndEndsIt) {
    ConfigContents config = MinimalConfig();
    const SoundId id = MakeSoundId(7, 0);
    const auto music = [](EventCode code, std::uint16_t value) {
        return EventCommand(code, EventMusicArguments{.soundId = MakeSoundId(7, 0), .value = value});
    };
    const std::vector<std::uint8_t> end = EventCommand(EventCode::End, std::uint32_t{0});
    config.events = {{.name = "begin", .commands = Join({music(EventCode::StartMusic, 1), end})},
                     {.name = "onward", .commands = Join({music(EventCode::NextMusicSection, 0), end})},
                     {.name = "finish", .commands = Join({music(EventCode::EndMusic, 0), end})}};
    Start(config);
    MusicBankContents contents = MusicBank({MusicSection("calm", 1, {0}, 0), MusicSection("bold", 1, {1}, 1)},
                                           {Level(kBar, kLoud), Level(kBar, kLoud)});
    contents.musics[0].startMethods = {{.section = 0}, {.section = 1}};
    contents.musics[0].endMethods = {{.kind = MAB_END_METHOD::Stop}};
    CreateBank(WriteMusicBank(contents));
    const auto live = [id] {
        Driver::SoundController found;
        Driver::Zoht::GetSoundFromSoundID(found, id);
        return found.GetHandle();
    };

    ASSERT_EQ(zohtCallEvent("begin"), ZOHT_OK);
    Run(4);
    ASSERT_NE(live(), 0U);
    EXPECT_EQ(zohtSoundGetState(live()), ZOHT_SOUND_PLAYING);
    EXPECT_EQ(zohtMusicGetSectionIndex(live()), 1) << "by its second start method";
    ASSERT_EQ(zohtCallEvent("onward"), ZOHT_OK);
    Run(1);
    EXPECT_EQ(zohtMusicGetNextSectionIndex(live()), 0);
    ASSERT_EQ(zohtCallEvent("finish"), ZOHT_OK);
    Run(4);
    EXPECT_EQ(live(), 0U) << "its end method stopped it";
}

// A sound's macro reaches the music that plays as well as the other sounds.
TEST_F(MusicTest, ASoundsMacroStopsTheMusicItsFilterKeeps) {
    ConfigContents config = MinimalConfig();
    const std::vector<CONFIGMACROCOMMAND> stopMusic = {
        {.command = MacroCode::FilterByCategory, .op = Comparison::Equal, .value = std::bit_cast<float>(int{kMusic})},
        {.command = MacroCode::StopFiltered, .mode = 1, .target = 0},
        {.command = MacroCode::End},
    };
    config.macros = {{}, stopMusic};
    Start(config);
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(4);
    ASSERT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
    BankContents effect = SimpleBank("hush", 2, kEffects, 64, PackPcm(std::vector<std::int16_t>(3200), 1, 32000));
    effect.sounds[0].header.playMacro = 1;
    Play(CreateBank(WriteBank(effect)));
    Run(4);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_NONE);
}

// A music's play length is the seconds its record keeps, which records older than version 10 lack.
TEST_F(MusicTest, AMusicAnswersThePlayLengthItsRecordKeeps) {
    struct Case {
        std::uint8_t version;
        float expected;
    };
    for (const Case& test : {Case{13, 12.5f}, Case{10, 12.5f}, Case{9, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(test.version));
        MusicBankContents contents = MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)});
        contents.musics[0].header.param4C = 12.5f;
        std::vector<std::uint8_t> bytes = WriteMusicBank(contents);
        // The music's name, "piece", follows its header padded to 16 bytes.
        const std::string name = "piece";
        const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        ASSERT_NE(at, bytes.end());
        constexpr std::size_t kPaddedHeader = (sizeof(MAB_MUSIC_HEADER) + 15) / 16 * 16;
        const std::size_t record = static_cast<std::size_t>(at - bytes.begin()) - kPaddedHeader;
        ASSERT_EQ(bytes[record], 13);
        bytes[record] = test.version;
        const ZohtHandle bank = CreateBank(bytes);
        ZohtHandle music = 0;
        ASSERT_EQ(zohtBankCreateSound(bank, &music, 0, 0), ZOHT_OK);
        float seconds = -1.0f;
        EXPECT_EQ(zohtSoundGetPlayLength(music, &seconds), ZOHT_OK);
        EXPECT_FLOAT_EQ(seconds, test.expected) << "before it plays";
        zohtSoundPlay(music, 0.0f, 0.0f);
        Run(4);
        seconds = -1.0f;
        EXPECT_EQ(zohtSoundGetPlayLength(music, &seconds), ZOHT_OK);
        EXPECT_FLOAT_EQ(seconds, test.expected) << "while it plays";
        Driver::SOUNDPARAMETERS parameters;
        ASSERT_EQ(Driver::BankController(bank).GetSoundParameters(parameters, 0), ZOHT_OK);
        EXPECT_FLOAT_EQ(parameters.record.playLength, test.expected);
        zohtSoundStop(music, 0.0f);
        Run(2);
        zohtBankDestroy(bank, false);
    }
}

// The play time counts in the current section; the transition time counts in the section being left while it fades.
TEST_F(MusicTest, PlayTimeAndTransitionTimeCountInTheirOwnSections) {
    constexpr float kSecond = static_cast<float>(ZOHT_SAMPLE_RATE);
    constexpr float kBlockSeconds = static_cast<float>(ZOHT_BLOCK_FRAMES) / kSecond;
    MusicBankContents contents = MusicBank({MusicSection("calm", 4, {0}, 0), MusicSection("bold", 1, {1}, 1)},
                                           {Level(4 * kBar, 1000), Level(kBar, kLoud)});
    contents.musics[0].sections[1].header.fadeOutTime = 1.0f;
    const ZohtHandle music = CreateMusic(contents);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(70);
    const float before = zohtMusicGetPlaySec(music);
    EXPECT_NEAR(before, 70 * kBlockSeconds, 2 * kBlockSeconds);
    EXPECT_EQ(zohtMusicGetTransitionPlaySec(music), 0.0f);

    // "bold" takes over on the bar line (two seconds in); "calm" then fades out over a second.
    zohtMusicSetNextSection(music, 1);
    Run(125 - 70 + 30);
    ASSERT_EQ(zohtMusicGetSectionIndex(music), 1);
    EXPECT_EQ(zohtMusicGetTransitionState(music), static_cast<int>(Music::TRANSITION_STATE::Swapped));
    const float inBold = zohtMusicGetPlaySec(music);
    EXPECT_NEAR(inBold, 30 * kBlockSeconds, 2 * kBlockSeconds);
    EXPECT_NEAR(zohtMusicGetTransitionPlaySec(music), static_cast<float>(kBar) / kSecond + inBold, 2 * kBlockSeconds);

    // Once the fade is done no transition runs.
    Run(static_cast<int>(1.5f / kBlockSeconds));
    EXPECT_EQ(zohtMusicGetTransitionState(music), static_cast<int>(Music::TRANSITION_STATE::Idle));
    EXPECT_EQ(zohtMusicGetTransitionPlaySec(music), 0.0f);
    EXPECT_GT(zohtMusicGetPlaySec(music), 0.0f);
    zohtSoundStop(music, 0.0f);
    Run(2);
    EXPECT_EQ(zohtMusicGetPlaySec(music), 0.0f);
}

TEST_F(MusicTest, RequestingTheCurrentSectionBeforeTheSyncPointCancelsTheMove) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("calm", 4, {0}, 0), MusicSection("bold", 1, {1}, 1)},
                                                   {Level(4 * kBar, 0), Level(kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(70);
    zohtMusicSetNextSection(music, 1);
    Run(5);
    EXPECT_EQ(zohtMusicGetNextSectionIndex(music), 1);
    zohtMusicSetNextSection(music, 0);
    const std::vector<std::int16_t> mix = Run(100);
    EXPECT_EQ(Onset(mix, kHeard), -1);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 0);
    EXPECT_EQ(zohtMusicGetNextSectionIndex(music), 0);
}

// A section whose default next section is another moves on at its end, with no request.
TEST_F(MusicTest, AnIntroductionGivesWayToItsNextSectionAtItsEnd) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("intro", 1, {0}, 1), MusicSection("loop", 2, {1}, 1)},
                                                   {Level(kBar, 0), Level(2 * kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    const std::vector<std::int16_t> mix = Run(200);
    EXPECT_EQ(Onset(mix, kHeard), kBar);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
    EXPECT_EQ(zohtMusicGetTransitionState(music), static_cast<int>(Music::TRANSITION_STATE::Idle));
}

// A music's zero-one curves read its own two slots by the reserved names; any other name is the driver's, and a name
// that the driver lacks is refused with the value 0.
TEST_F(MusicTest, AMusicReadsItsOwnSlotsByTheirReservedNamesAndRefusesANameTheDriverLacks) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("loop", 4, {0}, 0)}, {Level(4 * kBar, kLoud)}));
    ASSERT_EQ(zohtSoundSetZeroOne(music, 1, 0.25f, 0.0f), ZOHT_OK);
    Run(2);
    Music& piece = MusicOf(music);
    float value = -1.0f;
    EXPECT_EQ(piece.GetExternalParameter(value, "zeroone_slot1"), ZOHT_OK);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(piece.GetExternalParameter(value, "zeroone_slot0"), ZOHT_OK);
    EXPECT_FLOAT_EQ(value, 0.0f);
    value = -1.0f;
    EXPECT_EQ(piece.GetExternalParameter(value, "zeroone_slot2"), ZOHT_REFUSED);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

// At 120 beats a minute and 32000 Hz a beat is 16000 samples: the next beat lies the rest of the beat away, and a
// lead longer than that rest reaches the beat after.
TEST_F(MusicTest, TheDelayToASyncPointCountsFromNowPlusTheLead) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("loop", 4, {0}, 0)}, {Level(4 * kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(40);
    Music& piece = MusicOf(music);
    Vesk::SyncPointParam point;
    ASSERT_EQ(piece.CalcSampleDelay(point, SYNC_TYPE::EveryBeat, 0), ZOHT_OK);
    const int now = point.currentSample;
    const int nextBeat = (now / kBeat + 1) * kBeat;
    EXPECT_EQ(point.delay, nextBeat - now);
    EXPECT_EQ(point.targetSample, nextBeat);
    EXPECT_EQ(point.timing, (Vesk::Timing{0, static_cast<std::int8_t>(nextBeat / kBeat), 0}));

    ASSERT_EQ(piece.CalcSampleDelay(point, SYNC_TYPE::EveryBeat, nextBeat - now + 1), ZOHT_OK);
    EXPECT_EQ(point.targetSample, nextBeat + kBeat);

    ASSERT_EQ(piece.CalcSampleDelay(point, SYNC_TYPE::EveryBar, 0), ZOHT_OK);
    EXPECT_EQ(point.targetSample, kBar);
    // The end of a section that loops onto itself comes round again.
    ASSERT_EQ(piece.CalcSampleDelay(point, SYNC_TYPE::SectionEnd, 4 * kBar - now + 10), ZOHT_OK);
    EXPECT_EQ(point.targetSample, 8 * kBar);
}

TEST_F(MusicTest, ASectionThatDoesNotLoopHasNoSyncPointBeyondItsEnd) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("once", 1, {0}, -1)}, {Level(kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(20);
    Vesk::SyncPointParam point;
    EXPECT_EQ(MusicOf(music).CalcSampleDelay(point, SYNC_TYPE::SectionEnd, kBar), Music::kNoSyncPoint);
    EXPECT_EQ(MusicOf(music).CalcSampleDelay(point, SYNC_TYPE::EveryBar, kBar), Music::kNoSyncPoint);
    EXPECT_EQ(MusicOf(music).CalcSampleDelay(point, SYNC_TYPE::None, 0), ZOHT_REFUSED);
}

MusicBankContents TwoModes(float blendBeats) {
    MabModeContents quiet{.name = "quiet", .layerVolumes = {{0.0f, 1.0f}}};
    MabModeContents full{.name = "full", .layerVolumes = {{1.0f, 1.0f}}};
    const MAB_MODE_TRANSITION_PARAM transition{
        .syncType = 7, .timeUnit = static_cast<std::uint8_t>(Vesk::TIME_UNIT_TYPE::Beats), .blendTime = blendBeats};
    quiet.transitions = {transition};
    full.transitions = {transition};
    return MusicBank({MusicSection("loop", 4, {0, 1}, 0)}, {Level(4 * kBar, kLoud), Level(4 * kBar, 0)}, {quiet, full});
}

// A blend of two beats lasts a second of music, and so twice as long in real time at half the pitch.
TEST_F(MusicTest, AModeBlendRunsAtTheMusicsPlaybackRate) {
    for (const float pitch : {1.0f, 0.5f}) {
        Start();
        const ZohtHandle music = CreateMusic(TwoModes(2.0f));
        zohtSoundSetPitch(music, pitch, 0.0f);
        zohtSoundPlay(music, 0.0f, 0.0f);
        Run(10);
        ASSERT_EQ(zohtMusicSetModeByName(music, "full"), ZOHT_OK);
        Run(1);
        EXPECT_EQ(zohtMusicGetModeState(music), static_cast<int>(Music::MODE_STATE::SwitchScheduled));
        int blending = 0;
        for (int pass = 0; pass < 2000 && zohtMusicGetModeState(music) != 1; ++pass) {
            Run(1);
            blending += zohtMusicGetModeState(music) == static_cast<int>(Music::MODE_STATE::Blending) ? 1 : 0;
        }
        EXPECT_NEAR(blending * 0.01f, 1.0f / pitch, 0.03f) << "at pitch " << pitch;
        EXPECT_EQ(zohtMusicGetModeIndex(music), 1);
        EXPECT_FLOAT_EQ(MusicOf(music).GetLayerVolume(0), 1.0f);
        zohtRelease();
    }
}

TEST_F(MusicTest, ASwitchWithoutABlendHappensAtTheSyncPointToWithinABlock) {
    const ZohtHandle music = CreateMusic(TwoModes(0.0f));
    zohtSoundPlay(music, 0.0f, 0.0f);
    std::vector<std::int16_t> mix = Run(30);
    EXPECT_EQ(zohtMusicSetMode(music, 1), ZOHT_OK);
    const std::vector<std::int16_t> rest = Run(200);
    mix.insert(mix.end(), rest.begin(), rest.end());
    const int onset = Onset(mix, kHeard);
    EXPECT_GE(onset, kBar);
    EXPECT_LE(onset, kBar + 2 * ZOHT_BLOCK_FRAMES);
    EXPECT_EQ(zohtMusicGetModeState(music), static_cast<int>(Music::MODE_STATE::Stable));
}

TEST_F(MusicTest, BlendModeHoldsAMixtureUntilTheNextRequest) {
    const ZohtHandle music = CreateMusic(TwoModes(2.0f));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(10);
    EXPECT_EQ(zohtMusicBlendMode(music, 1, 0.5f, 1.0f), ZOHT_OK);
    Run(150);
    EXPECT_EQ(zohtMusicGetModeState(music), static_cast<int>(Music::MODE_STATE::Mixed));
    EXPECT_FLOAT_EQ(MusicOf(music).GetLayerVolume(0), 0.5f);
    // A later switch back blends from the mixture.
    EXPECT_EQ(zohtMusicSetMode(music, 0), ZOHT_OK);
    Run(1);
    EXPECT_EQ(zohtMusicGetModeState(music), static_cast<int>(Music::MODE_STATE::SwitchScheduled));
}

TEST_F(MusicTest, SetModeToTheModeInForceChangesNothing) {
    const ZohtHandle music = CreateMusic(TwoModes(2.0f));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(10);
    EXPECT_EQ(zohtMusicSetMode(music, 0), ZOHT_OK);
    Run(1);
    EXPECT_EQ(zohtMusicGetModeState(music), static_cast<int>(Music::MODE_STATE::Stable));
    EXPECT_EQ(zohtMusicSetModeByName(music, "loud"), ZOHT_NAME_NOT_FOUND);
}

TEST_F(MusicTest, SuspensionsNestAndAStopWhileSuspendedEndsAtOnce) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(5);
    zohtSoundSuspend(music, 0.0f);
    zohtSoundSuspend(music, 0.0f);
    Run(2);
    EXPECT_EQ(Run(1).back(), 0);
    zohtSoundResume(music, 0.0f);
    Run(2);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_SUSPENDED);
    zohtSoundResume(music, 0.0f);
    Run(2);
    EXPECT_GT(std::abs(Run(1).back()), kHeard);

    zohtSoundSuspend(music, 0.0f);
    zohtSoundStop(music, 2.0f);
    Run(2);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_NONE);
}

// A music with its own suspend fade comes back as long after a resume as its suspension took to fade; suspended
// again while it is still silent, it holds that silence where it had got to and is silent at once.
TEST_F(MusicTest, ASuspensionWhileStillComingBackHoldsTheSilenceWhereItHadGotTo) {
    MusicBankContents contents = MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)});
    contents.musics[0].header.musicFlags |= MAB_MUSIC_HEADER::kOwnSuspendFade;
    const ZohtHandle music = CreateMusic(contents);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(5);
    const auto blocksUntilHeard = [] {
        int blocks = 0;
        while (blocks < 60 && std::abs(Run(1).back()) <= kHeard) {
            ++blocks;
        }
        return blocks;
    };
    zohtSoundSuspend(music, 0.2f);
    Run(20);
    ASSERT_EQ(zohtSoundGetState(music), ZOHT_SOUND_SUSPENDED);
    zohtSoundResume(music, 0.0f);
    const int wholeSilence = blocksUntilHeard();
    ASSERT_LT(wholeSilence, 60);

    zohtSoundSuspend(music, 0.2f);
    Run(20);
    zohtSoundResume(music, 0.0f);
    Run(6);  // 0.096 of its 0.2 seconds of silence have gone.
    zohtSoundSuspend(music, 0.2f);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_SUSPENDED) << "at once";
    Run(20);
    zohtSoundResume(music, 0.0f);
    const int restOfTheSilence = blocksUntilHeard();
    EXPECT_GE(restOfTheSilence, wholeSilence - 7);
    EXPECT_LE(restOfTheSilence, wholeSilence - 5);
}

TEST_F(MusicTest, TheMusicPoolRefusesOneTooManyWithAZeroHandle) {
    const std::vector<std::uint8_t> bytes =
        WriteMusicBank(MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)}));
    const ZohtHandle bank = CreateBank(bytes);
    ZohtHandle music = 0;
    for (int count = 0; count < 32; ++count) {
        ASSERT_EQ(zohtBankCreateSound(bank, &music, 0, 0), ZOHT_OK);
    }
    EXPECT_EQ(zohtBankCreateSound(bank, &music, 0, 0), ZOHT_REFUSED);
    EXPECT_EQ(music, 0U);
}

TEST_F(MusicTest, ARecordTooOldToPlayIsRefused) {
    MusicBankContents contents = MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)});
    std::vector<std::uint8_t> bytes = WriteMusicBank(contents);
    // A mode's version is its first byte, and its name follows its 32-byte header.
    const std::string name = "plain";
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    const std::size_t header = static_cast<std::size_t>(at - bytes.begin()) - sizeof(MAB_MODE_HEADER);
    ASSERT_EQ(bytes[header], 3);
    bytes[header] = 1;
    const ZohtHandle bank = CreateBank(bytes);
    ZohtHandle music = 0;
    EXPECT_EQ(zohtBankCreateSound(bank, &music, 0, 0), Music::kRecordTooOld);
    EXPECT_EQ(music, 0U);
}

TEST_F(MusicTest, QueriesOfAHandleThatNamesNoMusicGiveTheirDefaults) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)}));
    const ZohtHandle stale = music + (ZohtHandle{1} << 32);
    const ZohtMusicTiming just = zohtMusicGetJust(stale);
    EXPECT_EQ(just.bar, -1);
    EXPECT_EQ(just.beat, -1);
    EXPECT_EQ(just.unit, -1);
    EXPECT_EQ(zohtGetNumSections(stale), -1);
    EXPECT_EQ(zohtGetNumSections(music), 1);
    EXPECT_EQ(zohtGetNumModes(music), 1);
    std::array<char, ZOHT_NAME_SIZE> name{'x'};
    EXPECT_EQ(zohtGetSectionName(music, name.data(), 0), ZOHT_OK);
    EXPECT_STREQ(name.data(), "loop");
    EXPECT_EQ(zohtGetSectionName(music, name.data(), 5), ZOHT_OK);
    EXPECT_STREQ(name.data(), "");
    EXPECT_EQ(zohtGetModeName(stale, name.data(), 0), ZOHT_REFUSED);
    EXPECT_EQ(zohtMusicSetNextSectionByName(music, "nowhere"), ZOHT_NAME_NOT_FOUND);
}

TEST_F(MusicTest, DestroyingTheBankEndsItsMusic) {
    const std::vector<std::uint8_t> bytes =
        WriteMusicBank(MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)}));
    const ZohtHandle bank = CreateBank(bytes);
    ZohtHandle music = 0;
    zohtBankCreateSound(bank, &music, 0, 0);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(5);
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    EXPECT_FALSE(zohtBankIsValid(bank));
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_NONE);
}

// Sections "calm" (4 bars, silent, loops), "bold" (1 bar, loud, loops), and "bridge" (1 bar, half loud) that forces a
// move through "bold" first.
MusicBankContents ThreeSections() {
    MabSectionContents bridge = MusicSection("bridge", 1, {2}, 2);
    bridge.header.forcedNextSection = 1;
    return MusicBank({MusicSection("calm", 4, {0}, 0), MusicSection("bold", 1, {1}, 1), bridge},
                     {Level(4 * kBar, 0), Level(kBar, kLoud), Level(kBar, kLoud / 2)});
}

TEST_F(MusicTest, ASecondRequestDuringATransitionFollowsItWithAFreshSyncPoint) {
    MusicBankContents contents = ThreeSections();
    contents.musics[0].sections[2].header.forcedNextSection = -1;
    const ZohtHandle music = CreateMusic(contents);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(70);
    zohtMusicSetNextSection(music, 1);
    // Just past the bar line the move to "bold" is still being swapped; the request for "bridge" waits for it.
    Run(60);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
    zohtMusicSetNextSection(music, 2);
    Run(2);
    EXPECT_EQ(zohtMusicGetNextSectionIndex(music), 2);
    Run(150);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 2);
}

TEST_F(MusicTest, AForcedNextSectionPlaysBeforeTheOneRequested) {
    const ZohtHandle music = CreateMusic(ThreeSections());
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(70);
    // "bridge" forces "bold" first; the bridge follows at the end of "bold".
    zohtMusicSetNextSectionByName(music, "bridge");
    Run(80);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
    EXPECT_EQ(zohtMusicGetNextSectionIndex(music), 2);
    Run(130);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 2);
}

TEST_F(MusicTest, JumpToMovesAsSoonAsTheDestinationCanStart) {
    const ZohtHandle music = CreateMusic(ThreeSections());
    zohtSoundPlay(music, 0.0f, 0.0f);
    std::vector<std::int16_t> mix = Run(20);
    zohtMusicJumpTo(music, 1, 0, 2, 0);
    const std::vector<std::int16_t> rest = Run(20);
    mix.insert(mix.end(), rest.begin(), rest.end());
    const int onset = Onset(mix, kHeard);
    EXPECT_GE(onset, Frames(20));
    EXPECT_LE(onset, Frames(22));
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
}

// The destination takes over at the next bar line of "calm" after the fade's lead, fading in over the fade before it,
// and at the same place in its own bar: one-bar "bold" folds the bar into its loop.
TEST_F(MusicTest, SyncToCrossFadesIntoTheSamePlaceOfTheDestination) {
    const ZohtHandle music = CreateMusic(ThreeSections());
    zohtSoundPlay(music, 0.0f, 0.0f);
    std::vector<std::int16_t> mix = Run(kBar / ZOHT_BLOCK_FRAMES + 10);
    ASSERT_EQ(zohtMusicGetJust(music).bar, 1);
    zohtMusicSyncTo(music, 1, 0.25f);
    const std::vector<std::int16_t> rest = Run(200);
    mix.insert(mix.end(), rest.begin(), rest.end());
    constexpr int kFade = ZOHT_SAMPLE_RATE / 4;
    const int onset = Onset(mix, 0);
    EXPECT_GE(onset, 2 * kBar - kFade);
    EXPECT_LE(onset, 2 * kBar - kFade + 2 * ZOHT_BLOCK_FRAMES);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
    // 200 blocks after the request the beat of "bold" is the beat that "calm" would have reached.
    const int calmBeat = (static_cast<int>(mix.size() / ZOHT_CHANNELS) % kBar) / kBeat;
    EXPECT_EQ(zohtMusicGetJust(music).beat, calmBeat);
}

TEST_F(MusicTest, TheEndTimingOfASectionThatDoesNotLoopIsRefused) {
    MusicBankContents contents = ThreeSections();
    contents.musics[0].sections[1].header.nextSection = -1;
    const ZohtHandle music = CreateMusic(contents);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(5);
    Music& piece = MusicOf(music);
    EXPECT_EQ(piece.SetNextSectionAndTiming(1, {1, 0, 0}, 0.0f, 0.0f, false), ZOHT_REFUSED);
    EXPECT_EQ(piece.SetNextSectionAndTiming(2, {1, 0, 0}, 0.0f, 0.0f, false), ZOHT_OK);
}

TEST_F(MusicTest, ANextMusicTakesOverAtTheSyncPointAndTheFirstOneEnds) {
    const std::vector<std::uint8_t> bytes = WriteMusicBank(ThreeSections());
    const ZohtHandle bank = CreateBank(bytes);
    ZohtHandle first = 0;
    ZohtHandle second = 0;
    zohtBankCreateSound(bank, &first, 0, 0);
    zohtBankCreateSound(bank, &second, 0, 0);
    zohtSoundPlay(first, 0.0f, 0.0f);
    std::vector<std::int16_t> mix = Run(70);
    zohtMusicSetNextMusic(first, second, 1, 0);
    const std::vector<std::int16_t> rest = Run(100);
    mix.insert(mix.end(), rest.begin(), rest.end());
    EXPECT_EQ(Onset(mix, kHeard), kBar);
    EXPECT_EQ(zohtSoundGetState(first), ZOHT_SOUND_NONE);
    EXPECT_EQ(zohtSoundGetState(second), ZOHT_SOUND_PLAYING);
    EXPECT_EQ(zohtMusicGetSectionIndex(second), 1);
}

// A music whose move to another waits for its own section change finds, by the time it would hand over, that the other
// one has been started already: by the caller, or by a second music that named the same one. It lets it go and plays
// on; starting it again would leave the voices it was playing sounding with no owner.
TEST_F(MusicTest, ANextMusicStartedWhileTheMoveToItWaitsIsLetGo) {
    Start(MinimalConfig(3));
    const std::vector<std::uint8_t> bytes = WriteMusicBank(ThreeSections());
    const ZohtHandle bank = CreateBank(bytes);
    struct Case {
        const char* startedBy;
        bool byAnotherMusic;
    };
    for (const Case& row : {Case{"the caller", false}, Case{"another music", true}}) {
        SCOPED_TRACE(row.startedBy);
        ZohtHandle waiting = 0;
        ZohtHandle next = 0;
        ZohtHandle other = 0;
        zohtBankCreateSound(bank, &waiting, 0, 0);
        zohtBankCreateSound(bank, &next, 0, 0);
        zohtBankCreateSound(bank, &other, 0, 0);
        zohtSoundPlay(waiting, 0.0f, 0.0f);
        zohtSoundPlay(other, 0.0f, 0.0f);
        Run(70);
        zohtMusicSetNextSection(waiting, 1);
        // On the bar line, while the move to "bold" is swapped, the move to the next music is put off.
        const int swapped = static_cast<int>(Music::TRANSITION_STATE::Swapped);
        for (int block = 0; block < 100 && zohtMusicGetTransitionState(waiting) != swapped; ++block) {
            Run(1);
        }
        ASSERT_EQ(zohtMusicGetTransitionState(waiting), swapped);
        ASSERT_EQ(MusicOf(waiting).SetNextMusic(next, 1, 0), ZOHT_OK);
        if (row.byAnotherMusic) {
            ASSERT_EQ(MusicOf(other).SetNextMusic(next, 1, 0), ZOHT_OK);
        } else {
            ASSERT_EQ(MusicOf(next).PlayFrom(1, 0, 0.0f, 0.0), ZOHT_OK);
        }
        Run(3 * kBar / ZOHT_BLOCK_FRAMES);
        EXPECT_EQ(zohtSoundGetState(waiting), ZOHT_SOUND_PLAYING);
        EXPECT_EQ(zohtMusicGetSectionIndex(waiting), 1);
        EXPECT_EQ(zohtMusicGetTransitionState(waiting), static_cast<int>(Music::TRANSITION_STATE::Idle));
        ASSERT_EQ(zohtSoundGetState(next), ZOHT_SOUND_PLAYING);
        EXPECT_NE(MusicOf(next).GetVoiceAt(0), nullptr);
        EXPECT_EQ(MusicOf(next).GetVoiceAt(1), nullptr) << "one layer, one voice";
        // Once every music is stopped nothing is left sounding.
        for (const ZohtHandle music : {waiting, next, other}) {
            zohtSoundStop(music, 0.0f);
        }
        const std::vector<std::int16_t> after = Run(4);
        EXPECT_TRUE(std::ranges::all_of(after, [](std::int16_t sample) { return sample == 0; }));
    }
}

// A next music named with a section its record lacks cannot start. The move to it, put off while "bold" is swapped
// in, fails once "bold" is in; the music lets it go and plays on into the section that follows "bold".
TEST_F(MusicTest, ANextMusicThatCannotStartIsLetGoAndTheMusicGoesOnWithItsOwnSections) {
    MusicBankContents contents = ThreeSections();
    contents.musics[0].sections[1].header.nextSection = 2;
    contents.musics[0].sections[2].header.forcedNextSection = -1;
    const std::vector<std::uint8_t> bytes = WriteMusicBank(contents);
    const ZohtHandle bank = CreateBank(bytes);
    ZohtHandle music = 0;
    ZohtHandle next = 0;
    zohtBankCreateSound(bank, &music, 0, 0);
    zohtBankCreateSound(bank, &next, 0, 0);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(70);
    zohtMusicSetNextSection(music, 1);
    const int swapped = static_cast<int>(Music::TRANSITION_STATE::Swapped);
    for (int block = 0; block < 100 && zohtMusicGetTransitionState(music) != swapped; ++block) {
        Run(1);
    }
    ASSERT_EQ(zohtMusicGetTransitionState(music), swapped);
    constexpr int kNoSuchSection = 7;
    ASSERT_EQ(MusicOf(music).SetNextMusic(next, kNoSuchSection, 0), ZOHT_OK);
    Run(kBar / ZOHT_BLOCK_FRAMES / 2);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
    Run(kBar / ZOHT_BLOCK_FRAMES);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 2);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
    EXPECT_NE(zohtSoundGetState(next), ZOHT_SOUND_PLAYING);
}

// "calm" moves on to "bold" at its end by itself, "bold" to "bridge". A next music that cannot start, or that has no
// sync point in the section playing, is let go, whether it is named while the move to "bold" is scheduled (the move is
// dropped for it) or taken up once "bold" is in; the music then goes on with its own sections and is heard.
TEST_F(MusicTest, ANextMusicThatCannotBeHandedOverToLeavesTheMusicItsOwnSections) {
    constexpr int kNoSuchSection = 7;
    constexpr int kNoSync = static_cast<int>(SYNC_TYPE::None);
    struct Case {
        const char* what;
        bool whileSwapped;
        int nextMusicSection;
        int sectionWithoutSync;
        int sectionInTheFifthBar;
    };
    for (const Case& row : {Case{"scheduled, cannot start", false, kNoSuchSection, -1, 1},
                            Case{"scheduled, no sync point in calm", false, 1, 0, 1},
                            Case{"taken up in bold, no sync point in bold", true, 1, 1, 2}}) {
        SCOPED_TRACE(row.what);
        MusicBankContents contents = ThreeSections();
        contents.musics[0].sections[0].header.nextSection = 1;
        contents.musics[0].sections[1].header.nextSection = 2;
        contents.musics[0].sections[2].header.forcedNextSection = -1;
        if (row.sectionWithoutSync >= 0) {
            contents.musics[0].sections[row.sectionWithoutSync].header.syncType = kNoSync;
        }
        const ZohtHandle bank = CreateBank(WriteMusicBank(contents));
        ZohtHandle music = 0;
        ZohtHandle next = 0;
        zohtBankCreateSound(bank, &music, 0, 0);
        zohtBankCreateSound(bank, &next, 0, 0);
        zohtSoundPlay(music, 0.0f, 0.0f);
        int blocks = 70;
        Run(blocks);
        if (row.whileSwapped) {
            zohtMusicSetNextSection(music, 1);
            const int swapped = static_cast<int>(Music::TRANSITION_STATE::Swapped);
            for (; blocks < 400 && zohtMusicGetTransitionState(music) != swapped; ++blocks) {
                Run(1);
            }
            ASSERT_EQ(zohtMusicGetTransitionState(music), swapped);
        } else {
            ASSERT_EQ(zohtMusicGetTransitionState(music), static_cast<int>(Music::TRANSITION_STATE::Scheduled));
        }
        MusicOf(music).SetNextMusic(next, row.nextMusicSection, 0);
        Run(9 * kBar / 2 / ZOHT_BLOCK_FRAMES - blocks);
        EXPECT_EQ(zohtMusicGetSectionIndex(music), row.sectionInTheFifthBar);
        EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
        EXPECT_NE(Onset(Run(4), kHeard), -1);
        EXPECT_NE(zohtSoundGetState(next), ZOHT_SOUND_PLAYING);
        zohtSoundStop(music, 0.0f);
        zohtSoundStop(next, 0.0f);
        Run(2);
    }
}

// A move into a section that has nothing to sound from where it would start (it has no layers, or each of its layers
// is over by then) is refused, and the music stays in its own section and is still heard. A move that went ahead would
// have no position to reach its entry by: it would stand still for good, or swap at once into silence.
TEST_F(MusicTest, AMoveIntoASectionWithNothingToSoundFromItsStartIsRefused) {
    struct Case {
        const char* what;
        bool noLayers;
        Vesk::Timing start;
    };
    for (const Case& row : {Case{"no layers", true, {0, 0, 0}}, Case{"every layer over by then", false, {2, 0, 0}}}) {
        SCOPED_TRACE(row.what);
        MusicBankContents contents = ThreeSections();
        contents.materials[0] = Level(4 * kBar, kLoud);
        MabSectionContents& bold = contents.musics[0].sections[1];
        if (row.noLayers) {
            bold.layers.clear();
        } else {
            bold.layers[0].loopKind = MAB_LAYER_HEADER::OneShot;
        }
        const ZohtHandle music = CreateMusic(contents);
        zohtSoundPlay(music, 0.0f, 0.0f);
        constexpr int kBlocks = 20;
        Run(kBlocks);
        EXPECT_EQ(MusicOf(music).JumpTo(1, row.start), ZOHT_REFUSED);
        Run(5 * kBar / ZOHT_BLOCK_FRAMES - kBlocks);
        EXPECT_EQ(zohtMusicGetTransitionState(music), static_cast<int>(Music::TRANSITION_STATE::Idle));
        EXPECT_EQ(zohtMusicGetSectionIndex(music), 0);
        EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
        EXPECT_NE(Onset(Run(4), kHeard), -1) << "in the fifth bar, \"calm\" has come round its loop";
        zohtSoundStop(music, 0.0f);
        Run(2);
    }
}

/// Counts what a music tells.
struct Notices : Driver::MusicCallback {
    void OnPlay(void*) override { ++plays; }
    void OnRelease(void*) override { ++releases; }
    void OnSectionChanged(int section, void*) override { sections.push_back(section); }
    void OnTiming(std::uint32_t timing, void*) override { timings.push_back(Vesk::Timing::FromWord(timing)); }

    int plays = 0;
    int releases = 0;
    std::vector<int> sections;
    std::vector<Vesk::Timing> timings;
};

TEST_F(MusicTest, ARegisteredCallbackHearsEveryBarAndEverySectionChange) {
    const std::vector<std::uint8_t> bytes = WriteMusicBank(ThreeSections());
    const ZohtHandle bank = CreateBank(bytes);
    Notices notices;
    ZohtHandle music = 0;
    ASSERT_EQ(Vesk::MusicManager::CreateMusic(music, bank, 0, &notices, nullptr, SOUNDPORTTYPES::Default), ZOHT_OK);
    for (int registration = 0; registration < Music::kMaxTimingCallbacks; ++registration) {
        EXPECT_EQ(MusicOf(music).RegisterCallback(SYNC_TYPE::EveryBar, nullptr), registration);
    }
    EXPECT_EQ(MusicOf(music).RegisterCallback(SYNC_TYPE::EveryBar, nullptr), -1);
    for (int registration = 1; registration < Music::kMaxTimingCallbacks; ++registration) {
        EXPECT_EQ(MusicOf(music).UnregisterCallback(registration), ZOHT_OK);
    }
    EXPECT_EQ(MusicOf(music).UnregisterCallback(3), ZOHT_REFUSED);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(3 * kBar / ZOHT_BLOCK_FRAMES + 5);
    zohtMusicSetNextSection(music, 1);
    Run(kBar / ZOHT_BLOCK_FRAMES + 10);
    EXPECT_EQ(notices.plays, 1);
    EXPECT_EQ(notices.sections, std::vector<int>{1});
    ASSERT_GE(notices.timings.size(), 5u);
    // The first is the start of bar 0.
    for (int bar = 0; bar < 4; ++bar) {
        EXPECT_EQ(notices.timings[bar], (Vesk::Timing{static_cast<std::int16_t>(bar), 0, 0}));
    }
    zohtSoundStop(music, 0.0f);
    Run(2);
    EXPECT_EQ(notices.releases, 1);
}

// Only a music whose record asks for pitch-preserving speed gives its voices the granular shifter; its speed then
// reaches the voices' pitch, and the shifter takes the pitch back.
TEST_F(MusicTest, PitchPreservingSpeedIsForMusicThatAsksForIt) {
    MusicBankContents granular = MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)});
    granular.musics[0].header.musicFlags = MAB_MUSIC_HEADER::kGranular;
    const ZohtHandle plain = CreateMusic(MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)}));
    const ZohtHandle music = CreateMusic(granular);
    zohtSoundPlay(plain, 0.0f, 0.0f);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(3);
    MusicOf(music).SetEnableGranular(true);
    MusicOf(music).SetGranularSpeed(0.5f, 0.0f);
    Run(3);
    EXPECT_FLOAT_EQ(MusicOf(music).GetPitch(), 0.5f);
    EXPECT_EQ(MusicOf(music).GetVoiceAt(0)->EnableGranular(true), ZOHT_OK);
    EXPECT_EQ(MusicOf(plain).GetVoiceAt(0)->EnableGranular(true), ZOHT_REFUSED);
    MusicOf(plain).SetGranularSpeed(0.5f, 0.0f);
    Run(1);
    EXPECT_FLOAT_EQ(MusicOf(plain).GetPitch(), 1.0f);
}

TEST_F(MusicTest, AVoiceClampsWhatIsOutOfRangeAndOnceFinishedTakesOnlyItsSendVolumes) {
    const ZohtHandle music = CreateMusic(MusicBank({MusicSection("loop", 1, {0}, 0)}, {Level(kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(3);
    Driver::Voice* voice = MusicOf(music).GetVoiceAt(0);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->SetVolume(1.5f), ZOHT_OK);
    EXPECT_EQ(voice->SetVolume(std::nanf("")), ZOHT_REFUSED);
    EXPECT_EQ(voice->SetPitch(0.0f), ZOHT_OK);
    EXPECT_EQ(voice->Play(), ZOHT_REFUSED) << "it plays already";
    voice->Stop();
    ASSERT_TRUE(voice->IsFinished());
    EXPECT_EQ(voice->SetVolume(0.5f), ZOHT_REFUSED);
    EXPECT_EQ(voice->SetPitch(1.0f), ZOHT_REFUSED);
    EXPECT_EQ(voice->SetMainOutputVolume(0.5f), ZOHT_OK);
    EXPECT_EQ(voice->SetAuxSendVolume(kMaxAuxSends, 0.5f), ZOHT_REFUSED) << "a send that it does not have";
}

// A reverb end raises the send to its bus to full on the sync point, then lets the music fade out and end.
TEST_F(MusicTest, AReverbEndSendsInFullOnTheSyncPointAndThenStops) {
    MusicBankContents contents = MusicBank({MusicSection("loop", 4, {0}, 0)}, {Level(4 * kBar, kLoud)});
    MAB_MUSIC_HEADER& header = contents.musics[0].header;
    header.auxSendCount = 1;
    header.auxSendBus = {0, -2, -2, -2};
    header.auxSendVolume = {0.0f};
    contents.musics[0].endMethods.push_back(
        {.kind = MAB_END_METHOD::ReverbEnd, .value16 = 0.1f, .value20 = 0.2f, .bus = 1});
    contents.musics[0].endMethods.push_back({.kind = MAB_END_METHOD::ReverbEnd, .bus = 2});
    const ZohtHandle music = CreateMusic(contents);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(20);
    EXPECT_EQ(MusicOf(music).End(1), ZOHT_REFUSED) << "bus 2 is beyond the music's one send";
    EXPECT_EQ(MusicOf(music).End(0), ZOHT_OK);
    EXPECT_EQ(MusicOf(music).End(0), ZOHT_REFUSED) << "one is already under way";
    EXPECT_EQ(MusicOf(music).End(2), ZOHT_REFUSED);
    // The bar line lies 105 blocks of the mix ahead; the send rises over the tenth of a second before it.
    Run(95);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
    Run(60);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_NONE);
}

// The send of a reverb end follows the music's own volume: at half volume the wet path at full send adds half of
// what the dry path gives, where a send taken as it stands would double the music.
TEST_F(MusicTest, AReverbEndsSendFollowsTheMusicsVolume) {
    MusicBankContents contents = MusicBank({MusicSection("loop", 4, {0}, 0)}, {Level(4 * kBar, kLoud)});
    MAB_MUSIC_HEADER& header = contents.musics[0].header;
    header.auxSendCount = 1;
    header.auxSendBus = {0, -2, -2, -2};
    header.auxSendVolume = {0.0f};
    contents.musics[0].endMethods.push_back(
        {.kind = MAB_END_METHOD::ReverbEnd, .value16 = 0.1f, .value20 = 0.2f, .bus = 1});
    const ZohtHandle music = CreateMusic(contents);
    zohtSoundSetVolume(music, 0.5f, 0.0f);
    zohtSoundPlay(music, 0.0f, 0.0f);
    const std::vector<std::int16_t> dry = Run(20);
    const int before = std::abs(dry[dry.size() - 2]);
    ASSERT_GT(before, kHeard);
    ASSERT_EQ(MusicOf(music).End(0), ZOHT_OK);
    const std::vector<std::int16_t> rest = Run(160);
    int loudest = 0;
    for (std::size_t index = 0; index < rest.size(); index += 2) {
        loudest = std::max(loudest, std::abs(static_cast<int>(rest[index])));
    }
    EXPECT_NEAR(static_cast<double>(loudest) / before, 1.5, 0.05) << loudest << " " << before;
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_NONE);
}

// Automation points bring a section's volume to their levels as the position passes them.
TEST_F(MusicTest, VolumeAutomationFollowsThePosition) {
    MabSectionContents section = MusicSection("loop", 4, {0}, 0);
    section.volumeAutomation.push_back({.targetVolume = 0.25f, .duration = 0.0f, .startSample = kBar});
    const ZohtHandle music = CreateMusic(MusicBank({section}, {Level(4 * kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    const std::vector<std::int16_t> mix = Run(2 * kBar / ZOHT_BLOCK_FRAMES);
    const int before = std::abs(mix[2 * (kBar / 2)]);
    const int after = std::abs(mix[2 * (kBar + kBar / 2)]);
    EXPECT_GT(before, kHeard);
    EXPECT_NEAR(after, before / 4, 2);
}

// A section without automation points plays at its own level, whatever the sections before it brought theirs to.
TEST_F(MusicTest, ASectionWithoutAutomationPlaysAtItsOwnLevelAfterOnesThatHadIt) {
    MabSectionContents quiet = MusicSection("quiet", 1, {0}, 0);
    quiet.volumeAutomation.push_back({.targetVolume = 0.25f, .duration = 0.0f, .startSample = kBar / 8});
    const ZohtHandle music =
        CreateMusic(MusicBank({quiet, MusicSection("plain", 1, {1}, 1), MusicSection("other", 1, {2}, 2)},
                              {Level(kBar, kLoud), Level(kBar, kLoud), Level(kBar, kLoud)}));
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(kBar / 2 / ZOHT_BLOCK_FRAMES);
    for (const int next : {1, 2}) {
        zohtMusicSetNextSection(music, next);
        for (int block = 0; block < 4 * kBar / ZOHT_BLOCK_FRAMES && zohtMusicGetSectionIndex(music) != next; ++block) {
            Run(1);
        }
        ASSERT_EQ(zohtMusicGetSectionIndex(music), next);
    }
    const std::vector<std::int16_t> mix = Run(kBar / 2 / ZOHT_BLOCK_FRAMES);
    int loudest = 0;
    for (const std::int16_t sample : mix) {
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(loudest, kLoud / 2) << "not a quarter, as the first section's point left its own level";
}

// While the section being left fades out, its automation still follows where it has got to.
TEST_F(MusicTest, TheOutgoingSectionsAutomationRunsOnThroughItsFadeOut) {
    MabSectionContents calm = MusicSection("calm", 4, {0}, 0);
    calm.volumeAutomation.push_back({.targetVolume = 0.0f, .duration = 0.0f, .startSample = kBar + kBar / 8});
    MusicBankContents contents =
        MusicBank({calm, MusicSection("hush", 1, {1}, 1)}, {Level(4 * kBar, kLoud), Level(kBar, 0)});
    contents.musics[0].sections[1].header.fadeOutTime = 1.0f;
    const ZohtHandle music = CreateMusic(contents);
    zohtSoundPlay(music, 0.0f, 0.0f);
    std::vector<std::int16_t> mix = Run(70);
    zohtMusicSetNextSection(music, 1);
    const std::vector<std::int16_t> rest = Run(kBar / ZOHT_BLOCK_FRAMES);
    mix.insert(mix.end(), rest.begin(), rest.end());
    ASSERT_EQ(zohtMusicGetSectionIndex(music), 1);
    EXPECT_GT(std::abs(mix[2 * (kBar + kBar / 16)]), kHeard) << "fading, before the point";
    EXPECT_EQ(mix[2 * (kBar + kBar / 4)], 0) << "after the point, still within the fade";
}

// An instrument that chooses by the grid plays its first phrase for a bar's start and its second for any other
// point, its sync sample on that point.
TEST_F(MusicTest, AnInstrumentChoosesItsPhraseByWhereOnTheGridItFalls) {
    MusicBankContents contents =
        MusicBank({MusicSection("loop", 4, {0}, 0)}, {Level(4 * kBar, 0), Level(4000, kLoud), Level(4000, kLoud / 2)});
    contents.instruments.push_back(
        {.header = {.selectType = MAB_INSTRUMENT_HEADER::ByGrid},
         .name = "knock",
         .materials = {{.materialIndex = 1, .syncSample = 100, .sampleRate = ZOHT_SAMPLE_RATE},
                       {.materialIndex = 2, .syncSample = 100, .sampleRate = ZOHT_SAMPLE_RATE}}});
    const std::vector<std::uint8_t> bytes = WriteMusicBank(contents);
    const ZohtHandle bank = CreateBank(bytes);
    ASSERT_EQ(Vesk::InstrumentManager::Initialize(4), ZOHT_OK);
    ZohtHandle music = 0;
    zohtBankCreateSound(bank, &music, 0, 0);
    zohtSoundPlay(music, 0.0f, 0.0f);
    std::vector<std::int16_t> mix = Run(10);
    const auto play = [&](SYNC_TYPE sync) {
        ZohtHandle instrument = 0;
        EXPECT_EQ(Vesk::InstrumentManager::CreateInstrument(instrument, bank, 0, nullptr), ZOHT_OK);
        EXPECT_EQ(Vesk::InstrumentManager::GetInstrument(instrument)->Play(music, sync, 0.0f, 0.0f), ZOHT_OK);
        return instrument;
    };
    play(SYNC_TYPE::EveryBeat);
    std::vector<std::int16_t> rest = Run(40);
    mix.insert(mix.end(), rest.begin(), rest.end());
    // The phrase's sync sample sounds on beat 1: it begins 100 samples before it, and at half the level.
    const int onset = Onset(mix, kHeard / 4);
    EXPECT_EQ(onset, kBeat - 100);
    const int half = std::abs(mix[2 * (onset + 50)]);
    // On the bar line it is the first phrase, at full level.
    const ZohtHandle bar = play(SYNC_TYPE::EveryBar);
    rest = Run(100);
    EXPECT_EQ(Onset(rest, kHeard / 4), kBar - Frames(50) - 100);
    EXPECT_NEAR(std::abs(rest[2 * (kBar - Frames(50) - 100 + 50)]), 2 * half, 4);
    // Its phrase loops until it is let go, and then plays out and ends.
    EXPECT_EQ(zohtSoundGetState(bar), ZOHT_SOUND_PLAYING);
    EXPECT_EQ(Vesk::InstrumentManager::GetInstrument(bar)->LoopEnd(), ZOHT_OK);
    Run(40);
    EXPECT_EQ(zohtSoundGetState(bar), ZOHT_SOUND_NONE);
}

// Whoever made an instrument hears once when its phrase starts and once when the instrument has gone, with what it
// handed over.
TEST_F(MusicTest, AnInstrumentTellsItsCallbackWhenItStartsAndWhenItHasGone) {
    struct Heard : Driver::SoundCallback {
        void OnStart(void* userData) override { starts.push_back(userData); }
        void OnEnd(void* userData) override { ends.push_back(userData); }
        std::vector<void*> starts;
        std::vector<void*> ends;
    } heard;
    MusicBankContents contents = MusicBank({MusicSection("loop", 4, {0}, 0)}, {Level(4 * kBar, 0), Level(4000, kLoud)});
    contents.instruments.push_back(
        {.name = "knock", .materials = {{.materialIndex = 1, .sampleRate = ZOHT_SAMPLE_RATE}}});
    const ZohtHandle bank = CreateBank(WriteMusicBank(contents));
    ASSERT_EQ(Vesk::InstrumentManager::Initialize(4), ZOHT_OK);
    ZohtHandle music = 0;
    zohtBankCreateSound(bank, &music, 0, 0);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(10);
    int mine = 0;
    ZohtHandle instrument = 0;
    ASSERT_EQ(Vesk::InstrumentManager::CreateInstrument(instrument, bank, 0, &mine, &heard), ZOHT_OK);
    EXPECT_TRUE(heard.starts.empty());
    ASSERT_EQ(Vesk::InstrumentManager::GetInstrument(instrument)->Play(music, SYNC_TYPE::EveryBeat, 0.0f, 0.0f),
              ZOHT_OK);
    EXPECT_EQ(heard.starts, std::vector<void*>{&mine});
    EXPECT_TRUE(heard.ends.empty());
    Vesk::InstrumentManager::GetInstrument(instrument)->Stop(0.0f, kNoCurve);
    Run(2);
    EXPECT_EQ(Vesk::InstrumentManager::GetInstrument(instrument), nullptr);
    EXPECT_EQ(heard.starts.size(), 1u);
    EXPECT_EQ(heard.ends, std::vector<void*>{&mine});
}

}  // namespace
}  // namespace QARN::Sd::test
