/*
 * Builds the transfers for material held in memory, and keeps the unit heap they are placed in.
 * CreateOnMemory checks the header, picks a subclass by codec and runs its Open; a transfer that
 * fails is dropped. Its user then calls Seek, followed by NextBuffer again and again, each call
 * moving the transfer's own read position on. CreateHeap has to come before the first transfer.
 */
#include "sound_driver/mixer/transfer.h"

#include "sound_driver/foundation/unit_heap.h"

#include "sound_driver/codecs/msadpcm.h"
#include "sound_driver/mixer/hca_transfer.h"
#include "sound_driver/mixer/vorbis_transfer.h"

namespace QARN::Sd::Driver {
namespace {

/// Anything faster is a damaged record, and would make a voice decode without end.
constexpr std::uint32_t kMaxSampleRate = 384'000;

/// Hands out the bank's own bytes, all that is left of them at once.
class PcmTransfer final : public Transfer {
public:
    explicit PcmTransfer(const Material& material) : Transfer(material) {}

    bool Seek(std::int64_t sample, bool /*looping*/) override {
        _frame = sample;
        return sample < FrameCount();
    }

    Buffer NextBuffer(bool looping) override {
        // With 1000 frames and a loop over 200..799, LoopLimit is 800: from frame 0 the first
        // buffer holds 800 frames and later ones 600, from 200 on. A position already past the
        // loop plays on to the end of the data, where first equals end and the buffer is empty.
        const bool loopsBack = looping && _frame < LoopLimit();
        const std::int64_t first = _frame;
        const std::int64_t end = loopsBack ? LoopLimit() : FrameCount();
        _frame = loopsBack ? LoopStart() : end;
        return {{_material.Data().Data() + first * FrameBytes(), (end - first) * FrameBytes()}};
    }

private:
    bool Open() override { return LoopFits(FrameCount()); }
    std::int64_t FrameCount() const { return static_cast<std::int64_t>(_material.Data().Size() / FrameBytes()); }

    std::int64_t _frame = 0;
};

/// Decodes, seeks and loops by whole blocks.
class MsAdpcmTransfer final : public Transfer {
public:
    explicit MsAdpcmTransfer(const Material& material)
        : Transfer(material),
          _extra(material.ExtraData().Read<SABMATERIALMSADPCMEXTRADATA>()),
          _blockFrames(msadpcm_get_samplesPerBlock(_extra.blockAlign, Channels())) {}

    bool Seek(std::int64_t sample, bool /*looping*/) override {
        _position = BlockOffset(sample);
        // A whole block has to be left, as a cut-off one cannot be decoded.
        return _position + _extra.blockAlign <= _material.Data().Size();
    }

    Buffer NextBuffer(bool looping) override {
        const FileView data = _material.Data();
        const std::size_t end = looping ? std::min(LoopEndOffset(), data.Size()) : data.Size();
        // The wrap is put off until the call after the loop's last block, so switching looping off
        // before then lets the voice play on past the loop.
        if (looping && _position >= end) {
            _position = BlockOffset(_extra.loopStart);
        }
        // The view is cut at the end, so the decoder cannot run past the loop's last block even
        // when its buffer has room.
        const FileView input = data.First(end).From(_position);
        MsAdpcmContext context{.input = {input.Data(), input.Size()},
                               .output = _buffers.Next(Channels()),
                               .blockAlign = _extra.blockAlign,
                               .channels = Channels()};
        msadpcm_decode(context);
        _position += context.bytesConsumed;
        return {_buffers.Filled(context.bytesProduced)};
    }

private:
    static constexpr int kBufferFrames = 512;

    bool Open() override {
        if (_extra.blockAlign < kMsAdpcmHeaderBytes * Channels()) {
            return false;
        }
        const auto frames = static_cast<std::int64_t>(_material.Data().Size() / _extra.blockAlign) * _blockFrames;
        // The loop stands in both the header and the codec's extra data. NextBuffer goes by the
        // latter, so both ends must lie within the whole blocks counted above.
        return !_material.HasLoop() || (LoopFits(frames) && _extra.loopEnd < frames);
    }

    // Dividing first rounds down to a block: with 128 frames and 140 bytes a block, sample 300
    // gives block 2, at byte 280.
    std::size_t BlockOffset(std::int64_t sample) const { return sample / _blockFrames * _extra.blockAlign; }
    std::size_t LoopEndOffset() const { return BlockOffset(std::int64_t{_extra.loopEnd} + 1); }

    SABMATERIALMSADPCMEXTRADATA _extra;
    int _blockFrames;
    std::size_t _position = 0;
    DecodeBuffers<kBufferFrames> _buffers;
};

std::unique_ptr<Transfer> CreateForCodec(const Transfer::Material& material, const ScrambleTable& scrambleTable) {
    switch (material.Raw().codec) {
        case Codec::Pcm:
            static_assert(
                sizeof(PcmTransfer) <= Transfer::kUnitBytes && sizeof(MsAdpcmTransfer) <= Transfer::kUnitBytes &&
                sizeof(VorbisTransfer) <= Transfer::kUnitBytes && sizeof(HcaTransfer) <= Transfer::kUnitBytes);
            return std::make_unique<PcmTransfer>(material);
        case Codec::MsAdpcm:
            return std::make_unique<MsAdpcmTransfer>(material);
        case Codec::OggVorbis:
            return std::make_unique<VorbisTransfer>(material);
        case Codec::Hca:
            return std::make_unique<HcaTransfer>(material, scrambleTable);
        default:
            return nullptr;
    }
}

UnitHeap transferHeap;

}  // namespace

ZohtStatus Transfer::CreateHeap(int count) {
    return transferHeap.CreateUnitHeap(kUnitBytes, count, MemoryCategory::Codec, alignof(std::max_align_t));
}

void Transfer::DestroyHeap() {
    transferHeap.DestroyUnitHeap();
}

// Being noexcept, it may return null: the constructor is then skipped, and make_unique gives an
// empty pointer.
void* Transfer::operator new(std::size_t size) noexcept {
    return size <= transferHeap.UnitSize() ? transferHeap.Alloc() : nullptr;
}

void Transfer::operator delete(void* unit) noexcept {
    transferHeap.Free(unit);
}

std::unique_ptr<Transfer> Transfer::CreateOnMemory(const Material& material, const ScrambleTable& scrambleTable) {
    const SABMATERIALHEADER& header = material.Raw();
    // Checked before any transfer is built, since constructors and buffer sizes rely on the
    // channel count.
    if (header.channels < 1 || header.channels > ZOHT_CHANNELS || header.sampleRate == 0 ||
        header.sampleRate > kMaxSampleRate) {
        return nullptr;
    }
    std::unique_ptr<Transfer> transfer = CreateForCodec(material, scrambleTable);
    // An operand of a conditional is not moved from by itself, hence the explicit move.
    return transfer && transfer->Open() ? std::move(transfer) : nullptr;
}

}  // namespace QARN::Sd::Driver
