// The HCA encoder for our own material. It follows from the decoder: each channel discrete, one scale factor a band
// for a frame, six bits each, and the noise level raised until the frame fits.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "sound_driver/codecs/hca.h"
#include "sound_driver/files/material_writer.h"

namespace QARN::Sd {
namespace {

// One subframe has as many samples as it has bands, so this serves as both sizes.
constexpr int kN = kHcaBands;
/// The transform delays its output by one subframe; a stream begins with as many samples to leave out.
constexpr int kTransformDelay = kN;
// Used when the caller passes a frame size of 0; a stereo frame then takes 1536 bytes.
constexpr int kDefaultFrameBytesPerChannel = 768;

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& bytes) : _bytes(bytes) {}

    // Bits go out from the highest to the lowest, filling each byte from its top. Writing 6 in 3
    // bits to an empty vector leaves one byte, 0xC0. A fresh zero byte is pushed when the position
    // crosses a byte boundary, so the vector's size is the bit count rounded up to bytes.
    void Write(unsigned value, int count) {
        for (int bit = count - 1; bit >= 0; --bit) {
            if (_position % 8 == 0) {
                _bytes.push_back(0);
            }
            if (((value >> bit) & 1u) != 0) {
                _bytes.back() |= static_cast<std::uint8_t>(0x80u >> (_position % 8));
            }
            ++_position;
        }
    }

private:
    std::vector<std::uint8_t>& _bytes;
    std::size_t _position = 0;
};

// Big-endian: 0x0200 in two bytes goes out as 02 00. Bytes of the value above `count` are dropped,
// so callers keep values in range.
void PutBig(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count) {
    for (int index = count - 1; index >= 0; --index) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
    }
}

// Takes four characters, so a three-letter tag contributes its terminator as the fourth byte.
void PutTag(std::vector<std::uint8_t>& bytes, const char* tag) {
    for (int index = 0; index < 4; ++index) {
        bytes.push_back(static_cast<std::uint8_t>(tag[index]));
    }
}

/// The largest magnitude that a resolution codes.
int LargestLevel(int resolution) {
    if (resolution <= 7) {
        return resolution;
    }
    // Higher resolutions spend one bit of their width on the sign: a width of 5 leaves 4 bits,
    // hence 15.
    return (1 << (HcaTables::kBitsPerResolution[resolution] - 1)) - 1;
}

// The lowest `length` bits of `bits` are the code, ready for BitWriter::Write.
struct Code {
    unsigned bits;
    int length;
};

// Gives the code for a quantised value. Quantise has already clamped the value to LargestLevel,
// which keeps the sign-and-magnitude form within its width.
Code CodeOf(int resolution, int value) {
    const int width = HcaTables::kBitsPerResolution[resolution];
    if (resolution <= 7) {
        const auto& table = HcaTables::CodeTable(resolution);
        for (int index = 0; index < (1 << width); ++index) {
            // The table is indexed by the next `width` bits of a stream, so a shorter code fills
            // several neighbouring entries. The first match, shifted down by the unused bits, is
            // the code itself: index 2 of a 3-bit table with a 2-bit code gives 010 >> 1 = 01.
            if (table[index].value == value) {
                return {static_cast<unsigned>(index) >> (width - table[index].bits), table[index].bits};
            }
        }
        return {0, width};
    }
    const int magnitude = std::abs(value);
    if (magnitude == 0) {
        // Zero needs no sign, so its code is one bit shorter than the others.
        return {0, width - 1};
    }
    // The magnitude comes first and the sign last: -3 becomes 3 << 1 | 1 = 7.
    return {static_cast<unsigned>(magnitude << 1 | (value < 0 ? 1 : 0)), width};
}

/// One channel's frame: the scale factor of each band and the coefficients of its eight subframes.
struct ChannelFrame {
    // Indices into HcaTables::kScale from 0 to 63, which is what six bits hold.
    std::array<int, kN> scales{};
    // Indexed by subframe first, then band.
    std::array<std::array<float, kN>, kHcaSubframes> coefficients{};
};

// Picks the first scale factor that reaches the peak, so that the band's coefficients use the
// range without being clipped. A peak under half the smallest step gets 0; one beyond the table
// stays at 63, and Quantise clamps what exceeds it.
int ScaleFor(float peak) {
    if (peak < HcaTables::kScale[1] * 0.5f) {
        return 0;
    }
    int scale = 1;
    while (scale < 63 && HcaTables::kScale[scale] < peak) {
        ++scale;
    }
    return scale;
}

int Quantise(float coefficient, int scale, int resolution) {
    if (resolution == 0) {
        return 0;
    }
    // The size of one quantising step; the coefficient is rounded to the nearest whole number of
    // them.
    const float gain = HcaTables::kScale[scale] * HcaTables::kRange[resolution];
    const int largest = LargestLevel(resolution);
    return std::clamp(static_cast<int>(std::lround(coefficient / gain)), -largest, largest);
}

// Counts the bits WriteFrame would use at this noise level without writing them. The two must
// agree on every field, on the skipped bands and on the code lengths, or the level chosen would
// not match the frame written.
std::size_t FrameBits(const std::vector<ChannelFrame>& channels, int noiseLevel) {
    // The fixed start of a frame: the 16-bit 0xFFFF, the 9-bit noise level and 7 zero bits.
    std::size_t bits = 16 + 9 + 7;
    for (const ChannelFrame& channel : channels) {
        // Per channel, a 3-bit field and then six bits for each band's scale factor, whether or
        // not the band gets coefficients.
        bits += 3 + 6 * kN;
        for (int band = 0; band < kN; ++band) {
            const int resolution = HcaResolution(noiseLevel, 0, band, channel.scales[band]);
            if (resolution == 0) {
                continue;
            }
            for (const auto& subframe : channel.coefficients) {
                bits += static_cast<std::size_t>(
                    CodeOf(resolution, Quantise(subframe[band], channel.scales[band], resolution)).length);
            }
        }
    }
    return bits;
}

// Writes one frame of exactly `frameSize` bytes to the end of `out`. One noise level serves all
// the channels, so they compete for the same bits.
void WriteFrame(const std::vector<ChannelFrame>& channels, int frameSize, std::vector<std::uint8_t>& out) {
    const std::size_t limit = static_cast<std::size_t>(frameSize) * 8;
    // Fewer bits for a higher noise level: the smallest level that fits.
    int low = 0;
    int high = 511;
    // A binary search over the 9-bit range, which relies on the size not growing with the level.
    // Level 511 is reached without being measured when nothing lower fits; the size check after
    // writing catches that case.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (FrameBits(channels, middle) <= limit) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    const int noiseLevel = low;
    std::vector<std::uint8_t> frame;
    BitWriter bits(frame);
    bits.Write(0xFFFF, 16);
    bits.Write(static_cast<unsigned>(noiseLevel), 9);
    bits.Write(0, 7);
    for (const ChannelFrame& channel : channels) {
        bits.Write(6, 3);
        for (int band = 0; band < kN; ++band) {
            bits.Write(static_cast<unsigned>(channel.scales[band]), 6);
        }
    }
    // Coefficients are interleaved by subframe, then channel, then band, whereas FrameBits sums
    // them channel by channel; the total is the same.
    for (int subframe = 0; subframe < kHcaSubframes; ++subframe) {
        for (const ChannelFrame& channel : channels) {
            for (int band = 0; band < kN; ++band) {
                const int resolution = HcaResolution(noiseLevel, 0, band, channel.scales[band]);
                // A band of resolution 0 takes no bits at all, so nothing may be written for it,
                // not even a zero.
                if (resolution == 0) {
                    continue;
                }
                const int value = Quantise(channel.coefficients[subframe][band], channel.scales[band], resolution);
                const Code code = CodeOf(resolution, value);
                bits.Write(code.bits, code.length);
            }
        }
    }
    if (frame.size() > static_cast<std::size_t>(frameSize)) {
        throw std::invalid_argument("an HCA frame is too small for even the coarsest code");
    }
    // Frames have a constant size; the bits left over stay zero.
    frame.resize(static_cast<std::size_t>(frameSize), 0);
    out.insert(out.end(), frame.begin(), frame.end());
}

}  // namespace

// Turns interleaved 16-bit samples into a header and constant-size frames. It first settles how
// many samples to insert and append around the signal, then transforms, scales and writes block by
// block, and builds the header last from the same numbers. Throws std::invalid_argument for
// unusable formats, loops or frame sizes.
HcaStream EncodeHca(std::span<const std::int16_t> samples, int channels, std::uint32_t sampleRate,
                    std::optional<MaterialLoop> loop, int frameSize, bool keepsTail) {
    // The rate must also fit the header's 3-byte field.
    if (channels < 1 || channels > 2 || sampleRate == 0 || sampleRate > 0x7FFFFF) {
        throw std::invalid_argument("a material has one or two channels and a sample rate");
    }
    // Counts samples per channel; an incomplete last group is dropped by the division.
    const auto frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
    std::int64_t period = 0;
    int inserted = kTransformDelay;
    std::int64_t length = frames;
    if (loop) {
        // The loop's end is inclusive, hence the + 1. For the padding below, a start of 3000 with
        // blocks of 1024 leaves 952 over, so 72 samples join the 128 of the delay; the loop then
        // begins at output position 3200, which is 128 into block 3.
        period = std::int64_t{loop->end} - loop->start + 1;
        if (loop->end <= loop->start || loop->end >= frames) {
            throw std::invalid_argument("an HCA loop lies within the samples");
        }
        // The loop begins a subframe into a block, so that the subframe that its first sample follows is decoded
        // and thrown away: its overlap then comes from the block before, as it should.
        inserted += static_cast<int>((kHcaFrameSamples - loop->start % kHcaFrameSamples) % kHcaFrameSamples);
        if (!keepsTail) {
            // Samples past the loop's end are left out of the length, since the playback goes back
            // before reaching them.
            length = std::int64_t{loop->end} + 1;
        }
    }
    // Rounded up to whole blocks. With blocks of 1024 and no loop, 1000 samples and 128 inserted
    // ones make 1128, hence 2 blocks and 920 appended samples.
    const std::int64_t frameCount = (inserted + length + kHcaFrameSamples - 1) / kHcaFrameSamples;
    const auto appended = static_cast<int>(frameCount * kHcaFrameSamples - inserted - length);
    if (frameSize == 0) {
        frameSize = kDefaultFrameBytesPerChannel * channels;
    }

    // Sample t is heard at output position inserted + t, which the transform takes from stream position
    // inserted + t - 128. Past a loop's end the stream goes on with the loop, so that its seam overlaps cleanly,
    // unless the tail is kept.
    const auto streamSample = [&](std::int64_t position, int channel) -> float {
        std::int64_t t = position + kTransformDelay - inserted;
        // Before the first sample, where the first transform block and any loop padding lie, the
        // input is silence.
        if (t < 0) {
            return 0.0f;
        }
        if (loop && !keepsTail && t > loop->end) {
            // For a loop from 100 to 199 the period is 100, so t = 200 reads sample 100 again.
            t = loop->start + (t - loop->start) % period;
        }
        // Reached in the padding of the last block when the stream has no loop or keeps its tail.
        if (t >= frames) {
            return 0.0f;
        }
        return static_cast<float>(samples[static_cast<std::size_t>(t * channels + channel)]) / 32768.0f;
    };

    HCADecoder_Initialize();
    HcaStream stream{.frameSize = frameSize, .insertedSamples = inserted};
    std::vector<ChannelFrame> frame(static_cast<std::size_t>(channels));
    // The transform's input spans two subframes, and successive inputs overlap by one.
    std::array<float, 2 * kN> block{};
    for (std::int64_t index = 0; index < frameCount; ++index) {
        for (int channel = 0; channel < channels; ++channel) {
            ChannelFrame& current = frame[static_cast<std::size_t>(channel)];
            for (int subframe = 0; subframe < kHcaSubframes; ++subframe) {
                // Each input begins one subframe early. The very first starts at -128, and the
                // first of block 1 at (8 - 1) * 128 = 896, so overlaps carry on across block
                // boundaries.
                const std::int64_t first = (index * kHcaSubframes + subframe - 1) * kN;
                for (int n = 0; n < 2 * kN; ++n) {
                    block[n] = streamSample(first + n, channel);
                }
                HCAMDCT_Forward(block.data(), current.coefficients[subframe].data());
            }
            // One scale factor serves a band for all eight subframes, so it can be chosen when the
            // last of them has been transformed.
            for (int band = 0; band < kN; ++band) {
                float peak = 0.0f;
                for (const auto& subframe : current.coefficients) {
                    peak = std::max(peak, std::abs(subframe[band]));
                }
                current.scales[band] = ScaleFor(peak);
            }
        }
        // Waits for every channel, since the search for the noise level needs them all.
        WriteFrame(frame, frameSize, stream.frames);
    }
    HCADecoder_Finalize();

    std::vector<std::uint8_t>& h = stream.header;
    PutTag(h, "HCA");
    h.back() = 0;
    PutBig(h, 0x0200, 2);
    PutBig(h, 0, 2);  // The header's size, once known.
    PutTag(h, "fmt");
    h.back() = 0;
    // One byte of channels and three of rate together make a 32-bit field.
    PutBig(h, static_cast<std::uint32_t>(channels), 1);
    PutBig(h, sampleRate, 3);
    PutBig(h, static_cast<std::uint32_t>(frameCount), 4);
    PutBig(h, static_cast<std::uint32_t>(inserted), 2);
    PutBig(h, static_cast<std::uint32_t>(appended), 2);
    PutTag(h, "comp");
    PutBig(h, static_cast<std::uint32_t>(frameSize), 2);
    for (const std::uint32_t value : {1u, 15u, 1u, 0u, 128u, 128u, 0u, 0u, 0u, 0u}) {
        PutBig(h, value, 1);
    }
    // Loop points are stored as output positions, split into a block and a place in it. With 200
    // inserted samples, a start of 3000 gives block 3 and offset 128. An end of 5000 gives block 5
    // and, being 80 into it, 1023 - 80 = 943 samples left after it.
    if (loop) {
        PutTag(h, "loop");
        PutBig(h, static_cast<std::uint32_t>((inserted + loop->start) / kHcaFrameSamples), 4);
        PutBig(h, static_cast<std::uint32_t>((inserted + loop->end) / kHcaFrameSamples), 4);
        PutBig(h, static_cast<std::uint32_t>((inserted + loop->start) % kHcaFrameSamples), 2);
        PutBig(h, static_cast<std::uint32_t>(kHcaFrameSamples - 1 - (inserted + loop->end) % kHcaFrameSamples), 2);
    }
    // Bytes 6 and 7 follow the tag and the version. The size is patched in big-endian order once
    // everything has been appended, so new fields belong above this point.
    h[6] = static_cast<std::uint8_t>(h.size() >> 8);
    h[7] = static_cast<std::uint8_t>(h.size());
    return stream;
}

// Encodes the samples and wraps them as a bank's material: the common header, the extra data with
// the HCA header behind it, and the frames as data.
BankMaterial PackHca(std::span<const std::int16_t> samples, int channels, std::uint32_t sampleRate,
                     std::optional<MaterialLoop> loop, const HcaEncoding& encoding) {
    const HcaStream stream = EncodeHca(samples, channels, sampleRate, loop, encoding.frameSize, encoding.keepsTail);
    BankMaterial material;
    material.header.channels = static_cast<std::uint8_t>(channels);
    material.header.codec = Codec::Hca;
    material.header.sampleRate = sampleRate;
    if (loop) {
        // Kept in positions of the source samples, without the inserted ones that the block
        // numbers below include.
        material.header.loopStart = loop->start;
        material.header.loopEnd = loop->end;
    }
    material.header.scrambleStart = encoding.scrambleStart;
    SABMATERIALHCAEXTRADATA extra{.headerLength = static_cast<std::uint16_t>(stream.header.size()),
                                  .blockSize = static_cast<std::uint16_t>(stream.frameSize),
                                  .primingSamples = static_cast<std::uint16_t>(stream.insertedSamples),
                                  .mixerFlag = static_cast<std::uint8_t>(encoding.mixed ? 1 : 0),
                                  .scrambled = static_cast<std::uint8_t>(encoding.scrambled ? 1 : 0)};
    if (loop) {
        // The same blocks that EncodeHca puts in the stream's own loop fields.
        extra.loopStartBlock = static_cast<std::uint16_t>((stream.insertedSamples + loop->start) / kHcaFrameSamples);
        extra.loopEndBlock = static_cast<std::uint16_t>((stream.insertedSamples + loop->end) / kHcaFrameSamples);
    }
    material.extra.resize(sizeof(extra));
    std::memcpy(material.extra.data(), &extra, sizeof(extra));
    // The stream's header follows the fixed record directly, and `headerLength` says how long it
    // is.
    material.extra.insert(material.extra.end(), stream.header.begin(), stream.header.end());
    material.data = stream.frames;
    // Applies to the frames alone; the extra data and its HCA header stay readable. It comes last
    // because it changes the bytes in place.
    if (encoding.scrambled) {
        Scramble(material.data, encoding.table != nullptr ? *encoding.table : kDefaultScrambleTable,
                 encoding.scrambleStart);
    }
    return material;
}

}  // namespace QARN::Sd
