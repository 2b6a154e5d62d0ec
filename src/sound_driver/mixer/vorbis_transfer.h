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

}  // namespace QARN::Sd::Driver
