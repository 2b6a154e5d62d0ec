/*
 * Creates and runs the voices that play from a streaming bank's ring. CreateStreamed checks the
 * material, picks a transfer by codec, makes it the stream's active voice and then opens it. The
 * PCM and MS ADPCM transfers here share Wait, which tells whether the ring has enough bytes, is
 * late or has ended. Bytes are taken with ReserveBuffer and given back with ResolveBuffer: PCM
 * waits until they have played, while MS ADPCM does both as soon as a block is decoded.
 */
#include <algorithm>

#include "sound_driver/banks/audio_stream.h"
#include "sound_driver/codecs/msadpcm.h"
#include "sound_driver/control/environment.h"
#include "sound_driver/mixer/hca_transfer.h"
#include "sound_driver/mixer/transfer.h"
#include "sound_driver/mixer/vorbis_transfer.h"

namespace QARN::Sd::Driver {
namespace {

using AudioStream = StreamingBank::AudioStream;

/// Frames of silence given while a stream is late.
constexpr std::size_t kSilenceFrames = 256;
/// Room for that many frames of two float channels.
constexpr std::size_t kSilenceBytes = kSilenceFrames * ZOHT_CHANNELS * sizeof(float);
constexpr std::array<std::uint8_t, kSilenceBytes> kSilence{};

constexpr std::uint32_t kMaxSampleRate = 384'000;

/// What a ring holds for the decoder now.
enum class Supply { Ready, Late, Ended };

/// Reads a material through its stream, and gives the stream back to be parked when it goes.
class StreamedTransfer : public Transfer {
public:
    StreamedTransfer(const Material& material, AudioStream& stream) : Transfer(material), _stream(stream) {}
    // Passes the same base pointer that CreateStreamed gave to SetActiveVoice.
    ~StreamedTransfer() override { _stream.ResetActiveVoice(static_cast<const Transfer*>(this)); }

    bool Seek(std::int64_t sample, bool /*looping*/) override {
        // At 0 or below the stream is left where it stands, so StartSample reports its own
        // position instead of the one requested.
        return sample <= 0 || _stream.SeekSample(sample, false) != ZOHT_OUT_OF_RANGE;
    }
    std::int64_t StartSample(std::int64_t /*requested*/) const override { return _stream.GetSeekSample(); }
    ZohtStatus SetStreamLoop(bool enable) override { return _stream.SetEnableLoop(enable); }

protected:
    /// At least `bytes` are ready, or why not. A loop's end is stepped over while `looping`, and ends the data else.
    Supply Wait(std::int32_t bytes, bool looping) {
        // The second turn measures the ring again after a loop's end was stepped over. Meeting
        // another one there counts as late, so a call cannot circle without end.
        for (int turn = 0; turn < 2; ++turn) {
            const std::int32_t ready = _stream.GetReservableSize();
            if (ready >= bytes) {
                return Supply::Ready;
            }
            // Tested only when the ring is short, so whole units before the loop's end are played
            // first.
            if (_stream.IsLoopEnd()) {
                if (!looping) {
                    return Supply::Ended;
                }
                _stream.StepOverLoopEnd();
                continue;
            }
            // The last bytes of the data may be short of a whole unit; they are passed over.
            if (_stream.IsDataEnd() || _stream.IsTail(ready)) {
                _stream.ReserveBuffer(ready);
                _stream.ResolveBuffer(ready);
                return Supply::Ended;
            }
            return Supply::Late;
        }
        return Supply::Late;
    }

    Buffer Silence() const { return {SilenceBytes(FrameBytes())}; }

    AudioStream& _stream;
};

/// Hands out the ring's own bytes, which go back to the stream once they have played.
class StreamedPcmTransfer final : public StreamedTransfer {
public:
    using StreamedTransfer::StreamedTransfer;

    Buffer NextBuffer(bool looping) override {
        const auto frameBytes = static_cast<std::int32_t>(FrameBytes());
        const Supply supply = Wait(frameBytes, looping);
        if (supply != Supply::Ready) {
            return supply == Supply::Late ? Silence() : Buffer{};
        }
        const std::int32_t wanted = std::min(_stream.GetReservableSize(), kChunkFrames * frameBytes);
        const std::uint8_t* bytes = _stream.GetBufferReadAddr();
        // Only whole frames are taken. With frames of 4 bytes, 1030 ready bytes give 257 * 4 =
        // 1028, and the limit is 512 * 4 = 2048.
        const std::int32_t taken = _stream.ReserveBuffer(wanted / frameBytes * frameBytes);
        // The mixer reads straight from the ring, so the bytes are not resolved yet. Their count
        // goes along as the context, and OnBufferPlayed gives back exactly that many.
        return {{bytes, static_cast<std::size_t>(taken)}, static_cast<std::size_t>(taken)};
    }

    void OnBufferPlayed(std::size_t context) override { _stream.ResolveBuffer(static_cast<std::int32_t>(context)); }

private:
    static constexpr std::int32_t kChunkFrames = 512;

    bool Open() override { return true; }
};

/// Decodes a block at a time out of the ring.
class StreamedMsAdpcmTransfer final : public StreamedTransfer {
public:
    StreamedMsAdpcmTransfer(const Material& material, AudioStream& stream)
        : StreamedTransfer(material, stream),
          _blockAlign(material.ExtraData().Read<SABMATERIALMSADPCMEXTRADATA>().blockAlign) {}

    Buffer NextBuffer(bool looping) override {
        // A block is decoded only once all of it is in the ring.
        const Supply supply = Wait(_blockAlign, looping);
        if (supply != Supply::Ready) {
            return supply == Supply::Late ? Silence() : Buffer{};
        }
        const std::int32_t ready = _stream.GetReservableSize();
        // The input spans everything that is ready, not just one block; the decoder reports how
        // much of it was used.
        MsAdpcmContext context{.input = {_stream.GetBufferReadAddr(), static_cast<std::size_t>(ready)},
                               .output = _buffers.Next(Channels()),
                               .blockAlign = _blockAlign,
                               .channels = Channels()};
        msadpcm_decode(context);
        const auto consumed = static_cast<std::int32_t>(context.bytesConsumed);
        _stream.ReserveBuffer(consumed);
        // The samples now lie in this transfer's own buffers, so the ring need not keep the block
        // until it has played.
        _stream.ResolveBuffer(consumed);
        return {_buffers.Filled(context.bytesProduced)};
    }

private:
    static constexpr int kBufferFrames = 512;

    // A block must at least hold a header for each channel. This also turns away 0 and negative
    // sizes, for which Wait would report an empty ring as ready.
    bool Open() override { return _blockAlign >= kMsAdpcmHeaderBytes * Channels(); }

    int _blockAlign;
    DecodeBuffers<kBufferFrames> _buffers;
};

std::unique_ptr<Transfer> CreateStreamedForCodec(const Transfer::Material& material, AudioStream& stream) {
    switch (material.Raw().codec) {
        case Codec::Pcm:
            static_assert(sizeof(StreamedPcmTransfer) <= Transfer::kUnitBytes &&
                          sizeof(StreamedMsAdpcmTransfer) <= Transfer::kUnitBytes &&
                          sizeof(StreamedVorbisTransfer) <= Transfer::kUnitBytes);
            return std::make_unique<StreamedPcmTransfer>(material, stream);
        case Codec::MsAdpcm:
            return std::make_unique<StreamedMsAdpcmTransfer>(material, stream);
        case Codec::OggVorbis:
            return std::make_unique<StreamedVorbisTransfer>(material, stream);
        case Codec::Hca:
            return std::make_unique<HcaTransfer>(material, Environment::GetScrambleTable(), &stream);
        default:
            // A codec without a streamed transfer makes CreateStreamed return null.
            return nullptr;
    }
}

}  // namespace

std::span<const std::uint8_t> SilenceBytes(std::size_t frameBytes) {
    // Frames of 8 bytes take all 2048 bytes and frames of 4 take 1024; 0 is treated as 1. Anything
    // wider than 8 would run past the array.
    return std::span(kSilence).first(std::max<std::size_t>(frameBytes, 1) * kSilenceFrames);
}

std::unique_ptr<Transfer> Transfer::CreateStreamed(const Material& material, AudioStream& stream) {
    const SABMATERIALHEADER& header = material.Raw();
    // The channel limit matters further on: silence, decode buffers and gains have room for no
    // more than ZOHT_CHANNELS.
    if (!material || header.channels < 1 || header.channels > ZOHT_CHANNELS || header.sampleRate == 0 ||
        header.sampleRate > kMaxSampleRate) {
        return nullptr;
    }
    std::unique_ptr<Transfer> transfer = CreateStreamedForCodec(material, stream);
    // The voice is attached before Open. If either step fails, the unique_ptr destroys the
    // transfer, and its destructor calls ResetActiveVoice on the stream.
    if (!transfer || stream.SetActiveVoice(static_cast<const Transfer*>(transfer.get())) != ZOHT_OK) {
        return nullptr;
    }
    return transfer->Open() ? std::move(transfer) : nullptr;
}

}  // namespace QARN::Sd::Driver
