/*
 * Plays an HCA material by feeding frames to a decoder and drawing short runs of float samples
 * from it. Open must succeed first: it creates the decoder and reads the header on which the
 * region arithmetic rests. Seek then sets the decode region, after which NextBuffer returns
 * interleaved samples, or FeedMixer merely keeps the decoder supplied. Both turn to NextRegion
 * when a region is used up and to FeedFrame when the decoder is empty. Frames come from memory at
 * `_dataPosition`, or from the stream's ring when there is a stream.
 */
#include "sound_driver/mixer/hca_transfer.h"

#include "sound_driver/banks/audio_stream.h"

#include <algorithm>
#include <cstring>

namespace QARN::Sd::Driver {
namespace {

/// What a voice gives its decoder: room for the state of each channel and for one frame.
std::size_t WorkAreaBytes(int channels) {
    // Two channels come to 2 * 3584 + 1024 = 8192 bytes.
    return static_cast<std::size_t>(channels) * 3584 + 1024;
}

}  // namespace

HcaTransfer::HcaTransfer(const Material& material, const ScrambleTable& scrambleTable,
                         StreamingBank::AudioStream* stream)
    : Transfer(material),
      _scrambleTable(scrambleTable),
      _stream(stream),
      _extra(material.ExtraData().Read<SABMATERIALHCAEXTRADATA>()) {}

HcaTransfer::~HcaTransfer() {
    if (_stream != nullptr) {
        _stream->ResetActiveVoice(static_cast<const Transfer*>(this));
    }
    // The decoder was created inside `_workArea`, a member, which is still alive here because
    // members go only after this body has run.
    if (_decoder != nullptr) {
        HCADecoder_Destroy(_decoder);
    }
    // Open can return before it initialises the library, so this call is made only when there is
    // one to match it.
    if (_initialised) {
        HCADecoder_Finalize();
    }
}

bool HcaTransfer::Open() {
    const FileView extra = _material.ExtraData();
    // The header's place comes from the material itself, so it is checked against the extra data
    // before a span is made of it.
    if (_extra.version == 0 || !extra.Holds(_extra.headerOffset, _extra.headerLength)) {
        return false;
    }
    HCADecoder_Initialize();
    _initialised = true;
    _workArea.assign(WorkAreaBytes(Channels()), 0);
    if (HCADecoder_Create(Channels(), false, _workArea.data(), _workArea.size(), &_decoder) != HCA_RESULT::Ok) {
        // Keeps the destructor from destroying a decoder that was not created.
        _decoder = nullptr;
        return false;
    }
    std::size_t consumed = 0;
    const std::span<const std::uint8_t> header(extra.Data() + _extra.headerOffset, _extra.headerLength);
    // The channel counts must agree: the work area was sized, and the output is interleaved, by
    // the material's count.
    if (HCADecoder_DecodeHeader(_decoder, header, {}, &consumed) != HCA_RESULT::Ok ||
        HCADecoder_GetHeader(_decoder, &_header) != HCA_RESULT::Ok || _header.channels != Channels()) {
        return false;
    }
    // Scrambled bytes in memory are restored in a copy of one frame, which needs room here.
    if (_extra.scrambled != 0 && _stream == nullptr) {
        _frame.assign(static_cast<std::size_t>(_header.frameSize), 0);
    }
    // Loop positions are taken from the HCA header, so a material that loops is of no use without
    // them there.
    return !_material.HasLoop() || _header.hasLoop;
}

bool HcaTransfer::Seek(std::int64_t sample, bool looping) {
    const std::int64_t inserted = _header.insertedSamples;
    // `sample` and `total` leave out the samples inserted before the sound. With 1024 to a frame,
    // 10 frames with 128 inserted and 100 appended give 10240 - 128 - 100 = 10012.
    const std::int64_t total = _header.frameCount * kHcaFrameSamples - inserted - _header.appendedSamples;
    // A voice that is not to loop decodes on past the loop's end from the start, from a stream as from memory.
    const bool loops = looping && _material.HasLoop();
    // The loop's end frame belongs to the loop, hence the + 1.
    const std::int64_t loopEnd = (_header.loopEndFrame + 1) * kHcaFrameSamples - inserted - _header.loopEndPadding;
    if (loops && sample >= loopEnd) {
        const std::int64_t loopStart = _header.loopStartFrame * kHcaFrameSamples + _header.loopStartDelay - inserted;
        // With a loop from 1000 to 5000, sample 9500 becomes 1000 + 8500 % 4000 = 1500. The lower
        // bound of 1 avoids a division by zero for an empty loop.
        sample = loopStart + (sample - loopStart) % std::max<std::int64_t>(1, loopEnd - loopStart);
    }
    sample = std::max<std::int64_t>(sample, 0);
    if (!loops && sample >= total) {
        return false;
    }
    if (_stream != nullptr) {
        // The stream lands on the frame that holds the sample, or stays where an earlier seek put it.
        if (sample > 0 && _stream->SeekSample(sample, false) == ZOHT_OUT_OF_RANGE) {
            return false;
        }
        // The region below must begin where the stream really stands, which may not be the sample
        // asked for.
        sample = _stream->GetSeekSample();
    }
    HCADecoder_Reset(_decoder);
    _mixerDataEnded = false;
    // With 128 inserted, sample 2000 is the 2128th of the data: frame 2, of which the region then
    // skips 2128 - 2048 = 80 samples.
    _dataPosition = static_cast<std::size_t>((inserted + sample) / kHcaFrameSamples) * _header.frameSize;
    _regionEndsAtLoop = loops;
    const std::int64_t produce = (loops ? loopEnd : total) - sample;
    return HCADecoder_SetDecodeRegion(_decoder, (inserted + sample) % kHcaFrameSamples,
                                      std::max<std::int64_t>(produce, 0)) == HCA_RESULT::Ok;
}

std::int64_t HcaTransfer::StartSample(std::int64_t requested) const {
    return _stream != nullptr ? _stream->GetSeekSample() : requested;
}

bool HcaTransfer::NextRegion(bool looping) {
    const std::int64_t frameCount = _header.frameCount;
    if (_stream != nullptr) {
        // Done whether or not the loop goes on. A stream's data ends with its region unless
        // another pass of the loop follows.
        _stream->StepOverLoopEnd();
        if (!_regionEndsAtLoop || !looping) {
            return false;
        }
    }
    if (_regionEndsAtLoop && looping) {
        // Both end frames count. Frames 2 to 5 with a delay of 100 and a padding of 24 give 4 *
        // 1024 - 124 = 3972 samples.
        const std::int64_t length = (_header.loopEndFrame - _header.loopStartFrame + 1) * kHcaFrameSamples -
                                    _header.loopStartDelay - _header.loopEndPadding;
        _dataPosition = static_cast<std::size_t>(_header.loopStartFrame) * _header.frameSize;
        // Without a reset, the decoder goes from the loop's last frame straight into its first.
        return length > 0 && HCADecoder_SetDecodeRegion(_decoder, _header.loopStartDelay, length) == HCA_RESULT::Ok;
    }
    if (_regionEndsAtLoop) {
        // The loop was switched off: on past its end while data remains. The loop's last frame was used up with the
        // region, so it is decoded again, from the frame before it: the first subframe that a fresh decoder gives
        // lacks the overlap of the one before it, and falls among the samples passed over.
        _regionEndsAtLoop = false;
        const std::int64_t from = std::max<std::int64_t>(_header.loopEndFrame - 1, 0);
        // Counted from the first encoded sample, inserted ones included, unlike the positions in
        // Seek. A loop that ends in frame 5 with a padding of 24 resumes at 6144 - 24 = 6120;
        // decoding from frame 4, at 4096, passes over 2024 samples.
        const std::int64_t resume = (_header.loopEndFrame + 1) * kHcaFrameSamples - _header.loopEndPadding;
        const std::int64_t rest = frameCount * kHcaFrameSamples - _header.appendedSamples - resume;
        HCADecoder_Reset(_decoder);
        _dataPosition = static_cast<std::size_t>(from) * _header.frameSize;
        return rest > 0 &&
               HCADecoder_SetDecodeRegion(_decoder, resume - from * kHcaFrameSamples, rest) == HCA_RESULT::Ok;
    }
    return false;
}

HcaTransfer::Feed HcaTransfer::FeedStreamedFrame() {
    for (;;) {
        const std::int32_t ready = _stream->GetReservableSize();
        if (ready < _header.frameSize) {
            // Short of a whole frame, the ring is only late unless the stream says that nothing
            // more will follow here.
            if (_stream->IsDataEnd() || _stream->IsTail(ready) || _stream->IsLoopEnd()) {
                return Feed::Ended;
            }
            return Feed::Late;
        }
        std::size_t consumed = 0;
        const HCA_RESULT result = HCADecoder_SetFrameData(
            _decoder, {_stream->GetBufferReadAddr(), static_cast<std::size_t>(ready)}, {}, &consumed);
        const auto taken = static_cast<std::int32_t>(consumed);
        // The bytes go back to the ring whatever the result, so that another try starts after
        // those the decoder has used.
        _stream->ReserveBuffer(taken);
        _stream->ResolveBuffer(taken);
        if (result == HCA_RESULT::Ok) {
            return Feed::Fed;
        }
        // A search for the next frame goes on only while it uses up bytes; otherwise the loop
        // would not end.
        if (result != HCA_RESULT::NoSync || consumed == 0) {
            return Feed::Ended;
        }
    }
}

HcaTransfer::Feed HcaTransfer::FeedFrame() {
    if (_stream != nullptr) {
        return FeedStreamedFrame();
    }
    const FileView data = _material.Data();
    while (_dataPosition < data.Size()) {
        const FileView rest = data.From(_dataPosition);
        std::span<const std::uint8_t> bytes(rest.Data(), rest.Size());
        if (_extra.scrambled != 0) {
            const std::size_t count = std::min(_frame.size(), rest.Size());
            std::memcpy(_frame.data(), rest.Data(), count);
            // Restoring depends on where the bytes lie, so the offset moves along with
            // `_dataPosition`. Near the end of the data `count` may be less than a frame.
            Scramble(std::span(_frame).first(count), _scrambleTable, _material.Raw().scrambleStart + _dataPosition);
            bytes = std::span(_frame).first(count);
        }
        std::size_t consumed = 0;
        const HCA_RESULT result = HCADecoder_SetFrameData(_decoder, bytes, {}, &consumed);
        if (result == HCA_RESULT::Ok) {
            _dataPosition += consumed;
            return Feed::Fed;
        }
        if (result != HCA_RESULT::NoSync || consumed == 0) {
            return Feed::Ended;
        }
        _dataPosition += consumed;
    }
    return Feed::Ended;
}

Transfer::Buffer HcaTransfer::NextBuffer(bool looping) {
    // Every turn either starts a region, takes a frame or decodes a subframe; a few turns without a sample mean that
    // the data has ended or makes no sense.
    for (int turn = 0; turn < 2 * kHcaSubframes + 4; ++turn) {
        bool end = false;
        HCADecoder_IsEndOfDecodeRegion(_decoder, &end);
        if (end) {
            if (!NextRegion(looping)) {
                return {};
            }
            continue;
        }
        bool empty = false;
        HCADecoder_IsDataEmpty(_decoder, &empty);
        if (empty) {
            if (const Feed feed = FeedFrame(); feed != Feed::Fed) {
                // Silence keeps a late voice going, whereas an empty buffer tells the caller that
                // the data has ended.
                return feed == Feed::Late ? Buffer{SilenceBytes(FrameBytes())} : Buffer{};
            }
        }
        std::array<float*, 2> outputs{_planar[0].data(), _planar[1].data()};
        int count = 0;
        // A frame that will not decode is passed over.
        if (HCADecoder_DecodeBlockFloat32(_decoder, outputs.data(), 2, kHcaBands, &count) != HCA_RESULT::Ok ||
            count == 0) {
            continue;
        }
        // The two buffers take turns, so the one returned last stays intact while this one is
        // filled.
        _bufferIndex = 1 - _bufferIndex;
        float* output = _buffers[_bufferIndex].data();
        const int channels = Channels();
        for (int frame = 0; frame < count; ++frame) {
            for (int channel = 0; channel < channels; ++channel) {
                output[frame * channels + channel] = _planar[channel][frame];
            }
        }
        return {{reinterpret_cast<const std::uint8_t*>(output), static_cast<std::size_t>(count) * FrameBytes()}};
    }
    return {};
}

ZohtStatus HcaTransfer::SetStreamLoop(bool enable) {
    return _stream != nullptr ? _stream->SetEnableLoop(enable) : ZOHT_OK;
}

bool HcaTransfer::FeedMixer(bool looping) {
    bool end = false;
    HCADecoder_IsEndOfDecodeRegion(_decoder, &end);
    // Once set, the flag stops further calls to NextRegion until Seek clears it, while frames
    // already in the decoder can still be used.
    if (end && !_mixerDataEnded && !NextRegion(looping)) {
        _mixerDataEnded = true;
    }
    bool empty = false;
    HCADecoder_IsDataEmpty(_decoder, &empty);
    if (!empty) {
        return true;
    }
    const Feed feed = _mixerDataEnded ? Feed::Ended : FeedFrame();
    // A late stream is not an end: the result is still true, and the next call tries again.
    _mixerDataEnded = feed == Feed::Ended;
    return !_mixerDataEnded;
}

}  // namespace QARN::Sd::Driver
