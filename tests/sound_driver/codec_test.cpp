#include <gtest/gtest.h>

#include <cmath>

#include "content/tool_runner.h"
#include "engine/platform/files.h"
#include "sound_driver/codecs/msadpcm.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/file_view.h"
#include "sound_driver/files/material_writer.h"

namespace QARN::Sd::test {
namespace {

/// Runs sox or oggenc over one input file in a folder of its own.
std::vector<std::uint8_t> RunTool(std::vector<std::string> command, const std::string& output,
                                  std::map<std::string, engine::Bytes> inputs = {}) {
    static engine::TemporaryFolder cache;
    return content::RunTool({.command = std::move(command), .inputs = std::move(inputs), .output = output},
                            cache.Path());
}

/// Two tones, so that every predictor has something to do.
std::vector<std::uint8_t> SoxTone(int channels) {
    return RunTool({"sox", "-n", "-r", "32000", "-c", std::to_string(channels), "-b", "16", "tone.wav", "synth", "1",
                    "sine", "440", "sine", "1250", "gain", "-3"},
                   "tone.wav");
}

/// Decodes whole blocks the way the driver does, 512 frames at a time at most.
std::vector<std::int16_t> DecodeBlocks(const WaveFile& file) {
    std::vector<std::int16_t> samples;
    const int frames = msadpcm_get_samplesPerBlock(file.blockAlign, file.channels);
    std::vector<std::int16_t> block(static_cast<std::size_t>(frames) * file.channels);
    for (std::size_t offset = 0; offset + file.blockAlign <= file.data.size(); offset += file.blockAlign) {
        MsAdpcmContext context{.input = std::span(file.data).subspan(offset, file.blockAlign),
                               .output = block,
                               .blockAlign = file.blockAlign,
                               .channels = file.channels};
        msadpcm_decode(context);
        EXPECT_EQ(context.bytesConsumed, file.blockAlign);
        samples.insert(samples.end(), block.begin(), block.end());
    }
    return samples;
}

TEST(MsAdpcm, DecodesWhatSoxEncodedAsSoxDoes) {
    for (const int channels : {1, 2}) {
        const engine::Bytes tone = SoxTone(channels);
        const engine::Bytes adpcm =
            RunTool({"sox", "tone.wav", "-e", "ms-adpcm", "adpcm.wav"}, "adpcm.wav", {{"tone.wav", tone}});
        const engine::Bytes decoded = RunTool({"sox", "adpcm.wav", "-e", "signed-integer", "-b", "16", "pcm.wav"},
                                              "pcm.wav", {{"adpcm.wav", adpcm}});
        const WaveFile encoded = ReadWave(adpcm);
        ASSERT_EQ(encoded.format, WaveFile::kMsAdpcm);
        const std::vector<std::int16_t> ours = DecodeBlocks(encoded);
        const std::vector<std::int16_t> theirs = ReadWave(decoded).Samples();
        // The last block is partly filler, which sox leaves out.
        ASSERT_GE(ours.size(), theirs.size());
        ASSERT_GT(theirs.size(), 30000u);
        EXPECT_TRUE(std::equal(theirs.begin(), theirs.end(), ours.begin())) << channels << " channels";
    }
}

TEST(MsAdpcm, StopsBeforeABlockWithAPredictorThatDoesNotExist) {
    const std::vector<std::int16_t> tone = Tone(440.0, 1500);
    BankMaterial material = PackMsAdpcm(tone, 1, 32000);
    const int blockAlign = kMsAdpcmBlockAlign;
    material.data[blockAlign] = 7;
    std::vector<std::int16_t> output(2000);
    MsAdpcmContext context{.input = material.data, .output = output, .blockAlign = blockAlign, .channels = 1};
    msadpcm_decode(context);
    EXPECT_EQ(context.bytesConsumed, static_cast<std::size_t>(blockAlign));
}

TEST(MsAdpcm, SaturatesAStepThatWouldOverflow) {
    // A block that starts with the largest delta and keeps asking for the largest step.
    std::vector<std::uint8_t> block(kMsAdpcmBlockAlign, 0x77);
    block[0] = 0;
    block[1] = 0xFF;
    block[2] = 0x7F;
    std::vector<std::int16_t> output(512);
    MsAdpcmContext context{.input = block, .output = output, .blockAlign = kMsAdpcmBlockAlign, .channels = 1};
    msadpcm_decode(context);
    ASSERT_EQ(context.bytesConsumed, block.size());
    EXPECT_EQ(output[499], 32767);
}

// Worked out by hand from the block's header: predictor 0 repeats the latest sample, a code of 7 adds seven deltas,
// and with codes of 0 the delta decays to 16 and no lower, so that the last code, -1, takes 16 off.
TEST(MsAdpcm, AHandMadeBlockDecodesStepByStepAndOnlyWholeBlocksFitTheBuffers) {
    constexpr int kMonoAlign = 36;
    std::vector<std::uint8_t> block{0, 100, 0, 0xE8, 0x03, 0xF4, 0x01, 0x71};
    block.resize(kMonoAlign - 1, 0);
    block.push_back(0x0F);
    ASSERT_EQ(msadpcm_get_samplesPerBlock(kMonoAlign, 1), 60);
    std::vector<std::int16_t> expected{500, 1000, 1700, 1939};
    expected.resize(59, 1939);
    expected.push_back(1923);

    std::vector<std::uint8_t> input;
    for (int copy = 0; copy < 3; ++copy) {
        input.insert(input.end(), block.begin(), block.end());
    }
    input.resize(input.size() - kMonoAlign / 2);
    struct Case {
        const char* what;
        std::size_t inputBytes;
        std::size_t outputSamples;
        std::size_t blocks;
    };
    const Case cases[] = {
        {"two and a half blocks", input.size(), 200, 2},
        {"room for a block less one sample", input.size(), 59, 0},
        {"room for one block and a half", input.size(), 90, 1},
        {"less than a block", kMonoAlign - 1, 200, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::int16_t> output(c.outputSamples, -1);
        MsAdpcmContext context{
            .input = std::span(input).first(c.inputBytes), .output = output, .blockAlign = kMonoAlign, .channels = 1};
        msadpcm_decode(context);
        EXPECT_EQ(context.bytesConsumed, c.blocks * kMonoAlign) << c.what;
        EXPECT_EQ(context.bytesProduced, c.blocks * 120) << c.what;
        for (std::size_t index = 0; index < c.blocks * 60; ++index) {
            ASSERT_EQ(output[index], expected[index % 60]) << c.what << ", sample " << index;
        }
    }

    // Two channels share each byte, the high nibble the first's; the prediction shifts down, rounding towards minus
    // infinity: predictor 3 makes -101 and 0 into -76, then -76 and -101 into -83.
    constexpr int kStereoAlign = 512;
    ASSERT_EQ(msadpcm_get_samplesPerBlock(kStereoAlign, 2), 500);
    std::vector<std::uint8_t> stereo{0, 3, 16, 0, 16, 0, 0, 0, 0x9B, 0xFF, 0, 0, 0, 0};
    stereo.resize(kStereoAlign, 0);
    std::vector<std::int16_t> output(1000);
    MsAdpcmContext context{.input = stereo, .output = output, .blockAlign = kStereoAlign, .channels = 2};
    msadpcm_decode(context);
    ASSERT_EQ(context.bytesProduced, 2000u);
    EXPECT_EQ(std::vector(output.begin(), output.begin() + 10),
              (std::vector<std::int16_t>{0, 0, 0, -101, 0, -76, 0, -83, 0, -82}));
}

double SignalToNoise(std::span<const std::int16_t> signal, std::span<const std::int16_t> copy) {
    double power = 0.0;
    double noise = 0.0;
    for (std::size_t index = 0; index < signal.size(); ++index) {
        const double wanted = signal[index];
        const double error = wanted - copy[index];
        power += wanted * wanted;
        noise += error * error;
    }
    return 10.0 * std::log10(power / std::max(noise, 1.0));
}

TEST(MsAdpcm, OurEncoderKeepsTheSound) {
    for (const int channels : {1, 2}) {
        const std::vector<std::int16_t> tone = ReadWave(SoxTone(channels)).Samples();
        const BankMaterial material = PackMsAdpcm(tone, channels, 32000);
        const WaveFile packed{.format = WaveFile::kMsAdpcm,
                              .channels = channels,
                              .blockAlign = static_cast<std::uint16_t>(kMsAdpcmBlockAlign * channels),
                              .data = material.data};
        const std::vector<std::int16_t> decoded = DecodeBlocks(packed);
        ASSERT_GE(decoded.size(), tone.size());
        EXPECT_GT(SignalToNoise(tone, decoded), 30.0) << channels << " channels";
    }
}

// Through a voice ---------------------------------------------------------------------------------------------------

constexpr int kLoopFrames = 4000;    // Eight blocks of MS-ADPCM.
constexpr double kLoopTone = 400.0;  // Fifty periods in the loop.

/// A cosine, whose first sample is loud, so that a test can find where the voice began.
std::vector<std::int16_t> LoopTone(int sampleRate = ZOHT_SAMPLE_RATE, int frames = kLoopFrames) {
    std::vector<std::int16_t> samples;
    for (int frame = 0; frame < frames; ++frame) {
        samples.push_back(
            static_cast<std::int16_t>(std::lround(12000.0 * std::cos(2.0 * M_PI * kLoopTone * frame / sampleRate))));
    }
    return samples;
}

class VoiceTest : public SteppedDriver {
protected:
    /// The left channel of a material played hard left, where the mix is the material itself, from the voice's first
    /// frame on.
    std::vector<std::int16_t> PlayHardLeft(BankMaterial material, int blocks) {
        if (_bank != 0) {
            zohtBankDestroy(_bank, false);
        }
        _bank = CreateBank(MaterialBank(std::move(material)));
        EXPECT_NE(_bank, 0u);
        _sound = Play(_bank);
        zohtSoundSetPanning(_sound, -0.5f, 0.0f);
        Update();
        std::vector<std::int16_t> left;
        for (int block = 0; block < blocks; ++block) {
            const std::vector<std::int16_t> samples = Channel(Render(), 0);
            left.insert(left.end(), samples.begin(), samples.end());
            Update();
        }
        left.erase(left.begin(),
                   std::find_if(left.begin(), left.end(), [](std::int16_t sample) { return sample != 0; }));
        return left;
    }

    ZohtHandle _bank = 0;
    ZohtHandle _sound = 0;
};

/// The largest difference between the mix and a loop played over and over.
int LargestErrorOverLoops(const std::vector<std::int16_t>& mix, const std::vector<std::int16_t>& loop, int loops) {
    int largest = 0;
    EXPECT_GE(mix.size(), loop.size() * loops);
    for (std::size_t index = 0; index < std::min(mix.size(), loop.size() * loops); ++index) {
        largest = std::max(largest, std::abs(mix[index] - loop[index % loop.size()]));
    }
    return largest;
}

TEST_F(VoiceTest, EachCodecCrossesThreeLoopSeamsWithoutLosingOrAddingASample) {
    const std::vector<std::int16_t> tone = LoopTone();
    const MaterialLoop loop{.start = 0, .end = kLoopFrames - 1};
    constexpr int kBlocks = 4 * kLoopFrames / ZOHT_BLOCK_FRAMES + 2;

    EXPECT_LE(LargestErrorOverLoops(PlayHardLeft(PackPcm(tone, 1, ZOHT_SAMPLE_RATE, loop), kBlocks), tone, 4), 1);

    const BankMaterial adpcm = PackMsAdpcm(tone, 1, ZOHT_SAMPLE_RATE, loop);
    const WaveFile blocks{
        .format = WaveFile::kMsAdpcm, .channels = 1, .blockAlign = kMsAdpcmBlockAlign, .data = adpcm.data};
    std::vector<std::int16_t> decoded = DecodeBlocks(blocks);
    decoded.resize(kLoopFrames);
    EXPECT_LE(LargestErrorOverLoops(PlayHardLeft(adpcm, kBlocks), decoded, 4), 1);

    const engine::Bytes pcm = RunTool(
        {"sox", "-t", "raw", "-r", "32000", "-e", "signed", "-b", "16", "-c", "1", "tone.raw", "tone.wav"}, "tone.wav",
        {{"tone.raw", engine::Bytes(reinterpret_cast<const std::uint8_t*>(tone.data()),
                                    reinterpret_cast<const std::uint8_t*>(tone.data() + tone.size()))}});
    const engine::Bytes ogg =
        RunTool({"oggenc", "-Q", "-q", "6", "-o", "tone.ogg", "tone.wav"}, "tone.ogg", {{"tone.wav", pcm}});
    // A lossy codec: what matters is that the tone stays in step across the seams.
    EXPECT_LE(LargestErrorOverLoops(PlayHardLeft(PackOggVorbis(ogg, loop), kBlocks), tone, 4), 1200);
}

TEST_F(VoiceTest, VorbisDecodesWhatOggencEncoded) {
    const engine::Bytes tone = SoxTone(1);
    const engine::Bytes ogg =
        RunTool({"oggenc", "-Q", "-q", "5", "-o", "tone.ogg", "tone.wav"}, "tone.ogg", {{"tone.wav", tone}});
    const BankMaterial material = PackOggVorbis(ogg);
    const auto extra = FileView(const_cast<std::uint8_t*>(material.extra.data()), material.extra.size())
                           .Read<SABMATERIALOGGVORBISEXTRADATA>();
    EXPECT_EQ(extra.totalSamples, 32000u);
    EXPECT_EQ(extra.seekEntryCount, 10u);
    EXPECT_EQ(material.header.channels, 1);

    // The tone begins with a sample of 0, which the mix cannot tell from the time before the voice began.
    const std::vector<std::int16_t> left = PlayHardLeft(material, 70);
    const std::vector<std::int16_t> source = ReadWave(tone).Samples();
    ASSERT_GE(left.size(), 30000u);
    double best = 0.0;
    for (std::size_t skip = 0; skip < 4; ++skip) {
        best = std::max(best, SignalToNoise(std::span(source).subspan(skip, 30000), std::span(left).first(30000)));
    }
    EXPECT_GT(best, 20.0);
}

TEST_F(VoiceTest, AMaterialAt44100HzKeepsItsPitch) {
    const std::vector<std::int16_t> tone = LoopTone(44100, 44100);
    const std::vector<std::int16_t> left = PlayHardLeft(PackPcm(tone, 1, 44100), 70);
    ASSERT_GE(left.size(), 32000u);
    int crossings = 0;
    for (std::size_t index = 1; index < 32000; ++index) {
        crossings += (left[index - 1] < 0) != (left[index] < 0) ? 1 : 0;
    }
    EXPECT_NEAR(crossings, 2 * kLoopTone, 2);
}

TEST_F(VoiceTest, WithoutALoopEachCodecEndsAndLetsItsBankGo) {
    const std::vector<std::int16_t> tone = LoopTone();
    for (BankMaterial material : {PackPcm(tone, 1, ZOHT_SAMPLE_RATE), PackMsAdpcm(tone, 1, ZOHT_SAMPLE_RATE),
                                  PackHca(tone, 1, ZOHT_SAMPLE_RATE)}) {
        PlayHardLeft(std::move(material), 20);
        EXPECT_EQ(zohtSoundGetState(_sound), ZOHT_SOUND_NONE);
        EXPECT_EQ(zohtBankGetRefSoundCount(_bank), 0);
        EXPECT_EQ(zohtBankDestroy(_bank, false), ZOHT_OK);
    }
}

/// 32 periods in 4096 samples.
std::vector<std::int16_t> HcaLoopTone() {
    std::vector<std::int16_t> tone(4096);
    for (std::size_t frame = 0; frame < tone.size(); ++frame) {
        tone[frame] = static_cast<std::int16_t>(std::lround(12000.0 * std::cos(2.0 * M_PI * 250.0 * frame / 32000.0)));
    }
    return tone;
}

TEST_F(VoiceTest, OurHcaMaterialCrossesItsLoopSeamsInStepAndScrambledPlaysAsPlain) {
    const std::vector<std::int16_t> tone = HcaLoopTone();
    const MaterialLoop loop{.start = 0, .end = 4095};
    constexpr int kBlocks = 4 * 4096 / ZOHT_BLOCK_FRAMES + 2;
    const std::vector<std::int16_t> plain = PlayHardLeft(PackHca(tone, 1, ZOHT_SAMPLE_RATE, loop), kBlocks);
    EXPECT_LE(LargestErrorOverLoops(plain, tone, 4), 400);
    const std::vector<std::int16_t> scrambled =
        PlayHardLeft(PackHca(tone, 1, ZOHT_SAMPLE_RATE, loop, {.scrambled = true, .scrambleStart = 77}), kBlocks);
    EXPECT_EQ(scrambled, plain);
    // A loop that begins and ends inside blocks, after an introduction that leads into it.
    std::vector<std::int16_t> introduced(tone.end() - 1500, tone.end());
    introduced.insert(introduced.end(), tone.begin(), tone.end());
    std::vector<std::int16_t> rotated(tone.end() - 1500, tone.end());
    rotated.insert(rotated.end(), tone.begin(), tone.end() - 1500);
    const MaterialLoop inner{.start = 1500, .end = 1500 + 4095};
    const std::vector<std::int16_t> played = PlayHardLeft(PackHca(introduced, 1, ZOHT_SAMPLE_RATE, inner), kBlocks + 4);
    EXPECT_LE(LargestErrorOverLoops(played, rotated, 3), 400);
    EXPECT_THROW(PackHca(tone, 1, ZOHT_SAMPLE_RATE, MaterialLoop{.start = 0, .end = 4096}), std::invalid_argument);
}

TEST_F(VoiceTest, DamagedHcaMaterialPlaysSafelyOrIsRefused) {
    const std::vector<std::int16_t> tone = HcaLoopTone();
    const BankMaterial original = PackHca(tone, 1, ZOHT_SAMPLE_RATE, MaterialLoop{.start = 0, .end = 4095});
    std::uint32_t seed = 5;
    for (int round = 0; round < 60; ++round) {
        BankMaterial damaged = original;
        for (int flip = 0; flip < 4; ++flip) {
            seed = seed * 1664525u + 1013904223u;
            std::vector<std::uint8_t>& bytes = round % 2 == 0 ? damaged.extra : damaged.data;
            bytes[(seed >> 8) % bytes.size()] ^= static_cast<std::uint8_t>(1u << (seed % 8));
        }
        PlayHardLeft(std::move(damaged), 12);
    }
}

TEST_F(VoiceTest, MixedHcaMaterialPlaysThroughTheMixerVoiceAsItWouldAlone) {
    ConfigContents config = MinimalConfig();
    config.hcaMixer = CONFIGHCAMXSETTINGS{.maxVoices = 4, .sampleRate = ZOHT_SAMPLE_RATE, .enabled = 1};
    Start(config);
    const std::vector<std::int16_t> tone = HcaLoopTone();
    const MaterialLoop loop{.start = 0, .end = 4095};
    constexpr int kBlocks = 3 * 4096 / ZOHT_BLOCK_FRAMES;
    const std::vector<std::int16_t> alone = PlayHardLeft(PackHca(tone, 1, ZOHT_SAMPLE_RATE, loop), kBlocks);
    const std::vector<std::int16_t> mixed =
        PlayHardLeft(PackHca(tone, 1, ZOHT_SAMPLE_RATE, loop, {.mixed = true}), kBlocks);
    ASSERT_GT(mixed.size(), 8000u);
    // The mixer's transform lacks the overlap of the subframe that a voice throws away, at the start and at each
    // loop seam, so it differs a little for 128 samples there; elsewhere it is the same decode.
    int largest = 0;
    int nearSeams = 0;
    for (std::size_t index = 128; index < 8000; ++index) {
        const int error = std::abs(mixed[index] - alone[index]);
        (index % 4096 < 128 ? nearSeams : largest) = std::max(index % 4096 < 128 ? nearSeams : largest, error);
    }
    EXPECT_LE(largest, 2);
    EXPECT_LE(nearSeams, 200);
}

TEST_F(VoiceTest, AMixedHcaVoiceStopsAtOnceUnlessItPlaysAndIsRefusedWithoutTheMixer) {
    const std::vector<std::int16_t> tone = HcaLoopTone();
    const BankMaterial material =
        PackHca(tone, 1, ZOHT_SAMPLE_RATE, MaterialLoop{.start = 0, .end = 4095}, {.mixed = true});
    // Without the mixer voice in the configuration nothing is heard.
    ZohtHandle bank = CreateBank(MaterialBank(material));
    ZohtHandle sound = Play(bank);
    const std::vector<std::int16_t> silent = Run(4);
    EXPECT_TRUE(std::ranges::all_of(silent, [](std::int16_t sample) { return sample == 0; }));
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    zohtRelease();

    ConfigContents config = MinimalConfig();
    config.hcaMixer = CONFIGHCAMXSETTINGS{.maxVoices = 1, .sampleRate = ZOHT_SAMPLE_RATE, .enabled = 1};
    Start(config);
    bank = CreateBank(MaterialBank(material));
    sound = Play(bank);
    Run(4);
    ASSERT_EQ(zohtSoundGetState(sound), ZOHT_SOUND_PLAYING);
    // The mixer has one slot, so a second voice is refused, and is no hindrance later.
    Play(bank);
    Run(2);
    // A suspended one ends at once when its bank goes, so a waiting destroy returns.
    zohtSoundSuspend(sound, 0.0f);
    Run(2);
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    EXPECT_FALSE(zohtBankIsValid(bank));
    // One that plays ends with its frame of 1024 samples.
    bank = CreateBank(MaterialBank(material));
    sound = Play(bank);
    Run(4);
    EXPECT_EQ(zohtSoundGetState(sound), ZOHT_SOUND_PLAYING);
    zohtSoundStop(sound, 0.0f);
    Run(4);
    // The sound hears of its voice's end in the next pass, and ends in the one after.
    Update(2);
    EXPECT_EQ(zohtSoundGetState(sound), ZOHT_SOUND_NONE);
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
}

}  // namespace
}  // namespace QARN::Sd::test
