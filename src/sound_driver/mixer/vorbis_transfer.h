#pragma once

#include <tremor/ivorbisfile.h>

#include "sound_driver/mixer/transfer.h"

namespace QARN::Sd::Driver {

/// Decodes an Ogg Vorbis material that lies whole in memory.
class VorbisTransfer final : public Transfer {
public:
    explicit VorbisTransfer(const Material& material) : Transfer(material) {}
    ~VorbisTransfer() override;

    bool Seek(std::int64_t sample, bool looping) override;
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
/// restarts it on the loop's first page, and a late ring gives silence. A start within the material lands on its
/// sample: the ring begins on a page that ends before it, and the decoder passes over what lies between.
class StreamedVorbisTransfer final : public Transfer {
public:
    StreamedVorbisTransfer(const Material& material, StreamingBank::AudioStream& stream);
    ~StreamedVorbisTransfer() override;

    bool Seek(std::int64_t sample, bool looping) override;
    Buffer NextBuffer(bool looping) override;

private:
    static constexpr int kBufferFrames = 1024;

    bool Open() override;
    /// Turns back to the loop's start, which the ring's writer put after the loop's last page.
    bool RestartLoop();
    /// Once the ring is full from the page that the stream sought, brings the decoder to the sample. False while it
    /// waits.
    bool FinishSeek();
    /// Decodes and drops what lies before a start on the first page. False while the ring is late.
    bool DropLeadIn();

    static std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* self);

    StreamingBank::AudioStream& _stream;
    SABMATERIALOGGVORBISEXTRADATA _extra;
    OggVorbis_File _file{};
    bool _isOpen = false;
    /// The ring ran dry while the decoder started over: it reads the loop's start again, and the restart waits.
    bool _restartPending = false;
    /// The ring begins on a page before `_seekTarget`, which the decoder still has to reach.
    bool _seekPending = false;
    std::int64_t _seekTarget = 0;
    /// From the data's start: where that page begins.
    std::int64_t _seekByte = 0;
    /// Frames from the start of the sound still to be decoded and dropped.
    std::int64_t _leadIn = 0;
    DecodeBuffers<kBufferFrames> _buffers;
};

}  // namespace QARN::Sd::Driver
