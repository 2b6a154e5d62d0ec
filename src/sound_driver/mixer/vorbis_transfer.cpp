#include "sound_driver/mixer/vorbis_transfer.h"

#include <algorithm>
#include <cerrno>

namespace QARN::Sd::Driver {

VorbisTransfer::~VorbisTransfer() {
    if (_isOpen) {
        ov_clear(&_file);
    }
}

bool VorbisTransfer::Open() {
    const ov_callbacks callbacks{.read_func = ReadCallback, .seek_func = SeekCallback, .tell_func = TellCallback};
    _isOpen = ov_open_callbacks(this, &_file, nullptr, 0, callbacks) == 0;
    // A chained file could change its channel count half-way.
    return _isOpen && ov_streams(&_file) == 1 && ov_info(&_file, 0)->channels == Channels() &&
           LoopFits(ov_pcm_total(&_file, -1));
}

bool VorbisTransfer::Seek(std::int64_t sample) {
    const auto extra = _material.ExtraData().Read<SABMATERIALOGGVORBISEXTRADATA>();
    return sample == 0 || (sample < extra.totalSamples && ov_pcm_seek(&_file, sample) == 0);
}

Transfer::Buffer VorbisTransfer::NextBuffer(bool looping) {
    std::int64_t frames = kBufferFrames;
    if (looping) {
        if (ov_pcm_tell(&_file) >= LoopLimit() && ov_pcm_seek(&_file, LoopStart()) != 0) {
            return {};
        }
        frames = std::clamp<std::int64_t>(LoopLimit() - ov_pcm_tell(&_file), 1, frames);
    }
    auto* output = reinterpret_cast<char*>(_buffers.Next(Channels()).data());
    long bytes = OV_HOLE;
    // A hole is a gap in the pages, and the decoder has moved past it by the time it says so.
    while (bytes == OV_HOLE) {
        int link = 0;
        bytes = ov_read(&_file, output, static_cast<int>(frames * FrameBytes()), &link);
    }
    return {_buffers.Filled(std::max(bytes, 0L))};
}

std::size_t VorbisTransfer::ReadCallback(void* buffer, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<VorbisTransfer*>(self);
    const FileView rest = transfer._material.Data().From(transfer._readOffset).First(size * count);
    std::copy_n(rest.Data(), rest.Size(), static_cast<std::uint8_t*>(buffer));
    transfer._readOffset += rest.Size();
    // The decoder takes a read of nothing for an error unless errno is clear.
    errno = 0;
    return rest.Size() / size;
}

int VorbisTransfer::SeekCallback(void* self, ogg_int64_t offset, int whence) {
    auto& transfer = *static_cast<VorbisTransfer*>(self);
    const std::size_t size = transfer._material.Data().Size();
    const std::size_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? transfer._readOffset : size;
    transfer._readOffset =
        std::clamp<ogg_int64_t>(static_cast<ogg_int64_t>(origin) + offset, 0, static_cast<ogg_int64_t>(size));
    return 0;
}

long VorbisTransfer::TellCallback(void* self) {
    return static_cast<long>(static_cast<VorbisTransfer*>(self)->_readOffset);
}

}  // namespace QARN::Sd::Driver
