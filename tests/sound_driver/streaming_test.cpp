#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <span>
#include <utility>

#include "content/tool_runner.h"
#include "engine/platform/files.h"
#include "sound_driver/banks/audio_stream.h"
#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/banks/streaming_bank.h"
#include "sound_driver/control/controllers.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/bank_writer.h"
#include "sound_driver/files/sab_file.h"
#include "sound_driver/files/scramble.h"
#include "sound_driver/foundation/platform.h"
#include "sound_driver/mixer/transfer.h"
#include "sound_driver/music_fixture.h"

namespace QARN::Sd::test {
namespace {

using Driver::StreamingBank;
using AudioStream = StreamingBank::AudioStream;
using State = AudioStream::State;

/// A tone whose loudest samples come early, so that a test finds where the voice began.
std::vector<std::int16_t> Cosine(int frames, int channels = 1, double frequency = 375.0) {
    std::vector<std::int16_t> samples;
    for (int frame = 0; frame < frames; ++frame) {
        const auto value =
            static_cast<std::int16_t>(std::lround(12000.0 * std::cos(2.0 * M_PI * frequency * frame / 32000.0)));
        samples.insert(samples.end(), channels, value);
    }
    return samples;
}

/// Reads a file image kept in memory, and can be told to stop reading.
class MemoryReader final : public Driver::StreamingBankCallback {
public:
    explicit MemoryReader(std::vector<std::uint8_t> file) : _file(std::move(file)), _buffer(1 << 20) {}

    std::int32_t OnReadRequest(const READ_REQUEST_PARAM& request) override {
        ++requests;
        if (stalled || (request.capacity > 0 && request.buffered * 2 > request.capacity)) {
            return 0;
        }
        const auto offset = static_cast<std::size_t>(request.fileOffset);
        const std::size_t count =
            std::min<std::size_t>(request.size, offset < _file.size() ? _file.size() - offset : 0);
        std::copy_n(_file.begin() + static_cast<std::ptrdiff_t>(offset), count, request.dest);
        if (duringRead) {
            std::exchange(duringRead, {})();
        }
        return static_cast<std::int32_t>(count);
    }

    std::uint8_t* Buffer() { return _buffer.data(); }

    bool stalled = false;
    int requests = 0;
    /// Runs once, inside the next read, as another thread might while the reader works unlocked.
    std::function<void()> duringRead;

private:
    std::vector<std::uint8_t> _file;
    std::vector<std::uint8_t> _buffer;
};

/// A streaming bank driven by hand, without the bank manager or the delegate thread.
class HandStreamedBank {
public:
    HandStreamedBank(std::vector<std::uint8_t> file, std::int32_t bufferSize, int streams = 1)
        : reader(std::move(file)), bank(1, {.dataType = Driver::Bank::DataType::Sound}) {
        status = bank.Initialize(
            {.buffer = reader.Buffer(), .bufferSize = bufferSize, .streamCount = streams, .reader = &reader});
    }

    void Invoke(int times = 1) {
        for (int time = 0; time < times; ++time) {
            bank.Invoke();
        }
    }

    MemoryReader reader;
    StreamingBank bank;
    ZohtStatus status = ZOHT_REFUSED;
};

TEST(StreamingBank, TheHeadLoadsAndTheRestOfTheBufferIsSharedInAreasOf16Bytes) {
    // The areas begin after the head, rounded up to 16 bytes, and each is rounded down to 16.
    HandStreamedBank hand(MaterialBank(PackPcm(Cosine(4000), 1, 32000)), 1 << 20, 4);
    ASSERT_EQ(hand.status, ZOHT_OK);
    hand.Invoke();
    ASSERT_EQ(hand.bank.GetLoadState(), StreamingBank::LoadState::Ready);
    const auto headBytes = static_cast<std::int64_t>(hand.bank.GetAudioBinaryFile().Bytes().Size());
    const std::int64_t expected = ((1 << 20) - (headBytes + 15) / 16 * 16) / 4 / 16 * 16;
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(hand.bank.GetStream(index).GetAreaSize(), expected);
    }
    // The first stream of a sound bank takes the first material at once, and fills its whole ring.
    hand.Invoke(10);
    EXPECT_EQ(hand.bank.GetStream(0).GetState(), State::Streaming);
    EXPECT_FLOAT_EQ(hand.bank.GetFillRate(), 1.0f);
    EXPECT_TRUE(hand.bank.IsReady());
}

TEST(StreamingBank, RefusesStreamCountsAndHeadsThatDoNotFit) {
    const std::vector<std::uint8_t> file = MaterialBank(PackPcm(Cosine(4000), 1, 32000));
    EXPECT_EQ(HandStreamedBank(file, 32768, 0).status, ZOHT_REFUSED);
    EXPECT_EQ(HandStreamedBank(file, 32768, 17).status, ZOHT_REFUSED);
    EXPECT_EQ(HandStreamedBank(file, 32768, 16).status, ZOHT_OK);

    // The chunk table lies beyond a buffer of 48 bytes.
    HandStreamedBank tiny(file, 48);
    tiny.Invoke(3);
    EXPECT_EQ(tiny.bank.GetLoadState(), StreamingBank::LoadState::Failed);
    EXPECT_FALSE(tiny.bank.IsReady());

    // A music bank's signature where a sound bank was asked for.
    std::vector<std::uint8_t> wrong = file;
    std::copy_n("mabf", 4, wrong.begin());
    HandStreamedBank mismatched(wrong, 32768);
    mismatched.Invoke(3);
    EXPECT_EQ(mismatched.bank.GetLoadState(), StreamingBank::LoadState::Failed);

    // Room for the head, but for no ring: the material is not loaded, and no voice can take it.
    const std::int64_t headBytes = [&] {
        HandStreamedBank probe(file, 32768);
        probe.Invoke();
        return static_cast<std::int64_t>(probe.bank.GetAudioBinaryFile().Bytes().Size());
    }();
    HandStreamedBank cramped(file, static_cast<std::int32_t>((headBytes + 15) / 16 * 16 + 32));
    cramped.Invoke(10);
    EXPECT_EQ(cramped.bank.GetStream(0).GetMaterialIndex(), -1);
    EXPECT_FALSE(cramped.bank.IsReady());
}

TEST(StreamingBank, ALoopingStereoMaterialHasItsLoopInBytesAndFoldsASeekIntoIt) {
    const BankMaterial material = PackPcm(Cosine(4000, 2), 2, 32000, MaterialLoop{.start = 1000, .end = 2999});
    HandStreamedBank hand(MaterialBank(material), 65536);
    hand.Invoke(10);
    AudioStream& stream = hand.bank.GetStream(0);
    const AudioStream::Layout layout = stream.GetLayout();
    EXPECT_EQ(layout.unit, 4);
    EXPECT_EQ(layout.loopStart - layout.dataStart, 4000);
    EXPECT_EQ(layout.loopEnd - layout.loopStart, 8000);
    // The ring is no longer than what lies from the loop's start to the end of the data.
    EXPECT_EQ(layout.ringSize, 3000 * 4);
    // 1000 + (5000 - 1000) mod 2000.
    ASSERT_EQ(stream.SeekSample(5000, false), ZOHT_OK);
    EXPECT_EQ(stream.GetSeekSample(), 1000);
    ASSERT_EQ(stream.SeekSample(3500, true), ZOHT_OK);
    EXPECT_EQ(stream.GetSeekSample(), 1500);
    // Only one seek is taken unless it is forced.
    EXPECT_EQ(stream.SeekSample(0, false), ZOHT_REFUSED);
    EXPECT_EQ(stream.SeekSample(100, true), ZOHT_OK);
}

// Entry n of the seek table serves the tenth of a second from n / 10 s; an entry without a point refuses the seek,
// and the entries around it still serve their own times.
TEST(StreamingBank, AVorbisSeekReadsFromItsTenthOfASecondsEntryAndFailsOnOneWithoutAPoint) {
    constexpr std::uint32_t kRate = 44100;
    constexpr std::int32_t kSetup = 100;
    constexpr int kEntries = 200;
    SABMATERIALOGGVORBISEXTRADATA extra{.totalSamples = kRate * kEntries / 10,
                                        .setupSize = static_cast<std::uint32_t>(kSetup),
                                        .seekEntryCount = kEntries};
    BankMaterial material{.header = {.channels = 1, .codec = Codec::OggVorbis, .sampleRate = kRate}};
    material.extra.resize(extra.seekTableOffset);
    std::memcpy(material.extra.data(), &extra, sizeof(extra));
    for (std::int32_t entry = 0; entry < kEntries; ++entry) {
        const std::int32_t page = entry == 50 ? -1 : entry * 10;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&page);
        material.extra.insert(material.extra.end(), bytes, bytes + sizeof(page));
    }
    for (int index = 0; index < 4000; ++index) {
        material.data.push_back(static_cast<std::uint8_t>(index * 7 + index / 256));
    }
    const std::vector<std::uint8_t> data = material.data;
    HandStreamedBank hand(MaterialBank(std::move(material)), 65536);
    hand.Invoke(10);
    AudioStream& stream = hand.bank.GetStream(0);
    ASSERT_EQ(stream.GetState(), State::Streaming);
    struct Case {
        float seconds;
        ZohtStatus status;
        int entry;
    };
    for (const Case& c : {Case{12.34f, ZOHT_OK, 123}, Case{5.05f, ZOHT_REFUSED, 0}, Case{5.15f, ZOHT_OK, 51},
                          Case{4.99f, ZOHT_OK, 49}}) {
        ASSERT_EQ(stream.SeekData(c.seconds, true), c.status) << c.seconds;
        if (c.status != ZOHT_OK) {
            continue;
        }
        hand.Invoke();
        ASSERT_GE(stream.GetReservableSize(), 4) << c.seconds;
        const std::size_t offset = static_cast<std::size_t>(kSetup + c.entry * 10);
        EXPECT_TRUE(std::equal(data.begin() + static_cast<std::ptrdiff_t>(offset),
                               data.begin() + static_cast<std::ptrdiff_t>(offset) + 4, stream.GetBufferReadAddr()))
            << c.seconds << " s reads from entry " << c.entry;
    }
}

// A voice finds the stream it plays from.
TEST(StreamingBank, AVoiceFindsTheStreamItPlaysFrom) {
    HandStreamedBank hand(MaterialBank(PackPcm(Cosine(4000), 1, 32000)), 1 << 16, 2);
    hand.Invoke(10);
    const int voice = 0;
    const int other = 0;
    EXPECT_EQ(hand.bank.GetAudioStream(&voice), nullptr);
    ASSERT_EQ(hand.bank.GetStream(0).SetActiveVoice(&voice), ZOHT_OK);
    EXPECT_EQ(hand.bank.GetAudioStream(&voice), &hand.bank.GetStream(0));
    EXPECT_EQ(hand.bank.GetAudioStream(&other), nullptr);
    EXPECT_EQ(hand.bank.GetAudioStream(nullptr), nullptr) << "the stream that plays for nobody";
    hand.bank.GetStream(0).ResetActiveVoice(&voice);
    EXPECT_EQ(hand.bank.GetAudioStream(&voice), nullptr);
}

/// Without the driver, the units that its voices' transfers come from are made by the test, for as long as it runs.
struct TransferUnits {
    TransferUnits() { Driver::Transfer::CreateHeap(2); }
    ~TransferUnits() { Driver::Transfer::DestroyHeap(); }
    TransferUnits(const TransferUnits&) = delete;
    TransferUnits& operator=(const TransferUnits&) = delete;
};

/// Everything that a transfer hands out, its loop let go once `loopEnd` samples have come.
std::vector<float> DecodeFloats(Driver::Transfer& transfer, bool looping, std::int64_t loopEnd) {
    std::vector<float> samples;
    if (!transfer.Seek(0, looping)) {
        return samples;
    }
    for (int turn = 0; turn < 10000; ++turn) {
        const bool stillLooping = looping && std::ssize(samples) < loopEnd;
        const Driver::Transfer::Buffer buffer = transfer.NextBuffer(stillLooping);
        if (buffer.bytes.empty()) {
            break;
        }
        const auto* first = reinterpret_cast<const float*>(buffer.bytes.data());
        samples.insert(samples.end(), first, first + buffer.bytes.size() / sizeof(float));
    }
    return samples;
}

TEST(HcaTransfer, ALoopLetGoAtItsEndGoesOnIntoWhatFollowsItAsAStraightDecodeDoes) {
    // A layer let go before a transition plays out past its loop's end. Loop ends at each place in its frame, and in
    // the first frame, where no frame comes before it.
    std::vector<std::int16_t> samples = Cosine(8000);
    const std::vector<std::int16_t> tail = Cosine(12000, 1, 750.0);
    samples.insert(samples.end(), tail.begin(), tail.end());
    const TransferUnits units;
    struct Case {
        MaterialLoop loop;
        bool scrambled = false;
    };
    for (const auto& [loop, scrambled] :
         {Case{{.start = 100, .end = 7999}}, Case{{.start = 100, .end = 7000}}, Case{{.start = 100, .end = 6940}},
          Case{{.start = 100, .end = 6900}}, Case{{.start = 100, .end = 6900}, true}, Case{{.start = 100, .end = 6100}},
          Case{{.start = 0, .end = 600}}}) {
        const std::int64_t loopEnd = loop.end;
        const HcaEncoding encoding{.scrambled = scrambled, .scrambleStart = 77, .keepsTail = true};
        const std::vector<std::uint8_t> bytes =
            WriteBank(SimpleBank("tail", 1, kEffects, 64, PackHca(samples, 1, 32000, loop, encoding)));
        const SabFile::Material material =
            SabFile(FileView(const_cast<std::uint8_t*>(bytes.data()), bytes.size())).GetMaterialChunk().Get(0);
        std::unique_ptr<Driver::Transfer> straight = Driver::Transfer::CreateOnMemory(material, kDefaultScrambleTable);
        std::unique_ptr<Driver::Transfer> letGo = Driver::Transfer::CreateOnMemory(material, kDefaultScrambleTable);
        ASSERT_NE(straight, nullptr);
        ASSERT_NE(letGo, nullptr);
        const std::vector<float> expected = DecodeFloats(*straight, false, 0);
        ASSERT_EQ(expected.size(), samples.size());
        const std::vector<float> heard = DecodeFloats(*letGo, true, loopEnd + 1);
        EXPECT_EQ(heard.size(), expected.size()) << loopEnd;
        const auto [apart, unused] = std::ranges::mismatch(heard, expected);
        EXPECT_EQ(apart - heard.begin(), std::ssize(heard))
            << "the first sample apart, with the loop ending at " << loopEnd;
    }
}

// A seek while a read is under way resets the ring; the bytes of that read belong to the old place and are dropped.
TEST(StreamingBank, AReadOvertakenByASeekIsDropped) {
    const std::vector<std::int16_t> tone = Cosine(16000, 1, 91.0);
    HandStreamedBank hand(MaterialBank(PackPcm(tone, 1, 32000)), 8192);
    hand.Invoke(10);
    AudioStream& stream = hand.bank.GetStream(0);
    const auto material = hand.bank.GetMaterial(0);
    const TransferUnits units;
    std::unique_ptr<Driver::Transfer> transfer = Driver::Transfer::CreateStreamed(material, stream);
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(transfer->Seek(0, false));
    // Empty the ring, so that the next invocation reads.
    while (stream.GetFillRate() > 0.25f) {
        transfer->OnBufferPlayed(transfer->NextBuffer(false).context);
    }
    constexpr int kPlace = 12000;
    hand.reader.duringRead = [&] { EXPECT_EQ(stream.SeekSample(kPlace, true), ZOHT_OK); };
    hand.Invoke();
    EXPECT_FALSE(hand.reader.duringRead) << "the read ran";
    hand.Invoke(4);
    const Driver::Transfer::Buffer buffer = transfer->NextBuffer(false);
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.bytes.data());
    ASSERT_GE(buffer.bytes.size(), 200u);
    EXPECT_TRUE(std::equal(samples, samples + 100, tone.begin() + kPlace));
}

TEST(StreamingBank, AReaderWaitsWhileTheRingIsMoreThanHalfFullAndAStallGivesSilence) {
    const std::vector<std::int16_t> tone = Cosine(16000);
    HandStreamedBank hand(MaterialBank(PackPcm(tone, 1, 32000)), 8192);
    hand.Invoke(10);
    AudioStream& stream = hand.bank.GetStream(0);
    const std::int32_t ring = stream.GetLayout().ringSize;
    ASSERT_GT(ring, 4096);
    ASSERT_FLOAT_EQ(stream.GetFillRate(), 1.0f);

    const auto material = hand.bank.GetMaterial(0);
    const TransferUnits units;
    std::unique_ptr<Driver::Transfer> transfer = Driver::Transfer::CreateStreamed(material, stream);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(hand.bank.OpenTransfer(material), nullptr) << "a second voice on the same stream";
    ASSERT_TRUE(transfer->Seek(0, false));

    // The voice takes a third of the ring and plays it: the reader is asked, and reads nothing.
    std::vector<std::int16_t> heard;
    const auto take = [&] {
        const Driver::Transfer::Buffer buffer = transfer->NextBuffer(false);
        const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.bytes.data());
        heard.insert(heard.end(), samples, samples + buffer.bytes.size() / 2);
        transfer->OnBufferPlayed(buffer.context);
        return buffer.bytes.size();
    };
    std::size_t taken = 0;
    while (taken < static_cast<std::size_t>(ring) / 3) {
        taken += take();
    }
    hand.Invoke();
    EXPECT_LT(stream.GetFillRate(), 1.0f);
    // Below half full it reads again.
    while (taken < static_cast<std::size_t>(ring) * 3 / 4) {
        taken += take();
    }
    hand.Invoke();
    EXPECT_FLOAT_EQ(stream.GetFillRate(), 1.0f);

    // A stalled reader: once the ring runs dry the voice hears silence, and the tone goes on when reading resumes.
    hand.reader.stalled = true;
    std::size_t before = heard.size();
    while (heard.size() < before + 2 * ring && heard.size() < tone.size()) {
        take();
    }
    const std::size_t played = heard.size();
    const std::vector<std::int16_t> quiet(256, 0);
    const auto silenceStart =
        std::search(heard.begin() + static_cast<std::ptrdiff_t>(before), heard.end(), quiet.begin(), quiet.end());
    ASSERT_NE(silenceStart, heard.end());
    const std::size_t toneSoFar = static_cast<std::size_t>(silenceStart - heard.begin());
    EXPECT_TRUE(std::all_of(silenceStart, heard.end(), [](std::int16_t sample) { return sample == 0; }));
    hand.reader.stalled = false;
    hand.Invoke(2);
    while (heard.size() < played + 4000) {
        take();
    }
    std::vector<std::int16_t> resumed(heard.begin() + static_cast<std::ptrdiff_t>(played), heard.end());
    EXPECT_TRUE(
        std::equal(resumed.begin(), resumed.begin() + 1000, tone.begin() + static_cast<std::ptrdiff_t>(toneSoFar)));
}

/// Plays the same bank from memory and streamed from a file, hard left, where the mix is the material itself.
class StreamedPlayback : public SteppedDriver {
protected:
    ZohtHandle CreateStreamBank(const std::vector<std::uint8_t>& bytes, std::int32_t bufferSize = 16384,
                                const char* suffix = ".sab", std::uint8_t streams = 1) {
        if (!zohtIsActive()) {
            Start();
        }
        const std::filesystem::path path = _folder.Path() / ("bank" + std::to_string(++_files) + suffix);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ZohtHandle bank = 0;
        _lastStatus = zohtCreateStreamBank(&bank, path.c_str(), bufferSize, streams, false);
        return bank;
    }

    /// From the first sound on, this many frames of the left channel.
    std::vector<std::int16_t> Hear(ZohtHandle bank, int frames, float startSeconds = 0.0f) {
        ZohtHandle sound = 0;
        zohtBankCreateSound(bank, &sound, 0, 0);
        zohtSoundPlay(sound, 0.0f, startSeconds);
        zohtSoundSetPanning(sound, -0.5f, 0.0f);
        _sound = sound;
        std::vector<std::int16_t> left;
        for (int block = 0; block < 800 && std::ssize(left) < frames; ++block) {
            Update();
            const std::vector<std::int16_t> samples = Channel(Render(), 0);
            left.insert(left.end(), samples.begin(), samples.end());
            if (left.size() == samples.size() && std::ranges::all_of(left, [](std::int16_t s) { return s == 0; })) {
                left.clear();
            }
        }
        left.erase(left.begin(), std::ranges::find_if(left, [](std::int16_t sample) { return sample != 0; }));
        left.resize(std::min<std::size_t>(left.size(), frames));
        return left;
    }

    void StopAndWait() {
        zohtSoundStop(_sound, 0.0f);
        for (int pass = 0; pass < 20 && zohtSoundGetState(_sound) != ZOHT_SOUND_NONE; ++pass) {
            Update();
            Render();
        }
        EXPECT_EQ(zohtSoundGetState(_sound), ZOHT_SOUND_NONE);
    }

    engine::TemporaryFolder _folder;
    int _files = 0;
    ZohtStatus _lastStatus = ZOHT_OK;
    ZohtHandle _sound = 0;
};

TEST_F(StreamedPlayback, StreamedAndOnMemoryCopiesSoundTheSameForEachCodecAcrossLoopsAndAReplay) {
    // An opening that leads into a loop, longer than the ring, so that the ring wraps and the loop seams are crossed.
    const std::vector<std::int16_t> tone = Cosine(20000);
    const MaterialLoop loop{.start = 3000, .end = 18999};
    const std::vector<std::pair<const char*, BankMaterial>> materials = {
        {"PCM", PackPcm(tone, 1, 32000, loop)},
        {"PCM stereo", PackPcm(Cosine(20000, 2), 2, 32000, loop)},
        {"MS-ADPCM", PackMsAdpcm(tone, 1, 32000, MaterialLoop{.start = 3000, .end = 18999})},
        {"HCA", PackHca(tone, 1, 32000, loop)},
        {"HCA scrambled", PackHca(tone, 1, 32000, loop, {.scrambled = true, .scrambleStart = 77})},
    };
    constexpr int kFrames = 3 * 20000;
    for (const auto& [name, material] : materials) {
        const std::vector<std::uint8_t> bytes = MaterialBank(material);
        const std::vector<std::int16_t> onMemory = Hear(CreateBank(bytes), kFrames);
        StopAndWait();
        const ZohtHandle streamed = CreateStreamBank(bytes);
        ASSERT_NE(streamed, 0u) << name;
        const std::vector<std::int16_t> first = Hear(streamed, kFrames);
        ASSERT_EQ(onMemory.size(), kFrames) << name;
        ASSERT_EQ(first.size(), onMemory.size()) << name;
        EXPECT_EQ(first, onMemory) << name;
        StopAndWait();
        // Played again, the parked stream starts from the material's beginning.
        EXPECT_EQ(Hear(streamed, kFrames), onMemory) << name << " played again";
        StopAndWait();
        EXPECT_EQ(zohtBankDestroy(streamed, false), ZOHT_OK);
    }
}

/// Ogg Vorbis of these samples, as oggenc makes it.
std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::int16_t>& samples) {
    static engine::TemporaryFolder cache;
    const auto* raw = reinterpret_cast<const std::uint8_t*>(samples.data());
    const engine::Bytes pcm(raw, raw + samples.size() * sizeof(std::int16_t));
    const engine::Bytes wave = content::RunTool(
        {.command = {"sox", "-t", "raw", "-r", "32000", "-e", "signed", "-b", "16", "-c", "1", "tone.raw", "tone.wav"},
         .inputs = {{"tone.raw", pcm}},
         .output = "tone.wav"},
        cache.Path());
    return content::RunTool({.command = {"oggenc", "-Q", "-q", "5", "-o", "tone.ogg", "tone.wav"},
                             .inputs = {{"tone.wav", wave}},
                             .output = "tone.ogg"},
                            cache.Path());
}

TEST_F(StreamedPlayback, StreamedOggVorbisLoopsAsItDoesFromMemory) {
    // Noise over a tone, which the encoder cannot squeeze into a few pages: its loop is longer than the ring.
    std::vector<std::int16_t> tone = Cosine(64000);
    std::uint32_t noise = 12345;
    for (std::int16_t& sample : tone) {
        noise = noise * 1103515245u + 12345u;
        sample = static_cast<std::int16_t>(sample / 2 + static_cast<int>(noise >> 20) - 2048);
    }
    const MaterialLoop loop{.start = 16000, .end = 63999};
    const std::vector<std::uint8_t> bytes = MaterialBank(PackOggVorbis(EncodeVorbis(tone), loop));
    constexpr int kFrames = 4 * 64000;
    const std::vector<std::int16_t> onMemory = Hear(CreateBank(bytes), kFrames);
    StopAndWait();
    const ZohtHandle streamed = CreateStreamBank(bytes, 32768);
    const std::vector<std::int16_t> fromFile = Hear(streamed, kFrames);
    ASSERT_EQ(fromFile.size(), onMemory.size());
    // The same decoder gives the same samples up to the loop's first turn; after it, the two ways back to the loop's
    // start (a seek, and a restart on a page before it) agree but for rounding.
    EXPECT_TRUE(std::equal(fromFile.begin(), fromFile.begin() + 64000, onMemory.begin()));
    int largest = 0;
    for (std::size_t index = 0; index < fromFile.size(); ++index) {
        largest = std::max(largest, std::abs(fromFile[index] - onMemory[index]));
    }
    EXPECT_LE(largest, 64);
    StopAndWait();
    EXPECT_EQ(Hear(streamed, kFrames), fromFile) << "played again";
    StopAndWait();
}

// The ring can only begin on a page, and a page holds a good part of a second; a start part-way still sounds the
// sample asked for, as it does from memory, whether it lies on the first page of sound or a later one.
TEST_F(StreamedPlayback, AStreamedOggVorbisStartedPartWaySoundsTheSampleAskedFor) {
    std::vector<std::int16_t> noisy = Cosine(96000);
    std::uint32_t noise = 777;
    for (std::int16_t& sample : noisy) {
        noise = noise * 1103515245u + 12345u;
        sample = static_cast<std::int16_t>(sample / 2 + static_cast<int>(noise >> 20) - 2048);
    }
    const std::vector<std::uint8_t> bytes = MaterialBank(PackOggVorbis(EncodeVorbis(noisy)));
    const ZohtHandle onMemory = CreateBank(bytes);
    const ZohtHandle streamed = CreateStreamBank(bytes, 32768);
    constexpr int kFrames = 16000;
    for (const float start : {0.02f, 0.43f, 1.234f, 2.05f}) {
        const std::vector<std::int16_t> expected = Hear(onMemory, kFrames, start);
        StopAndWait();
        const std::vector<std::int16_t> heard = Hear(streamed, kFrames, start);
        StopAndWait();
        ASSERT_EQ(heard.size(), expected.size()) << "from " << start << " s";
        int largest = 0;
        for (std::size_t index = 0; index < heard.size(); ++index) {
            largest = std::max(largest, std::abs(heard[index] - expected[index]));
        }
        EXPECT_LE(largest, 64) << "from " << start << " s";
    }
}

// A streaming bank serves one sound at a time: a second one, on the right, is not heard until the first, on the left,
// has let the bank go.
TEST_F(StreamedPlayback, ASecondSoundOnAStreamingBankWaitsUntilTheFirstHasLetItGo) {
    const ZohtHandle bank =
        CreateStreamBank(MaterialBank(PackPcm(Cosine(8000), 1, 32000, MaterialLoop{.start = 0, .end = 7999})));
    ZohtHandle first = 0;
    ZohtHandle second = 0;
    ASSERT_EQ(zohtBankCreateSound(bank, &first, 0, 0), ZOHT_OK);
    ASSERT_EQ(zohtBankCreateSound(bank, &second, 0, 0), ZOHT_OK);
    zohtSoundPlay(first, 0.0f, 0.0f);
    zohtSoundSetPanning(first, -0.5f, 0.0f);
    zohtSoundPlay(second, 0.0f, 0.0f);
    zohtSoundSetPanning(second, 0.5f, 0.0f);
    // Whether each side sounds over a few passes.
    const auto sounds = [&](int channel) {
        bool heard = false;
        for (int pass = 0; pass < 20; ++pass) {
            Update();
            heard = heard || std::ranges::any_of(Channel(Render(), channel), [](std::int16_t s) { return s != 0; });
        }
        return heard;
    };
    EXPECT_TRUE(sounds(0));
    EXPECT_FALSE(sounds(1)) << "the second sound took the bank while the first held it";
    zohtSoundStop(first, 0.0f);
    EXPECT_TRUE(sounds(1));
    EXPECT_EQ(zohtSoundGetState(first), ZOHT_SOUND_NONE);
    _sound = second;
    StopAndWait();
}

TEST_F(StreamedPlayback, AMaterialWithoutALoopPlaysToItsEndAndLetsTheBankGo) {
    const std::vector<std::int16_t> tone = Cosine(20000);
    const ZohtHandle bank = CreateStreamBank(MaterialBank(PackPcm(tone, 1, 32000)));
    const std::vector<std::int16_t> heard = Hear(bank, 30000);
    ASSERT_GE(heard.size(), tone.size());
    // The mix rounds each sample once more.
    EXPECT_TRUE(std::equal(tone.begin(), tone.end(), heard.begin(),
                           [](std::int16_t a, std::int16_t b) { return std::abs(a - b) <= 1; }));
    EXPECT_TRUE(std::all_of(heard.begin() + std::ssize(tone), heard.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_EQ(zohtSoundGetState(_sound), ZOHT_SOUND_NONE);
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    EXPECT_FALSE(zohtBankIsValid(bank));
}

TEST_F(StreamedPlayback, RefusesBadPathsTooManyStreamsAndASeventeenthBank) {
    const std::vector<std::uint8_t> bytes = MaterialBank(PackPcm(Cosine(4000), 1, 32000));
    Start();
    ZohtHandle bank = 1;
    EXPECT_EQ(zohtCreateStreamBank(&bank, (_folder.Path() / "missing.sab").c_str(), 32768, 1, false), ZOHT_NO_FILE);
    EXPECT_EQ(bank, 0u);
    EXPECT_EQ(zohtCreateStreamBank(&bank, "", 32768, 1, false), ZOHT_REFUSED) << "no suffix";
    CreateStreamBank(bytes, 32768, ".wav");
    EXPECT_EQ(_lastStatus, ZOHT_REFUSED);
    const std::filesystem::path path = _folder.Path() / "bank1.wav";
    std::filesystem::rename(path, _folder.Path() / "bank.sab.bytes");
    EXPECT_EQ(zohtCreateStreamBank(&bank, (_folder.Path() / "bank.sab.bytes").c_str(), 32768, 17, false), ZOHT_REFUSED);
    for (int count = 0; count < 16; ++count) {
        EXPECT_NE(CreateStreamBank(bytes), 0u);
    }
    EXPECT_EQ(CreateStreamBank(bytes), 0u);
    EXPECT_EQ(_lastStatus, ZOHT_REFUSED);
    // A music bank's suffix over a sound bank: the bank never becomes ready, its music ends, and it goes when asked.
    const ZohtHandle wrong = [&] {
        zohtRelease();
        Start();
        return CreateStreamBank(bytes, 32768, ".mab");
    }();
    ASSERT_NE(wrong, 0u);
    Update(5);
    ZohtHandle sound = 0;
    zohtBankCreateSound(wrong, &sound, 0, 0);
    zohtSoundPlay(sound, 0.0f, 0.0f);
    Update(5);
    EXPECT_EQ(zohtSoundGetState(sound), ZOHT_SOUND_NONE);
    EXPECT_EQ(zohtBankDestroy(wrong, false), ZOHT_OK);
}

/// How many more blocks the driver may take before its memory runs out.
int blocksLeft = 0;

void* AllocateWhileBlocksLast(std::size_t size) {
    return blocksLeft-- > 0 ? std::malloc(size) : nullptr;
}

// Whichever of its blocks the memory cannot give, the bank is refused with nothing of it left behind: later banks
// still find all sixteen places.
TEST_F(StreamedPlayback, AStreamedBankThatMemoryCannotHoldIsRefusedWhole) {
    const std::vector<std::uint8_t> bytes = MaterialBank(PackPcm(Cosine(4000), 1, 32000));
    Start();
    int refusals = 0;
    for (int blocks = 0;; ++blocks) {
        ASSERT_LT(blocks, 64) << "a bank needs only a few blocks";
        blocksLeft = blocks;
        Memory::SetAllocator(AllocateWhileBlocksLast, std::free);
        const ZohtHandle bank = CreateStreamBank(bytes, 16384, ".sab", 4);
        Memory::SetAllocator(std::malloc, std::free);
        if (_lastStatus == ZOHT_OK) {
            EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
            break;
        }
        EXPECT_EQ(_lastStatus, ZOHT_REFUSED) << blocks << " blocks";
        EXPECT_EQ(bank, 0u) << blocks << " blocks";
        ++refusals;
    }
    EXPECT_GE(refusals, 2) << "the ring and at least one stream";
    for (int count = 0; count < 16; ++count) {
        EXPECT_NE(CreateStreamBank(bytes), 0u) << count;
    }
    Update(5);
}

TEST_F(StreamedPlayback, DamagedStreamedBanksAreRefusedOrPlaySafely) {
    const MaterialLoop loop{.start = 1000, .end = 7999};
    const std::vector<std::vector<std::uint8_t>> banks = {
        MaterialBank(PackPcm(Cosine(8000, 2), 2, 32000, loop)),
        MaterialBank(PackMsAdpcm(Cosine(8000), 1, 32000, loop)),
        MaterialBank(PackHca(Cosine(8192), 1, 32000, MaterialLoop{.start = 1024, .end = 8191})),
        WriteMusicBank(MusicBank({MusicSection("calm", 1, {0}, 0)}, {PackPcm(Cosine(kBar), 1, 32000, loop)})),
    };
    std::uint32_t random = 7;
    const auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return random >> 8;
    };
    for (std::size_t kind = 0; kind < banks.size(); ++kind) {
        for (int round = 0; round < 12; ++round) {
            std::vector<std::uint8_t> bytes = banks[kind];
            // A few bytes of the head, where the counts and offsets are, and a few anywhere.
            for (int change = 0; change < 6; ++change) {
                const std::size_t place =
                    change < 3 ? next() % std::min<std::size_t>(bytes.size(), 512) : next() % bytes.size();
                bytes[place] = static_cast<std::uint8_t>(next());
            }
            const ZohtHandle bank = CreateStreamBank(bytes, 16384, kind == 3 ? ".mab" : ".sab", 2);
            ASSERT_NE(bank, 0u) << "the file is only read later";
            ZohtHandle sound = 0;
            zohtBankCreateSound(bank, &sound, 0, 0);
            zohtSoundPlay(sound, 0.0f, 0.0f);
            Run(20);
            zohtSoundStop(sound, 0.0f);
            EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
            EXPECT_FALSE(zohtBankIsValid(bank));
        }
    }
}

/// A music played from memory and streamed from a file, from its first sound on.
class StreamedMusic : public StreamedPlayback {
protected:
    /// The mix from the music's first sound on, with `request` made after `blocksBeforeRequest` blocks (by default a
    /// move to section 1).
    std::vector<std::int16_t> Hear(ZohtHandle bank, int blocksBeforeRequest, int blocksAfter,
                                   const std::function<void(ZohtHandle)>& request = {}) {
        ZohtHandle music = 0;
        zohtBankCreateSound(bank, &music, 0, 0);
        _sound = music;
        zohtSoundPlay(music, 0.0f, 0.0f);
        std::vector<std::int16_t> mix;
        for (int block = 0; block < 200 && mix.empty(); ++block) {
            std::vector<std::int16_t> samples = Run(1);
            const auto first = std::ranges::find_if(samples, [](std::int16_t sample) { return sample != 0; });
            mix.assign(first, samples.end());
        }
        const std::vector<std::int16_t> before = Run(blocksBeforeRequest);
        mix.insert(mix.end(), before.begin(), before.end());
        if (request) {
            request(music);
        } else {
            zohtMusicSetNextSection(music, 1);
        }
        for (int block = 0; block < blocksAfter; ++block) {
            const std::vector<std::int16_t> after = Run(1);
            mix.insert(mix.end(), after.begin(), after.end());
        }
        return mix;
    }

    /// The first frame whose left channel is louder than 1000; -1 when none is.
    static int Onset(const std::vector<std::int16_t>& mix) {
        for (std::size_t frame = 0; frame * ZOHT_CHANNELS < mix.size(); ++frame) {
            if (std::abs(mix[frame * ZOHT_CHANNELS]) > 1000) {
                return static_cast<int>(frame);
            }
        }
        return -1;
    }

    void StopAndDestroy(ZohtHandle bank) {
        zohtSoundStop(_sound, 0.0f);
        Update(3);
        EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    }
};

TEST_F(StreamedMusic, AStreamedMusicSoundsAsItDoesFromMemoryAndChangesSectionOnTheSameBarLine) {
    // Two tones of a bar and of two bars, longer than their rings.
    const MusicBankContents contents =
        MusicBank({MusicSection("calm", 2, {0}, 0), MusicSection("bold", 1, {1}, 1)},
                  {PackPcm(Cosine(2 * kBar), 1, 32000, MaterialLoop{.start = 0, .end = 2 * kBar - 1}),
                   PackPcm(Cosine(kBar, 1, 750.0), 1, 32000, MaterialLoop{.start = 0, .end = kBar - 1})});
    const std::vector<std::uint8_t> bytes = WriteMusicBank(contents);
    constexpr int kBlocks = 3 * kBar / ZOHT_BLOCK_FRAMES;
    const std::vector<std::int16_t> onMemory = Hear(CreateBank(bytes), 10, kBlocks);
    ASSERT_GT(onMemory.size(), std::size_t{3} * kBar * ZOHT_CHANNELS);
    zohtSoundStop(_sound, 0.0f);
    Update(3);

    // Two parts, as a music player makes them: one for each section's layer across the change.
    const ZohtHandle streamed = CreateStreamBank(bytes, 2 * 32768, ".mab", 2);
    ASSERT_NE(streamed, 0u);
    std::vector<std::int16_t> fromFile = Hear(streamed, 10, kBlocks);
    EXPECT_EQ(zohtMusicGetSectionIndex(_sound), 1);
    fromFile.resize(std::min(fromFile.size(), onMemory.size()));
    ASSERT_GT(fromFile.size(), std::size_t{3} * kBar * ZOHT_CHANNELS);
    // The change is applied once the destination's stream has filled, later than from memory, and still lands on the
    // same bar line: the two are the same sample for sample throughout.
    EXPECT_TRUE(std::ranges::equal(fromFile, std::span(onMemory).first(fromFile.size())));
    zohtSoundStop(_sound, 0.0f);
    Update(3);
    EXPECT_EQ(zohtSoundGetState(_sound), ZOHT_SOUND_NONE);
    EXPECT_EQ(zohtBankDestroy(streamed, false), ZOHT_OK);
}

TEST_F(StreamedMusic, ALayerThatIsNotToLoopPlaysOnPastItsLoopEndFromAStreamAsFromMemoryAndFromWhereItStarts) {
    // A layer played once whose material marks a loop over its first half bar: kept from looping, it goes on into the
    // other tone of its second half, from a stream as from memory, whatever the codec. Each ring is too small to
    // have read up to the loop's end before the layer starts, when the stream would keep to the loop it was given.
    std::vector<std::int16_t> once = Cosine(kBar / 2);
    const std::vector<std::int16_t> tail = Cosine(kBar / 2, 1, 750.0);
    once.insert(once.end(), tail.begin(), tail.end());
    const MaterialLoop halfBar{.start = 0, .end = kBar / 2 - 1};
    struct Case {
        const char* name;
        BankMaterial material;
        std::int32_t ringBytes;
    };
    const std::vector<Case> cases = {
        {"PCM", PackPcm(once, 1, 32000, halfBar), 2 * 32768},
        {"HCA", PackHca(once, 1, 32000, halfBar, {.keepsTail = true}), 16384},
    };
    for (const auto& [name, material, ringBytes] : cases) {
        MusicBankContents contents = MusicBank({MusicSection("once", 2, {0}, 0)}, {material});
        contents.musics[0].sections[0].layers[0].loopKind = MAB_LAYER_HEADER::OneShot;
        const std::vector<std::uint8_t> bytes = WriteMusicBank(contents);
        constexpr int kBlocks = kBar / ZOHT_BLOCK_FRAMES;
        const auto nothing = [](ZohtHandle) {};
        const std::vector<std::int16_t> onMemory = Hear(CreateBank(bytes), 1, kBlocks, nothing);
        zohtSoundStop(_sound, 0.0f);
        Update(3);
        const ZohtHandle streamed = CreateStreamBank(bytes, ringBytes, ".mab", 2);
        ASSERT_NE(streamed, 0u) << name;
        std::vector<std::int16_t> fromFile = Hear(streamed, 1, kBlocks, nothing);
        ASSERT_GT(onMemory.size(), std::size_t{kBar} * ZOHT_CHANNELS) << name;
        fromFile.resize(std::min(fromFile.size(), onMemory.size()));
        ASSERT_GT(fromFile.size(), std::size_t{kBar} * ZOHT_CHANNELS) << name;
        EXPECT_TRUE(std::ranges::equal(fromFile, std::span(onMemory).first(fromFile.size()))) << name;
        StopAndDestroy(streamed);
    }

    // Started three quarters in, the HCA layer plays its last quarter alone rather than going back into its loop.
    MusicBankContents contents = MusicBank({MusicSection("once", 2, {0}, 0)}, {cases[1].material});
    contents.musics[0].sections[0].layers[0].loopKind = MAB_LAYER_HEADER::OneShot;
    const ZohtHandle bank = CreateBank(WriteMusicBank(contents));
    ZohtHandle music = 0;
    zohtBankCreateSound(bank, &music, 0, 0);
    _sound = music;
    zohtSoundPlay(music, 0.0f, 0.75f * kBar / 32000);
    const std::vector<std::int16_t> late = Run(kBar / ZOHT_BLOCK_FRAMES);
    const auto first = std::ranges::find_if(late, [](std::int16_t sample) { return sample != 0; });
    const auto last = std::ranges::find_if(late.rbegin(), late.rend(), [](std::int16_t sample) { return sample != 0; });
    ASSERT_NE(first, late.end());
    const auto heardFrames = (last.base() - first) / ZOHT_CHANNELS;
    EXPECT_NEAR(heardFrames, kBar / 4, ZOHT_BLOCK_FRAMES);
    StopAndDestroy(bank);
}

/// A quiet music whose moves into section 1 and into mode 1 sound a loud effect whose first sample is its sync point.
MusicBankContents QuietWithEffects() {
    MabModeContents still{.name = "still", .layerVolumes = {{1.0f, 0.0f}, {1.0f, 0.0f}}};
    MabModeContents stirred{.name = "stirred", .layerVolumes = {{1.0f, 1.0f}, {1.0f, 1.0f}}};
    const MAB_MODE_TRANSITION_PARAM transition{
        .syncType = 7, .timeUnit = static_cast<std::uint8_t>(Vesk::TIME_UNIT_TYPE::Beats), .effectInstrument = 0};
    still.transitions = {transition};
    stirred.transitions = {transition};
    MusicBankContents contents = MusicBank({MusicSection("calm", 4, {0, 1}, 0), MusicSection("bold", 1, {1, 0}, 1)},
                                           {Level(4 * kBar, 200), Level(4 * kBar, 200),
                                            PackPcm(Tone(0.0, 4000, ZOHT_SAMPLE_RATE, 8000), 1, ZOHT_SAMPLE_RATE)},
                                           {still, stirred});
    contents.musics[0].sections[1].header.transitionInstrument = 0;
    contents.instruments.push_back(
        {.name = "swell", .materials = {{.materialIndex = 2, .syncSample = 0, .sampleRate = ZOHT_SAMPLE_RATE}}});
    return contents;
}

// The effect's material has a stream of its own, loaded before the move is planned; the move still lands on the bar.
TEST_F(StreamedMusic, TransitionAndModeEffectsSoundOnTheBarLineFromAStreamAsFromMemory) {
    const std::vector<std::uint8_t> bytes = WriteMusicBank(QuietWithEffects());
    constexpr int kAfter = kBar / ZOHT_BLOCK_FRAMES + 20;
    const auto toMode1 = [](ZohtHandle music) { EXPECT_EQ(zohtMusicSetMode(music, 1), ZOHT_OK); };
    const ZohtHandle sectionInMemory = CreateBank(bytes);
    EXPECT_EQ(Onset(Hear(sectionInMemory, 10, kAfter)), kBar);
    StopAndDestroy(sectionInMemory);
    const ZohtHandle modeInMemory = CreateBank(bytes);
    EXPECT_EQ(Onset(Hear(modeInMemory, 10, kAfter, toMode1)), kBar);
    EXPECT_EQ(zohtMusicGetModeIndex(_sound), 1);
    StopAndDestroy(modeInMemory);

    // Five streams: each section's layers while both sound, and the effect.
    const ZohtHandle sectionStreamed = CreateStreamBank(bytes, 5 * 32768, ".mab", 5);
    ASSERT_NE(sectionStreamed, 0u);
    EXPECT_NEAR(Onset(Hear(sectionStreamed, 10, kAfter)), kBar, 1);
    EXPECT_EQ(zohtMusicGetSectionIndex(_sound), 1);
    StopAndDestroy(sectionStreamed);
    const ZohtHandle modeStreamed = CreateStreamBank(bytes, 5 * 32768, ".mab", 5);
    EXPECT_NEAR(Onset(Hear(modeStreamed, 10, kAfter, toMode1)), kBar, 1);
    EXPECT_EQ(zohtMusicGetModeIndex(_sound), 1);
    StopAndDestroy(modeStreamed);
}

// A mode effect that takes its material by the value of the custom point it syncs to plays its first material when
// that value names none, its sync sample still on the point.
TEST_F(StreamedMusic, AModeEffectWhosePointNamesNoMaterialPlaysItsFirstOnThePoint) {
    MusicBankContents contents = QuietWithEffects();
    for (MabModeContents& mode : contents.musics[0].modes) {
        mode.transitions[0].syncType = static_cast<std::uint8_t>(Vesk::SYNC_TYPE::CustomPoints);
    }
    contents.musics[0].sections[0].customPointLists.push_back({{.timing = {1, 0, 0}, .value = 7}});
    contents.instruments[0].header.selectType = MAB_INSTRUMENT_HEADER::ByIndex;
    const ZohtHandle bank = CreateBank(WriteMusicBank(contents));
    const auto toMode1 = [](ZohtHandle music) { EXPECT_EQ(zohtMusicSetMode(music, 1), ZOHT_OK); };
    EXPECT_EQ(Onset(Hear(bank, 10, kBar / ZOHT_BLOCK_FRAMES + 20, toMode1)), kBar);
    EXPECT_EQ(zohtMusicGetModeIndex(_sound), 1);
    StopAndDestroy(bank);
}

// An effect drawn at random from two, one loud from its first sample and one a quarter second later, each with its
// sync sample on its loud one: asked for a tenth of a second before a bar line, the draw that set the move's lead is
// the one that plays, so the loud sample lands on a bar line whichever it is.
TEST_F(StreamedMusic, ATransitionEffectDrawnAtRandomIsTheOneThatSetTheMovesLead) {
    MusicBankContents contents = QuietWithEffects();
    std::vector<std::int16_t> late(ZOHT_SAMPLE_RATE / 4, 0);
    late.resize(late.size() + 4000, 8000);
    contents.materials.push_back(PackPcm(late, 1, ZOHT_SAMPLE_RATE));
    MabInstrumentContents& swell = contents.instruments[0];
    swell.header.selectType = MAB_INSTRUMENT_HEADER::Random;
    swell.materials[0].weight = 50;
    swell.materials.push_back(
        {.weight = 50, .materialIndex = 3, .syncSample = ZOHT_SAMPLE_RATE / 4, .sampleRate = ZOHT_SAMPLE_RATE});
    const std::vector<std::uint8_t> bytes = WriteMusicBank(contents);
    constexpr int kBeforeTheBar = kBar / ZOHT_BLOCK_FRAMES - 6;
    for (int draw = 0; draw < 8; ++draw) {
        const ZohtHandle bank = CreateBank(bytes);
        const int onset = Onset(Hear(bank, kBeforeTheBar, 2 * kBar / ZOHT_BLOCK_FRAMES));
        EXPECT_GT(onset, 0) << draw;
        const int fromTheBar = (onset + kBar / 2) % kBar - kBar / 2;
        EXPECT_LE(std::abs(fromTheBar), 1) << draw << ": " << onset;
        StopAndDestroy(bank);
    }
}

// A move asked for while an earlier one still waits for its streams takes its place, and lets go of the stream that
// was loading the earlier move's effect as well as those of its layers.
TEST_F(StreamedMusic, ANewerMoveLetsGoOfTheStreamOfTheEffectThatTheEarlierOneWasLoading) {
    MusicBankContents contents = QuietWithEffects();
    contents.musics[0].sections.push_back(MusicSection("plain", 1, {0, 1}, 2));
    const ZohtHandle bank = CreateStreamBank(WriteMusicBank(contents), 5 * 32768, ".mab", 5);
    ASSERT_NE(bank, 0u);
    constexpr int kEffectMaterial = 2;
    const auto loadingEffect = [bank] {
        const auto lock = LockDriver();
        const auto* streaming = static_cast<const Driver::StreamingBank*>(Driver::BankManager::GetBank(bank));
        return streaming->GetLoadingAudioStream(kEffectMaterial) != nullptr;
    };
    Hear(bank, 10, 0, [&](ZohtHandle music) {
        ASSERT_EQ(zohtMusicSetNextSection(music, 1), ZOHT_OK);
        Update();
        ASSERT_EQ(zohtMusicGetTransitionState(music), static_cast<int>(Vesk::Music::TRANSITION_STATE::Loading));
        ASSERT_TRUE(loadingEffect());
        ASSERT_EQ(zohtMusicSetNextSection(music, 2), ZOHT_OK);
        Update();
    });
    EXPECT_FALSE(loadingEffect());
    StopAndDestroy(bank);
}

// A move planned again once its streams are in keeps the effect it drew at first, whose stream it loaded: no other
// effect is loaded beside it, whichever the draws.
TEST_F(StreamedMusic, AMovePlannedAgainOnceItsStreamsAreInKeepsTheEffectItLoaded) {
    MusicBankContents contents = QuietWithEffects();
    contents.materials.push_back(PackPcm(Tone(0.0, 4000, ZOHT_SAMPLE_RATE, 8000), 1, ZOHT_SAMPLE_RATE));
    MabInstrumentContents& swell = contents.instruments[0];
    swell.header.selectType = MAB_INSTRUMENT_HEADER::Random;
    swell.materials[0].weight = 50;
    swell.materials.push_back({.weight = 50, .materialIndex = 3, .syncSample = 0, .sampleRate = ZOHT_SAMPLE_RATE});
    const std::vector<std::uint8_t> bytes = WriteMusicBank(contents);
    for (int draw = 0; draw < 8; ++draw) {
        // One stream to spare beyond both sections' layers and the effect.
        const ZohtHandle bank = CreateStreamBank(bytes, 5 * 32768, ".mab", 6);
        ASSERT_NE(bank, 0u);
        int effectStreams = 0;
        Hear(bank, 10, 0, [&](ZohtHandle music) {
            ASSERT_EQ(zohtMusicSetNextSection(music, 1), ZOHT_OK);
            for (int pass = 0; pass < 40 && zohtMusicGetTransitionState(music) !=
                                                static_cast<int>(Vesk::Music::TRANSITION_STATE::Scheduled);
                 ++pass) {
                Run(1);
            }
            ASSERT_EQ(zohtMusicGetTransitionState(music), static_cast<int>(Vesk::Music::TRANSITION_STATE::Scheduled));
            const auto lock = LockDriver();
            const auto* streaming = static_cast<const Driver::StreamingBank*>(Driver::BankManager::GetBank(bank));
            for (int stream = 0; stream < streaming->GetStreamCount(); ++stream) {
                const int material = streaming->GetStream(stream).GetMaterialIndex();
                effectStreams += material == 2 || material == 3 ? 1 : 0;
            }
        });
        EXPECT_EQ(effectStreams, 1) << draw;
        StopAndDestroy(bank);
    }
}

// A request refused while a move with an effect waits for its sync point leaves that move its effect, which still
// follows the music's volume.
TEST_F(StreamedMusic, ARequestRefusedWhileAMoveWaitsLeavesTheMoveItsEffect) {
    MusicBankContents contents = QuietWithEffects();
    MabSectionContents& bold = contents.musics[0].sections[1];
    bold = MusicSection("bold", 1, {1, 0}, -1);
    bold.header.transitionInstrument = 0;
    contents.musics[0].sections.push_back(MusicSection("long", 16, {0, 1}, 2));
    const ZohtHandle bank = CreateBank(WriteMusicBank(contents));
    const std::vector<std::int16_t> mix = Hear(bank, 10, kBar / ZOHT_BLOCK_FRAMES + 20, [this](ZohtHandle music) {
        const int scheduled = static_cast<int>(Vesk::Music::TRANSITION_STATE::Scheduled);
        ASSERT_EQ(zohtMusicSetNextSection(music, 1), ZOHT_OK);
        Run(1);
        ASSERT_EQ(zohtMusicGetTransitionState(music), scheduled);
        // A sync point after the move lies in its destination, a bar that does not loop: twenty seconds of lead reach
        // beyond its end.
        EXPECT_EQ(zohtMusicSetNextSectionAndTiming(music, 2, 12, 0, 0, 0, -20.0f, 0.0f), ZOHT_OK);
        Run(1);
        ASSERT_EQ(zohtMusicGetTransitionState(music), scheduled);
        EXPECT_EQ(zohtMusicGetNextSectionIndex(music), 1);
        EXPECT_EQ(zohtSoundSetVolume(music, 0.0f, 0.0f), ZOHT_OK);
    });
    // The effect's voice comes down from where it began to the music's silence, over a short glide.
    int loudFrames = 0;
    for (std::size_t frame = 0; frame * ZOHT_CHANNELS < mix.size(); ++frame) {
        loudFrames += std::abs(mix[frame * ZOHT_CHANNELS]) > 1000 ? 1 : 0;
    }
    EXPECT_LT(loudFrames, 1000) << "the effect follows the music's volume down";
    StopAndDestroy(bank);
}

// A move that keeps the bar starts the destination two seconds in. Its MS-ADPCM stream can only seek to a block's
// start, so its voice begins before that place, and starts as much sooner: the destination's step lands on the bar.
TEST_F(StreamedMusic, AStreamSoughtToABlocksStartBeginsThatMuchSooner) {
    constexpr int kBlockAlign = 200;  // 388 frames a block, which the bar line does not fall on.
    std::vector<std::int16_t> step(4 * kBar, 0);
    std::fill(step.begin() + kBar, step.end(), std::int16_t{8000});
    const std::vector<std::uint8_t> bytes = WriteMusicBank(
        MusicBank({MusicSection("calm", 4, {0}, 0), MusicSection("bold", 4, {1}, 1)},
                  {Level(4 * kBar, 200), PackMsAdpcm(step, 1, ZOHT_SAMPLE_RATE, std::nullopt, kBlockAlign)}));
    const ZohtHandle streamed = CreateStreamBank(bytes, 2 * 32768, ".mab", 2);
    ASSERT_NE(streamed, 0u);
    const std::vector<std::int16_t> mix = Hear(streamed, 10, kBar / ZOHT_BLOCK_FRAMES + 20, [](ZohtHandle music) {
        EXPECT_EQ(zohtMusicSyncTo(music, 1, 0.0f), ZOHT_OK);
    });
    EXPECT_EQ(zohtMusicGetSectionIndex(_sound), 1);
    // The decoder takes a frame or two to rise to the step; a start from the block's head would be 368 late.
    const int onset = Onset(mix);
    EXPECT_GE(onset, kBar);
    EXPECT_LE(onset, kBar + 4);
    StopAndDestroy(streamed);
}

TEST_F(StreamedMusic, AMusicNumberThatTheStreamedBankLacksEndsOnceTheHeadIsIn) {
    const std::vector<std::uint8_t> bytes =
        WriteMusicBank(MusicBank({MusicSection("calm", 1, {0}, 0)}, {Level(kBar, 4000)}));
    const ZohtHandle bank = CreateStreamBank(bytes, 32768, ".mab.bytes");
    ZohtHandle music = 0;
    ASSERT_EQ(zohtBankCreateSound(bank, &music, 5, 0), ZOHT_OK);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Update(10);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_NONE);
    // With too few streams for its layers a music cannot load, and ends too.
    const std::vector<std::uint8_t> twoLayers =
        WriteMusicBank(MusicBank({MusicSection("both", 1, {0, 1}, 0)}, {Level(kBar, 4000), Level(kBar, 2000)}));
    const ZohtHandle narrow = CreateStreamBank(twoLayers, 32768, ".mab");
    zohtBankCreateSound(narrow, &music, 0, 0);
    zohtSoundPlay(music, 0.0f, 0.0f);
    Update(10);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_NONE);
}

// A music loads its stream for the place it starts from, so the stream has already sought when the voice asks; the
// voice still sounds that very sample.
TEST_F(StreamedMusic, AStreamedVorbisMusicStartedPartWaySoundsAsItDoesFromMemory) {
    std::vector<std::int16_t> noisy = Cosine(4 * kBar);
    std::uint32_t noise = 4242;
    for (std::int16_t& sample : noisy) {
        noise = noise * 1103515245u + 12345u;
        sample = static_cast<std::int16_t>(sample / 2 + static_cast<int>(noise >> 20) - 2048);
    }
    const std::vector<std::uint8_t> bytes =
        WriteMusicBank(MusicBank({MusicSection("calm", 4, {0}, 0)},
                                 {PackOggVorbis(EncodeVorbis(noisy), MaterialLoop{.start = 0, .end = 4 * kBar - 1})}));
    const auto hear = [&](ZohtHandle bank) {
        ZohtHandle music = 0;
        zohtBankCreateSound(bank, &music, 0, 0);
        _sound = music;
        EXPECT_EQ(zohtMusicPlayFrom(music, 0, 0, 0.0f, 3.3f), ZOHT_OK);
        std::vector<std::int16_t> mix;
        for (int block = 0; block < 300 && mix.size() < std::size_t{2} * ZOHT_CHANNELS * kBeat; ++block) {
            const std::vector<std::int16_t> samples = Channel(Run(1), 0);
            const auto first =
                mix.empty() ? std::ranges::find_if(samples, [](std::int16_t s) { return s != 0; }) : samples.begin();
            mix.insert(mix.end(), first, samples.end());
        }
        zohtSoundStop(music, 0.0f);
        Update(3);
        mix.resize(std::min<std::size_t>(mix.size(), kBeat));
        return mix;
    };
    const std::vector<std::int16_t> onMemory = hear(CreateBank(bytes));
    const ZohtHandle streamed = CreateStreamBank(bytes, 32768, ".mab", 1);
    ASSERT_NE(streamed, 0u);
    const std::vector<std::int16_t> fromFile = hear(streamed);
    ASSERT_EQ(fromFile.size(), onMemory.size());
    int largest = 0;
    for (std::size_t index = 0; index < fromFile.size(); ++index) {
        largest = std::max(largest, std::abs(fromFile[index] - onMemory[index]));
    }
    EXPECT_LE(largest, 64);
    EXPECT_EQ(zohtBankDestroy(streamed, false), ZOHT_OK);
}

// A music's bank is ready for it once the head is in, whether or not its streams hold anything yet: its ID finds it
// before it plays, and after a section change has emptied the stream its first section used.
TEST_F(StreamedMusic, AStreamedMusicIsFoundByItsIdFromTheTimeItsHeadIsIn) {
    const std::vector<std::uint8_t> bytes = WriteMusicBank(MusicBank(
        {MusicSection("calm", 1, {0}, 0), MusicSection("bold", 1, {1}, 1)}, {Level(kBar, 4000), Level(kBar, 2000)}));
    const ZohtHandle bank = CreateStreamBank(bytes, 2 * 32768, ".mab", 2);
    ZohtHandle music = 0;
    ASSERT_EQ(zohtBankCreateSound(bank, &music, 0, 0), ZOHT_OK);
    const SoundId id = MakeSoundId(7, 0);
    const auto found = [id] { return Vesk::MusicManager::GetMusicFromID(id) != nullptr; };
    Update(5);
    ASSERT_TRUE(zohtBankIsValid(bank));
    EXPECT_TRUE(found()) << "before it plays";
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(10);
    EXPECT_TRUE(found()) << "while it plays";
    zohtMusicSetNextSection(music, 1);
    Run(3 * kBar / ZOHT_BLOCK_FRAMES);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
    EXPECT_TRUE(found()) << "once the first section's stream is let go";
    StopAndDestroy(bank);
}

// A music waiting to hand over to one whose stream is not in yet goes on with its own sections once that one is gone;
// it could never come back, and every request is refused while the music waits.
TEST_F(StreamedMusic, AMusicWaitingForANextMusicThatIsGoneGoesOnWithItsOwnSections) {
    const std::vector<std::uint8_t> bytes = WriteMusicBank(MusicBank(
        {MusicSection("calm", 1, {0}, 0), MusicSection("bold", 1, {1}, 1)}, {Level(kBar, 4000), Level(kBar, 2000)}));
    const ZohtHandle streamed = CreateStreamBank(bytes, 2 * 32768, ".mab", 2);
    ZohtHandle next = 0;
    ASSERT_EQ(zohtBankCreateSound(streamed, &next, 0, 0), ZOHT_OK);
    ZohtHandle music = 0;
    ASSERT_EQ(zohtBankCreateSound(CreateBank(bytes), &music, 0, 0), ZOHT_OK);
    _sound = music;
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(10);
    ASSERT_EQ(Vesk::MusicManager::GetMusic(music)->SetNextMusic(next, 1, 0), ZOHT_OK);
    ASSERT_EQ(zohtMusicGetTransitionState(music), static_cast<int>(Vesk::Music::TRANSITION_STATE::WaitingForNextMusic));
    zohtSoundStop(next, 0.0f);
    Run(3);
    ASSERT_EQ(Vesk::MusicManager::GetMusic(next), nullptr);
    EXPECT_EQ(zohtMusicGetTransitionState(music), static_cast<int>(Vesk::Music::TRANSITION_STATE::Idle));
    zohtMusicSetNextSection(music, 1);
    Run(2 * kBar / ZOHT_BLOCK_FRAMES);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
    StopAndDestroy(streamed);
}

// A music on a streaming bank holds the bank while it plays, so another music on that bank could never take over from
// it: the move is refused, and the music goes on with its own sections.
TEST_F(StreamedMusic, ANextMusicOnTheStreamingBankTheMusicHoldsIsRefused) {
    const std::vector<std::uint8_t> bytes = WriteMusicBank(MusicBank(
        {MusicSection("calm", 1, {0}, 0), MusicSection("bold", 1, {1}, 1)}, {Level(kBar, 4000), Level(kBar, 2000)}));
    const ZohtHandle streamed = CreateStreamBank(bytes, 2 * 32768, ".mab", 2);
    ZohtHandle music = 0;
    ZohtHandle next = 0;
    ASSERT_EQ(zohtBankCreateSound(streamed, &music, 0, 0), ZOHT_OK);
    ASSERT_EQ(zohtBankCreateSound(streamed, &next, 0, 0), ZOHT_OK);
    _sound = music;
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(10);
    ASSERT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
    EXPECT_EQ(Vesk::MusicManager::GetMusic(music)->SetNextMusic(next, 1, 0), ZOHT_REFUSED);
    EXPECT_NE(zohtMusicGetTransitionState(music), static_cast<int>(Vesk::Music::TRANSITION_STATE::WaitingForNextMusic));
    zohtMusicSetNextSection(music, 1);
    Run(2 * kBar / ZOHT_BLOCK_FRAMES);
    EXPECT_EQ(zohtMusicGetSectionIndex(music), 1);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
    zohtSoundStop(next, 0.0f);
    StopAndDestroy(streamed);
}

// A streamed music bank tells its count only once its head is in, as a streamed sound bank does.
TEST_F(StreamedMusic, AStreamedMusicBankCountsItsMusicsOnlyOnceItsHeadIsIn) {
    const std::vector<std::uint8_t> bytes = WriteMusicBank(MusicBank(
        {MusicSection("calm", 1, {0}, 0), MusicSection("bold", 1, {1}, 1)}, {Level(kBar, 4000), Level(kBar, 2000)}));
    const ZohtHandle bank = CreateStreamBank(bytes, 2 * 32768, ".mab", 2);
    const Driver::BankController controller(bank);
    int count = -1;
    EXPECT_EQ(controller.GetNumSounds(count), ZOHT_BANK_NOT_READY);
    EXPECT_EQ(count, 0);
    Update(5);
    ASSERT_TRUE(controller.IsReady());
    EXPECT_EQ(controller.GetNumSounds(count), ZOHT_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
}

// The sound test reads a streamed music's length from the record in the bank's head, as it reads one in memory.
TEST_F(StreamedMusic, AStreamedMusicAnswersItsRecordsPlayLength) {
    MusicBankContents contents = MusicBank({MusicSection("calm", 1, {0}, 0)}, {Level(kBar, 4000)});
    contents.musics[0].header.param4C = 9.75f;
    const ZohtHandle bank = CreateStreamBank(WriteMusicBank(contents), 32768, ".mab", 1);
    ZohtHandle music = 0;
    ASSERT_EQ(zohtBankCreateSound(bank, &music, 0, 0), ZOHT_OK);
    _sound = music;
    zohtSoundPlay(music, 0.0f, 0.0f);
    Run(10);
    ASSERT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
    float seconds = -1.0f;
    EXPECT_EQ(zohtSoundGetPlayLength(music, &seconds), ZOHT_OK);
    EXPECT_FLOAT_EQ(seconds, 9.75f);
    StopAndDestroy(bank);
}

}  // namespace
}  // namespace QARN::Sd::test
