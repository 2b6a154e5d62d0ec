#include "content/midi_length.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace content {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// A file of one track at 96 ticks to the quarter note holding `events`.
Bytes OneTrack(const Bytes& events) {
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0};
    file.push_back(static_cast<std::uint8_t>(events.size()));
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

TEST(MidiSeconds, CountsTicksThroughEachTempo) {
    struct Case {
        const char* story;
        Bytes events;
        double seconds;
    };
    const std::vector<Case> cases = {
        // Without a tempo a quarter note is half a second: note on, and off 192 ticks (two quarters) later.
        {"default tempo", {0x00, 0x90, 60, 100, 0x81, 0x40, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}, 1.0},
        // A quarter at 0.25 s (tempo 250000 µs), one quarter later 1 s a quarter, then one more quarter.
        {"tempo change",
         {0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x00, 0x90, 60,   100,  0x60, 0xFF,
          0x51, 0x03, 0x0F, 0x42, 0x40, 0x60, 0x80, 60,   0,    0x00, 0xFF, 0x2F, 0x00},
         1.25},
        // Running status: the second note's on and off leave out the status byte; a program change has one byte.
        {"running status",
         {0x00, 0xC0, 5, 0x00, 0x90, 60, 100, 0x60, 64, 100, 0x60, 60, 0, 0x00, 64, 0, 0x00, 0xFF, 0x2F, 0x00},
         1.0},
    };
    for (const Case& item : cases) {
        EXPECT_DOUBLE_EQ(MidiSeconds(OneTrack(item.events)), item.seconds) << item.story;
    }
}

TEST(MidiSeconds, TheLongestTrackSetsTheLength) {
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
    const Bytes shortTrack = {'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x60, 0xFF, 0x2F, 0x00};
    const Bytes longTrack = {'M', 'T', 'r', 'k', 0, 0, 0, 5, 0x83, 0x00, 0xFF, 0x2F, 0x00};
    file.insert(file.end(), shortTrack.begin(), shortTrack.end());
    file.insert(file.end(), longTrack.begin(), longTrack.end());
    EXPECT_DOUBLE_EQ(MidiSeconds(file), 2.0);  // 384 ticks are four quarters
}

TEST(MidiSeconds, RefusesWhatIsNotWholeMidi) {
    Bytes truncated = OneTrack(kEndOfTrack);
    truncated.pop_back();
    Bytes longLength = OneTrack({0x00, 0xFF, 0x01, 0x7F, 'a'});
    Bytes noStatus = OneTrack({0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00});
    Bytes smpte = OneTrack(kEndOfTrack);
    smpte[12] = 0xE7;
    const std::vector<Bytes> files = {{}, {'R', 'I', 'F', 'F'}, truncated, longLength, noStatus, smpte};
    for (const Bytes& file : files) {
        EXPECT_THROW(MidiSeconds(file), std::invalid_argument) << file.size() << " bytes";
    }
}

}  // namespace
}  // namespace content
