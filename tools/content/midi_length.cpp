/*
 * Works out a tune's playing time in two passes: the first walks every track for its tempo changes
 * and last tick, the second adds up the time between those changes. One MidiReader steps over the
 * whole file from chunk to chunk, and another, bounded by the chunk, walks each track's events.
 * All tracks fill the same tempo map, so a change found in one track sets the pace for all of
 * them. Malformed input ends in std::invalid_argument.
 */
#include "content/midi_length.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>

namespace content {
namespace {

// Half a second to the quarter note, or 120 beats a minute: the tempo MIDI prescribes until a file
// sets one.
constexpr std::uint32_t kDefaultMicrosPerQuarter = 500000;
constexpr std::uint8_t kMetaEvent = 0xFF;
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExContinued = 0xF7;
constexpr std::uint8_t kSetTempo = 0x51;
constexpr std::uint8_t kStatusBit = 0x80;
/// Program change and channel pressure carry one data byte; every other channel message two.
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kChannelPressure = 0xD0;
/// Time in SMPTE frames, which no tune of ours uses.
constexpr std::uint16_t kSmpteDivision = 0x8000;

/// Reads big-endian numbers and variable-length quantities, refusing to step past the end.
class MidiReader {
public:
    // Both `offset` and `end` count from the start of `bytes`, not from the start of a chunk. The
    // bytes are borrowed and must outlive the reader.
    MidiReader(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t end)
        : _bytes(bytes), _offset(offset), _end(end) {}

    bool AtEnd() const { return _offset >= _end; }
    std::size_t Offset() const { return _offset; }

    std::uint8_t Byte() {
        Need(1);
        return _bytes[_offset++];
    }
    std::uint8_t Peek() {
        Need(1);
        return _bytes[_offset];
    }
    // The bytes 01 E0 give 1 * 256 + 224 = 480. A size above four would push the first bytes out
    // of the result.
    std::uint32_t Number(int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = (value << 8) | Byte();
        }
        return value;
    }
    // Each byte adds seven bits, and a set high bit says that another follows: 83 60 gives 3 * 128
    // + 96 = 480. Four bytes make at most 28 bits, so the value cannot overflow.
    std::uint32_t Quantity() {
        constexpr int kMostBytes = 4;
        std::uint32_t value = 0;
        for (int i = 0; i < kMostBytes; ++i) {
            const std::uint8_t byte = Byte();
            value = (value << 7) | (byte & 0x7F);
            if ((byte & kStatusBit) == 0) {
                return value;
            }
        }
        throw std::invalid_argument("a MIDI length runs past four bytes");
    }
    void Skip(std::size_t count) {
        Need(count);
        _offset += count;
    }
    void Expect(std::string_view tag) {
        Need(tag.size());
        if (!std::equal(tag.begin(), tag.end(), _bytes.begin() + static_cast<std::ptrdiff_t>(_offset))) {
            throw std::invalid_argument("not a MIDI file: no " + std::string(tag));
        }
        _offset += tag.size();
    }

private:
    // Compares `count` with what is left instead of adding it to the offset, so a huge count
    // cannot wrap round. The min keeps the subtraction from going below zero.
    void Need(std::size_t count) const {
        if (count > _end - std::min(_offset, _end)) {
            throw std::invalid_argument("a MIDI chunk runs past its end");
        }
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _offset;
    std::size_t _end;
};

/// Walks one track: its last tick, and each tempo change by the tick it falls on.
std::uint64_t ReadTrack(MidiReader& track, std::map<std::uint64_t, std::uint32_t>& tempos) {
    // Ticks add up from deltas of up to 28 bits each, so a long track could outgrow 32 bits.
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!track.AtEnd()) {
        tick += track.Quantity();
        // Only looks at the byte, because under running status it may already be the event's first
        // data byte.
        const std::uint8_t status = track.Peek();
        if (status == kMetaEvent) {
            track.Skip(1);
            const std::uint8_t kind = track.Byte();
            const std::uint32_t length = track.Quantity();
            // Any other meta event is passed over by its stated length. That includes the
            // end-of-track event, whose delta still counts towards the last tick.
            if (kind == kSetTempo && length == 3) {
                // A later change on the same tick replaces the earlier one, also when it comes
                // from a later track.
                tempos[tick] = track.Number(3);
            } else {
                track.Skip(length);
            }
        } else if (status == kSysEx || status == kSysExContinued) {
            track.Skip(1);
            track.Skip(track.Quantity());
        } else {
            // A channel message may leave out a status equal to the one before. After 90 3C 40,
            // the bytes 00 3E 40 are a delta of 0 and another note-on; nothing is consumed here
            // then, and both data bytes are left for the skip below.
            if ((status & kStatusBit) != 0) {
                running = track.Byte();
            } else if (running == 0) {
                throw std::invalid_argument("a MIDI track begins with data and no status");
            }
            // The low four bits are the channel: C5 becomes C0, a program change, with one data
            // byte.
            const std::uint8_t message = running & 0xF0;
            track.Skip(message == kProgramChange || message == kChannelPressure ? 1 : 2);
        }
    }
    return tick;
}

}  // namespace

double MidiSeconds(std::span<const std::uint8_t> midi) {
    MidiReader file(midi, 0, midi.size());
    file.Expect("MThd");
    const std::uint32_t headerLength = file.Number(4);
    constexpr std::uint32_t kHeaderLength = 6;
    if (headerLength < kHeaderLength) {
        throw std::invalid_argument("a MIDI header shorter than six bytes");
    }
    file.Skip(2);  // The format: every track is read alike.
    const std::uint32_t trackCount = file.Number(2);
    const std::uint32_t ticksPerQuarter = file.Number(2);
    if (ticksPerQuarter == 0 || (ticksPerQuarter & kSmpteDivision) != 0) {
        throw std::invalid_argument("a MIDI file that counts no ticks to the quarter note");
    }
    // A longer header is allowed: with a length of 8, the two extra bytes are skipped so that the
    // first track tag comes next.
    file.Skip(headerLength - kHeaderLength);

    std::map<std::uint64_t, std::uint32_t> tempos;
    std::uint64_t lastTick = 0;
    for (std::uint32_t i = 0; i < trackCount; ++i) {
        file.Expect("MTrk");
        const std::uint32_t length = file.Number(4);
        const std::size_t start = file.Offset();
        // Proves that the whole chunk lies within the file before a reader is made for it, and
        // leaves `file` at the next chunk however the track's events turn out.
        file.Skip(length);
        MidiReader track(midi, start, start + length);
        lastTick = std::max(lastTick, ReadTrack(track, tempos));
    }

    double seconds = 0.0;
    std::uint64_t tick = 0;
    std::uint32_t micros = kDefaultMicrosPerQuarter;
    // The map yields ticks in rising order, so `at - tick` never goes below zero. With 480 ticks
    // to the quarter, 500000 micros up to tick 960 and 250000 from there to 1920, the loop adds
    // 1.0 s and the return 0.5 s, 1.5 s in all. A change on tick 0 adds nothing and just replaces
    // the default.
    for (const auto& [at, tempo] : tempos) {
        if (at >= lastTick) {
            break;
        }
        seconds += static_cast<double>(at - tick) * micros / 1e6 / ticksPerQuarter;
        tick = at;
        micros = tempo;
    }
    return seconds + static_cast<double>(lastTick - tick) * micros / 1e6 / ticksPerQuarter;
}

}  // namespace content
