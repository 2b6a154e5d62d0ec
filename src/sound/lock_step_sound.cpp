#include "sound/lock_step_sound.h"

#include <array>
#include <span>
#include <stdexcept>

#include "engine/platform/files.h"
#include "sound_driver/include/zoht.h"

namespace ember {
namespace {

int instanceCount = 0;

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
    _owedFrames += seconds * static_cast<double>(ZOHT_SAMPLE_RATE);
    const auto frames = static_cast<std::int32_t>(_owedFrames);
    _owedFrames -= frames;

    const std::size_t kept = _samples.size();
    _samples.resize(kept + static_cast<std::size_t>(frames) * ZOHT_CHANNELS);
    zohtStepUpdate(static_cast<float>(seconds));
    zohtStepRender(_samples.data() + kept, frames);
    if (_recording == Recording::Off) {
        _samples.clear();
    }
}

void LockStepSound::WriteWav(const std::string& path) const {
    WaveHeader header{.dataSize = static_cast<std::uint32_t>(std::span(_samples).size_bytes())};
    header.sizeOfRest = header.dataSize + sizeof header - offsetof(WaveHeader, wave);
    engine::Bytes bytes;
    Append(bytes, &header, sizeof header);
    Append(bytes, _samples.data(), header.dataSize);
    if (!engine::ReplaceFile(path, bytes)) {
        throw std::runtime_error("cannot write " + path);
    }
}

bool LockStepSound::IsInUse() {
    return instanceCount > 0;
}

}  // namespace ember
