#include "sound_driver/mixer/vorbis_transfer.h"

#include "sound_driver/banks/audio_stream.h"
#include "sound_driver/codecs/vorbis_seek.h"

#include <algorithm>
#include <array>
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

bool VorbisTransfer::Seek(std::int64_t sample, bool /*looping*/) {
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

// Streamed --------------------------------------------------------------------------------------------------------

StreamedVorbisTransfer::StreamedVorbisTransfer(const Material& material, StreamingBank::AudioStream& stream)
    : Transfer(material), _stream(stream), _extra(material.ExtraData().Read<SABMATERIALOGGVORBISEXTRADATA>()) {}

StreamedVorbisTransfer::~StreamedVorbisTransfer() {
    if (_isOpen) {
        ov_clear(&_file);
    }
    _stream.ResetActiveVoice(static_cast<const Transfer*>(this));
}

// The stream may have been sent to its place already, when its material was loaded for a start part-way.
bool StreamedVorbisTransfer::Seek(std::int64_t sample, bool /*looping*/) {
    if (sample <= 0) {
        return true;
    }
    if (sample >= _extra.totalSamples || _stream.SeekSample(sample, false) == ZOHT_OUT_OF_RANGE) {
        return false;
    }
    const std::int64_t sought = _stream.GetSeekSample();
    const Material::VorbisStartPage page = _material.GetVorbisStartPage(sought);
    if (sought <= 0 || page.offset < 0 || page.first) {
        // The ring begins where the sound does: decoding on from there reaches the sample.
        _leadIn = sample;
        return true;
    }
    _seekByte = page.offset;
    _seekTarget = sample;
    _seekPending = true;
    return true;
}

bool StreamedVorbisTransfer::FinishSeek() {
    if (_stream.GetFillRate() < 1.0f) {
        return false;
    }
    // Should the pages run past the ring, the decoder goes on from where it stopped: late, but sounding.
    zoht_ov_util_reset(_file, _seekByte, _seekTarget);
    _seekPending = false;
    return true;
}

bool StreamedVorbisTransfer::DropLeadIn() {
    std::array<char, 4096> dropped{};
    const auto frameBytes = static_cast<std::int64_t>(FrameBytes());
    while (_leadIn > 0) {
        const std::int64_t capacity = static_cast<std::int64_t>(dropped.size()) / frameBytes * frameBytes;
        const std::int64_t wanted = std::min(_leadIn * frameBytes, capacity);
        int link = 0;
        const long bytes = ov_read(&_file, dropped.data(), static_cast<int>(wanted), &link);
        if (bytes == OV_HOLE) {
            continue;
        }
        if (bytes <= 0) {
            return false;
        }
        _leadIn -= bytes / frameBytes;
    }
    return true;
}

// The data begins with the setup headers, which the stream also keeps beside the material's record: the decoder
// takes them from there, and a ring that starts at the data's beginning passes over its own copy.
bool StreamedVorbisTransfer::Open() {
    if (_extra.version < 2 || _extra.setupSize == 0) {
        return false;
    }
    const FileView headers = _material.Data().First(_extra.setupSize);
    if (headers.Size() != _extra.setupSize) {
        return false;
    }
    const auto setup = static_cast<std::int32_t>(_extra.setupSize);
    if (_stream.GetSeekSample() == 0 && _stream.GetReservableSize() >= setup) {
        _stream.ReserveBuffer(setup);
        _stream.ResolveBuffer(setup);
    }
    const ov_callbacks callbacks{.read_func = ReadCallback};
    _isOpen = ov_open_callbacks(this, &_file, reinterpret_cast<const char*>(headers.Data()),
                                static_cast<long>(headers.Size()), callbacks) == 0;
    return _isOpen && ov_info(&_file, 0)->channels == Channels();
}

bool StreamedVorbisTransfer::RestartLoop() {
    if (!_restartPending) {
        // What is left before the loop's end belongs to the page that was already heard to its end.
        for (std::int32_t rest = _stream.GetReservableSize(); !_stream.IsLoopEnd() && rest > 0;
             rest = _stream.GetReservableSize()) {
            _stream.ReserveBuffer(rest);
            _stream.ResolveBuffer(rest);
        }
        _stream.StepOverLoopEnd();
    } else if (_stream.GetFillRate() < 1.0f) {
        return false;
    }
    _restartPending = !zoht_ov_util_reset(_file, _extra.loopStartByte, LoopStart());
    if (_restartPending) {
        _stream.RewindToLoopStart();
    }
    return !_restartPending;
}

Transfer::Buffer StreamedVorbisTransfer::NextBuffer(bool looping) {
    auto* output = reinterpret_cast<char*>(_buffers.Next(Channels()).data());
    const auto capacity = static_cast<long>(kBufferFrames * FrameBytes());
    long filled = 0;
    const bool atStart = (!_seekPending || FinishSeek()) && (_leadIn == 0 || DropLeadIn());
    while (atStart && filled == 0 && (!_restartPending || RestartLoop())) {
        long wanted = capacity;
        if (looping) {
            wanted = std::clamp<long>((LoopLimit() - ov_pcm_tell(&_file)) * static_cast<long>(FrameBytes()),
                                      static_cast<long>(FrameBytes()), capacity);
        }
        int link = 0;
        const long bytes = ov_read(&_file, output, static_cast<int>(wanted), &link);
        if (bytes == OV_HOLE) {
            continue;
        }
        if (bytes < 0) {
            return {};
        }
        if (bytes == 0) {
            break;
        }
        filled = bytes;
        if (looping && ov_pcm_tell(&_file) >= LoopLimit()) {
            RestartLoop();
        }
    }
    if (filled > 0) {
        return {_buffers.Filled(static_cast<std::size_t>(filled))};
    }
    if (!looping && _stream.IsDataEnd()) {
        return {};
    }
    // A late ring gives a whole buffer of silence.
    std::fill_n(output, capacity, 0);
    return {_buffers.Filled(static_cast<std::size_t>(capacity))};
}

// The loop's end is a wall: the decoder turns back at it once it has played the loop's last sample.
std::size_t StreamedVorbisTransfer::ReadCallback(void* buffer, std::size_t size, std::size_t count, void* self) {
    StreamingBank::AudioStream& stream = static_cast<StreamedVorbisTransfer*>(self)->_stream;
    const auto wanted = static_cast<std::int32_t>(std::min<std::size_t>(size * count, INT32_MAX));
    const std::int32_t ready = std::min(stream.GetReservableSize(), wanted);
    if (ready > 0) {
        std::copy_n(stream.GetBufferReadAddr(), ready, static_cast<std::uint8_t*>(buffer));
        stream.ReserveBuffer(ready);
        stream.ResolveBuffer(ready);
    }
    errno = 0;
    return static_cast<std::size_t>(std::max(ready, 0)) / size;
}

}  // namespace QARN::Sd::Driver
