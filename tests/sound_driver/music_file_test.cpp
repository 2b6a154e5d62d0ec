/*
 * Checks the music bank format from writer to reader, the bar, beat and unit arithmetic built on
 * its meters, and how the driver bears damaged banks. Banks are built as contents, turned into
 * bytes by WriteMusicBank and read back through a FileView, so most expected values can be traced
 * to ThreeSectionsFourModes or to the fixture's FourFour meter. The older record layouts are laid
 * out by hand instead, byte by byte. Only the last test runs the driver; the others work on bytes
 * and timings alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "sound_driver/music_fixture.h"

namespace QARN::Sd::test {
namespace {

using Vesk::MeterInfo;
using Vesk::SYNC_TYPE;
using Vesk::TIME_UNIT_TYPE;
using Vesk::Timing;

// Gives each mode and section a value of its own, so that a reader which picks the wrong entry
// returns a visibly wrong number. Several tests rest on these numbers, so a change here must be
// carried into them.
MusicBankContents ThreeSectionsFourModes() {
    std::vector<MabModeContents> modes;
    for (int mode = 0; mode < 4; ++mode) {
        MabModeContents contents{.name = "mode" + std::to_string(mode)};
        for (int section = 0; section < 3; ++section) {
            // Mode 2 in section 1 gets 2 * 10 + 1 = 21.
            contents.layerVolumes.push_back({static_cast<float>(mode * 10 + section)});
        }
        // Four modes need three transitions each, since a mode has none to itself. Mode 2 holds
        // sync types 6, 7 and 8.
        for (int target = 0; target < 3; ++target) {
            contents.transitions.push_back({.syncType = static_cast<std::uint8_t>(mode * 3 + target)});
        }
        modes.push_back(contents);
    }
    MusicBankContents bank =
        MusicBank({MusicSection("a", 1, {0}, 1), MusicSection("bb", 2, {0, 0}, 2), MusicSection("ccc", 1, {0}, 2)},
                  {Level(kBar, 100)}, modes);
    // The weights add up to 100, with running sums of 30, 60 and 100.
    bank.instruments.push_back({.header = {.selectType = MAB_INSTRUMENT_HEADER::BySwitch},
                                .name = "chime",
                                .materials = {{.weight = 30}, {.weight = 30}, {.weight = 40}}});
    return bank;
}

TEST(MusicBankFile, TheReaderFindsWhatTheWriterWrote) {
    std::vector<std::uint8_t> bytes = WriteMusicBank(ThreeSectionsFourModes());
    const FileView view(bytes.data(), bytes.size());
    ASSERT_TRUE(MabFile::IsValid(view));
    EXPECT_FALSE(SabFile::IsValid(view));
    const MabFile file(view);
    const MabFile::Music music = file.GetMusicChunk().Get(0);
    EXPECT_EQ(music.GetName(), "piece");
    EXPECT_EQ(music.GetSampleRate(), ZOHT_SAMPLE_RATE);
    EXPECT_EQ(music.GetSection(1).GetName(), "bb");
    EXPECT_EQ(music.GetSection(1).Raw().layerCount, 2);
    EXPECT_EQ(music.GetSection(1).Raw().sectionIndex, 1);
    EXPECT_EQ(music.GetSection(1).GetMeter(0).Raw().tempo, 120.0f);
    // The sections are 0 to 2, so 3 is the first index past the end and must give an empty result.
    EXPECT_FALSE(music.GetSection(3));
    EXPECT_EQ(music.GetMode(2).GetName(), "mode2");
    EXPECT_EQ(music.GetMode(2).GetModeParam(1).layerVolumes[0], 21.0f);
    // Mode 2's table skips itself: towards 3 is entry 2, towards 1 entry 1, towards 0 entry 0.
    EXPECT_EQ(music.GetMode(2).GetModeTransitionParam(3).syncType, 8);
    EXPECT_EQ(music.GetMode(2).GetModeTransitionParam(1).syncType, 7);
    EXPECT_EQ(music.GetMode(2).GetModeTransitionParam(0).syncType, 6);
    EXPECT_FALSE(music.GetZeroOne(music.Raw().zeroOneCount));
    EXPECT_EQ(music.GetEndMethod(0).kind, 0);
    EXPECT_EQ(file.GetMusicChunk().ResolveIndex(ZOHT_BY_NUMBER | 0), 0);
    EXPECT_EQ(file.GetMusicChunk().ResolveIndex(1), -1);
}

// Records before version 9 keep their name at 16 and their element table at headerSize; from version 9 the name lies
// at headerSize and the table after it, padded to 16. Fields newer than a record read as their neutral values.
TEST(MusicBankFile, OlderMusicRecordsKeepTheirNameAndTableWhereTheirVersionSays) {
    struct Case {
        std::uint8_t version;
        std::size_t tableOffset;
        const char* name;
        float volume;
        int auxBus;
        float playLength;
        int playMacro;
        /// Records before version 5 have no end methods.
        int endKind;
    };
    const Case cases[] = {
        {2, 96, "old", 1.0f, -2, 0.0f, 0, 0},
        {8, 96, "old", 0.5f, 3, 0.0f, 0, MAB_END_METHOD::GoToSection},
        {9, 112, "eightchr", 0.5f, 3, 0.0f, 0, MAB_END_METHOD::GoToSection},
        {12, 112, "eightchr", 0.5f, 3, 2.5f, 4, MAB_END_METHOD::GoToSection},
    };
    // Every version gets the same header values, so a neutral value read back, such as volume 1.0
    // for version 2 where 0.5 was written, can come only from the version check.
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(256, 0);
        MAB_MUSIC_HEADER header{.version = c.version, .headerSize = 96, .endMethodCount = 1};
        header.volume = 0.5f;
        header.auxSendBus = {3, 3, 3, 3};
        header.auxSendCount = 1;
        header.sampleRate = ZOHT_SAMPLE_RATE;
        header.nameLength = static_cast<std::uint8_t>(std::strlen(c.name));
        header.param4C = 2.5f;
        header.playMacro = 4;
        std::memcpy(bytes.data(), &header, sizeof(header));
        // The name must be copied after the header, because before version 9 it lies inside the
        // header's own 96 bytes and the header copy would overwrite it. From version 9 the eight
        // characters end at 96 + 8 = 104, which pads to the table offset 112.
        std::memcpy(bytes.data() + (c.version >= 9 ? 96 : 16), c.name, std::strlen(c.name));
        // The table's one entry is the offset of the end method within the record; 160 lies clear
        // of both table positions. The method's kind is its second byte.
        const std::uint32_t method = 160;
        std::memcpy(bytes.data() + c.tableOffset, &method, sizeof(method));
        bytes[method + 1] = MAB_END_METHOD::GoToSection;
        const MabFile::Music music(FileView(bytes.data(), bytes.size()));
        // The version is cast because a std::uint8_t would be printed as a character.
        EXPECT_EQ(music.GetName(), c.name) << int{c.version};
        EXPECT_EQ(music.GetEndMethod(0).kind, c.endKind) << int{c.version};
        EXPECT_EQ(music.GetVolume(), c.volume) << int{c.version};
        EXPECT_EQ(music.GetAuxSendBus(0), c.auxBus) << int{c.version};
        EXPECT_EQ(music.GetPlayLength(), c.playLength) << int{c.version};
        EXPECT_EQ(music.GetMacroIndex(MACRO_TIMING_TYPES::Play), c.playMacro) << int{c.version};
    }
}

TEST(MusicBankFile, AnInstrumentChoosesByTheRunningSumOfItsWeights) {
    const std::vector<std::uint8_t> bytes = WriteMusicBank(ThreeSectionsFourModes());
    const MabFile::Instrument instrument =
        MabFile(FileView(const_cast<std::uint8_t*>(bytes.data()), bytes.size())).GetInstrumentChunk().Get(0);
    ASSERT_EQ(instrument.GetName(), "chime");
    // An entry is chosen when the value is at most its running sum: 30 still gives entry 0, 31
    // gives entry 1 and 61 gives entry 2. A value above the total, such as 101, falls back to
    // entry 0.
    const std::pair<int, int> cases[] = {{61, 2}, {30, 0}, {31, 1}, {100, 2}, {101, 0}, {0, 0}};
    for (const auto& [value, entry] : cases) {
        EXPECT_EQ(instrument.ChooseMaterial(value), entry) << value;
    }
}

// Each fault sits in its own copy of a bank that is valid otherwise, so one refusal cannot hide
// the other. Section 3 is one past the last of the three.
TEST(MusicBankFile, SectionsThatNameMissingSectionsOrTooManyLayersAreRefused) {
    MusicBankContents next = ThreeSectionsFourModes();
    next.musics[0].sections[2].header.nextSection = 3;
    MusicBankContents layers = ThreeSectionsFourModes();
    layers.musics[0].sections[0].layers.resize(9);
    for (MusicBankContents* contents : {&next, &layers}) {
        std::vector<std::uint8_t> bytes = WriteMusicBank(*contents);
        EXPECT_FALSE(MabFile::IsValid(FileView(bytes.data(), bytes.size())));
    }
}

struct FixCase {
    Timing in;
    Timing out;
};

TEST(MusicalTime, FixCarriesUnitsIntoBeatsAndBars) {
    MeterInfo meter;
    meter.unitsPerBar = 16;
    meter.unitsPerBeat = 4;
    // Four units make a beat and sixteen a bar, so a bar has four beats. In {1, 3, 4} the four
    // units become a fourth beat, which completes the bar and gives {2, 0, 0}; in {2, 0, 9} nine
    // units are two beats and one unit. A negative unit is left as it is.
    const FixCase cases[] = {
        {{1, 3, 4}, {2, 0, 0}}, {{0, 0, -1}, {0, 0, -1}}, {{0, 5, 0}, {1, 1, 0}}, {{2, 0, 9}, {2, 2, 1}}};
    for (const FixCase& test : cases) {
        Timing timing = test.in;
        timing.Fix(meter);
        EXPECT_EQ(timing, test.out);
    }
    // Rounding up must leave a timing already on a bar line alone, while a single unit past it
    // moves to the next bar.
    Timing ceil{3, 0, 0};
    ceil.FixToCeil();
    EXPECT_EQ(ceil, (Timing{3, 0, 0}));
    ceil = {3, 0, 1};
    ceil.FixToCeil();
    EXPECT_EQ(ceil, (Timing{4, 0, 0}));
    Timing last{2, 3, 0};
    // The beat after beat 3 is carried into the next bar rather than left as beat 4.
    last.NextSync(SYNC_TYPE::EveryBeat, meter);
    EXPECT_EQ(last, (Timing{3, 0, 0}));
    // The negative bar shows that packing into a word keeps the sign.
    EXPECT_EQ(Timing::FromWord((Timing{-2, 3, 1}).ToWord()), (Timing{-2, 3, 1}));
}

TEST(MusicalTime, GridsOfWholeBarsCountFromTheSignaturesBar) {
    Timing timing{5, 1, 2};
    // Without a meter the grid counts from bar 0, so bar 5 falls back to bar 4.
    timing.ModSync(SYNC_TYPE::Every2Bars);
    EXPECT_EQ(timing, (Timing{4, 0, 0}));

    MabSectionContents contents = MusicSection("s", 16, {0}, 0);
    // This signature starts at bar 1 on sample 0. Two-bar steps therefore fall on bars 1, 3 and 5,
    // and {1, 1, 0} lies just one beat into the section.
    contents.meters = {FourFour(1, 0)};
    std::vector<std::uint8_t> bytes = WriteMusicBank(MusicBank({contents}, {Level(10, 0)}));
    const MabFile::Section section = MabFile(FileView(bytes.data(), bytes.size())).GetMusicChunk().Get(0).GetSection(0);
    MeterInfo meter;
    ASSERT_EQ(meter.SetMeterInfo(section, 0, ZOHT_SAMPLE_RATE), ZOHT_OK);
    EXPECT_EQ(meter.samplesPerBar, kBar);
    EXPECT_EQ(meter.samplesPerUnit, kBeat / 4);
    EXPECT_EQ(meter.GetFirstSyncTiming(SYNC_TYPE::Every2Bars, {5, 2, 0}), (Timing{5, 0, 0}));
    EXPECT_EQ(meter.GetSampleFromTiming({1, 1, 0}), kBeat);
    // Any timing at or past the end gives the end.
    EXPECT_EQ(meter.GetSampleFromTiming({16, 0, 0}), meter.endSample);
    EXPECT_EQ(meter.GetSampleFromTiming({3000, 0, 0}), meter.endSample);
    // One bar and one beat past bar 1 is {2, 1, 0}; the extra sample is less than a unit and is
    // dropped.
    EXPECT_EQ(meter.GetTimingFromSample(kBar + kBeat + 1), (Timing{2, 1, 0}));
    EXPECT_FLOAT_EQ(meter.ConvertTime(2.0f, TIME_UNIT_TYPE::Beats, TIME_UNIT_TYPE::Seconds), 1.0f);
    EXPECT_FLOAT_EQ(meter.ConvertTime(1.0f, TIME_UNIT_TYPE::Bars, TIME_UNIT_TYPE::Units), 16.0f);
    // A time unit outside the enumeration converts to 0.
    EXPECT_FLOAT_EQ(meter.ConvertTime(1.0f, static_cast<TIME_UNIT_TYPE>(9), TIME_UNIT_TYPE::Seconds), 0.0f);

    // With a range but no meter, sample positions give the default timing and a timing gives the
    // start of the range. A beat still converts to half a second, as at 120 beats a minute.
    MeterInfo plain;
    plain.SetRange(100, 5000, ZOHT_SAMPLE_RATE);
    EXPECT_EQ(plain.GetTimingFromSample(300), Timing{});
    EXPECT_EQ(plain.GetSampleFromTiming({7, 1, 1}), 100);
    EXPECT_FLOAT_EQ(plain.ConvertTime(1.0f, TIME_UNIT_TYPE::Beats, TIME_UNIT_TYPE::Seconds), 0.5f);
}

// A meter whose grid would have no length (no units to the beat) counts as one without a tempo, rather than
// dividing by zero.
TEST(MusicalTime, AMeterWithoutUnitsHasNoGrid) {
    MabSectionContents contents = MusicSection("s", 4, {0}, 0);
    // FourFour sets the tempo flag and a tempo of 120, so it is the zero units to the beat alone
    // that must turn hasTempo off.
    contents.meters[0].valueA = 0;
    std::vector<std::uint8_t> bytes = WriteMusicBank(MusicBank({contents}, {Level(10, 0)}));
    const MabFile::Section section = MabFile(FileView(bytes.data(), bytes.size())).GetMusicChunk().Get(0).GetSection(0);
    MeterInfo meter;
    meter.SetMeterInfo(section, 0, ZOHT_SAMPLE_RATE);
    EXPECT_FALSE(meter.hasTempo);
    EXPECT_EQ(meter.GetTimingFromSample(1000), Timing{});
}

using DamagedMusic = MusicDriver;

// Every byte of a damaged bank is a guess: the bank is refused, or its music plays and goes without harm.
TEST_F(DamagedMusic, MutatedMusicBanksAreRefusedOrPlaySafely) {
    // The added points, automation and end method put those records within reach of the mutations
    // too.
    MusicBankContents contents = ThreeSectionsFourModes();
    contents.musics[0].sections[0].customPointLists.push_back({{.timing = {0, 2, 0}, .value = 1}});
    contents.musics[0].sections[0].volumeAutomation.push_back({.targetVolume = 0.5f, .duration = 0.1f});
    contents.musics[0].endMethods.push_back({.kind = MAB_END_METHOD::GoToSection, .value16 = 0});
    const std::vector<std::uint8_t> intact = WriteMusicBank(contents);
    // The fixed seed makes a failing attempt repeatable: the standard fixes both the generator's
    // output and, for the assignment below, that its right side is evaluated first.
    std::mt19937 random(17);
    int played = 0;
    for (int attempt = 0; attempt < 150; ++attempt) {
        std::vector<std::uint8_t> bytes = intact;
        for (int change = 0; change < 6; ++change) {
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        const ZohtHandle bank = CreateBank(bytes);
        if (bank == 0) {
            continue;
        }
        ZohtHandle music = 0;
        if (zohtBankCreateSound(bank, &music, 0, 0) == ZOHT_OK) {
            zohtSoundPlay(music, 0.0f, 0.0f);
            Run(3);
            // These requests may name sections or modes that the damage has broken, so their
            // results are not checked; the blocks after them give the moves time to run.
            zohtMusicSetNextSection(music, 1);
            zohtMusicSetMode(music, 2);
            zohtMusicSyncTo(music, 2, 0.1f);
            Run(30);
            ++played;
        }
        // This also runs when no music could be made, so that banks do not pile up over the 150
        // attempts.
        zohtBankDestroy(bank, false);
    }
    // Had every damaged bank been refused, the playing half of the test would have checked
    // nothing.
    EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace QARN::Sd::test
