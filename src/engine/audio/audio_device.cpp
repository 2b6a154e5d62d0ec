/*
 * Opens one SDL output device and passes its requests for sound on to a plain callback. SDL's
 * audio thread enters through Fill, which finds the object by the userdata pointer that Open
 * handed over.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

namespace engine {

bool AudioDevice::Open(const Format& format, Callback callback) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // Set before the device opens, as Fill reads both on the audio thread.
    _channels = format.channels;
    _callback = callback;
    const SDL_AudioSpec wanted{.freq = format.sampleRate,
                               .format = AUDIO_S16SYS,
                               .channels = static_cast<Uint8>(format.channels),
                               .samples = static_cast<Uint16>(format.bufferFrames),
                               .callback = Fill,
                               .userdata = this};
    _id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (_id == 0) {
        // Balances the SDL_InitSubSystem above, since Close skips an id of 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return _id != 0;
}

void AudioDevice::SetPaused(bool paused) const {
    if (_id != 0) {
        SDL_PauseAudioDevice(_id, paused ? 1 : 0);
    }
}

void AudioDevice::Close() {
    if (_id != 0) {
        SDL_CloseAudioDevice(_id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _id = 0;
    }
}

void AudioDevice::Fill(void* self, std::uint8_t* bytes, int size) {
    const auto& device = *static_cast<const AudioDevice*>(self);
    // With 2 channels, 2048 bytes are 1024 samples, so 512 frames.
    device._callback(reinterpret_cast<std::int16_t*>(bytes),
                     size / static_cast<int>(sizeof(std::int16_t)) / device._channels);
}

}  // namespace engine
