#pragma once

#include <cstdint>

namespace engine {

/// The system's sound output. It pulls interleaved 16-bit samples from a callback, on a thread of its own.
class AudioDevice {
public:
    using Callback = void (*)(std::int16_t* samples, std::int32_t frames);

    struct Format {
        int sampleRate = 0;
        int channels = 0;
        int bufferFrames = 0;
    };

    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the default device, paused; the system converts to whatever it really plays. False when there is none.
    [[nodiscard]] bool Open(const Format& format, Callback callback);

    /// After pausing or closing has returned, the callback is not running.
    void SetPaused(bool paused) const;
    void Close();

private:
    static void Fill(void* self, std::uint8_t* bytes, int size);

    std::uint32_t _id = 0;
    int _channels = 0;
    Callback _callback = nullptr;
};

}  // namespace engine
