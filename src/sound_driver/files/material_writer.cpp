/*
 * Turns sounds into bank materials: a header, codec-specific extra data and the sample bytes. PCM
 * is copied, MS-ADPCM is encoded here block by block, and a finished Ogg Vorbis stream is kept
 * whole while its pages are scanned for the seek table and the loop's byte range. The three Pack
 * functions get their header from MaterialHeader, which also checks channels, rate and loop order,
 * and then test the loop against the sound's length. ReadWave and WaveFile::Samples supply 16-bit
 * samples from a WAVE file. Bad input is reported with std::invalid_argument.
 */
#include "sound_driver/files/material_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "sound_driver/codecs/msadpcm.h"

namespace QARN::Sd {
namespace {

// Copies the values as they lie in memory, padding and host byte order included, so T must be a
// plain type whose memory layout is the file layout.
template <class T>
std::vector<std::uint8_t> BytesOf(std::span<const T> values) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(values.data());
    return {first, first + values.size_bytes()};
}

template <class T>
std::vector<std::uint8_t> BytesOf(const T& value) {
    return BytesOf(std::span<const T>(&value, 1));
}

// Runs before anything divides by `channels` or the rate, so the callers can rely on both being
// nonzero. Without a loop the header keeps its default loop fields.
SABMATERIALHEADER MaterialHeader(Codec codec, int channels, std::uint32_t sampleRate,
                                 std::optional<MaterialLoop> loop) {
    if (channels < 1 || channels > 2 || sampleRate == 0) {
        throw std::invalid_argument("a material has one or two channels and a sample rate");
    }
    SABMATERIALHEADER header{.channels = static_cast<std::uint8_t>(channels), .codec = codec, .sampleRate = sampleRate};
    if (loop) {
        if (loop->end <= loop->start) {
            throw std::invalid_argument("a loop ends after it begins");
        }
        header.loopStart = loop->start;
        header.loopEnd = loop->end;
    }
    return header;
}

// `end` is the loop's last sample, not the one after it: with 100 frames the highest end allowed
// is 99.
void CheckLoopInside(std::optional<MaterialLoop> loop, std::size_t frames) {
    if (loop && loop->end >= frames) {
        throw std::invalid_argument("a loop ends after the samples");
    }
}

// MS-ADPCM -------------------------------------------------------------------------------------------------------

/// The code whose decoded value comes nearest to `target`; the channel moves on as a decoder would.
std::uint8_t EncodeSample(MsAdpcmChannel& channel, int target) {
    // Division truncates toward zero, so half a step is added in the direction of the error to
    // round to the nearest step. With a delta of 16, an error of 40 gives (40 + 8) / 16 = 3 and an
    // error of -40 gives -3. The clamp is the range of a signed 4-bit code; -3 is stored as 13.
    const int error = target - channel.Predict();
    const int steps =
        std::clamp((error + (error >= 0 ? channel.delta / 2 : -channel.delta / 2)) / channel.delta, -8, 7);
    const auto code = static_cast<unsigned>(steps) & 0x0F;
    channel.Step(code);
    return static_cast<std::uint8_t>(code);
}

// One channel's share of a block. `start` is the decoder state that goes into the block header,
// and `codes` holds one 4-bit code per byte, from the third frame on.
struct ChannelBlock {
    MsAdpcmChannel start;
    std::vector<std::uint8_t> codes;
    // The largest value marks "nothing tried yet", so the first candidate replaces it.
    std::int64_t squaredError = std::numeric_limits<std::int64_t>::max();
};

/// The best of the predictors for one channel's frames of a block. The first two frames go into the header.
ChannelBlock EncodeChannel(std::span<const std::int16_t> frames) {
    ChannelBlock best;
    for (int predictor = 0; predictor < MsAdpcmChannel::kPredictors; ++predictor) {
        ChannelBlock candidate;
        // `sample1` is the newer of the two stored frames, so frame 1 goes there and frame 0 into
        // `sample2`. The codes start at frame 2, which is why a block needs at least three frames.
        candidate.start = {.predictor = predictor, .sample1 = frames[1], .sample2 = frames[0]};
        // A step near the first error gets going without a long climb.
        const int firstError = std::abs(frames[2] - candidate.start.Predict());
        candidate.start.delta = std::clamp(firstError / 2, MsAdpcmChannel::kMinDelta, 0x7FFF);
        // Encoding moves a copy along, because `candidate.start` must stay as it was before the
        // first code for the header.
        MsAdpcmChannel state = candidate.start;
        candidate.squaredError = 0;
        for (std::size_t index = 2; index < frames.size(); ++index) {
            candidate.codes.push_back(EncodeSample(state, frames[index]));
            // After the step `sample1` is the decoded value, so the error is what a listener would
            // get, and the next prediction builds on the same value as the decoder's. Errors
            // therefore do not pile up unseen.
            const std::int64_t error = frames[index] - state.sample1;
            candidate.squaredError += error * error;
        }
        // On a tie the predictor with the lower number stays.
        if (candidate.squaredError < best.squaredError) {
            best = std::move(candidate);
        }
    }
    return best;
}

void AppendInt16(std::vector<std::uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Splits the interleaved frames by channel, encodes each channel alone and joins the results. The
// header is grouped by field, not by channel: all predictors, all deltas, all newer samples, all
// older samples. That makes 1 + 2 + 2 + 2 = 7 bytes per channel, 14 for stereo.
void EncodeBlock(std::span<const std::int16_t> block, int channels, int blockFrames, std::vector<std::uint8_t>& out) {
    std::vector<ChannelBlock> encoded;
    for (int channel = 0; channel < channels; ++channel) {
        std::vector<std::int16_t> frames(blockFrames);
        for (int frame = 0; frame < blockFrames; ++frame) {
            frames[frame] = block[static_cast<std::size_t>(frame) * channels + channel];
        }
        encoded.push_back(EncodeChannel(frames));
    }
    for (const ChannelBlock& channel : encoded) {
        out.push_back(static_cast<std::uint8_t>(channel.start.predictor));
    }
    for (const ChannelBlock& channel : encoded) {
        AppendInt16(out, channel.start.delta);
    }
    for (const ChannelBlock& channel : encoded) {
        AppendInt16(out, channel.start.sample1);
    }
    for (const ChannelBlock& channel : encoded) {
        AppendInt16(out, channel.start.sample2);
    }
    // Codes alternate between the channels, the first in the high half of each byte.
    std::vector<std::uint8_t> codes;
    for (std::size_t index = 0; index < encoded[0].codes.size(); ++index) {
        for (const ChannelBlock& channel : encoded) {
            codes.push_back(channel.codes[index]);
        }
    }
    // Two codes fill a byte. In stereo a byte holds both channels of one frame; in mono it holds
    // two successive frames, so a mono block of 4 frames has 2 codes in 1 byte.
    for (std::size_t index = 0; index + 1 < codes.size(); index += 2) {
        out.push_back(static_cast<std::uint8_t>(codes[index] << 4 | codes[index + 1]));
    }
}

// Ogg ------------------------------------------------------------------------------------------------------------

struct OggPage {
    std::size_t offset = 0;
    std::size_t size = 0;
    // The sample position reached at the end of the page; -1 means that no packet ends on it.
    std::int64_t granule = -1;
    int packetsEnded = 0;  ///< Packets that end on this page.
};

// Walks the stream from page to page by their computed sizes. The fixed header, the segment table
// and the whole page are each checked against the remaining bytes before they are relied on. Empty
// input gives an empty list.
std::vector<OggPage> ReadPages(std::span<const std::uint8_t> ogg) {
    constexpr std::size_t kHeaderBytes = 27;
    std::vector<OggPage> pages;
    std::uint32_t serial = 0;
    for (std::size_t offset = 0; offset < ogg.size();) {
        if (ogg.size() - offset < kHeaderBytes || !std::equal(ogg.begin() + offset, ogg.begin() + offset + 4, "OggS")) {
            throw std::invalid_argument("an Ogg page is damaged");
        }
        // Reads a little-endian field of this page, from its highest byte down.
        const auto field = [&](std::size_t at, int bytes) {
            std::uint64_t value = 0;
            for (int index = bytes - 1; index >= 0; --index) {
                value = value << 8 | ogg[offset + at + index];
            }
            return value;
        };
        const auto pageSerial = static_cast<std::uint32_t>(field(14, 4));
        if (pages.empty()) {
            serial = pageSerial;
        } else if (pageSerial != serial) {
            throw std::invalid_argument("a material holds one Ogg stream");
        }
        const std::size_t segments = ogg[offset + 26];
        if (ogg.size() - offset < kHeaderBytes + segments) {
            throw std::invalid_argument("an Ogg page is cut short");
        }
        OggPage page{.offset = offset, .granule = static_cast<std::int64_t>(field(6, 8))};
        std::size_t body = 0;
        for (std::size_t segment = 0; segment < segments; ++segment) {
            // A lacing value of 255 says that the packet goes on in the next segment; a smaller
            // one ends it. A packet of 300 bytes has 255 and 45, and one of 510 bytes has 255, 255
            // and 0.
            const std::uint8_t lacing = ogg[offset + kHeaderBytes + segment];
            body += lacing;
            page.packetsEnded += lacing < 255 ? 1 : 0;
        }
        page.size = kHeaderBytes + segments + body;
        if (ogg.size() - offset < page.size) {
            throw std::invalid_argument("an Ogg page is cut short");
        }
        pages.push_back(page);
        offset += page.size;
    }
    return pages;
}

std::uint32_t ReadUint32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // The top byte is widened to unsigned before the shift, since a value of 128 or more would not
    // fit a signed int.
    return static_cast<std::uint32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                      static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

}  // namespace

BankMaterial PackPcm(std::span<const std::int16_t> samples, int channels, std::uint32_t sampleRate,
                     std::optional<MaterialLoop> loop) {
    BankMaterial material{.header = MaterialHeader(Codec::Pcm, channels, sampleRate, loop)};
    CheckLoopInside(loop, samples.size() / channels);
    material.data = BytesOf(samples);
    return material;
}

BankMaterial PackMsAdpcm(std::span<const std::int16_t> samples, int channels, std::uint32_t sampleRate,
                         std::optional<MaterialLoop> loop, int blockAlignPerChannel) {
    BankMaterial material{.header = MaterialHeader(Codec::MsAdpcm, channels, sampleRate, loop)};
    if (blockAlignPerChannel < kMsAdpcmHeaderBytes + 1 || blockAlignPerChannel > kMaxMsAdpcmBlockAlign) {
        throw std::invalid_argument("an MS-ADPCM block holds from 4 to 512 frames");
    }
    const int blockAlign = blockAlignPerChannel * channels;
    const int blockFrames = msadpcm_get_samplesPerBlock(blockAlign, channels);
    const std::size_t frames = samples.size() / channels;
    CheckLoopInside(loop, frames);

    // Samples beyond the last whole frame are dropped here, and the resize below fills the last
    // block with silence. With 128 frames a block, 300 frames need (300 + 127) / 128 = 3 blocks,
    // and 84 silent frames are added. An empty sound still gets one block.
    std::vector<std::int16_t> padded(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames * channels));
    const std::size_t blocks = std::max<std::size_t>(1, (frames + blockFrames - 1) / blockFrames);
    padded.resize(blocks * blockFrames * channels);
    for (std::size_t block = 0; block < blocks; ++block) {
        const std::size_t first = block * blockFrames * channels;
        EncodeBlock(std::span(padded).subspan(first, static_cast<std::size_t>(blockFrames) * channels), channels,
                    blockFrames, material.data);
    }

    SABMATERIALMSADPCMEXTRADATA extra{.blockAlign = static_cast<std::uint16_t>(blockAlign)};
    if (loop) {
        // The loop is widened to whole blocks. With 128 frames a block, a loop from 200 to 250
        // becomes 128 to 255. The new end still lies inside the padded data, because the given end
        // was inside the sound.
        const std::uint32_t start = loop->start / blockFrames * blockFrames;
        const std::uint32_t end = (loop->end / blockFrames + 1) * blockFrames - 1;
        material.header.loopStart = extra.loopStart = start;
        material.header.loopEnd = extra.loopEnd = end;
    }
    material.extra = BytesOf(extra);
    material.extra.resize(16);
    return material;
}

BankMaterial PackOggVorbis(std::span<const std::uint8_t> ogg, std::optional<MaterialLoop> loop) {
    constexpr int kHeaderPackets = 3;
    const std::vector<OggPage> pages = ReadPages(ogg);
    // The identification header: "\x01vorbis", version, channels, rate.
    constexpr std::size_t kIdentification = 28;
    if (pages.empty() || ogg.size() < kIdentification + 12 || ogg[kIdentification] != 1) {
        throw std::invalid_argument("the stream does not begin with a Vorbis header");
    }
    // The first page holds a single short packet, so its body begins after 27 header bytes and one
    // lacing value, at 28. Type byte, "vorbis" and version take 1 + 6 + 4 = 11 bytes, which puts
    // the channel count at 11 and the rate at 12.
    const int channels = ogg[kIdentification + 11];
    const std::uint32_t sampleRate = ReadUint32(ogg, kIdentification + 12);
    BankMaterial material{.header = MaterialHeader(Codec::OggVorbis, channels, sampleRate, loop)};

    // The headers end with the page that completes their third packet.
    std::size_t firstAudioPage = 0;
    // The index moves on after each count, so it ends one past the page that completes the
    // headers. With one packet on the first page and two on the second, audio begins at page 2.
    for (int packets = 0; firstAudioPage < pages.size() && packets < kHeaderPackets; ++firstAudioPage) {
        packets += pages[firstAudioPage].packetsEnded;
    }
    if (firstAudioPage >= pages.size()) {
        throw std::invalid_argument("the stream holds no audio");
    }
    const std::size_t setupSize = pages[firstAudioPage].offset;
    // The last page's position is the length of the sound. The test below also turns down a last
    // page that carries -1.
    const std::int64_t totalSamples = pages.back().granule;
    if (totalSamples <= 0 || totalSamples > std::numeric_limits<std::uint32_t>::max()) {
        throw std::invalid_argument("the stream's length is out of range");
    }
    CheckLoopInside(loop, static_cast<std::size_t>(totalSamples));

    // The start of the page that holds `sample`: the page after the last one that ends before it.
    const auto pageStartFor = [&](std::int64_t sample) {
        // A page's position is one past its last sample. With pages that end at 1000, 2000 and
        // 3000, a `sample` of 2000 gives the second page, the one holding sample 1999; the caller
        // therefore passes the loop's end plus one.
        std::size_t page = firstAudioPage;
        for (std::size_t next = firstAudioPage; next + 1 < pages.size(); ++next) {
            if (pages[next].granule >= 0 && pages[next].granule < sample) {
                page = next + 1;
            }
        }
        return pages[page].offset;
    };
    // A decoder that starts over reaches `sample` from the start of a page that ends at or before it: the page's last
    // packet laps into the packets that hold the sample. Before the first such page it starts with the sound.
    const auto restartPageFor = [&](std::int64_t sample) {
        // The last match wins. With pages that end at 1000, 2000 and 3000, sample 2500 restarts at
        // the page ending at 2000, and sample 500 at the first audio page.
        std::size_t restart = firstAudioPage;
        for (std::size_t page = firstAudioPage; page < pages.size(); ++page) {
            if (pages[page].granule >= 0 && pages[page].granule <= sample) {
                restart = page;
            }
        }
        return pages[restart].offset;
    };

    SABMATERIALOGGVORBISEXTRADATA extra{.totalSamples = static_cast<std::uint32_t>(totalSamples),
                                        .setupSize = static_cast<std::uint32_t>(setupSize)};
    std::vector<std::int32_t> seekTable;
    for (std::int64_t entry = 0;
         entry * sampleRate / SABMATERIALOGGVORBISEXTRADATA::kSeekEntriesPerSecond < totalSamples; ++entry) {
        // Each time is worked out from the entry's number in 64 bits, so rounding does not add up
        // over a long sound.
        const std::int64_t sample = entry * sampleRate / SABMATERIALOGGVORBISEXTRADATA::kSeekEntriesPerSecond;
        // Seek entries count from the first audio page, while the loop's byte positions below
        // count from the start of the stream.
        seekTable.push_back(static_cast<std::int32_t>(restartPageFor(sample) - setupSize));
    }
    extra.seekEntryCount = static_cast<std::uint32_t>(seekTable.size());
    if (loop) {
        // A reader that turns back at the loop's end restarts its decoder there and decodes on to the loop's first
        // sample; the loop's bytes end with the page that holds its last sample.
        extra.loopStartByte = static_cast<std::uint32_t>(restartPageFor(loop->start));
        const std::size_t last = pageStartFor(std::int64_t{loop->end} + 1);
        // The loop's end is exclusive: the start of the following page, or the stream's size if
        // the loop reaches into the last page.
        const auto after =
            std::find_if(pages.begin(), pages.end(), [last](const OggPage& page) { return page.offset > last; });
        extra.loopEndByte = static_cast<std::uint32_t>(after != pages.end() ? after->offset : ogg.size());
    }
    material.extra = BytesOf(extra);
    material.extra.resize(extra.seekTableOffset);
    // The span is spelled out because a vector passed directly would match the single-value
    // overload, which would copy the vector object and not its elements.
    const std::vector<std::uint8_t> table = BytesOf(std::span<const std::int32_t>(seekTable));
    material.extra.insert(material.extra.end(), table.begin(), table.end());
    // Rounds up to a multiple of 16, so 100 bytes become 112 with zeros at the end.
    material.extra.resize((material.extra.size() + 15) / 16 * 16);
    material.data.assign(ogg.begin(), ogg.end());
    return material;
}

// WAVE -----------------------------------------------------------------------------------------------------------

std::vector<std::int16_t> WaveFile::Samples() const {
    if (format != kPcm || bitsPerSample != 16) {
        throw std::invalid_argument("the sound is not 16-bit PCM");
    }
    // Samples stay interleaved by channel, and an odd byte at the end is dropped.
    std::vector<std::int16_t> samples(data.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), data.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

// Walks the chunks in whatever order they come and passes over unknown ones. A format chunk under
// 16 bytes is passed over too, so without another one the file is refused at the end.
WaveFile ReadWave(std::span<const std::uint8_t> wave) {
    constexpr std::uint16_t kExtensible = 0xFFFE;
    const auto tagAt = [&](std::size_t offset, std::string_view tag) {
        return wave.size() >= offset + 4 && std::equal(tag.begin(), tag.end(), wave.begin() + offset);
    };
    if (!tagAt(0, "RIFF") || !tagAt(8, "WAVE")) {
        throw std::invalid_argument("the file is not a WAVE file");
    }
    WaveFile file;
    bool hasFormat = false;
    bool hasData = false;
    for (std::size_t offset = 12; offset + 8 <= wave.size();) {
        // A chunk that claims more than the file holds is cut to what is there. The loop's
        // condition guarantees the 8 header bytes, so the subtraction cannot wrap.
        const std::size_t size = std::min<std::size_t>(ReadUint32(wave, offset + 4), wave.size() - offset - 8);
        const auto body = wave.subspan(offset + 8, size);
        if (tagAt(offset, "fmt ") && size >= 16) {
            file.format = static_cast<std::uint16_t>(body[0] | body[1] << 8);
            file.channels = body[2] | body[3] << 8;
            file.sampleRate = ReadUint32(body, 4);
            file.blockAlign = static_cast<std::uint16_t>(body[12] | body[13] << 8);
            file.bitsPerSample = static_cast<std::uint16_t>(body[14] | body[15] << 8);
            // An extensible header keeps the real format in the first two bytes of its subformat,
            // at 24, hence the minimum of 26 bytes.
            if (file.format == kExtensible && size >= 26) {
                file.format = static_cast<std::uint16_t>(body[24] | body[25] << 8);
            }
            hasFormat = true;
        } else if (tagAt(offset, "data")) {
            file.data.assign(body.begin(), body.end());
            hasData = true;
        }
        // Chunks of odd size are followed by a padding byte that the size leaves out: a size of 5
        // moves on by 8 + 5 + 1 = 14.
        offset += 8 + size + (size & 1);
    }
    if (!hasFormat || !hasData) {
        throw std::invalid_argument("the WAVE file has no format or no data");
    }
    return file;
}

}  // namespace QARN::Sd
