#pragma once

#include "sound_driver/codecs/hca.h"
#include "sound_driver/files/scramble.h"
#include "sound_driver/mixer/transfer.h"

namespace QARN::Sd::Driver {

/// Decodes an HCA material, a subframe of 128 samples at a time, into float buffers. The material lies whole in memory,
/// or comes frame by frame out of a streaming bank's ring, whose reader has already restored scrambled bytes.
class HcaTransfer final : public Transfer {
public:
    HcaTransfer(const Material& material, const ScrambleTable& scrambleTable,
                StreamingBank::AudioStream* stream = nullptr);
    ~HcaTransfer() override;

    Core::SAMPLE_FORMAT_TYPES SampleFormat() const override { return Core::SAMPLE_FORMAT_TYPES::Float; }
    bool Seek(std::int64_t sample, bool looping) override;
    std::int64_t StartSample(std::int64_t requested) const override;
    Buffer NextBuffer(bool looping) override;
    HCADecoder* MixerDecoder() const override { return _extra.mixerFlag != 0 ? _decoder : nullptr; }
    bool FeedMixer(bool looping) override;
    ZohtStatus SetStreamLoop(bool enable) override;

private:
    bool Open() override;
    /// At the end of the decode region: begins the loop again, or goes on past it. False at the end of the data.
    bool NextRegion(bool looping);
    enum class Feed { Fed, Late, Ended };
    /// Ended when no frame is left, or none can be found in what is; Late while a stream has not read the next one.
    Feed FeedFrame();
    Feed FeedStreamedFrame();

    const ScrambleTable& _scrambleTable;
    StreamingBank::AudioStream* _stream;
    SABMATERIALHCAEXTRADATA _extra;
    Array<std::uint8_t, MemoryCategory::Codec> _workArea;
    HCADecoder* _decoder = nullptr;
    HCAHeader _header;
    bool _initialised = false;
    std::size_t _dataPosition = 0;
    /// Whether the region runs to the loop's end; a region that ran on past it ends the data.
    bool _regionEndsAtLoop = false;
    bool _mixerDataEnded = false;
    Array<std::uint8_t, MemoryCategory::Codec> _frame;
    std::array<std::array<float, kHcaBands>, 2> _planar{};
    std::array<std::array<float, kHcaBands * ZOHT_CHANNELS>, 2> _buffers{};
    int _bufferIndex = 0;
};

}  // namespace QARN::Sd::Driver
