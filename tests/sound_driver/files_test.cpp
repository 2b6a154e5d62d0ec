/*
 * Checks the bank and configuration formats from both ends: the writers produce bytes, and the
 * readers or the running driver must find the same content or refuse it. The reader tests look at
 * the bytes directly through views, while the start-up tests pass them to zohtInitialize and watch
 * the driver's state. Most refusal tests spoil the structured contents before writing, so the file
 * around the bad value is still laid out by the writer. The last tests damage finished bytes
 * instead, and run whatever the driver still accepts.
 */
#include <gtest/gtest.h>

#include "sound_driver/control/environment.h"
#include "sound_driver/control/facade.h"

#include <cmath>
#include <cstring>
#include <random>

#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/bank_writer.h"
#include "sound_driver/files/config_file.h"
#include "sound_driver/files/sab_file.h"

namespace QARN::Sd::test {
namespace {

// The view is made from the vector's pointer and size, so it must not be used after the vector is
// resized or destroyed. The non-const reference keeps a temporary from being passed.
FileView ViewOf(std::vector<std::uint8_t>& bytes) {
    return {bytes.data(), bytes.size()};
}

std::vector<std::uint8_t> SmallBank(std::string name = "test") {
    const BankMaterial material = PackPcm(Tone(1000.0, 64), 1, ZOHT_SAMPLE_RATE);
    return WriteBank(SimpleBank(std::move(name), 1, kEffects, 64, material));
}

TEST(BankWriter, WritesWhatTheReaderFinds) {
    std::vector<std::uint8_t> bytes =
        WriteBank(SimpleBank("cursor", 7, kEffects, 64, PackPcm(Tone(0.0, 100), 1, 32000)));
    ASSERT_TRUE(SabFile::IsValid(ViewOf(bytes)));
    const SabFile file(ViewOf(bytes));
    EXPECT_EQ(file.GetName(), "cursor");
    EXPECT_EQ(file.GetBankNumber(), 7);
    const SabFile::Sound sound = file.GetSoundChunk().GetSound(0);
    EXPECT_EQ(sound.GetName(), "cursor");
    EXPECT_EQ(sound.GetCategory(), kEffects);
    EXPECT_EQ(sound.Raw().soundFlags, 0);
    EXPECT_EQ(file.GetSequenceChunk().Get(0).GetCommandAddr().Read<SABSEQUENCECOMMAND>().opcode, SequenceOpcode::KeyOn);
    EXPECT_EQ(file.GetTrackChunk().Get(0).Raw().materialBank, 7);
    const AudioBinaryFile::Material material = file.GetMaterialChunk().Get(0);
    EXPECT_EQ(material.Raw().sampleRate, 32000u);
    // 100 mono frames of 16 bits make 200 bytes.
    EXPECT_EQ(material.Data().Size(), 200u);
    EXPECT_FALSE(material.HasLoop());
}

TEST(BankWriter, PadsANameToTheNextSixteenBytes) {
    // The offsets fit a 16-byte start followed by the name and a terminator, rounded up to 16: 15
    // + 1 gives 16 and a table at 32, 16 + 1 gives 32 and a table at 48, and an empty name still
    // takes 16.
    for (const auto& [length, tableOffset] : {std::pair{15, 32}, {16, 48}, {0, 32}}) {
        std::vector<std::uint8_t> bytes = SmallBank(std::string(length, 'n'));
        const auto entry = ViewOf(bytes).From(tableOffset).Read<CHUNKTABLEELEMENT>();
        EXPECT_EQ(entry.tag, kSoundChunkTag) << length;
    }
    EXPECT_THROW(SmallBank(std::string(240, 'n')), std::invalid_argument);
}

TEST(BankWriter, RoundsAMaterialTableUpToSixteenBytes) {
    // At four bytes an offset, five materials need 20 bytes and round up to 32, four fill 16
    // exactly, and one is padded to 16. The first material then follows the 16-byte chunk header
    // and the padded table.
    for (const auto& [materials, tableSize] : {std::pair{5, 32u}, {4, 16u}, {1, 16u}}) {
        BankContents contents = SimpleBank("test", 1, kEffects, 64, PackPcm(Tone(0.0, 10), 1, 32000));
        contents.materials.resize(materials, contents.materials.front());
        std::vector<std::uint8_t> bytes = WriteBank(contents);
        const AudioBinaryFile::MaterialChunk chunk = SabFile(ViewOf(bytes)).GetMaterialChunk();
        EXPECT_EQ(chunk.GetMaterialOffsetTableSize(), tableSize);
        EXPECT_EQ(chunk.OffsetOf(0), 16 + tableSize);
    }
}

TEST(BankReader, RefusesABankWhoseRecordsPointPastWhatItHolds) {
    const BankContents whole = SimpleBank("related", 3, kEffects, 64, PackPcm(Tone(0.0, 10), 1, 32000));
    const auto keyingOn = [](std::uint32_t track) {
        return CommandList()
            .Add(SABSEQUENCEKEYONCOMMAND{.trackIndex = track})
            .Add(SABSEQUENCECOMMAND{.opcode = SequenceOpcode::End})
            .Bytes();
    };
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the key-on commands
        // come in as an argument, which the other cases ignore.
        void (*spoil)(BankContents&, const std::vector<std::uint8_t>&);
    };
    const std::vector<std::uint8_t> keyingTrackTwo = keyingOn(2);
    const Case cases[] = {
        {"a sound's sequence", [](BankContents& bank, const auto&) { bank.sounds[0].sequences = {1}; }},
        {"a key-on's track", [](BankContents& bank, const auto& commands) { bank.sequences[0].commands = commands; }},
        {"a track's material", [](BankContents& bank, const auto&) { bank.tracks[0].header.targetIndex = 1; }},
        {"a track's sound",
         [](BankContents& bank, const auto&) {
             // The track type decides what targetIndex counts, so index 1 now means a second
             // sound, and the bank has just sound 0.
             bank.tracks[0].header.trackType = TrackType::Sound;
             bank.tracks[0].header.targetIndex = 1;
         }},
    };
    // The undamaged bank has to pass first, or the refusals below would prove nothing about the
    // damage.
    std::vector<std::uint8_t> bytes = WriteBank(whole);
    EXPECT_TRUE(SabFile::IsValid(ViewOf(bytes)));
    for (const Case& damage : cases) {
        BankContents spoilt = whole;
        damage.spoil(spoilt, keyingTrackTwo);
        bytes = WriteBank(spoilt);
        EXPECT_FALSE(SabFile::IsValid(ViewOf(bytes))) << damage.what;
    }
    // Another bank's material is that bank's to hold, and is looked for when the track plays.
    BankContents borrowing = whole;
    // Index 5 is past this bank's own materials too, but the track names bank 9 and this one is
    // bank 3, so the index cannot be judged here.
    borrowing.tracks[0].header = {.targetIndex = 5, .materialBank = 9};
    bytes = WriteBank(borrowing);
    EXPECT_TRUE(SabFile::IsValid(ViewOf(bytes)));
}

// Start-up ---------------------------------------------------------------------------------------------------------

using StartUp = SteppedDriver;

TEST(BankReader, OldRecordsReadAsTheirVersionHadThem) {
    // A sound of version 0 has no sends and feeds the master bus, whatever the bytes hold.
    SABSOUNDHEADER old{.version = 0, .outputBus = 5, .auxSendBus = {3, 3, 3, 3}, .auxSendCount = 2};
    const SabFile::Sound sound(FileView(&old, sizeof old));
    EXPECT_EQ(sound.GetOutputBus(), 0);
    EXPECT_EQ(sound.GetAuxSendCount(), 0);
    for (int send = 0; send < 4; ++send) {
        // The stored 3 must not show through: an absent send reads as -2.
        EXPECT_EQ(sound.GetAuxSendBus(send), -2) << send;
    }

    // A sequence of version 1 keeps two curves at fixed places: the first drives the volume, the second the pitch.
    std::vector<std::uint8_t> sequence(160);
    sequence[0] = 1;
    const auto put16 = [&sequence](std::size_t at, std::uint16_t value) { std::memcpy(&sequence[at], &value, 2); };
    // The 16-bit offsets at 12 and 10 place the second curve at 80 and the first at 24. Each
    // curve's points are copied 24 bytes after its start, at 48 and 104.
    put16(10, 24);
    put16(12, 80);
    put16(14, 144);
    // Points lie at the curve's third field before version 4.
    SABZEROONEHEADER flat{.version = 1, .nameOffset = 24, .pointCount = 2, .target = ZeroOneTarget::EffectParameter};
    flat.inputMin = flat.inputMax = 0.5f;
    SABZEROONEHEADER shaped = flat;
    // The copy keeps the empty input range of 0.5 to 0.5 and changes just the version. It still
    // follows its points below, 0.25 at 0.9 and 0.75 at 1, so a version 0 curve takes its input
    // without that range.
    shaped.version = 0;
    const SABZEROONEPOINT held[] = {{.x = 0.0f, .y = 0.25f, .shape = static_cast<ENVELOPE_CURVE_TYPES>(9)},
                                    {.x = 1.0f, .y = 0.75f}};
    std::memcpy(&sequence[24], &flat, sizeof flat);
    std::memcpy(&sequence[24 + 24], held, sizeof held);
    std::memcpy(&sequence[80], &shaped, sizeof shaped);
    std::memcpy(&sequence[80 + 24], held, sizeof held);
    const SabFile::Sequence record(FileView(sequence.data(), sequence.size()));
    ASSERT_EQ(record.GetNumZeroOnes(), 2);
    const AudioBinaryFile::ZeroOne first = record.GetZeroOne(0);
    const AudioBinaryFile::ZeroOne second = record.GetZeroOne(1);
    EXPECT_EQ(first.Raw().target, ZeroOneTarget::Volume);
    EXPECT_EQ(second.Raw().target, ZeroOneTarget::Pitch);
    EXPECT_EQ(first.GetValue(0.5f), 0.0f) << "an empty input range gives 0";
    // Shape 9 holds the left point's value until the next point.
    EXPECT_FLOAT_EQ(second.GetValue(0.9f), 0.25f);
    EXPECT_FLOAT_EQ(second.GetValue(1.0f), 0.75f);
}

TEST_F(StartUp, RefusesAConfigurationThatCannotWork) {
    struct Case {
        const char* what;
        void (*spoil)(ConfigContents&);
    };
    const Case cases[] = {
        {"no categories", [](ConfigContents& config) { config.categories.clear(); }},
        {"no buses", [](ConfigContents& config) { config.buses.clear(); }},
        {"five bus effects",
         [](ConfigContents& config) { config.buses[0].effects.assign(5, EFFECT_TYPES::SimpleFilter); }},
        {"a send to a later bus",
         [](ConfigContents& config) {
             // With the master bus at 0, "early" is bus 1 and feeds bus 2, which is "late". A bus
             // may not feed one that is listed after it.
             config.buses.push_back({.header = {.outputBus = 2}, .name = "early"});
             config.buses.push_back({.header = {.outputBus = 0}, .name = "late"});
         }},
        {"a send to no bus",
         [](ConfigContents& config) { config.buses.push_back({.header = {.outputBus = 9}, .name = "lost"}); }},
        {"a category that shares the limit of an unused one",
         [](ConfigContents& config) {
             config.categories.push_back({"shared", -2});
             // A limit of 0 marks category 1 as unused, which leaves the -2 above pointing at a
             // category with no limit to share.
             config.categories[1].maxSounds = 0;
         }},
    };
    for (const Case& c : cases) {
        ConfigContents config = MinimalConfig();
        c.spoil(config);
        const std::vector<std::uint8_t> bytes = WriteConfig(config);
        EXPECT_LT(zohtInitialize(bytes.data(), 128, false, bytes.size()), 0) << c.what;
        EXPECT_FALSE(zohtIsActive()) << c.what;
        // An inactive driver refuses, and its out-values read as nothing.
        int32_t count = 7;
        EXPECT_LT(zohtGetCategoryInfo(nullptr, &count), 0) << c.what;
        EXPECT_EQ(count, 0) << c.what;
        // Released even after a refusal, so that each case, and the good configuration at the end,
        // starts from the same state.
        zohtRelease();
    }
    const std::vector<std::uint8_t> good = WriteConfig(MinimalConfig());
    EXPECT_EQ(zohtInitialize(good.data(), 128, false, good.size()), ZOHT_OK);
}

TEST_F(StartUp, TakesTheLengthThatItIsGivenOverTheOneThatTheFileClaims) {
    std::vector<std::uint8_t> bytes = WriteConfig(MinimalConfig());
    // One byte short is refused, although the file's own length field is intact. Below, 64 extra
    // bytes at the end do no harm.
    EXPECT_LT(zohtInitialize(bytes.data(), 128, false, bytes.size() - 1), 0);
    EXPECT_LT(zohtInitialize(nullptr, 128, false, bytes.size()), 0);
    bytes.resize(bytes.size() + 64);
    EXPECT_EQ(zohtInitialize(bytes.data(), 128, false, bytes.size()), ZOHT_OK);
}

TEST_F(StartUp, ListsTheCategoriesByName) {
    Start();
    CATEGORYINFO infos[4] = {};
    // The count goes in as the room in the array and comes back as the number of entries written.
    int32_t count = 4;
    ASSERT_EQ(zohtGetCategoryInfo(infos, &count), ZOHT_OK);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(infos[0].name, "music");
    EXPECT_STREQ(infos[1].name, "effects");
}

TEST_F(StartUp, ListsAsManyCategoriesAsThereIsRoomForAndCountsThemWithoutAnArray) {
    ConfigContents config = MinimalConfig();
    for (const char* name : {"voices", "steps", "idle", "weather"}) {
        config.categories.push_back(
            {.name = name, .maxSounds = std::string_view(name) == "idle" ? std::int16_t{0} : std::int16_t{2}});
    }
    Start(config);
    int32_t count = 0;
    // The two minimal categories and four more make six, and "idle" with its limit of 0 drops out.
    ASSERT_EQ(zohtGetCategoryInfo(nullptr, &count), ZOHT_OK);
    EXPECT_EQ(count, 5) << "an unused category is not listed";
    CATEGORYINFO infos[3] = {};
    // One less than the array holds, so that the third entry can show a write past the room given.
    count = 2;
    ASSERT_EQ(zohtGetCategoryInfo(infos, &count), ZOHT_OK);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(infos[1].name, "effects");
    EXPECT_STREQ(infos[2].name, "") << "nothing is written past the room given";
}

TEST_F(StartUp, SuspensionsNestAndAResumeTooManyStillResumes) {
    Start();
    EXPECT_EQ(zohtSuspend(), ZOHT_OK);
    EXPECT_EQ(zohtSuspend(), ZOHT_OK);
    EXPECT_EQ(zohtResume(), ZOHT_OK);
    EXPECT_TRUE(zohtIsSuspended());
    EXPECT_EQ(zohtResume(), ZOHT_OK);
    EXPECT_FALSE(zohtIsSuspended());
    // The depth runs 1, 2, 1, 0 and stays at 0 here. If it went to -1, the next suspend would only
    // bring it back to 0 and the driver would not be suspended.
    EXPECT_EQ(zohtResume(), ZOHT_OK);
    EXPECT_FALSE(zohtIsSuspended());
    EXPECT_EQ(zohtSuspend(), ZOHT_OK);
    EXPECT_TRUE(zohtIsSuspended()) << "the extra resume left no debt behind";
    EXPECT_EQ(zohtResume(), ZOHT_OK);
}

TEST_F(StartUp, ARateLimitedParameterMovesAtItsRateAndAPlainOneAtOnce) {
    ConfigContents config = MinimalConfig();
    // Kind 1 limits the rate, and "calm" keeps the default kind, which jumps to its value.
    config.externalParameters = {{.name = "calm"}, {.name = "storm", .kind = 1, .riseRate = 2.0f, .fallRate = 4.0f}};
    Start(config);
    EXPECT_EQ(Driver::Zoht::SetExternalParameter("calm", 1.0f), ZOHT_OK);
    EXPECT_EQ(Driver::Zoht::SetExternalParameter("storm", 1.0f), ZOHT_OK);
    Update(1);  // carries the requests out, after the parameters have moved for this pass
    EXPECT_EQ(Driver::Environment::GetExternalParameter("calm"), 1.0f);
    // Rising at 2 a second, it takes 0.5 seconds.
    Update(25);
    EXPECT_NEAR(Driver::Environment::GetExternalParameter("storm").value_or(-1.0f), 0.5f, 0.001f);
    // With the 25 passes above that makes 51 at 0.02 each, or 1.02, and the value must stop at its
    // target of 1. The -1 from value_or makes a missing parameter fail the check instead of
    // throwing.
    Update(26);  // a pass more, for what the sum of the passes' seconds falls short of 0.5
    EXPECT_FLOAT_EQ(Driver::Environment::GetExternalParameter("storm").value_or(-1.0f), 1.0f);
    EXPECT_EQ(Driver::Environment::GetExternalParameter("wind"), std::nullopt);
}

TEST_F(StartUp, StartsAgainAfterARelease) {
    for (int round = 0; round < 3; ++round) {
        Start();
        const ZohtHandle bank = CreateBank(SmallBank());
        ASSERT_NE(bank, 0u);
        Play(bank);
        EXPECT_EQ(zohtSuspend(), ZOHT_OK);
        EXPECT_TRUE(zohtIsSuspended());
        EXPECT_EQ(zohtResume(), ZOHT_OK);
        Run(4);
        // The bank is not destroyed first: the release alone has to make its handle invalid.
        zohtRelease();
        EXPECT_FALSE(zohtIsActive());
        EXPECT_FALSE(zohtBankIsValid(bank));
    }
}

TEST_F(StartUp, SizesTheSoundPoolFromTheCategoryLimits) {
    // 10 + 5 + 32 to spare; an unused category adds nothing.
    ConfigContents config = MinimalConfig(10, 5);
    config.categories.push_back({.name = "idle", .maxSounds = 0});
    Start(config);
    const ZohtHandle bank =
        CreateBank(WriteBank(SimpleBank("test", 1, kEffects, 64, PackPcm(Tone(0.0, 64), 1, 32000))));
    int created = 0;
    // Either an error or a handle of 0 counts as a full pool. The handle starts at 1 just to pass
    // the first test, and the cap of 100 ends the loop if the pool never fills.
    for (ZohtHandle sound = 1; created < 100 && zohtBankCreateSound(bank, &sound, 0, 0) == ZOHT_OK && sound != 0;) {
        ++created;
    }
    EXPECT_EQ(created, 47);
}

TEST(ConfigurationFile, ACurveHoldsBetweenItsPointsAndOnTheDecibelScaleSilenceStaysSilent) {
    ConfigContents config = MinimalConfig();
    config.curves = {
        {.points = {{.x = 0.0f, .y = 0.25f}}},
        {.scale = CONFIGCURVEHEADER::kDecibelScale,
         .points = {{.x = 0.0f, .y = 0.0f},
                    {.shape = ENVELOPE_CURVE_TYPES::SlowStart, .x = 0.5f, .y = 0.5f},
                    {.x = 1.0f, .y = 1.0f}}},
        {},
    };
    std::vector<std::uint8_t> bytes = WriteConfig(config);
    const ConfigFile file(FileView(bytes.data(), bytes.size()));
    ASSERT_TRUE(ConfigFile::IsValid(FileView(bytes.data(), bytes.size())));
    const ConfigFile::CurveChunk curves = file.GetCurveChunk();
    for (const float x : {-1.0f, 0.0f, 0.7f, 2.0f}) {
        EXPECT_FLOAT_EQ(curves.Get(0).GetY(x), 0.25f) << x;
    }
    const ConfigFile::Curve decibels = curves.Get(1);
    // The scale alone would give 96 dB down, about 0.000016, for a y of 0. Zero is a case of its
    // own so that silence is exact.
    EXPECT_FLOAT_EQ(decibels.GetY(0.0f), 0.0f) << "not 96 dB down";
    // A y of 0.5 lies half of 96 dB below full, at -48 dB. At x = 0.75 below, y is 0.5 + 0.25 *
    // 0.5 = 0.625, which is -36 dB.
    EXPECT_NEAR(decibels.GetY(0.5f), std::pow(10.0f, -48.0f / 20.0f), 1e-6f);
    // From the middle point on, its own shape: a quarter of the way up at half the way along.
    EXPECT_NEAR(decibels.GetY(0.75f), std::pow(10.0f, (1.0f - 0.625f) * -96.0f / 20.0f), 1e-6f);
    EXPECT_FLOAT_EQ(decibels.GetY(3.0f), 1.0f);
    EXPECT_FLOAT_EQ(curves.Get(2).GetY(0.5f), 0.0f) << "no points";
    EXPECT_FALSE(curves.Get(3)) << "past the chunk";
    EXPECT_FALSE(curves.Get(-1));
}

// Damaged files ----------------------------------------------------------------------------------------------------

/// Each byte of the file set to a few values in turn, and the file cut at every length.
template <class Try>
void ForEachDamage(const std::vector<std::uint8_t>& original, std::size_t bytesToSpoil, const Try& attempt) {
    // Flipping bits with a mask that is not 0 changes the byte whatever it held: 0x10 becomes
    // 0x11, 0x90 and 0xEF. A file of N bytes gets three attempts for each byte in range, 200
    // random ones and N cuts. It must not be empty, because the random rounds divide by its size.
    for (std::size_t offset = 0; offset < std::min(bytesToSpoil, original.size()); ++offset) {
        for (const int change : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> spoilt = original;
            spoilt[offset] = static_cast<std::uint8_t>(spoilt[offset] ^ change);
            attempt(std::move(spoilt));
        }
    }
    // The seed is fixed and the standard sets this generator's output, so a failing round comes
    // back on the next run.
    std::mt19937 random(12);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> spoilt = original;
        // Up to four bytes change together, which reaches damage in several fields at once. Two
        // writes may land on the same byte.
        for (int change = 0; change < 4; ++change) {
            spoilt[random() % spoilt.size()] = static_cast<std::uint8_t>(random());
        }
        attempt(std::move(spoilt));
    }
    // Runs from an empty file to one byte short, and leaves out the whole file.
    for (std::size_t length = 0; length < original.size(); ++length) {
        attempt(std::vector<std::uint8_t>(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length)));
    }
}

using DamagedFiles = SteppedDriver;

TEST_F(DamagedFiles, ABankIsRefusedOrPlaysSafely) {
    Start();
    const std::vector<std::uint8_t> original = WriteBank(SimpleBank(
        "damaged", 1, kEffects, 64, PackMsAdpcm(Tone(440.0, 2000), 1, 32000, MaterialLoop{.start = 0, .end = 999})));
    int accepted = 0;
    // The limit of 420 bounds just the byte-by-byte pass, while the random damage and the cuts
    // cover the whole file. One driver serves all the attempts, so harm done by one bank can also
    // surface in a later one. The fixture keeps every attempt's bytes until the test ends.
    ForEachDamage(original, 420, [&](std::vector<std::uint8_t> bytes) {
        const ZohtHandle bank = CreateBank(std::move(bytes));
        if (bank == 0) {
            return;
        }
        // Counted because a reader that refused everything would otherwise pass without playing a
        // single bank.
        ++accepted;
        const ZohtHandle sound = Play(bank);
        Run(3);
        zohtSoundStop(sound, 0.0f);
        zohtBankDestroy(bank, false);
    });
    EXPECT_GT(accepted, 0);
}

TEST_F(DamagedFiles, AConfigurationIsRefusedOrWorks) {
    ConfigContents config = MinimalConfig();
    // The bus, macro, curve and parameter added here give the damage records of each sort to hit,
    // beyond what the minimal configuration holds.
    config.buses.push_back({.header = {.outputBus = 0}, .name = "side", .effects = {EFFECT_TYPES::Compressor}});
    config.macros.push_back({{.command = MacroCode::FilterByCategory, .value = 1.0f}, {.command = MacroCode::End}});
    config.curves.push_back({.points = {{.x = 0.0f, .y = 0.0f}, {.x = 1.0f, .y = 1.0f}}});
    config.externalParameters.push_back({.name = "speed", .kind = kRateLimitedKind, .riseRate = 1.0f});
    const std::vector<std::uint8_t> original = WriteConfig(config);
    ForEachDamage(original, original.size(), [&](std::vector<std::uint8_t> bytes) {
        // Calls the driver directly, since Start would fail the test on a refusal, which is a
        // valid outcome here.
        if (zohtInitialize(bytes.data(), 128, false, bytes.size()) == ZOHT_OK) {
            // The driver is active by now, so CreateBank does not start it with the minimal
            // configuration, and the bank plays under the damaged one.
            const ZohtHandle bank = CreateBank(SmallBank());
            Play(bank);
            Run(2);
            // Ends this attempt's driver while its configuration bytes still exist, and lets the
            // next attempt initialize afresh.
            zohtRelease();
        }
    });
}

}  // namespace
}  // namespace QARN::Sd::test
