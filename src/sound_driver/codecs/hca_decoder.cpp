/*
 * Decodes HCA audio one subframe at a time, from header and frame bytes to float samples for each
 * channel. HCADecoder_Initialize has to run before HCADecoder_Create, which lays a decoder out in
 * the caller's work area. HCADecoder_DecodeHeader then fixes the band layout and channel types,
 * HCADecoder_SetFrameData copies in one frame, and each block call takes one subframe from it
 * until the frame is used up. A subframe goes through coefficient reading, high-band filling,
 * intensity stereo and the inverse transform, in that order. The subframe state and bit position
 * in HCADecoder carry the work from one call to the next, while skip and left trim the output to
 * the requested region.
 */
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "sound_driver/codecs/hca.h"

namespace QARN::Sd {
namespace {

using R = HCA_RESULT;

// Counts the Initialize calls not yet matched by a Finalize; HCADecoder_Create refuses to work
// while it is zero.
std::atomic<int> gInitialisations = 0;

/// What one channel keeps from frame to frame.
struct HcaChannel {
    HCA_CHANNEL_TYPES type = HCA_CHANNEL_TYPES::Discrete;
    // Number of leading bands whose scale factors and coefficients are stored in the frame for
    // this channel. A secondary stereo channel stores just the base bands, since ApplyIntensity
    // derives its upper bands from the primary channel.
    int codedBands = 0;
    // Scale factors for the coded bands. In channels that are not secondary, the scales of the
    // high-band groups follow directly at codedBands + group; the header check on coded + groups
    // keeps that index inside the array.
    std::array<std::uint8_t, kHcaBands> scales{};
    std::array<std::uint8_t, kHcaBands> resolutions{};
    // One value per subframe, read for secondary stereo channels and used by ApplyIntensity.
    std::array<std::uint8_t, kHcaSubframes> intensity{};
    std::array<float, kHcaBands> gains{};
    std::array<float, kHcaBands> spectra{};
};
// These limits stop the build if the per-channel blocks that HCADecoder_Create places in the work
// area grow past them.
static_assert(sizeof(HcaChannel) <= 1312);
static_assert(sizeof(HCAIMDCT) <= 1576);

/// Where a frame stands: nothing loaded, loaded with its side information unread, the next of its subframes, used up.
enum class SubframeState : int { Empty = 0, Loaded = 1, FirstSubframe = 2, UsedUp = 11 };

// The first character lands in the top byte, to match a tag read big-endian. A three-letter tag is
// padded with 0, so 'f', 'm', 't', 0 gives 0x666D7400. The cast to an unsigned byte keeps a
// negative char from spreading its sign over the higher bits.
constexpr std::uint32_t MakeTag(char a, char b, char c, char d) {
    return (std::uint32_t{static_cast<std::uint8_t>(a)} << 24) | (std::uint32_t{static_cast<std::uint8_t>(b)} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(c)} << 8) | std::uint32_t{static_cast<std::uint8_t>(d)};
}

/// Reads the big-endian values of a header, and reports a read past its end.
class HeaderReader {
public:
    // The limit must not exceed data.size(), because the reads are checked against the limit
    // alone.
    HeaderReader(std::span<const std::uint8_t> data, std::size_t limit) : _data(data), _limit(limit) {}

    bool Fits(std::size_t bytes) const { return _position + bytes <= _limit; }
    std::size_t Position() const { return _position; }
    bool Failed() const { return _failed; }

    // A value that does not fit reads as 0 and moves the position to the limit, so the reads after
    // it fail too. That lets the parser read straight through and test Failed once at the end. The
    // bytes 01 02 read as 0x0102.
    std::uint32_t Read(int bytes) {
        if (!Fits(static_cast<std::size_t>(bytes))) {
            _failed = true;
            _position = _limit;
            return 0;
        }
        std::uint32_t value = 0;
        for (int index = 0; index < bytes; ++index) {
            value = (value << 8) | _data[_position++];
        }
        return value;
    }
    /// A tag with bit 7 of each byte cleared, without taking it.
    std::uint32_t PeekTag() const {
        // Zero equals none of the tags compared with it, so near the end of the header an optional
        // chunk counts as absent and not as a failure.
        if (!Fits(4)) {
            return 0;
        }
        std::uint32_t tag = 0;
        for (int index = 0; index < 4; ++index) {
            // Masking lets tags with raised top bits match as well: C8 C3 C1 00 yields the same
            // tag as 48 43 41 00.
            tag = (tag << 8) | (_data[_position + index] & 0x7Fu);
        }
        return tag;
    }
    // Returns a view into the header bytes and not a copy, so it is valid just as long as they
    // are. A failed call leaves the position where it was.
    std::span<const std::uint8_t> Take(std::size_t bytes) {
        if (!Fits(bytes)) {
            _failed = true;
            return {};
        }
        const auto taken = _data.subspan(_position, bytes);
        _position += bytes;
        return taken;
    }

private:
    std::span<const std::uint8_t> _data;
    std::size_t _limit;
    std::size_t _position = 0;
    bool _failed = false;
};

/// Reads a frame most significant bit first. Past the frame's end it reads zeros.
class BitReader {
public:
    // The position is held by reference: it is the decoder's own bitPosition, so a reader made for
    // the next subframe goes on where this one stopped.
    BitReader(const std::uint8_t* bytes, std::size_t bits, std::size_t& position)
        : _bytes(bytes), _bits(bits), _position(position) {}

    // Looks at the next bits without taking them. Bit 10, for example, is in byte 1 and is shifted
    // down by 5.
    unsigned Peek(int count) const {
        unsigned value = 0;
        for (int index = 0; index < count; ++index) {
            const std::size_t bit = _position + static_cast<std::size_t>(index);
            const unsigned set = bit < _bits ? (_bytes[bit >> 3] >> (7 - (bit & 7))) & 1u : 0u;
            value = (value << 1) | set;
        }
        return value;
    }
    // The position may pass the end of the frame; Peek tests each bit against the frame's length,
    // so nothing beyond it is touched.
    void Skip(int count) { _position += static_cast<std::size_t>(count); }
    unsigned Read(int count) {
        const unsigned value = Peek(count);
        Skip(count);
        return value;
    }

private:
    const std::uint8_t* _bytes;
    std::size_t _bits;
    std::size_t& _position;
};

// Gives data.size() when nothing matches or when from is already past the end, so the result can
// serve as the number of bytes to drop.
std::size_t NextByte(std::span<const std::uint8_t> data, std::size_t from, auto matches) {
    for (std::size_t index = from; index < data.size(); ++index) {
        if (matches(data[index])) {
            return index;
        }
    }
    return data.size();
}

bool IsH(std::uint8_t byte) {
    return (byte & 0x7Fu) == 'H';
}

}  // namespace

// Sits at the first aligned place in the caller's work area, followed by the channels, the
// transforms if wanted, and the frame buffer. The pointers below lead into that same area, so none
// of them is freed separately.
struct HCADecoder {
    int capacity = 0;
    bool noTransform = false;
    bool haveHeader = false;
    HCAHeader header;
    // Number of high-band groups, rounded up, or 0 when the header gives no group size. Worked out
    // once in HCADecoder_DecodeHeader.
    int highGroups = 0;
    SubframeState state = SubframeState::Empty;
    int subframe = 0;
    /// Set when a frame's side information is out of range: the frame plays as silence.
    bool silent = false;
    // Next unread bit of the frame. It has to survive between calls, because coefficients have
    // variable lengths and the start of a later subframe cannot be computed.
    std::size_t bitPosition = 0;
    // Read once per frame together with evaluationBoundary; both feed the resolution of each coded
    // band.
    int noiseLevel = 0;
    int evaluationBoundary = 0;
    // Samples per channel still to be dropped before output begins.
    std::int64_t skip = 0;
    // Samples per channel still to be produced. The maximum value stands for a region without an
    // end.
    std::int64_t left = std::numeric_limits<std::int64_t>::max();
    /// Maps each frame byte as it is taken in; nothing sets one, so frames are taken as stored.
    const std::uint8_t* substitution = nullptr;
    HcaChannel* channels = nullptr;
    HCAIMDCT* transforms = nullptr;
    std::uint8_t* frame = nullptr;
    // Whatever remains of the work area after the other parts. It limits both the frame size and
    // the header size that can be accepted.
    std::size_t frameCapacity = 0;
};
static_assert(sizeof(HCADecoder) + 16 <= 376 - 96);

// fetch_add returns the count before the addition, so the transform is set up just by the call
// that raises it from zero.
HCA_RESULT HCADecoder_Initialize() {
    if (gInitialisations.fetch_add(1) == 0) {
        HCAIMDCT_Initialize();
    }
    return R::Ok;
}

void HCADecoder_Finalize() {
    int count = gInitialisations.load();
    // A failed exchange reloads count, and the loop tries again from the new value. A surplus call
    // finds 0 and leaves it there, so the counter does not go negative. After a successful
    // exchange count holds the old value, and 1 means the last user has gone.
    while (count > 0 && !gInitialisations.compare_exchange_weak(count, count - 1)) {
    }
    if (count == 1) {
        HCAIMDCT_Finalize();
    }
}

// Builds the decoder inside workArea and allocates nothing, so that memory stays the caller's and
// must outlive the decoder. Once the decoder argument has passed its null check, a failure leaves
// *decoder null.
HCA_RESULT HCADecoder_Create(int channelCapacity, bool noTransform, void* workArea, std::size_t workAreaSize,
                             HCADecoder** decoder) {
    if (decoder == nullptr) {
        return R::MissingArgument;
    }
    *decoder = nullptr;
    if (channelCapacity < 1 || channelCapacity > kHcaMaxChannels) {
        return R::BadArgument;
    }
    if (gInitialisations.load() <= 0) {
        return R::NotInitialised;
    }
    if (workArea == nullptr || workAreaSize < HCADecoder_WorkAreaSize(channelCapacity, noTransform)) {
        return R::WorkAreaTooSmall;
    }
    std::memset(workArea, 0, workAreaSize);
    const auto start = reinterpret_cast<std::uintptr_t>(workArea);
    const auto align = [](std::uintptr_t place, std::size_t alignment) {
        // Rounds up to the next multiple of a power of two: place 13 with alignment 8 becomes 20 &
        // ~7, which is 16.
        return (place + alignment - 1) & ~static_cast<std::uintptr_t>(alignment - 1);
    };
    std::uintptr_t place = align(start, alignof(HCADecoder));
    auto* made = new (reinterpret_cast<void*>(place)) HCADecoder;
    place = align(place + sizeof(HCADecoder), alignof(HcaChannel));
    made->channels = reinterpret_cast<HcaChannel*>(place);
    for (int index = 0; index < channelCapacity; ++index) {
        new (made->channels + index) HcaChannel;
    }
    place += sizeof(HcaChannel) * static_cast<std::size_t>(channelCapacity);
    // Without transforms the pointer stays null, and Reset, Destroy and DecodeSubframe test for
    // that.
    if (!noTransform) {
        place = align(place, alignof(HCAIMDCT));
        made->transforms = reinterpret_cast<HCAIMDCT*>(place);
        for (int index = 0; index < channelCapacity; ++index) {
            HCAIMDCT_Create(made->transforms + index);
        }
        place += sizeof(HCAIMDCT) * static_cast<std::size_t>(channelCapacity);
    }
    const std::uintptr_t end = start + workAreaSize;
    // At least one byte must be left over, since the rest of the area becomes the frame buffer.
    if (place >= end) {
        return R::LayoutTooLarge;
    }
    made->frame = reinterpret_cast<std::uint8_t*>(place);
    made->frameCapacity = end - place;
    made->capacity = channelCapacity;
    made->noTransform = noTransform;
    *decoder = made;
    return R::Ok;
}

// Releases the transforms but not the work area, which the caller gives back afterwards. Clearing
// the pointer makes a second call harmless to transforms already destroyed.
HCA_RESULT HCADecoder_Destroy(HCADecoder* decoder) {
    if (decoder == nullptr) {
        return R::MissingArgument;
    }
    for (int index = 0; decoder->transforms != nullptr && index < decoder->capacity; ++index) {
        HCAIMDCT_Destroy(decoder->transforms + index);
    }
    decoder->transforms = nullptr;
    return R::Ok;
}

// Drops the loaded frame, the transforms' history and the decode region, but keeps the header and
// channel layout. Decoding can resume with HCADecoder_SetFrameData, without the header being
// decoded again.
HCA_RESULT HCADecoder_Reset(HCADecoder* decoder) {
    if (decoder == nullptr) {
        return R::MissingArgument;
    }
    if (decoder->transforms != nullptr) {
        for (int index = 0; index < decoder->capacity; ++index) {
            HCAIMDCT_Reset(decoder->transforms[index]);
        }
    }
    decoder->state = SubframeState::Empty;
    decoder->subframe = 0;
    decoder->bitPosition = 0;
    decoder->skip = 0;
    decoder->left = std::numeric_limits<std::int64_t>::max();
    return R::Ok;
}

// Finds a candidate only, a byte that is 'H' once bit 7 is ignored; HCAHeader_Read must confirm
// it. Returns data.size() when there is none.
std::size_t HCAHeader_SearchHeader(std::span<const std::uint8_t> data) {
    return NextByte(data, 0, IsH);
}

// Reads the chunks in a fixed order: the format and one of the two compression chunks are
// required, the others are taken if present. Values gather in a local copy, so the caller's header
// stays untouched unless the result is Ok.
HCA_RESULT HCAHeader_Read(std::span<const std::uint8_t> data, HCAHeader* header) {
    if (header == nullptr) {
        return R::MissingArgument;
    }
    // The result codes of this one call: too short, a bad tag or value, a version this reader does not know.
    constexpr auto kTooShort = static_cast<R>(1);
    constexpr auto kBad = static_cast<R>(2);
    constexpr auto kVersion = static_cast<R>(3);
    // Eight bytes hold the tag, the version and the header size, enough to learn how much more is
    // needed.
    if (data.size() < 8) {
        return kTooShort;
    }
    HeaderReader probe(data, data.size());
    if (probe.PeekTag() != MakeTag('H', 'C', 'A', 0)) {
        return kBad;
    }
    probe.Read(4);
    HCAHeader h;
    h.version = static_cast<std::uint16_t>(probe.Read(2));
    h.headerSize = static_cast<std::uint16_t>(probe.Read(2));
    if (h.version < 0x0102 || h.version > 0x0200) {
        return kVersion;
    }
    if (data.size() < h.headerSize) {
        return kTooShort;
    }
    // From here reads stop at the header's own stated size, so a chunk cannot run on into the
    // frames behind it.
    HeaderReader reader(data, h.headerSize);
    // Steps over the eight bytes the probe has read; the value is dropped. If the stated size is
    // below eight this read fails, PeekTag then gives 0, and the next test refuses the header.
    reader.Read(8);
    if (reader.PeekTag() != MakeTag('f', 'm', 't', 0)) {
        return kBad;
    }
    reader.Read(4);
    h.channels = static_cast<int>(reader.Read(1));
    h.sampleRate = static_cast<int>(reader.Read(3));
    // Signed, as are the loop's frames: a value with its top bit set is negative, and refused below.
    h.frameCount = static_cast<std::int32_t>(reader.Read(4));
    h.insertedSamples = static_cast<int>(reader.Read(2));
    h.appendedSamples = static_cast<int>(reader.Read(2));
    const std::uint32_t compression = reader.PeekTag();
    if (compression == MakeTag('c', 'o', 'm', 'p')) {
        reader.Read(4);
        h.frameSize = static_cast<int>(reader.Read(2));
        h.minResolution = static_cast<int>(reader.Read(1));
        h.maxResolution = static_cast<int>(reader.Read(1));
        h.trackCount = static_cast<int>(reader.Read(1));
        h.channelConfig = static_cast<int>(reader.Read(1));
        h.totalBands = static_cast<int>(reader.Read(1));
        h.baseBands = static_cast<int>(reader.Read(1));
        h.stereoBands = static_cast<int>(reader.Read(1));
        h.bandsPerGroup = static_cast<int>(reader.Read(1));
        reader.Read(2);
    } else if (compression == MakeTag('d', 'e', 'c', 0)) {
        reader.Read(4);
        h.frameSize = static_cast<int>(reader.Read(2));
        h.minResolution = static_cast<int>(reader.Read(1));
        h.maxResolution = static_cast<int>(reader.Read(1));
        // This older chunk stores band counts less one, so a byte of 127 means 128 bands.
        h.totalBands = static_cast<int>(reader.Read(1)) + 1;
        const int base = static_cast<int>(reader.Read(1)) + 1;
        // Two values share the byte: 0x12 gives a trackCount of 1 and a channelConfig of 2.
        const std::uint32_t tracks = reader.Read(1);
        h.trackCount = static_cast<int>(tracks >> 4);
        h.channelConfig = static_cast<int>(tracks & 0xF);
        const bool stereo = reader.Read(1) != 0;
        // The stored base count matters just for stereo. With 128 total bands and a base of 64,
        // stereo gives 64 base and 64 stereo bands; otherwise all 128 are base bands.
        h.baseBands = stereo ? base : h.totalBands;
        h.stereoBands = stereo ? h.totalBands - base : 0;
    } else {
        return kBad;
    }
    if (reader.PeekTag() == MakeTag('a', 't', 'h', 0)) {
        reader.Read(6);
    }
    if (reader.PeekTag() == MakeTag('l', 'o', 'o', 'p')) {
        reader.Read(4);
        h.hasLoop = true;
        h.loopStartFrame = static_cast<std::int32_t>(reader.Read(4));
        h.loopEndFrame = static_cast<std::int32_t>(reader.Read(4));
        h.loopStartDelay = static_cast<int>(reader.Read(2));
        h.loopEndPadding = static_cast<int>(reader.Read(2));
    }
    if (reader.PeekTag() == MakeTag('c', 'i', 'p', 'h')) {
        reader.Read(4);
        h.cipherType = static_cast<int>(reader.Read(2));
    }
    if (reader.PeekTag() == MakeTag('r', 'v', 'a', 0)) {
        reader.Read(4);
        // The four bytes are the bit pattern of a float and are not converted as a number:
        // 0x3F800000 becomes 1.0.
        h.volume = std::bit_cast<float>(reader.Read(4));
    }
    if (reader.PeekTag() == MakeTag('c', 'o', 'm', 'm')) {
        reader.Read(4);
        h.comment = reader.Take(reader.Read(1));
    }
    // Covers the reads and the Take above, because a failure stays recorded in the reader.
    if (reader.Failed()) {
        return kBad;
    }
    // A frameCount of 0 lifts the upper limit on loopEndFrame, as there is then no count to
    // compare it with.
    const bool valid = h.channels >= 1 && h.channels <= kHcaMaxChannels && h.channels >= h.trackCount &&
                       h.sampleRate >= 1 && h.sampleRate <= 0x7FFFFF && h.frameSize >= 8 && h.maxResolution <= 31 &&
                       h.maxResolution >= h.minResolution && h.frameCount >= 0 && h.loopStartFrame >= 0 &&
                       h.loopEndFrame >= h.loopStartFrame && (h.frameCount == 0 || h.loopEndFrame < h.frameCount) &&
                       (h.cipherType == 0 || h.cipherType == 1 || h.cipherType == 56);
    // Band counts that the frames could not hold: every band a coefficient, the high bands copied from below them.
    const int coded = h.baseBands + h.stereoBands;
    // The high bands have no coefficients of their own. FillHighBands walks down from the last
    // coded band to make them, so there must not be more of them than coded bands, or its source
    // index would fall below zero.
    const int high = h.totalBands - coded;
    // Rounds up, so that a last, partly filled group still has a scale: 10 high bands in groups of
    // 4 make (10 + 3) / 4 = 3 groups.
    const int groups = h.bandsPerGroup > 0 ? (high + h.bandsPerGroup - 1) / h.bandsPerGroup : 0;
    const bool bandsFit = h.totalBands >= 1 && h.totalBands <= kHcaBands && coded <= h.totalBands && high <= coded &&
                          coded + groups <= kHcaBands && !(h.stereoBands > 0 && h.trackCount == 0);
    if (!valid || !bandsFit) {
        return kBad;
    }
    *header = h;
    return R::Ok;
}

// The types array needs room for channels entries. All start as discrete, so channels left over
// after the division stay that way: with stereo on, 5 channels in 2 tracks become a pair, a pair
// and one discrete channel.
void HCAHeaderUtility_GetElementTypes(int channels, int tracks, int channelConfig, bool stereo,
                                      HCA_CHANNEL_TYPES* types) {
    using T = HCA_CHANNEL_TYPES;
    constexpr T D = T::Discrete;
    constexpr T A = T::StereoPrimary;
    constexpr T B = T::StereoSecondary;
    std::fill(types, types + channels, D);
    if (!stereo || tracks <= 0 || channels / tracks <= 1) {
        return;
    }
    const int perTrack = channels / tracks;
    std::array<T, 8> pattern{D, D, D, D, D, D, D, D};
    switch (perTrack) {
        case 2:
            pattern = {A, B};
            break;
        case 3:
            pattern = {A, B, D};
            break;
        case 4:
            // The channel count does not settle the layout here: configuration 0 means two pairs,
            // any other one pair and two discrete channels.
            pattern = channelConfig == 0 ? std::array<T, 8>{A, B, A, B} : std::array<T, 8>{A, B, D, D};
            break;
        case 5:
            // Configurations below 3 pair the last two channels; the others leave them discrete.
            pattern = channelConfig < 3 ? std::array<T, 8>{A, B, D, A, B} : std::array<T, 8>{A, B, D, D, D};
            break;
        case 6:
            pattern = {A, B, D, D, A, B};
            break;
        case 7:
            pattern = {A, B, D, D, A, B, D};
            break;
        case 8:
            pattern = {A, B, D, D, A, B, A, B};
            break;
        default:
            return;
    }
    for (int track = 0; track < tracks; ++track) {
        for (int index = 0; index < perTrack; ++index) {
            types[track * perTrack + index] = pattern[index];
        }
    }
}

// On success or lost sync, consumed tells the caller how many bytes to move on by. It stays 0 when
// more data is needed or the format is unsupported. After success it is the whole header size,
// which can reach into more.
HCA_RESULT HCADecoder_DecodeHeader(HCADecoder* decoder, std::span<const std::uint8_t> data,
                                   std::span<const std::uint8_t> more, std::size_t* consumed) {
    if (decoder == nullptr || consumed == nullptr || data.data() == nullptr) {
        return R::MissingArgument;
    }
    *consumed = 0;
    if (data.empty() || !IsH(data[0])) {
        *consumed = std::max<std::size_t>(1, NextByte(data, 1, IsH));
        return R::NoSync;
    }
    HCAHeader header;
    HCA_RESULT result = HCAHeader_Read(data.first(std::min(data.size(), decoder->frameCapacity)), &header);
    // The header is parsed in place first and joined just when data alone is too short. The frame
    // buffer serves as scratch space for the join, so what it held is overwritten.
    if (result == static_cast<R>(1) && !more.empty()) {
        const std::size_t total = std::min(data.size() + more.size(), decoder->frameCapacity);
        const std::size_t first = std::min(data.size(), total);
        std::memcpy(decoder->frame, data.data(), first);
        if (total > first) {
            std::memcpy(decoder->frame + first, more.data(), total - first);
        }
        result = HCAHeader_Read({decoder->frame, total}, &header);
    }
    if (result == static_cast<R>(1)) {
        return R::NotEnoughData;
    }
    if (result != R::Ok) {
        *consumed = NextByte(data, 1, IsH);
        return R::NoSync;
    }
    // A well-formed header can still be more than this decoder handles: too many channels, frames
    // larger than the buffer, or a resolution range other than 1 to 15.
    if (header.channels > decoder->capacity || static_cast<std::size_t>(header.frameSize) > decoder->frameCapacity ||
        header.minResolution != 1 || header.maxResolution != 15) {
        return R::Unsupported;
    }
    decoder->header = header;
    decoder->haveHeader = true;
    const int high = header.totalBands - header.baseBands - header.stereoBands;
    decoder->highGroups = header.bandsPerGroup > 0 ? (high + header.bandsPerGroup - 1) / header.bandsPerGroup : 0;
    std::array<HCA_CHANNEL_TYPES, kHcaMaxChannels> types{};
    HCAHeaderUtility_GetElementTypes(header.channels, header.trackCount, header.channelConfig, header.stereoBands > 0,
                                     types.data());
    // Types come before band counts, since a secondary channel codes fewer bands than the others.
    for (int index = 0; index < header.channels; ++index) {
        HcaChannel& channel = decoder->channels[index];
        channel.type = types[index];
        channel.codedBands = channel.type == HCA_CHANNEL_TYPES::StereoSecondary ? header.baseBands
                                                                                : header.baseBands + header.stereoBands;
    }
    // A frame loaded under the previous header must not be decoded with the new layout. The decode
    // region is left as it was.
    decoder->state = SubframeState::Empty;
    *consumed = header.headerSize;
    return R::Ok;
}

HCA_RESULT HCADecoder_GetHeader(const HCADecoder* decoder, HCAHeader* header) {
    if (decoder == nullptr || header == nullptr) {
        return R::MissingArgument;
    }
    if (!decoder->haveHeader) {
        return R::NoHeader;
    }
    *header = decoder->header;
    return R::Ok;
}

HCA_RESULT HCADecoder_GetFrameSequenceInfo(const HCADecoder* decoder, std::int64_t* frameCount, int* inserted,
                                           int* appended) {
    if (decoder == nullptr || frameCount == nullptr || inserted == nullptr || appended == nullptr) {
        return R::MissingArgument;
    }
    if (!decoder->haveHeader) {
        return R::NoHeader;
    }
    *frameCount = decoder->header.frameCount;
    *inserted = decoder->header.insertedSamples;
    *appended = decoder->header.appendedSamples;
    return R::Ok;
}

// Reports the header's loop fields as they stand, whether or not a loop chunk was read; hasLoop
// from HCADecoder_GetHeader tells the two apart.
HCA_RESULT HCADecoder_GetLoopInfo(const HCADecoder* decoder, std::int64_t* startFrame, int* startDelay,
                                  std::int64_t* endFrame, int* endPadding) {
    if (decoder == nullptr || startFrame == nullptr || startDelay == nullptr || endFrame == nullptr ||
        endPadding == nullptr) {
        return R::MissingArgument;
    }
    if (!decoder->haveHeader) {
        return R::NoHeader;
    }
    *startFrame = decoder->header.loopStartFrame;
    *startDelay = decoder->header.loopStartDelay;
    *endFrame = decoder->header.loopEndFrame;
    *endPadding = decoder->header.loopEndPadding;
    return R::Ok;
}

// Both amounts are samples per channel, counted from the next block decoded. With a skip of 2 *
// kHcaBands + 10, two blocks yield nothing and the third yields kHcaBands - 10 samples, if produce
// allows that many.
HCA_RESULT HCADecoder_SetDecodeRegion(HCADecoder* decoder, std::int64_t skip, std::int64_t produce) {
    if (decoder == nullptr) {
        return R::MissingArgument;
    }
    if (skip < 0 || produce < 0) {
        return R::BadArgument;
    }
    decoder->skip = skip;
    decoder->left = produce;
    return R::Ok;
}

namespace {

bool FrameUsedUp(const HCADecoder& decoder) {
    return decoder.state == SubframeState::Empty || decoder.state == SubframeState::UsedUp;
}

}  // namespace

HCA_RESULT HCADecoder_IsEndOfDecodeRegion(const HCADecoder* decoder, bool* end) {
    if (decoder == nullptr || end == nullptr) {
        // Both conditions are needed: a region set to produce 0 has nothing left, yet a loaded
        // frame still counts until the next block call marks it used up.
        return R::MissingArgument;
    }
    *end = decoder->left == 0 && FrameUsedUp(*decoder);
    return R::Ok;
}

HCA_RESULT HCADecoder_IsDataEmpty(const HCADecoder* decoder, bool* empty) {
    if (decoder == nullptr || empty == nullptr) {
        return R::MissingArgument;
    }
    *empty = FrameUsedUp(*decoder);
    return R::Ok;
}

// Copies one frame out of data, continued in more, so the caller may reuse both spans afterwards.
// A frame not yet used up is replaced.
HCA_RESULT HCADecoder_SetFrameData(HCADecoder* decoder, std::span<const std::uint8_t> data,
                                   std::span<const std::uint8_t> more, std::size_t* consumed) {
    if (decoder == nullptr || consumed == nullptr) {
        return R::MissingArgument;
    }
    *consumed = 0;
    if (!decoder->haveHeader) {
        return R::NoHeader;
    }
    const auto isSync = [](std::uint8_t byte) { return byte == 0xFF; };
    if (data.empty() || data[0] != 0xFF) {
        *consumed = NextByte(data, data.empty() ? 0 : 1, isSync);
        return data.empty() ? R::NotEnoughData : R::NoSync;
    }
    const auto size = static_cast<std::size_t>(decoder->header.frameSize);
    // Nothing is consumed here, so the caller can offer the same bytes again with more behind
    // them.
    if (data.size() + more.size() < size) {
        return R::NotEnoughData;
    }
    // With a frameSize of 1000, 600 bytes in data and 500 in more, this copies 600 and then 400,
    // and consumed becomes 1000 across both spans.
    const std::size_t first = std::min(data.size(), size);
    std::memcpy(decoder->frame, data.data(), first);
    if (size > first) {
        std::memcpy(decoder->frame + first, more.data(), size - first);
    }
    if (decoder->substitution != nullptr) {
        for (std::size_t index = 0; index < size; ++index) {
            decoder->frame[index] = decoder->substitution[decoder->frame[index]];
        }
    }
    // The second sync byte may lie in more, so it is tested after the join. Header validation
    // requires at least 8 bytes per frame, so both bytes exist.
    if (decoder->frame[0] != 0xFF || decoder->frame[1] != 0xFF) {
        *consumed = NextByte(data, 1, isSync);
        return R::NoSync;
    }
    // Loaded makes the next DecodeSubframe read the side information before any coefficients, from
    // bit 0.
    decoder->state = SubframeState::Loaded;
    decoder->subframe = 0;
    decoder->bitPosition = 0;
    decoder->silent = false;
    *consumed = size;
    return R::Ok;
}

// A band's gain is the product of a scale entry and a range entry; ReadSpectra multiplies each
// decoded integer by it. The masks hold the table indices to 0 to 63 and 0 to 15.
void HCADequantizer_CalculateGain(const std::uint8_t* scales, const std::uint8_t* resolutions, int count,
                                  float* gains) {
    for (int index = 0; index < count; ++index) {
        gains[index] = HcaTables::kScale[scales[index] & 63] * HcaTables::kRange[resolutions[index] & 15];
    }
}

namespace {

/// A channel's scale factors, its intensity values or high-band scales, its resolutions and gains. False when a
/// scale factor leaves its range.
bool ReadSideInformation(HCADecoder& decoder, HcaChannel& channel, BitReader& bits) {
    bool valid = true;
    const int coded = channel.codedBands;
    // Needed because a width of 0 stores no coded scale factors at all, and they must then be zero
    // and not those of the previous frame.
    channel.scales.fill(0);
    const int width = static_cast<int>(bits.Read(3));
    if (width >= 6) {
        for (int band = 0; band < coded; ++band) {
            channel.scales[band] = static_cast<std::uint8_t>(bits.Read(6));
        }
    } else if (width > 0 && coded > 0) {
        // The largest code is an escape to a full 6-bit value; the others are differences centred
        // on zero. With width 3 the escape is 7 and the centre 3, so a code of 5 after the value
        // 20 gives 20 + 5 - 3 = 22.
        const int escape = (1 << width) - 1;
        int value = static_cast<int>(bits.Read(6));
        channel.scales[0] = static_cast<std::uint8_t>(value);
        for (int band = 1; band < coded; ++band) {
            const int delta = static_cast<int>(bits.Read(width));
            value = delta == escape ? static_cast<int>(bits.Read(6)) : value + delta - escape / 2;
            // Reading goes on from 0 after a bad value, so the remaining fields are still taken
            // from the stream; the false result silences the whole frame.
            if (value < 0 || value > 63) {
                valid = false;
                value = 0;
            }
            channel.scales[band] = static_cast<std::uint8_t>(value);
        }
    }
    if (channel.type == HCA_CHANNEL_TYPES::StereoSecondary) {
        // Peeked first because a leading 15 is not taken from the stream: then just the first
        // entry is set and the others keep the previous frame's values.
        const unsigned first = bits.Peek(4);
        if (first < 15) {
            for (std::uint8_t& value : channel.intensity) {
                value = static_cast<std::uint8_t>(bits.Read(4));
            }
        } else {
            channel.intensity[0] = 15;
        }
    } else {
        for (int group = 0; group < decoder.highGroups; ++group) {
            channel.scales[coded + group] = static_cast<std::uint8_t>(bits.Read(6));
        }
    }
    channel.resolutions.fill(0);
    // Resolutions are derived from the scales just read and are not stored in the frame, so this
    // must follow the scale factors and come before the gains.
    for (int band = 0; band < coded; ++band) {
        channel.resolutions[band] = static_cast<std::uint8_t>(
            HcaResolution(decoder.noiseLevel, decoder.evaluationBoundary, band, channel.scales[band]));
    }
    channel.gains.fill(0.0f);
    HCADequantizer_CalculateGain(channel.scales.data(), channel.resolutions.data(), coded, channel.gains.data());
    return valid;
}

// Reads one coefficient per coded band. Channels have to be read in order, since nothing in the
// stream marks where one ends and the next begins.
void ReadSpectra(HcaChannel& channel, BitReader& bits) {
    for (int band = 0; band < channel.codedBands; ++band) {
        const int resolution = channel.resolutions[band];
        int value = 0;
        if (resolution > 0) {
            const int width = HcaTables::kBitsPerResolution[resolution];
            // Peeks the longest possible code, looks it up, and then skips just the bits that the
            // code really uses.
            const unsigned peeked = bits.Peek(width);
            if (resolution <= 7) {
                const HcaTables::Code code = HcaTables::CodeTable(resolution)[peeked];
                value = code.value;
                bits.Skip(code.bits);
            } else {
                // Higher resolutions store a magnitude followed by a sign bit. With width 5, the
                // bits 10111 are 23, so the magnitude is 11 and the value -11. Zero has no sign
                // bit, so one bit less is taken.
                const int magnitude = static_cast<int>(peeked >> 1);
                value = (peeked & 1u) != 0 ? -magnitude : magnitude;
                bits.Skip(magnitude == 0 ? width - 1 : width);
            }
        }
        channel.spectra[band] = static_cast<float>(value) * channel.gains[band];
    }
    // Clears what high-band filling or intensity stereo wrote here in the previous subframe.
    std::fill(channel.spectra.begin() + channel.codedBands, channel.spectra.end(), 0.0f);
}

// Mirrors the coded bands upwards: with 60 coded bands and groups of 4, bands 60 to 63 come from
// 59 down to 56. Each copy is rescaled from its source's scale to the scale of its group.
void FillHighBands(const HCADecoder& decoder, HcaChannel& channel) {
    const HCAHeader& h = decoder.header;
    const int coded = h.baseBands + h.stereoBands;
    int band = coded;
    int source = coded - 1;
    for (int group = 0; group < decoder.highGroups; ++group) {
        for (int index = 0; index < h.bandsPerGroup && band < h.totalBands; ++index, ++band, --source) {
            // Two scales of 0 to 63 differ by -63 to 63; adding 63 turns that into a table index
            // of 0 to 126.
            const int conversion = channel.scales[coded + group] - channel.scales[source] + 63;
            channel.spectra[band] = channel.spectra[source] * HcaTables::kScaleConversion[conversion & 127];
        }
    }
    // The topmost band ends at zero even when the loop above has filled it.
    channel.spectra[kHcaBands - 1] = 0.0f;
}

// Spreads the primary channel over both channels of a pair above the base bands. It must run after
// FillHighBands, because it reaches up to totalBands and so takes in the primary's filled bands.
void ApplyIntensity(const HCADecoder& decoder, int subframe) {
    const HCAHeader& h = decoder.header;
    for (int index = 0; index + 1 < h.channels; ++index) {
        HcaChannel& first = decoder.channels[index];
        HcaChannel& second = decoder.channels[index + 1];
        if (first.type != HCA_CHANNEL_TYPES::StereoPrimary || second.type != HCA_CHANNEL_TYPES::StereoSecondary) {
            continue;
        }
        const float ratio = HcaTables::kIntensityRatio[second.intensity[subframe] & 15];
        for (int band = h.baseBands; band < h.totalBands; ++band) {
            // The second channel is written first because it needs the primary's unscaled value.
            // With a ratio of 1.5, a coefficient of 2 gives 1 here and 3 in the first channel.
            second.spectra[band] = (2.0f - ratio) * first.spectra[band];
            first.spectra[band] = ratio * first.spectra[band];
        }
    }
}

/// One subframe's spectra, and with `transform` its samples into the channels' outputs.
void DecodeSubframe(HCADecoder& decoder, bool transform, float* const* outputs) {
    const HCAHeader& h = decoder.header;
    BitReader bits(decoder.frame, static_cast<std::size_t>(h.frameSize) * 8, decoder.bitPosition);
    // Noise level, scales and resolutions are stored once, ahead of the first subframe, and serve
    // the whole frame.
    if (decoder.state == SubframeState::Loaded) {
        bits.Read(16);
        decoder.noiseLevel = static_cast<int>(bits.Read(9));
        decoder.evaluationBoundary = static_cast<int>(bits.Read(7));
        for (int index = 0; index < h.channels; ++index) {
            if (!ReadSideInformation(decoder, decoder.channels[index], bits)) {
                decoder.silent = true;
            }
        }
        decoder.state = SubframeState::FirstSubframe;
    }
    // The stream holds the coefficients channel after channel, so all are read before any band is
    // derived from another.
    for (int index = 0; index < h.channels; ++index) {
        ReadSpectra(decoder.channels[index], bits);
    }
    for (int index = 0; index < h.channels; ++index) {
        HcaChannel& channel = decoder.channels[index];
        if (h.bandsPerGroup > 0 && channel.type != HCA_CHANNEL_TYPES::StereoSecondary) {
            FillHighBands(decoder, channel);
        }
    }
    if (h.stereoBands > 0) {
        ApplyIntensity(decoder, decoder.subframe);
    }
    // Silence is applied after the parsing and before the transform, so the bit position still
    // advances and the transform's overlap still moves on, with zeros.
    if (decoder.silent) {
        for (int index = 0; index < h.channels; ++index) {
            decoder.channels[index].spectra.fill(0.0f);
        }
    }
    if (transform && decoder.transforms != nullptr) {
        for (int index = 0; index < h.channels; ++index) {
            HCAIMDCT_Transform(decoder.transforms[index], decoder.channels[index].spectra.data(), outputs[index]);
        }
    }
    ++decoder.subframe;
    // The states between FirstSubframe and UsedUp have no names: with 3 subframes done the value
    // is 2 + 3 = 5.
    decoder.state = decoder.subframe >= kHcaSubframes
                        ? SubframeState::UsedUp
                        : static_cast<SubframeState>(static_cast<int>(SubframeState::FirstSubframe) + decoder.subframe);
}

// Decodes at most one subframe. Ok with a count of 0 is no error: the frame is used up, the region
// has ended, or the block fell wholly inside the skipped part. Null outputs mean that samples are
// not wanted.
HCA_RESULT DecodeBlock(HCADecoder* decoder, float* const* outputs, int* count) {
    *count = 0;
    if (!decoder->haveHeader) {
        return R::NoHeader;
    }
    if (FrameUsedUp(*decoder)) {
        return R::Ok;
    }
    // The region is finished, so the rest of the frame is abandoned and the caller sees it as used
    // up.
    if (decoder->left == 0) {
        decoder->state = SubframeState::UsedUp;
        return R::Ok;
    }
    const bool output = outputs != nullptr;
    const std::int64_t skip = decoder->skip;
    // The transform runs just for the last dropped subframes, those with skip at or below 2 *
    // kHcaBands; earlier ones are only parsed, to advance the bit position. The outputs may be
    // overwritten although the count is 0.
    if (skip >= kHcaBands) {
        // Decoded and thrown away, so that the overlap of the first kept subframe is right.
        DecodeSubframe(*decoder, output && skip <= 2 * kHcaBands, outputs);
        decoder->skip -= kHcaBands;
        return R::Ok;
    }
    DecodeSubframe(*decoder, output, outputs);
    // Limited by what remains of this subframe after the skip and by what remains of the region.
    const auto produced = static_cast<int>(std::min<std::int64_t>(kHcaBands - skip, decoder->left));
    // Moves the kept samples to the front of each output. Source and destination overlap, hence
    // memmove.
    if (output && skip > 0) {
        for (int index = 0; index < decoder->header.channels; ++index) {
            std::memmove(outputs[index], outputs[index] + skip, static_cast<std::size_t>(produced) * sizeof(float));
        }
    }
    decoder->skip = 0;
    decoder->left -= produced;
    // Ends the frame together with the region, so HCADecoder_IsEndOfDecodeRegion is true without a
    // further block call.
    if (decoder->left == 0) {
        decoder->state = SubframeState::UsedUp;
    }
    *count = produced;
    return R::Ok;
}

}  // namespace

// Each output needs room for a full kHcaBands samples even if fewer are returned, because the
// whole subframe is transformed before it is trimmed. Without a header these checks are passed
// over, and DecodeBlock reports NoHeader.
HCA_RESULT HCADecoder_DecodeBlockFloat32(HCADecoder* decoder, float* const* outputs, int outputCount, int capacity,
                                         int* count) {
    if (decoder == nullptr || outputs == nullptr || count == nullptr) {
        return R::MissingArgument;
    }
    *count = 0;
    if (decoder->haveHeader && (outputCount < decoder->header.channels || capacity < kHcaBands)) {
        return R::BadArgument;
    }
    for (int index = 0; decoder->haveHeader && index < decoder->header.channels; ++index) {
        if (outputs[index] == nullptr) {
            return R::MissingArgument;
        }
    }
    return DecodeBlock(decoder, outputs, count);
}

// Advances by one subframe and counts it against skip and left as decoding would, but runs no
// transform, so the transforms keep the history they had.
HCA_RESULT HCADecoder_SkipBlock(HCADecoder* decoder, int* count) {
    if (decoder == nullptr || count == nullptr) {
        return R::MissingArgument;
    }
    return DecodeBlock(decoder, nullptr, count);
}

// Copies the coefficients left by the last decoded subframe, after high-band filling, intensity
// stereo and any silencing. The caller supplies a writable pointer for each channel of the header;
// a smaller capacity shortens the copies but not the reported totalBands.
HCA_RESULT HCADecoder_GetSpectra(const HCADecoder* decoder, float* const* spectra, int capacity, int* channels,
                                 int* totalBands) {
    if (decoder == nullptr || spectra == nullptr || channels == nullptr || totalBands == nullptr) {
        return R::MissingArgument;
    }
    if (!decoder->haveHeader) {
        return R::NoHeader;
    }
    const int count = std::min(capacity, kHcaBands);
    for (int index = 0; index < decoder->header.channels; ++index) {
        std::memcpy(spectra[index], decoder->channels[index].spectra.data(),
                    static_cast<std::size_t>(count) * sizeof(float));
    }
    *channels = decoder->header.channels;
    *totalBands = decoder->header.totalBands;
    return R::Ok;
}

}  // namespace QARN::Sd
