#pragma once

#include <mutex>
#include <span>

#include "sound_driver/foundation/memory.h"
#include "sound_driver/mixer/mix_kernels.h"

namespace QARN::Sd::Driver::Core {

/// The owner of a source voice. Both calls come from the render thread, under the voice's callback lock.
class ICoreSourceVoiceCallback {
public:
    virtual ~ICoreSourceVoiceCallback() = default;

    /// A buffer has been played. This is the moment to queue the next.
    virtual void OnBufferEnd(std::size_t context) = 0;
    /// The sample given to SetSampleCallback lies in the block about to be rendered.
    virtual void OnSampleCallback() = 0;
};

struct SourceFormat {
    int sampleRate = 0;
    int channels = 0;
    SAMPLE_FORMAT_TYPES sampleFormat = SAMPLE_FORMAT_TYPES::None;

    std::size_t FrameBytes() const { return static_cast<std::size_t>(channels) * BytesPerSample(sampleFormat); }
};

/// Each source channel's gain on the left and on the right.
using OutputMatrix = std::array<StereoPair, 2>;

/// An input of the mixer: resamples up to two queued buffers, pans them, runs its effects and adds to its buses.
///
/// One lock, the callback lock, guards all of it and is held for the whole of Render. So once Destroy has returned,
/// the render thread touches neither the owner, nor its effects, nor the queued bytes. An owner with a lock of its own
/// takes this one first.
class CoreSourceVoice final : public ZohtObject<MemoryCategory::Mixer, 16> {
public:
    static constexpr int kQueueLength = 2;

    CoreSourceVoice(const SourceFormat& format, ICoreSourceVoiceCallback* callback, const SendList& sends,
                    const EffectList& effects);

    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(_callbackLock); }

    /// Refused once the voice is destroyed: a pass may already be freeing it.
    ZohtStatus Start();
    /// Keeps the queue, so that Start goes on from the same place. Refused once the voice is destroyed.
    ZohtStatus Stop();
    /// Gives the voice up; the next render pass frees it. It must not be used afterwards.
    void Destroy();

    /// The bytes are not copied, and must stay as they are until OnBufferEnd hands `context` back. Refused when the
    /// queue is full, the bytes are not whole frames or the voice is destroyed.
    ZohtStatus QueueBuffer(std::span<const std::uint8_t> bytes, std::size_t context, std::int64_t startSample);
    /// How many buffers are queued.
    int GetActiveCount() const;

    /// While the voice plays, the change is spread over one block.
    void SetVolume(float volume);
    float GetVolume() const;
    void SetPitch(float pitch);
    void SetOutputMatrix(const OutputMatrix& matrix);
    OutputMatrix GetOutputMatrix() const;
    ZohtStatus SetSendVolume(float volume, int index);
    ZohtStatus GetSendInfo(CORESENDINFO& info, int index) const;
    int GetNumSends() const { return _sends.Count(); }
    const SourceFormat& Format() const { return _format; }

    /// Waits this many source samples before playing.
    void SetSampleDelay(int samples);
    void SetSampleCallback(int sample);
    /// The source sample about to be played; while the voice waits, minus what is left of the delay.
    double GetCurrentSample() const;

    /// Renders one block through `scratch` into the voice's buses. False once the voice is destroyed.
    bool Render(std::span<float> scratch, int renderRate);

private:
    enum class State { Stopped, Playing, Destroyed };

    struct QueuedBuffer {
        std::span<const std::uint8_t> bytes;
        std::int64_t startSample = 0;
        std::size_t context = 0;
    };

    static constexpr int kNoSampleCallback = -1;

    void RaiseSampleCallback(float samplesInBlock);
    int WaitOutDelay(float rate, int frames);
    OutputGains GainsForRamp(int frames) const;
    int ReadFrames(float rate, int frames, OutputGains& gains, float* output);
    int ReadFromBuffer(FramePosition step, int frames, OutputGains& gains, float* output);
    void FinishBuffer();
    SourceFrames CurrentFrames() const;
    std::uint64_t CurrentFrameCount() const { return _queue[0].bytes.size() / _format.FrameBytes(); }

    mutable std::recursive_mutex _callbackLock;
    State _state = State::Stopped;
    SourceFormat _format;
    ICoreSourceVoiceCallback* _callback;
    SendList _sends;
    EffectList _effects;

    std::array<QueuedBuffer, kQueueLength> _queue{};
    int _queuedCount = 0;
    /// Where the next output frame is taken. It counts from the frame before the first buffer, which is `_history`.
    FramePosition _cursor = kOneFrame;
    StereoPair _history{};

    float _targetVolume = 1.0f;
    float _currentVolume = 1.0f;
    float _pitch = 1.0f;
    OutputMatrix _matrix{};
    /// Negative while the voice waits.
    double _sampleDelay = 0.0;
    int _callbackSample = kNoSampleCallback;
};

}  // namespace QARN::Sd::Driver::Core
