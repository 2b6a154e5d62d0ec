#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sound_driver/include/zoht.h"

namespace ember {

/// A bank file in memory. The driver plays from these bytes for as long as a bank stands on them.
using BankBytes = std::shared_ptr<std::vector<std::uint8_t>>;

/// Reads the bank of a full name. Null, and reported once, when there is none or the name leaves the resources.
BankBytes LoadBankBytes(const std::string& fullName);

/// One requested sound: a bank of its own, and the driver's sound made from that bank.
class SoundPlayer {
public:
    enum class State { Requested = 0, Playing = 1, Stopping = 2, Finished = 3, Unloading = 4 };

    explicit SoundPlayer(std::string fullName);
    /// Makes an unloaded player a fresh one for another sound, keeping the room of its name.
    void Reuse(std::string_view fullName);

    /// Reads the bank named by the player, unless it was given a preloaded one.
    void Load();
    void LoadFromBuffer(BankBytes bytes);
    /// Starts the bank's first sound at `volume`, unless it runs already.
    void Play(float volume);
    void Unload();

    /// Fades out; 0 cuts the sound. Does nothing while a fade-out runs.
    void Stop(int milliseconds);
    void Suspend() const;
    void Resume() const;

    /// Moves the running sound. A pan given to KeepPan overrides this on the next update.
    void SetPan(float pan, float seconds) const;
    /// The pan that the pool applies when the sound starts and on every update.
    void KeepPan(float pan) { _pan = pan; }
    std::optional<float> KeptPan() const { return _pan; }

    /// SetVolume and SetPitch glide over one second.
    void SetVolume(float volume) const;
    void SetVolumeOverTime(float volume, float seconds) const;
    void SetPitch(float pitch) const;
    void SetPitchOverTime(float pitch, float seconds) const;

    /// Whether the driver still has the sound.
    bool IsPlaying() const;
    /// What the driver says of the sound: a ZohtSoundState.
    int GetState() const;
    /// False before the sound starts and after it was cut.
    bool HasSound() const { return _soundHandle != 0; }

    /// The full name, path prefix included.
    const std::string& Name() const { return _name; }
    State Stage() const { return _state; }
    void SetStage(State state) { _state = state; }

private:
    void CreateBank();

    std::string _name;
    BankBytes _bankBuffer;
    ZohtHandle _bankHandle = 0;
    ZohtHandle _soundHandle = 0;
    /// False when the bytes come from the pool's preloaded banks.
    bool _ownsBuffer = true;
    State _state = State::Requested;
    std::optional<float> _pan;
};

}  // namespace ember
