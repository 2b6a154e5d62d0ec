/*
 * Plays queued sample buffers through pitch, a volume ramp, an output matrix and effects into the
 * submix voices it sends to. For each block Render waits out any delay, ReadFrames draws frames
 * from the front buffer, and FinishBuffer moves the queue on. Render holds the voice's lock
 * throughout, so a change from another thread waits for the next block. It also calls
 * GetCurrentSample and the callbacks under that lock, which therefore has to be one that its
 * holder can take again.
 */
#include "sound_driver/mixer/core_source_voice.h"

#include <algorithm>

#include "sound_driver/mixer/core_submix_voice.h"

namespace QARN::Sd::Driver::Core {

CoreSourceVoice::CoreSourceVoice(const SourceFormat& format, ICoreSourceVoiceCallback* callback, const SendList& sends,
                                 const EffectList& effects)
    : _format(format), _callback(callback), _sends(sends), _effects(effects) {}

ZohtStatus CoreSourceVoice::Start() {
    const auto lock = Lock();
    if (_state == State::Destroyed) {
        return ZOHT_REFUSED;
    }
    _state = State::Playing;
    return ZOHT_OK;
}

ZohtStatus CoreSourceVoice::Stop() {
    const auto lock = Lock();
    if (_state == State::Destroyed) {
        return ZOHT_REFUSED;
    }
    // Queue and cursor stay as they are, so Start goes on from the same place.
    _state = State::Stopped;
    return ZOHT_OK;
}

void CoreSourceVoice::Destroy() {
    const auto lock = Lock();
    _state = State::Destroyed;
}

ZohtStatus CoreSourceVoice::QueueBuffer(std::span<const std::uint8_t> bytes, std::size_t context,
                                        std::int64_t startSample) {
    const auto lock = Lock();
    // The bytes are not copied and have to live until OnBufferEnd returns their context. Empty
    // buffers and partial frames are refused because FinishBuffer needs a whole last frame.
    if (_state == State::Destroyed || _queuedCount == kQueueLength || bytes.empty() ||
        bytes.size() % _format.FrameBytes() != 0) {
        return ZOHT_REFUSED;
    }
    _queue[_queuedCount++] = {bytes, startSample, context};
    return ZOHT_OK;
}

int CoreSourceVoice::GetActiveCount() const {
    const auto lock = Lock();
    return _queuedCount;
}

void CoreSourceVoice::SetVolume(float volume) {
    const auto lock = Lock();
    _targetVolume = volume;
    // A voice that is not playing takes the volume at once, so Start does not ramp from an old
    // one.
    if (_state != State::Playing) {
        _currentVolume = volume;
    }
}

float CoreSourceVoice::GetVolume() const {
    const auto lock = Lock();
    return _targetVolume;
}

void CoreSourceVoice::SetPitch(float pitch) {
    const auto lock = Lock();
    _pitch = pitch;
}

void CoreSourceVoice::SetOutputMatrix(const OutputMatrix& matrix) {
    const auto lock = Lock();
    _matrix = matrix;
}

OutputMatrix CoreSourceVoice::GetOutputMatrix() const {
    const auto lock = Lock();
    return _matrix;
}

ZohtStatus CoreSourceVoice::SetSendVolume(float volume, int index) {
    const auto lock = Lock();
    if (!_sends.Has(index)) {
        return ZOHT_REFUSED;
    }
    _sends[index].volume = volume;
    return ZOHT_OK;
}

ZohtStatus CoreSourceVoice::GetSendInfo(CORESENDINFO& info, int index) const {
    const auto lock = Lock();
    if (!_sends.Has(index)) {
        return ZOHT_REFUSED;
    }
    info = _sends[index];
    return ZOHT_OK;
}

void CoreSourceVoice::SetSampleDelay(int samples) {
    const auto lock = Lock();
    // Kept negative and counted up to 0, so that it also serves as the position before the start.
    _sampleDelay = -static_cast<double>(samples);
}

void CoreSourceVoice::SetSampleCallback(int sample) {
    const auto lock = Lock();
    _callbackSample = sample;
}

double CoreSourceVoice::GetCurrentSample() const {
    const auto lock = Lock();
    if (_sampleDelay < 0.0) {
        return _sampleDelay;
    }
    // The cursor is one frame ahead of the buffer: below kOneFrame it lies between the previous
    // buffer's last frame and this one's first. With startSample 1000 and a cursor of 1.5 frames
    // the position is 1000.5.
    return static_cast<double>(_queue[0].startSample - 1) + static_cast<double>(_cursor) / kOneFrame;
}

bool CoreSourceVoice::Render(std::span<float> scratch, int renderRate) {
    const auto lock = Lock();
    // Source frames used for each output frame: 48000 Hz material rendered at 32000 with pitch 1
    // gives 1.5.
    const float rate = static_cast<float>(_format.sampleRate) / static_cast<float>(renderRate) * _pitch;
    if (_state != State::Playing || _queuedCount == 0 || !(rate > 0.0f)) {
        return _state != State::Destroyed;
    }
    const int frames = static_cast<int>(scratch.size()) / ZOHT_CHANNELS;
    RaiseSampleCallback(rate * static_cast<float>(frames));
    const int silent = WaitOutDelay(rate, frames);
    // Leaving here also keeps GainsForRamp from dividing by zero frames.
    if (silent == frames) {
        return true;
    }

    OutputGains gains = GainsForRamp(frames - silent);
    const int end = silent + ReadFrames(rate, frames - silent, gains, scratch.data() + silent * ZOHT_CHANNELS);
    std::fill(scratch.begin(), scratch.begin() + silent * ZOHT_CHANNELS, 0.0f);
    std::fill(scratch.begin() + end * ZOHT_CHANNELS, scratch.end(), 0.0f);
    // A whole ramp lands exactly, so that no rounding is left to sound at a volume of zero.
    _currentVolume = end == frames ? _targetVolume : gains.volume;

    for (ICoreEffect* effect : _effects) {
        if (!effect->IsBypass()) {
            effect->Process({scratch.data(), frames, ZOHT_CHANNELS});
        }
    }
    for (const CORESENDINFO& send : _sends) {
        send.target->RenderMix(scratch.data(), send.volume);
    }
    return true;
}

void CoreSourceVoice::RaiseSampleCallback(float samplesInBlock) {
    if (_callback == nullptr || _callbackSample < 0) {
        return;
    }
    const auto ahead = _callbackSample - static_cast<std::int64_t>(GetCurrentSample());
    // With the point at 1000, the position at 600 and 768 samples in the block, it is 400 ahead
    // and raised now, up to a block early. It is cleared first, so that a new point set by the
    // callback survives.
    if (ahead >= 0 && static_cast<float>(ahead) <= samplesInBlock) {
        _callbackSample = kNoSampleCallback;
        _callback->OnSampleCallback();
    }
}

int CoreSourceVoice::WaitOutDelay(float rate, int frames) {
    int silent = 0;
    for (; silent < frames && _sampleDelay < 0.0; ++silent) {
        // The delay counts source samples: 100 of them at a rate of 1.5 take 67 output frames.
        _sampleDelay += rate;
    }
    return silent;
}

OutputGains CoreSourceVoice::GainsForRamp(int frames) const {
    // Conversion of 16-bit samples to about -1 to 1 is folded into the channel gains.
    const float scale = _format.sampleFormat == SAMPLE_FORMAT_TYPES::Int16 ? 1.0f / 32767.0f : 1.0f;
    OutputGains gains{.volume = _currentVolume,
                      .volumeStep = (_targetVolume - _currentVolume) / static_cast<float>(frames)};
    for (int channel = 0; channel < _format.channels; ++channel) {
        gains.ofChannel[channel] = {_matrix[channel][0] * scale, _matrix[channel][1] * scale};
    }
    return gains;
}

int CoreSourceVoice::ReadFrames(float rate, int frames, OutputGains& gains, float* output) {
    // At least 1, because ReadFromBuffer divides by the step.
    const auto step = std::max<FramePosition>(1, static_cast<FramePosition>(static_cast<double>(rate) * kOneFrame));
    int written = 0;
    while (written < frames && _queuedCount > 0) {
        const int count = ReadFromBuffer(step, frames - written, gains, output + written * ZOHT_CHANNELS);
        // The front buffer is used up. Its end callback may queue another, which this same loop
        // then plays without a gap.
        if (count == 0) {
            FinishBuffer();
        }
        written += count;
    }
    return written;
}

// Writes one run of frames from the first buffer; none when that buffer has no more to give.
int CoreSourceVoice::ReadFromBuffer(FramePosition step, int frames, OutputGains& gains, float* output) {
    const SourceFrames source = CurrentFrames();
    if (_cursor < kOneFrame) {
        gains.WriteFrame(Interpolate(_history, source.Frame(0), _cursor), output);
        _cursor += step;
        return 1;
    }
    const bool direct = step == kOneFrame && _format.sampleFormat == SAMPLE_FORMAT_TYPES::Int16;
    if (direct) {
        // Copying cannot start between two frames, so a fraction left by an earlier pitch is
        // dropped.
        _cursor -= _cursor % kOneFrame;
    }
    // Interpolation needs the frame after, so it leaves the buffer's last frame for the seam.
    const FramePosition position = _cursor - kOneFrame;
    const FramePosition limit = (CurrentFrameCount() - (direct ? 0 : 1)) * kOneFrame;
    if (position >= limit) {
        return 0;
    }
    // Rounded up to take each position before the limit. For 100 frames at a step of 1.5 the limit
    // is 99, so 66 are written and the cursor goes from 1 to 100 frames. FinishBuffer brings it to
    // 0, where the seam gives the last frame.
    const int count = static_cast<int>(std::min<FramePosition>(frames, (limit - position + step - 1) / step));
    if (direct) {
        CopyFrames(source, position / kOneFrame, count, gains, output);
    } else {
        Resample(source, position, step, count, gains, output);
    }
    _cursor += count * step;
    return count;
}

void CoreSourceVoice::FinishBuffer() {
    const std::uint64_t frames = CurrentFrameCount();
    const std::size_t context = _queue[0].context;
    _history = CurrentFrames().Frame(frames - 1);
    _cursor -= frames * kOneFrame;
    // Overwrites the front entry, so its last frame and context are read first. Just one entry
    // moves up, which relies on a queue of no more than two.
    if (--_queuedCount > 0) {
        _queue[0] = _queue[1];
    } else {
        // Makes up for the cursor's step back, so GetCurrentSample holds steady: after 100 frames,
        // start 0 with cursor 100 becomes start 100 with cursor 0, and both give 99.
        _queue[0].startSample += static_cast<std::int64_t>(frames);
    }
    if (_callback != nullptr) {
        _callback->OnBufferEnd(context);
    }
}

SourceFrames CoreSourceVoice::CurrentFrames() const {
    return {_queue[0].bytes.data(), _format.sampleFormat, _format.channels};
}

}  // namespace QARN::Sd::Driver::Core
