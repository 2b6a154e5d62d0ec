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
    // The region's samples are those of the whole stream from the skip on.
    const auto whole = DecodeAll(stream, 0, 2048);
    for (int index = 0; index < 1000; ++index) {
        ASSERT_EQ(decoded[0][index], whole[0][100 + index]) << index;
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

/// Two channels of one track: 16 bands, 4 base and 4 stereo, and the top 8 filled from below in groups of 4.
std::vector<std::uint8_t> StereoHeader(int frameSize) {
    std::vector<std::uint8_t> h{'H',  'C',  'A', 0, 0x02, 0x00, 0, 40, 'f', 'm', 't', 0,   2,   0,
                                0x7D, 0x00, 0,   0, 0,    2,    0, 0,  0,   0,   'c', 'o', 'm', 'p'};
    for (const int value : {frameSize >> 8, frameSize & 0xFF, 1, 15, 1, 0, 16, 4, 4, 4, 0, 0}) {
        h.push_back(static_cast<std::uint8_t>(value));
    }
    return h;
}

/// A frame whose first channel codes 8 bands at resolution 15, and whose second codes none but carries an intensity
/// value for each subframe. The scale factors go by differences of two bits; `step` is the second band's.
std::vector<std::uint8_t> StereoFrame(int frameSize, unsigned step, const std::array<int, 2>& highScales) {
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
    for (unsigned subframe = 0; subframe < 8; ++subframe) {
        bits.Put(subframe, 4);
    }
    for (int subframe = 0; subframe < 8; ++subframe) {
        for (int band = 0; band < 8; ++band) {
            const unsigned magnitude = static_cast<unsigned>(100 * (band + 1) + subframe);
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
    const std::vector<std::uint8_t> frame = StereoFrame(kFrameSize, 1, highScales);
    ASSERT_EQ(HCADecoder_SetFrameData(decoder.get(), frame, {}, &consumed), R::Ok);
    const double gain = std::sqrt(128.0) * 2.0 / 4095.0;
    std::array<std::array<float, kHcaBands>, 2> spectra{};
    std::array<float*, 2> outputs{spectra[0].data(), spectra[1].data()};
    for (int subframe = 0; subframe < 8; ++subframe) {
        int count = 0;
        ASSERT_EQ(HCADecoder_SkipBlock(decoder.get(), &count), R::Ok);
        int channels = 0;
        int bands = 0;
        ASSERT_EQ(HCADecoder_GetSpectra(decoder.get(), outputs.data(), kHcaBands, &channels, &bands), R::Ok);
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(bands, 16);
        std::array<double, 16> first{};
        for (int band = 0; band < 8; ++band) {
            first[band] = (band % 2 == 1 ? -1.0 : 1.0) * (100 * (band + 1) + subframe) * gain;
        }
        // Band 8 + k copies band 7 - k, scaled by its group's high-band scale against the band's own 63.
        for (int k = 0; k < 8; ++k) {
            first[8 + k] = first[7 - k] * std::pow(2.0, (highScales[k / 4] - 63) * 53.0 / 128.0);
        }
        const double ratio = (14.0 - subframe) / 7.0;
        for (int band = 0; band < 16; ++band) {
            const double left = band < 4 ? first[band] : ratio * first[band];
            const double right = band < 4 ? 0.0 : (2.0 - ratio) * first[band];
            EXPECT_NEAR(spectra[0][band], left, 1e-4 * std::abs(left) + 1e-6) << subframe << " " << band;
            EXPECT_NEAR(spectra[1][band], right, 1e-4 * std::abs(right) + 1e-6) << subframe << " " << band;
        }
        EXPECT_EQ(spectra[0][16], 0.0f);
    }
    bool empty = false;
    HCADecoder_IsDataEmpty(decoder.get(), &empty);
    EXPECT_TRUE(empty);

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
