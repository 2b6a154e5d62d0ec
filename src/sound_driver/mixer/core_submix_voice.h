#pragma once

#include <atomic>
#include <mutex>

#include "sound_driver/foundation/memory.h"
#include "sound_driver/mixer/core_voice.h"

namespace QARN::Sd::Driver::Core {

/// A bus of the mixer: sums its inputs, runs its effects and sends the result on.
class CoreSubmixVoice : public ZohtObject<MemoryCategory::Mixer, 16> {
public:
    CoreSubmixVoice(int blockFrames, const SendList& sends, const EffectList& effects);

    int GetNumSends() const { return _targets.Count(); }
    ZohtStatus GetSendInfo(CORESENDINFO& info, int index) const;
    ZohtStatus SetSendVolume(float volume, int index);
    /// How many inputs the last pass had.
    int GetActiveCount() const { return _lastInputCount; }
    /// The peak of each side since the last call.
    StereoPair GetPeakLevels();

    // For the render thread, in this order within a pass.
    void ClearRenderBuffer() { _inputCount = 0; }
    void RenderMix(const float* source, float volume);
    void Render();

protected:
    virtual void SendBlock();

    Array<float, MemoryCategory::Mixer> _block;
    std::array<std::atomic<float>, kMaxSends> _sendVolumes{};

private:
    int BlockFrames() const { return static_cast<int>(_block.size()) / ZOHT_CHANNELS; }
    /// Whether any ran.
    bool RunEffects();
    void NotePeaks(const StereoPair& peaks);

    ShortList<CoreSubmixVoice*, kMaxSends> _targets;
    EffectList _effects;
    int _inputCount = 0;
    std::atomic<int> _lastInputCount = 0;

    std::mutex _peakLock;
    StereoPair _heldPeaks{};
    bool _restartHold = true;
};

/// The last bus. Its one send is the output, and that send's volume is the master volume.
class CoreMasterVoice final : public CoreSubmixVoice {
public:
    CoreMasterVoice(int blockFrames, const EffectList& effects, float volume);

    const float* Block() const { return _block.data(); }

private:
    void SendBlock() override;
};

}  // namespace QARN::Sd::Driver::Core
