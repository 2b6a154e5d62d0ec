/*
 * Steps the driver by hand, gathers what it mixes and packs that mix as WAVE files. The
 * constructor hands the driver its host settings, and a count shared by the instances tells the
 * last destructor to take them back. Step appends samples, WriteWav puts a header before them, and
 * JoinWavs strips the headers of such files and writes one for the whole.
 */
#include "sound/lock_step_sound.h"

#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>

#include "engine/platform/files.h"
#include "sound_driver/include/zoht.h"

namespace ember {
namespace {

int instanceCount = 0;

// Written and read as raw memory, so the order and width of the fields are the file format: 44
// bytes without padding. The numbers keep the byte order of the machine, and WAVE wants
// little-endian.
struct WaveHeader {
    using Tag = std::array<char, 4>;
    static constexpr int kFrameBytes = ZOHT_CHANNELS * sizeof(std::int16_t);

    Tag riff{'R', 'I', 'F', 'F'};
    std::uint32_t sizeOfRest = 0;
    Tag wave{'W', 'A', 'V', 'E'};
    Tag formatTag{'f', 'm', 't', ' '};
    std::uint32_t formatSize = 16;
    std::uint16_t pcm = 1;
    std::uint16_t channels = ZOHT_CHANNELS;
    std::uint32_t sampleRate = ZOHT_SAMPLE_RATE;
    std::uint32_t bytesPerSecond = ZOHT_SAMPLE_RATE * kFrameBytes;
    std::uint16_t frameBytes = kFrameBytes;
    std::uint16_t bitsPerSample = 16;
    Tag dataTag{'d', 'a', 't', 'a'};
    std::uint32_t dataSize = 0;
};

void Append(engine::Bytes& bytes, const void* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

/// A header and the mix of `dataSize` bytes that follows it.
engine::Bytes MakeWav(const void* samples, std::size_t dataSize) {
    // Both sizes in the header have 32 bits; leaving room for the header here keeps the sum below
    // from wrapping round.
    if (dataSize > std::numeric_limits<std::uint32_t>::max() - sizeof(WaveHeader)) {
        throw std::runtime_error("the mix is too long for a WAVE file");
    }
    WaveHeader header{.dataSize = static_cast<std::uint32_t>(dataSize)};
    // Counts what follows this field, so the first 8 bytes are left out: 4000 bytes of samples
    // give 4036.
    header.sizeOfRest = header.dataSize + sizeof header - offsetof(WaveHeader, wave);
    engine::Bytes bytes;
    Append(bytes, &header, sizeof header);
    Append(bytes, samples, dataSize);
    return bytes;
}

/// The mix of a file that WriteWav wrote: its header must be the one that it writes, and its size must hold.
std::span<const std::uint8_t> MixOf(const engine::Bytes& file, const std::string& path) {
    const WaveHeader expected;
    WaveHeader header;
    if (file.size() >= sizeof header) {
        std::memcpy(&header, file.data(), sizeof header);
    }
    // A short file leaves the header at its defaults, which would match, so the length is tested
    // again. This also keeps the subtraction below from going under zero.
    const bool sameLayout = file.size() >= sizeof header && header.riff == expected.riff &&
                            header.wave == expected.wave && header.formatTag == expected.formatTag &&
                            header.channels == expected.channels && header.sampleRate == expected.sampleRate &&
                            header.bitsPerSample == expected.bitsPerSample && header.dataTag == expected.dataTag;
    if (!sameLayout || header.dataSize != file.size() - sizeof header) {
        throw std::runtime_error(path + " is not a recorded mix");
    }
    return std::span(file).subspan(sizeof header);
}

}  // namespace

LockStepSound::LockStepSound(Recording recording, std::uint32_t seed) : _recording(recording) {
    const ZohtHostSettings settings{.steppedByHand = true, .randomSeed = seed};
    zohtSetHostSettings(&settings);
    ++instanceCount;
}

LockStepSound::~LockStepSound() {
    if (--instanceCount == 0) {
        zohtSetHostSettings(nullptr);
    }
}

void LockStepSound::Step(double seconds) {
    // At 800.5 frames a step, the mix grows by 800 and then by 801, so the lost halves do not add
    // up.
    _owedFrames += seconds * static_cast<double>(ZOHT_SAMPLE_RATE);
    const auto frames = static_cast<std::int32_t>(_owedFrames);
    _owedFrames -= frames;

    const std::size_t kept = _samples.size();
    _samples.resize(kept + static_cast<std::size_t>(frames) * ZOHT_CHANNELS);
    zohtStepUpdate(static_cast<float>(seconds));
    zohtStepRender(_samples.data() + kept, frames);
    if (_recording == Recording::Off) {
        // Empties the buffer but keeps its room for the next step.
        _samples.clear();
    }
}

void LockStepSound::WriteWav(const std::string& path) const {
    if (!engine::ReplaceFile(path, MakeWav(_samples.data(), std::span(_samples).size_bytes()))) {
        throw std::runtime_error("cannot write " + path);
    }
}

void LockStepSound::JoinWavs(const std::vector<std::string>& parts, const std::string& path) {
    engine::Bytes mix;
    for (const std::string& part : parts) {
        const std::optional<engine::Bytes> file = engine::ReadFile(part);
        if (!file) {
            throw std::runtime_error("cannot read " + part);
        }
        const std::span<const std::uint8_t> samples = MixOf(*file, part);
        mix.insert(mix.end(), samples.begin(), samples.end());
    }
    // Reached only after every part was read, so a bad part leaves the target as it was.
    if (!engine::ReplaceFile(path, MakeWav(mix.data(), mix.size()))) {
        throw std::runtime_error("cannot write " + path);
    }
}

bool LockStepSound::IsInUse() {
    return instanceCount > 0;
}

}  // namespace ember
