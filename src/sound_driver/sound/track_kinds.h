/*
 * Declares the two kinds of track that can be created, which differ in the core behind them.
 * Callers use them through Track: it drives the sequence of commands and calls the private Core
 * overrides with the results, so the classes here hold no playing state beyond the handle of their
 * core.
 */
#pragma once

#include "sound_driver/sound/track.h"

namespace QARN::Sd::Driver {

class Voice;

/// Plays a material, of its own bank or of another, on a voice.
class MaterialTrack final : public Track {
public:
    using Track::Track;

    ZohtStatus Initialize(const Sound& parent, float startSeconds) override;
    // Effects belong to voices; a sound track leaves the empty version of the base in place.
    void SetEffectParam(int slot, EFFECT_PARAMETER_TYPES parameter, float value) override;

private:
    bool CoreExist() const override;
    ZohtStatus CorePlay(float startPosition) override;
    void CoreStop() override;
    void CoreSuspend() override;
    void CoreResume() override;
    void CoreSetVolume(float volume) override;
    void CoreSetPitch(float pitch) override;
    void CoreSetPanning(const Panning& panning) override;
    void CoreEnableLowpass(bool enable) override;
    void CoreSetLowpassValue(float value) override;
    void CoreSetMainOutputVolume(float volume) override;
    /// A voice's buses are fixed when it is made.
    void CoreSetAuxSendBus(int /*slot*/, int /*bus*/) override {}
    void CoreSetAuxSendVolume(int slot, float volume) override;

    // Null when the voice has ended, so ask again for each use.
    Voice* GetVoice() const;

    // Zero until a voice is made. It is not cleared when the voice ends, so a value other than
    // zero does not prove that the voice exists; CoreExist does.
    ZohtHandle _voice = 0;
};

/// Plays another sound of the same bank.
class SoundTrack final : public Track {
public:
    using Track::Track;

    ZohtStatus Initialize(const Sound& parent, float startSeconds) override;
    // This and the switch value steer a whole sound, so a material track leaves them at the base's
    // empty versions.
    void SetZeroOne(int slot, float value) override;
    void SetSwitchValue(float value) override;

private:
    bool CoreExist() const override;
    ZohtStatus CorePlay(float startPosition) override;
    void CoreStop() override;
    void CoreSuspend() override;
    void CoreResume() override;
    void CoreSetVolume(float volume) override;
    void CoreSetPitch(float pitch) override;
    void CoreSetPanning(const Panning& panning) override;
    void CoreEnableLowpass(bool enable) override;
    void CoreSetLowpassValue(float value) override;
    void CoreSetMainOutputVolume(float volume) override;
    void CoreSetAuxSendBus(int slot, int bus) override;
    void CoreSetAuxSendVolume(int slot, float volume) override;

    Sound* GetSound() const;

    // Zero until Initialize, and like _voice not cleared when the core ends.
    ZohtHandle _sound = 0;
};

}  // namespace QARN::Sd::Driver
