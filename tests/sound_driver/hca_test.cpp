#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "sound_driver/codecs/hca.h"
#include "sound_driver/codecs/hca_mixer.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/material_writer.h"

namespace QARN::Sd::test {
namespace {

using R = HCA_RESULT;

/// A decoder in a work area of its own.
class Decoder {
public:
    explicit Decoder(int channels = 2, bool noTransform = false)
        : _area(HCADecoder_WorkAreaSize(channels, noTransform) + 4096) {
        HCADecoder_Initialize();
        EXPECT_EQ(HCADecoder_Create(channels, noTransform, _area.data(), _area.size(), &_decoder), R::Ok);
    }
    ~Decoder() {
        HCADecoder_Destroy(_decoder);
        HCADecoder_Finalize();
    }
    HCADecoder* operator->() const { return _decoder; }
    HCADecoder* get() const { return _decoder; }

private:
    std::vector<std::uint8_t> _area;
    HCADecoder* _decoder = nullptr;
};

/// Decodes a whole stream, frame by frame, over its decode region; channels one after another.
std::vector<std::vector<float>> DecodeAll(const HcaStream& stream, std::int64_t skip, std::int64_t produce,
                                          std::vector<int>* counts = nullptr) {
    Decoder decoder;
    std::size_t consumed = 0;
    EXPECT_EQ(HCADecoder_DecodeHeader(decoder.get(), stream.header, {}, &consumed), R::Ok);
    EXPECT_EQ(consumed, stream.header.size());
    HCAHeader header;
    HCADecoder_GetHeader(decoder.get(), &header);
    HCADecoder_SetDecodeRegion(decoder.get(), skip, produce);
    std::vector<std::vector<float>> channels(static_cast<std::size_t>(header.channels));
    std::array<std::array<float, kHcaBands>, 2> block{};
    std::array<float*, 2> outputs{block[0].data(), block[1].data()};
    std::size_t position = 0;
    for (;;) {
        bool end = false;
        HCADecoder_IsEndOfDecodeRegion(decoder.get(), &end);
        if (end) {
            break;
        }
        bool empty = false;
        HCADecoder_IsDataEmpty(decoder.get(), &empty);
        if (empty) {
            if (position >= stream.frames.size()) {
                break;
            }
            EXPECT_EQ(HCADecoder_SetFrameData(decoder.get(), std::span(stream.frames).subspan(position), {}, &consumed),
                      R::Ok);
            position += consumed;
        }
        int count = 0;
        EXPECT_EQ(HCADecoder_DecodeBlockFloat32(decoder.get(), outputs.data(), 2, kHcaBands, &count), R::Ok);
        if (counts != nullptr) {
            counts->push_back(count);
        }
        for (int channel = 0; channel < header.channels; ++channel) {
            channels[channel].insert(channels[channel].end(), block[channel].begin(), block[channel].begin() + count);
        }
    }
    return channels;
}

std::vector<std::int16_t> TwoTones(int frames, int channels) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    for (int frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const double t = static_cast<double>(frame) / static_cast<double>(ZOHT_SAMPLE_RATE);
            const double value = 9000.0 * std::sin(2.0 * std::numbers::pi * (440.0 + 300.0 * channel) * t) +
                                 4000.0 * std::sin(2.0 * std::numbers::pi * 2500.0 * t);
            samples[static_cast<std::size_t>(frame) * channels + channel] = static_cast<std::int16_t>(value);
        }
    }
    return samples;
}

/// Signal to error, in decibels, of the decoded samples against the originals.
double SignalToError(const std::vector<std::int16_t>& original, int channels, int channel,
                     const std::vector<float>& decoded) {
    double signal = 0.0;
    double error = 0.0;
    for (std::size_t frame = 0; frame < decoded.size(); ++frame) {
        const double expected = original[frame * channels + channel] / 32768.0;
        signal += expected * expected;
        error += (decoded[frame] - expected) * (decoded[frame] - expected);
    }
    return 10.0 * std::log10(signal / error);
}

TEST(HcaCodec, OurEncodersToneDecodesWithItsLengthLevelAndLittleError) {
    for (const int channels : {1, 2}) {
        constexpr int kFrames = 10000;
        const std::vector<std::int16_t> tone = TwoTones(kFrames, channels);
        const HcaStream stream = EncodeHca(tone, channels, ZOHT_SAMPLE_RATE);
        EXPECT_EQ(stream.insertedSamples, 128);
        HCAHeader header;
        ASSERT_EQ(HCAHeader_Read(stream.header, &header), R::Ok);
        EXPECT_EQ(header.frameCount, (128 + kFrames + 1023) / 1024);
        EXPECT_EQ(header.insertedSamples + header.appendedSamples + kFrames, header.frameCount * 1024);
        EXPECT_EQ(header.loopEndPadding, 1024);
        EXPECT_LE(stream.frameSize, channels == 1 ? 1300 : 2000);
        const auto decoded = DecodeAll(stream, header.insertedSamples,
                                       header.frameCount * 1024 - header.insertedSamples - header.appendedSamples);
        ASSERT_EQ(decoded.size(), static_cast<std::size_t>(channels));
        for (int channel = 0; channel < channels; ++channel) {
            ASSERT_EQ(decoded[channel].size(), static_cast<std::size_t>(kFrames));
            EXPECT_GT(SignalToError(tone, channels, channel, decoded[channel]), 30.0) << channels << " " << channel;
        }
    }
}

TEST(HcaCodec, ADecodeRegionSkipsIntoTheFirstSubframeAndEndsWhereItSays) {
    const HcaStream stream = EncodeHca(TwoTones(4000, 1), 1, ZOHT_SAMPLE_RATE);
    std::vector<int> counts;
    const auto decoded = DecodeAll(stream, 100, 1000, &counts);
    EXPECT_EQ(decoded[0].size(), 1000u);
    const std::vector<int> expected{28, 128, 128, 128, 128, 128, 128, 128, 76};
    EXPECT_EQ(counts, expected);
    // The region's samples are those of the whole stream from the skip on, however far it skips: subframes skipped
    // just before the first one kept still pass through the transform, so that it laps with them.
    const auto whole = DecodeAll(stream, 0, 4096);
    for (const int skip : {100, 128, 200, 256, 257, 700, 1152, 1153, 1500, 2000}) {
        const auto from = DecodeAll(stream, skip, 600);
        ASSERT_EQ(from[0].size(), 600u) << skip;
        for (int index = 0; index < 600; ++index) {
            ASSERT_EQ(from[0][index], whole[0][skip + index]) << "skip " << skip << ", sample " << index;
        }
    }
}

std::vector<std::uint8_t> SmallHeader() {
    return EncodeHca(TwoTones(2048, 1), 1, ZOHT_SAMPLE_RATE, MaterialLoop{.start = 0, .end = 1023}).header;
}

TEST(HcaCodec, HeadersAreReadWithTheirTopBitsClearedAndRefusedOutsideTheirLimits) {
    HCAHeader header;
    const std::vector<std::uint8_t> plain = SmallHeader();
    ASSERT_EQ(HCAHeader_Read(plain, &header), R::Ok);
    EXPECT_TRUE(header.hasLoop);
    // The loop's first sample lies a subframe into its block, and its last ends a block with 896 samples to spare.
    EXPECT_EQ(header.loopStartDelay, 128);
    EXPECT_EQ(header.loopEndPadding, 896);

    std::vector<std::uint8_t> marked = plain;
    for (const std::size_t tag : {0, 8, 24, 40}) {
        for (std::size_t index = tag; index < tag + 3; ++index) {
            marked[index] |= 0x80;
        }
    }
    HCAHeader again;
    ASSERT_EQ(HCAHeader_Read(marked, &again), R::Ok);
    EXPECT_EQ(again.frameCount, header.frameCount);
    EXPECT_TRUE(again.hasLoop);

    for (const auto& [version, expected] : {std::pair{0x0101, 3}, {0x0102, 0}, {0x0200, 0}, {0x0201, 3}}) {
        std::vector<std::uint8_t> bytes = plain;
        bytes[4] = static_cast<std::uint8_t>(version >> 8);
        bytes[5] = static_cast<std::uint8_t>(version);
        EXPECT_EQ(static_cast<int>(HCAHeader_Read(bytes, &again)), expected) << version;
    }
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
        int expected;
    };
    const Case cases[] = {
        {"no channels", {{12, 0}}, 2},
        {"17 channels", {{12, 17}}, 2},
        {"more tracks than channels", {{32, 2}}, 2},
        {"129 bands", {{34, 129}}, 2},
        {"fewer base bands than the total", {{35, 127}}, 0},
        {"stereo bands beyond the total", {{36, 1}}, 2},
        {"stereo bands without a track", {{32, 0}, {35, 127}, {36, 1}}, 2},
        {"high bands with more than the coded ones below them", {{35, 60}, {37, 4}}, 2},
        {"a loop that ends before it starts", {{47, 0}, {44, 0}, {45, 0}, {46, 1}}, 2},
        {"a frame size below 8", {{28, 0}, {29, 7}}, 2},
        {"a frame count with its top bit set, which is negative", {{16, 0x80}}, 2},
        {"no frames, and a loop of negative frames",
         {{16, 0},
          {17, 0},
          {18, 0},
          {19, 0},
          {44, 0xFF},
          {45, 0xFF},
          {46, 0xFF},
          {47, 0xFF},
          {48, 0xFF},
          {49, 0xFF},
          {50, 0xFF},
          {51, 0xFF}},
         2},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = plain;
        for (const auto& [offset, value] : c.bytes) {
            bytes[offset] = value;
        }
        EXPECT_EQ(static_cast<int>(HCAHeader_Read(bytes, &again)), c.expected) << c.what;
    }
    EXPECT_EQ(HCAHeader_Read(std::span(plain).first(20), &again), static_cast<R>(1));
}

// A "dec" chunk packs its band counts less one and its tracks with the channel configuration; the optional chunks
// follow in their order, each with its top bits set or not.
TEST(HcaCodec, ADecChunkAndEveryOptionalChunkAreReadAsTheyAreLaidOut) {
    struct Case {
        const char* what;
        std::uint8_t stereo;
        int baseBands;
        int stereoBands;
    };
    for (const Case& c : {Case{"with intensity stereo", 1, 16, 112}, Case{"without", 0, 128, 0}}) {
        std::vector<std::uint8_t> h{'H',        'C', 'A',  0,    0x02, 0x00, 0, 80, 'f', 'm', 't',  0,
                                    2,          0,   0x7D, 0x00, 0,    0,    0, 4,  0,   128, 0,    16,
                                    'd' | 0x80, 'e', 'c',  0,    1,    0,    1, 15, 127, 15,  0x12, c.stereo};
        const std::vector<std::uint8_t> chunks{'a', 't' | 0x80, 'h', 0,   0,   1,   'l', 'o', 'o',  'p' | 0x80, 0,
                                               0,   0,          1,   0,   0,   0,   2,   0,   0x40, 1,          0,
                                               'c', 'i',        'p', 'h', 0,   56,  'r', 'v', 'a',  0,          0x3F,
                                               0,   0,          0,   'c', 'o', 'm', 'm', 3,   'a',  'b',        'c'};
        h.insert(h.end(), chunks.begin(), chunks.end());
        ASSERT_EQ(h.size(), 80u);
        HCAHeader header;
        ASSERT_EQ(HCAHeader_Read(h, &header), R::Ok) << c.what;
        EXPECT_EQ(header.channels, 2);
        EXPECT_EQ(header.sampleRate, 32000);
        EXPECT_EQ(header.frameCount, 4);
        EXPECT_EQ(header.insertedSamples, 128);
        EXPECT_EQ(header.appendedSamples, 16);
        EXPECT_EQ(header.frameSize, 256);
        EXPECT_EQ(header.minResolution, 1);
        EXPECT_EQ(header.maxResolution, 15);
        EXPECT_EQ(header.totalBands, 128);
        EXPECT_EQ(header.baseBands, c.baseBands) << c.what;
        EXPECT_EQ(header.stereoBands, c.stereoBands) << c.what;
        EXPECT_EQ(header.bandsPerGroup, 0);
        EXPECT_EQ(header.trackCount, 1);
        EXPECT_EQ(header.channelConfig, 2);
        EXPECT_TRUE(header.hasLoop);
        EXPECT_EQ(header.loopStartFrame, 1);
        EXPECT_EQ(header.loopEndFrame, 2);
        EXPECT_EQ(header.loopStartDelay, 64);
        EXPECT_EQ(header.loopEndPadding, 256);
        EXPECT_EQ(header.cipherType, 56);
        EXPECT_EQ(header.volume, 0.5f);
        EXPECT_EQ(std::string(header.comment.begin(), header.comment.end()), "abc");
    }
}

TEST(HcaCodec, AFrameWithoutSyncSaysHowFarToSkipAndAMissingHeaderIsRefused) {
    const HcaStream stream = EncodeHca(TwoTones(2048, 1), 1, ZOHT_SAMPLE_RATE);
    Decoder decoder(1);
    std::size_t consumed = 0;
    const std::vector<std::uint8_t> junk{0x00, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF};
    EXPECT_EQ(HCADecoder_SetFrameData(decoder.get(), stream.frames, {}, &consumed), R::NoHeader);
    ASSERT_EQ(HCADecoder_DecodeHeader(decoder.get(), stream.header, {}, &consumed), R::Ok);
    EXPECT_EQ(HCADecoder_SetFrameData(decoder.get(), junk, {}, &consumed), R::NoSync);
    EXPECT_EQ(consumed, 5u);
    // A frame split over two buffers is taken whole.
    const auto frames = std::span(stream.frames);
    EXPECT_EQ(HCADecoder_SetFrameData(decoder.get(), frames.first(100), frames.subspan(100), &consumed), R::Ok);
    EXPECT_EQ(consumed, static_cast<std::size_t>(stream.frameSize));
    EXPECT_EQ(HCADecoder_SetFrameData(decoder.get(), frames.first(10), {}, &consumed), R::NotEnoughData);
    // A header that starts elsewhere tells where the next one may begin.
    std::vector<std::uint8_t> shifted{0x01, 0x02, 'H'};
    shifted.insert(shifted.end(), stream.header.begin(), stream.header.end());
    EXPECT_EQ(HCADecoder_DecodeHeader(decoder.get(), shifted, {}, &consumed), R::NoSync);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(HCAHeader_SearchHeader(shifted), 2u);
    // Too many channels for the decoder.
    Decoder mono(1);
    const HcaStream stereo = EncodeHca(TwoTones(2048, 2), 2, ZOHT_SAMPLE_RATE);
    EXPECT_EQ(HCADecoder_DecodeHeader(mono.get(), stereo.header, {}, &consumed), R::Unsupported);
    std::int64_t frameCount = 0;
    int inserted = 0;
    int appended = 0;
    EXPECT_EQ(HCADecoder_GetFrameSequenceInfo(mono.get(), &frameCount, &inserted, &appended), R::NoHeader);
    // Resolutions other than 1 to 15 are for another decoder.
    std::vector<std::uint8_t> coarse = stream.header;
    coarse[31] = 14;
    EXPECT_EQ(HCADecoder_DecodeHeader(mono.get(), coarse, {}, &consumed), R::Unsupported);
}

/// Writes bits most significant first, for frames built by hand.
class Bits {
public:
    void Put(unsigned value, int count) {
        for (int bit = count - 1; bit >= 0; --bit) {
            if (_count % 8 == 0) {
                bytes.push_back(0);
            }
            bytes.back() |= static_cast<std::uint8_t>(((value >> bit) & 1u) << (7 - _count % 8));
            ++_count;
        }
    }
    std::vector<std::uint8_t> bytes;

private:
    std::size_t _count = 0;
};

/// A header of `channels` channels in one track, with a "comp" chunk of these band counts: total, base, stereo and
/// bands per high-frequency group.
std::vector<std::uint8_t> HandHeader(int channels, int frameSize, const std::array<int, 4>& bands) {
    std::vector<std::uint8_t> h{
        'H', 'C', 'A', 0, 0x02, 0x00, 0, 40, 'f', 'm', 't', 0,  static_cast<std::uint8_t>(channels), 0, 0x7D, 0x00,
        0,   0,   0,   2, 0,    0,    0, 0,  'c', 'o', 'm', 'p'};
    for (const int value :
         {frameSize >> 8, frameSize & 0xFF, 1, 15, 1, 0, bands[0], bands[1], bands[2], bands[3], 0, 0}) {
        h.push_back(static_cast<std::uint8_t>(value));
    }
    return h;
}

/// Two channels of one track: 16 bands, 4 base and 4 stereo, and the top 8 filled from below in groups of 4.
std::vector<std::uint8_t> StereoHeader(int frameSize) {
    return HandHeader(2, frameSize, {16, 4, 4, 4});
}

/// Shifted left by the sign bit, 0xF00: four set bits lead the code.
constexpr int kFourSetBitsMagnitude = 0x780;

/// A frame whose first channel codes 8 bands at resolution 15, and whose second codes none but carries an intensity
/// value for each subframe. The scale factors go by differences of two bits; `step` is the second band's. Without
/// `intensities` the second channel carries none, and the first channel's first code begins with four set bits,
/// which the decoder must peek at without taking.
std::vector<std::uint8_t> StereoFrame(int frameSize, unsigned step, const std::array<int, 2>& highScales,
                                      bool intensities = true) {
    Bits bits;
    bits.Put(0xFFFF, 16);
    bits.Put(0, 9);
    bits.Put(0, 7);
    bits.Put(2, 3);
    bits.Put(63, 6);
    bits.Put(step, 2);
    for (int band = 2; band < 8; ++band) {
        bits.Put(1, 2);
    }
    for (const int scale : highScales) {
        bits.Put(static_cast<unsigned>(scale), 6);
    }
    bits.Put(0, 3);
    for (unsigned subframe = 0; intensities && subframe < 8; ++subframe) {
        bits.Put(subframe, 4);
    }
    for (int subframe = 0; subframe < 8; ++subframe) {
        for (int band = 0; band < 8; ++band) {
            const unsigned magnitude = static_cast<unsigned>(
                band == 0 && !intensities ? kFourSetBitsMagnitude + subframe : 100 * (band + 1) + subframe);
            bits.Put(magnitude << 1 | (band % 2 == 1 ? 1u : 0u), 12);
        }
    }
    bits.bytes.resize(static_cast<std::size_t>(frameSize), 0);
    return bits.bytes;
}

TEST(HcaCodec, HighBandsAreFilledFromBelowAndIntensityStereoSplitsThemBetweenThePair) {
    constexpr int kFrameSize = 112;
    Decoder decoder(2, true);
    std::size_t consumed = 0;
    ASSERT_EQ(HCADecoder_DecodeHeader(decoder.get(), StereoHeader(kFrameSize), {}, &consumed), R::Ok);
    const std::array<int, 2> highScales{63, 53};
    const double gain = std::sqrt(128.0) * 2.0 / 4095.0;
    std::array<std::array<float, kHcaBands>, 2> spectra{};
    std::array<float*, 2> outputs{spectra[0].data(), spectra[1].data()};
    // Decodes the next subframe and compares it with the pair's spectra for this intensity ratio.
    const auto expectSubframe = [&](int subframe, double ratio, int firstMagnitude) {
        int count = 0;
        ASSERT_EQ(HCADecoder_SkipBlock(decoder.get(), &count), R::Ok);
        int channels = 0;
        int bands = 0;
        ASSERT_EQ(HCADecoder_GetSpectra(decoder.get(), outputs.data(), kHcaBands, &channels, &bands), R::Ok);
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(bands, 16);
        std::array<double, 16> first{};
        for (int band = 0; band < 8; ++band) {
            const int magnitude = band == 0 ? firstMagnitude + subframe : 100 * (band + 1) + subframe;
            first[band] = (band % 2 == 1 ? -1.0 : 1.0) * magnitude * gain;
        }
        // Band 8 + k copies band 7 - k, scaled by its group's high-band scale against the band's own 63.
        for (int k = 0; k < 8; ++k) {
            first[8 + k] = first[7 - k] * std::pow(2.0, (highScales[k / 4] - 63) * 53.0 / 128.0);
        }
        for (int band = 0; band < 16; ++band) {
            const double left = band < 4 ? first[band] : ratio * first[band];
            const double right = band < 4 ? 0.0 : (2.0 - ratio) * first[band];
            EXPECT_NEAR(spectra[0][band], left, 1e-4 * std::abs(left) + 1e-6) << subframe << " " << band;
            EXPECT_NEAR(spectra[1][band], right, 1e-4 * std::abs(right) + 1e-6) << subframe << " " << band;
        }
        EXPECT_EQ(spectra[0][16], 0.0f);
    };
    ASSERT_EQ(HCADecoder_SetFrameData(decoder.get(), StereoFrame(kFrameSize, 1, highScales), {}, &consumed), R::Ok);
    for (int subframe = 0; subframe < 8; ++subframe) {
        expectSubframe(subframe, (14.0 - subframe) / 7.0, 100);
    }
    bool empty = false;
    HCADecoder_IsDataEmpty(decoder.get(), &empty);
    EXPECT_TRUE(empty);

    // Four set bits where the intensity values would begin are the first one, 15, whose ratio gives the pair's high
    // bands wholly to the second channel; they are left for the spectra that follow.
    ASSERT_EQ(HCADecoder_SetFrameData(decoder.get(), StereoFrame(kFrameSize, 1, highScales, false), {}, &consumed),
              R::Ok);
    expectSubframe(0, 0.0, kFourSetBitsMagnitude);

    // A difference that carries a scale factor past 63 makes the whole frame silent.
    ASSERT_EQ(HCADecoder_SetFrameData(decoder.get(), StereoFrame(kFrameSize, 2, highScales), {}, &consumed), R::Ok);
    for (int subframe = 0; subframe < 8; ++subframe) {
        int count = 0;
        HCADecoder_SkipBlock(decoder.get(), &count);
        int channels = 0;
        int bands = 0;
        HCADecoder_GetSpectra(decoder.get(), outputs.data(), kHcaBands, &channels, &bands);
        EXPECT_TRUE(std::ranges::all_of(spectra[0], [](float value) { return value == 0.0f; }));
    }
}

/// One band of a hand-made frame: its scale factor, the code written for it in every subframe, and the value that
/// code stands for at the band's resolution.
struct HandBand {
    int scale;
    unsigned code;
    int length;
    int value;
};

/// A frame of one channel: its noise level, how its scale factors are written, and its bands.
struct HandFrame {
    const char* what;
    int noiseLevel;
    /// The width of the scale factors' differences; 6 writes each one whole.
    int width;
    std::vector<HandBand> bands;
};

// Each resolution reads its codes as the Part's tables give them, and takes only the bits that a code uses: were one
// code a bit too long or short, the subframes after it would read shifted codes. Noise level 58 gives scale factors 1,
// 2, 3, 4, 6, 7 and 24 the resolutions 1, 2, 3, 4, 6, 8 and 15; level 47 gives 1, 2, 3, 10 and 20 the resolutions 5,
// 7, 8, 11 and 15.
TEST(HcaCodec, EachResolutionReadsItsCodesAndTakesOnlyTheBitsTheyUse) {
    constexpr int kFrameSize = 96;
    constexpr int kBands = 16;
    const HandFrame frames[] = {
        {"whole scale factors",
         58,
         6,
         {{1, 0b0, 1, 0},
          {1, 0b11, 2, -1},
          {2, 0b110, 3, 2},
          {2, 0b10, 2, -1},
          {3, 0b011, 3, -1},
          {3, 0b111, 3, -3},
          {4, 0b1110, 4, 4},
          {4, 0b101, 3, 3},
          {6, 0b000, 3, 0},
          {6, 0b1101, 4, -5},
          // At resolution 8 and above a code is its magnitude then its sign, one bit shorter for a magnitude of 0.
          {7, 0b0000, 4, 0},
          {7, 0b10111, 5, -11},
          {24, 2000, 12, 1000},
          {24, 4095, 12, -2047},
          {0, 0, 0, 0},
          {0, 0, 0, 0}}},
        {"scale factors by differences and escapes",
         47,
         3,
         {{1, 0b1010, 4, 3},
          {2, 0b1111, 4, -7},
          {3, 0b01000, 5, 4},
          {10, 201, 8, -100},
          {20, 0, 11, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0}}},
    };
    const auto resolutionOf = [](int noiseLevel, int scale) {
        const int a = noiseLevel + 1 - (5 * scale >> 1);
        return scale == 0 ? 0 : a < 0 ? 15 : a > 56 ? 1 : HcaTables::kResolutionByNoise[a];
    };
    const auto range = [](int resolution) {
        return resolution == 0   ? 0.0
               : resolution <= 7 ? 2.0 / (2 * resolution + 1)
                                 : 2.0 / ((1 << (resolution - 3)) - 1);
    };
    Decoder decoder(1, true);
    std::size_t consumed = 0;
    ASSERT_EQ(HCADecoder_DecodeHeader(decoder.get(), HandHeader(1, kFrameSize, {kBands, kBands, 0, 0}), {}, &consumed),
              R::Ok);
    for (const HandFrame& frame : frames) {
        Bits bits;
        bits.Put(0xFFFF, 16);
        bits.Put(static_cast<unsigned>(frame.noiseLevel), 9);
        bits.Put(0, 7);
        bits.Put(static_cast<unsigned>(frame.width), 3);
        const int escape = (1 << frame.width) - 1;
        for (std::size_t band = 0; band < frame.bands.size(); ++band) {
            const int scale = frame.bands[band].scale;
            const int step = band == 0 ? 0 : scale - frame.bands[band - 1].scale + escape / 2;
            if (frame.width == 6 || band == 0) {
                bits.Put(static_cast<unsigned>(scale), 6);
            } else if (step >= 0 && step < escape) {
                bits.Put(static_cast<unsigned>(step), frame.width);
            } else {
                bits.Put(static_cast<unsigned>(escape), frame.width);
                bits.Put(static_cast<unsigned>(scale), 6);
            }
        }
        for (int subframe = 0; subframe < kHcaSubframes; ++subframe) {
            for (const HandBand& band : frame.bands) {
                bits.Put(band.code, band.length);
            }
        }
        ASSERT_LE(bits.bytes.size(), static_cast<std::size_t>(kFrameSize)) << frame.what;
        bits.bytes.resize(kFrameSize, 0);
        ASSERT_EQ(HCADecoder_SetFrameData(decoder.get(), bits.bytes, {}, &consumed), R::Ok) << frame.what;
        std::array<float, kHcaBands> spectrum{};
        float* outputs[] = {spectrum.data()};
        for (int subframe = 0; subframe < kHcaSubframes; ++subframe) {
            int count = 0;
            ASSERT_EQ(HCADecoder_SkipBlock(decoder.get(), &count), R::Ok);
            int channels = 0;
            int bands = 0;
            ASSERT_EQ(HCADecoder_GetSpectra(decoder.get(), outputs, kHcaBands, &channels, &bands), R::Ok);
            for (int index = 0; index < kBands; ++index) {
                const HandBand& band = frame.bands[static_cast<std::size_t>(index)];
                const double gain = std::sqrt(128.0) * std::pow(2.0, (band.scale - 63) * 53.0 / 128.0) *
                                    range(resolutionOf(frame.noiseLevel, band.scale));
                const double expected = band.value * gain;
                EXPECT_NEAR(spectrum[index], expected, 1e-5 * std::abs(expected) + 1e-12)
                    << frame.what << ", subframe " << subframe << ", band " << index;
            }
        }
    }
}

TEST(HcaCodec, DamagedFramesDecodeToFiniteSamplesWithinTheirBounds) {
    const std::vector<std::int16_t> tone = TwoTones(8192, 2);
    const HcaStream stream = EncodeHca(tone, 2, ZOHT_SAMPLE_RATE);
    std::uint32_t seed = 1;
    for (int round = 0; round < 200; ++round) {
        HcaStream damaged = stream;
        for (int flip = 0; flip < 8; ++flip) {
            seed = seed * 1664525u + 1013904223u;
            // Past each frame's sync word, which a damaged stream's reader would skip to anyway.
            const std::size_t frame = (seed >> 8) % (damaged.frames.size() / stream.frameSize);
            const std::size_t index = frame * stream.frameSize + 2 + (seed >> 3) % (stream.frameSize - 2);
            damaged.frames[index] ^= static_cast<std::uint8_t>(1u << (seed % 8));
        }
        const auto decoded = DecodeAll(damaged, 128, 8192);
        for (const auto& channel : decoded) {
            for (const float sample : channel) {
                ASSERT_TRUE(std::isfinite(sample));
                ASSERT_LT(std::abs(sample), 1000.0f);
            }
        }
    }
}

TEST(HcaMixer, InputsAddInTheSpectrumAsTheirDecodesWouldInTime) {
    const std::vector<std::int16_t> tone = TwoTones(4096, 1);
    const HcaStream stream = EncodeHca(tone, 1, ZOHT_SAMPLE_RATE);
    const auto frames = static_cast<int>(stream.frames.size() / stream.frameSize);
    const std::vector<float> alone = DecodeAll(stream, 0, std::int64_t{frames} * kHcaFrameSamples)[0];

    HCAMixer_Initialize();
    constexpr int kInputs = 3;
    std::vector<std::uint8_t> area(HCAMixer_WorkAreaSize(kInputs, 1, 2));
    HCAMixer* mixer = nullptr;
    ASSERT_EQ(HCAMixer_Create(kInputs, 1, 2, area.data(), area.size() - 1, &mixer), R::WorkAreaTooSmall);
    ASSERT_EQ(HCAMixer_Create(kInputs, 1, 2, area.data(), area.size(), &mixer), R::Ok);
    std::array<Decoder, kInputs> decoders{Decoder(1, true), Decoder(1, true), Decoder(1, true)};
    std::array<HCAMixerInputTag*, kInputs> inputs{};
    for (int index = 0; index < kInputs; ++index) {
        std::size_t consumed = 0;
        ASSERT_EQ(HCADecoder_DecodeHeader(decoders[index].get(), stream.header, {}, &consumed), R::Ok);
        ASSERT_EQ(HCAMixer_CreateInput(mixer, decoders[index].get(), &inputs[index]), R::Ok);
    }
    Decoder spare(1, true);
    HCAMixerInputTag* refused = nullptr;
    EXPECT_EQ(HCAMixer_CreateInput(mixer, spare.get(), &refused), R::WorkAreaTooSmall);
    // The first goes left at 1, the second left at 1.5 (which adds as 1) and right at a half; the third is decoded
    // but sends nothing.
    HCAMixerInput_SetSendLevel(inputs[0], 0, 0, 1.0f);
    HCAMixerInput_SetSendLevel(inputs[1], 0, 0, 1.5f);
    HCAMixerInput_SetSendLevel(inputs[1], 0, 1, 0.5f);
    EXPECT_EQ(HCAMixerInput_SetSendLevel(inputs[2], 1, 0, 1.0f), R::BadArgument);

    std::array<std::array<float, kHcaBands>, 2> block{};
    std::array<float*, 2> outputs{block[0].data(), block[1].data()};
    std::vector<float> left;
    std::vector<float> right;
    std::size_t position = 0;
    for (int step = 0; step < frames * kHcaSubframes; ++step) {
        if (step % kHcaSubframes == 0) {
            for (Decoder& decoder : decoders) {
                std::size_t consumed = 0;
                HCADecoder_SetFrameData(decoder.get(), std::span(stream.frames).subspan(position), {}, &consumed);
            }
            position += static_cast<std::size_t>(stream.frameSize);
        }
        int count = 0;
        ASSERT_EQ(HCAMixer_DecodeBlockFloat32(mixer, outputs.data(), 2, kHcaBands, &count), R::Ok);
        ASSERT_EQ(count, kHcaBands);
        left.insert(left.end(), block[0].begin(), block[0].end());
        right.insert(right.end(), block[1].begin(), block[1].end());
    }
    ASSERT_EQ(left.size(), alone.size());
    for (std::size_t index = 0; index < alone.size(); ++index) {
        ASSERT_NEAR(left[index], 2.0f * alone[index], 1e-5f) << index;
        ASSERT_NEAR(right[index], 0.5f * alone[index], 1e-5f) << index;
    }
    bool empty = false;
    HCADecoder_IsDataEmpty(decoders[2].get(), &empty);
    EXPECT_TRUE(empty);

    // With nothing left to decode the mixer gives no samples.
    int count = -1;
    ASSERT_EQ(HCAMixer_DecodeBlockFloat32(mixer, outputs.data(), 2, kHcaBands, &count), R::Ok);
    EXPECT_EQ(count, 0);
    HCAMixer_Destroy(mixer);
    HCAMixer_Finalize();
}

}  // namespace
}  // namespace QARN::Sd::test
