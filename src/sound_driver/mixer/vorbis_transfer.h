#pragma once

#include <tremor/ivorbisfile.h>

#include "sound_driver/mixer/transfer.h"

namespace QARN::Sd::Driver {

/// Decodes an Ogg Vorbis material that lies whole in memory.
class VorbisTransfer final : public Transfer {
public:
    explicit VorbisTransfer(const Material& material) : Transfer(material) {}
    ~VorbisTransfer() override;

    bool Seek(std::int64_t sample) override;
    Buffer NextBuffer(bool looping) override;

private:
    static constexpr int kBufferFrames = 128;

    bool Open() override;

    // The decoder's way to the data; `self` is the transfer.
    static std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* self);
    static int SeekCallback(void* self, ogg_int64_t offset, int whence);
    static long TellCallback(void* self);

    OggVorbis_File _file{};
    bool _isOpen = false;
    std::size_t _readOffset = 0;
    DecodeBuffers<kBufferFrames> _buffers;
};

/// Decodes an Ogg Vorbis material that a streaming bank reads into its ring. The decoder has no way to seek: a loop
/// restarts it on the loop's first page, and a late ring gives silence.
class StreamedVorbisTransfer final : public Transfer {
public:
    StreamedVorbisTransfer(const Material& material, StreamingBank::AudioStream& stream);
    ~StreamedVorbisTransfer() override;

    bool Seek(std::int64_t sample) override;
    std::int64_t StartSample(std::int64_t requested) const override;
    Buffer NextBuffer(bool looping) override;

private:
    static constexpr int kBufferFrames = 1024;

    bool Open() override;
    /// Turns back to the loop's start, which the ring's writer put after the loop's last page.
    bool RestartLoop();

    static std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* self);

    StreamingBank::AudioStream& _stream;
    SABMATERIALOGGVORBISEXTRADATA _extra;
    OggVorbis_File _file{};
    bool _isOpen = false;
    /// The ring ran dry while the decoder started over: it reads the loop's start again, and the restart waits.
    bool _restartPending = false;
    DecodeBuffers<kBufferFrames> _buffers;
};

}  // namespace QARN::Sd::Driver
