#pragma once

#include <memory>
#include <span>

#include "sound_driver/banks/streaming_bank.h"
#include "sound_driver/codecs/hca.h"
#include "sound_driver/files/audio_binary_file.h"
#include "sound_driver/files/scramble.h"
#include "sound_driver/foundation/memory.h"
#include "sound_driver/mixer/core_source_voice.h"

namespace QARN::Sd::Driver {

/// Turns a material into buffers for a voice. There is one subclass for each codec and kind of bank.
/// After set-up it runs on the render thread, under the voice's locks, and must not allocate.
class Transfer : public ZohtObject<MemoryCategory::Codec> {
public:
    using Material = AudioBinaryFile::Material;

    struct Buffer {
        /// Whole frames, which stay as they are until two more buffers have been asked for. Empty means the end of
        /// the data, so a source that is merely late gives silence.
        std::span<const std::uint8_t> bytes;
        /// Comes back through OnBufferPlayed.
        std::size_t context = 0;
    };

    /// For a material that lies whole in memory. Null when its codec, format or loop points cannot be played.
    /// Scrambled materials are restored with the table.
    static std::unique_ptr<Transfer> CreateOnMemory(const Material& material, const ScrambleTable& scrambleTable);
    /// For a material that a streaming bank reads into `stream`, which the transfer holds until it goes. Null as for
    /// CreateOnMemory, and for a codec that is not streamed.
    static std::unique_ptr<Transfer> CreateStreamed(const Material& material, StreamingBank::AudioStream& stream);

    /// Room for the largest transfer, decode buffers included.
    static constexpr std::size_t kUnitBytes = 12 * 1024;
    /// Transfers come from units taken once, one for each voice, so that starting a voice does not allocate.
    static ZohtStatus CreateHeap(int count);
    static void DestroyHeap();
    /// Null when every unit is in use, or before the heap is made.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* unit) noexcept;

    virtual Core::SAMPLE_FORMAT_TYPES SampleFormat() const { return Core::SAMPLE_FORMAT_TYPES::Int16; }
    /// Before the first buffer, with `looping` as the voice begins. False when the material ends before that sample.
    virtual bool Seek(std::int64_t sample, bool looping) = 0;
    /// Where the first buffer begins, after a Seek to `requested`: a streamed material starts where its stream could.
    virtual std::int64_t StartSample(std::int64_t requested) const { return requested; }
    /// While `looping`, a buffer never reaches past the loop's end, and the one after begins at its start.
    virtual Buffer NextBuffer(bool looping) = 0;
    virtual void OnBufferPlayed(std::size_t /*context*/) {}
    /// Tells a streamed material's stream whether to go back to the loop's start at its end; the stream refuses once
    /// it has read up to that end. A material in memory has nothing to tell.
    virtual ZohtStatus SetStreamLoop(bool /*enable*/) { return ZOHT_OK; }

    /// For material that the HCA mixer voice decodes: the decoder it reads, null for any other.
    virtual HCADecoder* MixerDecoder() const { return nullptr; }
    /// Gives the mixer's decoder its next frame when it needs one. False once the data has ended and is used up.
    virtual bool FeedMixer(bool /*looping*/) { return false; }

protected:
    explicit Transfer(const Material& material) : _material(material) {}

    /// Checks what the codec needs of the material, and opens its decoder.
    virtual bool Open() = 0;

    int Channels() const { return _material.Raw().channels; }
    std::size_t FrameBytes() const {
        return static_cast<std::size_t>(Channels()) * Core::BytesPerSample(SampleFormat());
    }
    std::int64_t LoopStart() const { return _material.Raw().loopStart; }
    /// The first sample after the loop.
    std::int64_t LoopLimit() const { return std::int64_t{_material.Raw().loopEnd} + 1; }
    bool LoopFits(std::int64_t frames) const { return !_material.HasLoop() || LoopLimit() <= frames; }

    const Material _material;
};

/// What a streamed transfer gives while its stream is late: silence, so that the voice goes on and picks up the data
/// once it arrives.
std::span<const std::uint8_t> SilenceBytes(std::size_t frameBytes);

/// The two buffers that a decoder fills in turn, one while the other plays.
template <int Frames>
class DecodeBuffers {
public:
    std::span<std::int16_t> Next(int channels) {
        _index = 1 - _index;
        return std::span(_buffers[_index]).first(static_cast<std::size_t>(Frames) * channels);
    }

    /// The first bytes of the buffer that Next gave.
    std::span<const std::uint8_t> Filled(std::size_t bytes) const {
        return {reinterpret_cast<const std::uint8_t*>(_buffers[_index].data()), bytes};
    }

private:
    std::array<std::array<std::int16_t, std::size_t{Frames} * ZOHT_CHANNELS>, 2> _buffers{};
    int _index = 0;
};

}  // namespace QARN::Sd::Driver
