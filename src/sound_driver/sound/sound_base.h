#pragma once

#include "sound_driver/banks/bank.h"
#include "sound_driver/mixer/panning.h"

namespace QARN::Sd::Driver {

/// Told when a sound starts and when it has gone, under the driver's lock.
class SoundCallback {
public:
    virtual ~SoundCallback() = default;

    virtual void OnStart(void* userData) = 0;
    virtual void OnEnd(void* userData) = 0;
};

/// What categories, macros and the action queue see of anything that plays. Under the driver's lock.
class SoundBase {
public:
    /// The state as others see it.
    enum class Status { None = 0, Ready = 1, Active = 2, Ended = 3, Suspended = 4 };

    /// How far away the sound is, as the game or the positional layer last said.
    struct Distance {
        float distance = 0.0f;
        float audibleRate = 0.0f;
        float outerRate = 0.0f;
    };

    explicit SoundBase(ZohtHandle handle) : _handle(handle) {}
    virtual ~SoundBase() = default;
    SoundBase(const SoundBase&) = delete;
    SoundBase& operator=(const SoundBase&) = delete;

    virtual void Stop(float fadeSeconds, int curveIndex) = 0;
    /// Stops at once, even during a fade-out and whatever the record says about stopping.
    virtual void Cut() = 0;
    /// Suspensions nest.
    virtual void Suspend(float fadeSeconds, int curveIndex) = 0;
    virtual void Resume(float fadeSeconds, int curveIndex) = 0;

    virtual void SetCategoryVolume(float volume) = 0;
    virtual void SetCategoryPitch(float pitch) = 0;
    virtual void SetMacroVolume(float volume, float seconds) = 0;
    // A value out of range is refused and changes nothing.
    virtual ZohtStatus SetVolume(float volume, float seconds, int curveIndex) = 0;
    virtual ZohtStatus SetPitch(float pitch, float seconds) = 0;
    /// Uses angle, spread and height, each only when it lies in -1..1. The angle turns the short way.
    virtual void SetPanning(const Panning& panning, float seconds) = 0;
    virtual void SetPanSmoothing(bool smooth) = 0;
    virtual void SetVolumeSmoothing(bool smooth) = 0;
    virtual void SetEnableLowpass(bool enable) = 0;
    virtual ZohtStatus SetLowpassValue(float value, float seconds) = 0;
    virtual ZohtStatus SetZeroOne(int slot, float value, float seconds) = 0;
    /// Does nothing for a kind that has no switch.
    virtual void SetSwitchValue(float /*value*/) {}
    /// With `add`, a bus that the sound does not send to takes a free slot.
    virtual ZohtStatus SetSendVolumeTo(int bus, float volume, bool add) = 0;
    virtual ZohtStatus SetSendVolumeMultiplier(int bus, float value, float seconds) = 0;

    /// Whether it plays inside another sound's track, which then stands in for its category.
    virtual bool HasParentTrack() const { return false; }
    virtual bool HasRecord() const = 0;
    virtual const SabFile::ISound& GetSoundInterface() const = 0;
    virtual bool CanPlay() const = 0;
    /// With every fade and the category's share in them.
    virtual float GetVolume() const = 0;
    virtual float GetPitch() const = 0;
    virtual Panning GetPanning() const = 0;
    virtual float GetZeroOne(int slot) const = 0;
    virtual float GetSwitchValue() const { return 0.0f; }
    virtual bool GetEnableLowpass() const = 0;
    virtual float GetLowpassValue() const = 0;

    ZohtHandle GetHandle() const { return _handle; }
    ZohtHandle GetParentBankHandle() const { return _bankHandle; }
    Bank* GetParentBank() const;
    /// kNoSoundId while the record cannot be read.
    SoundId GetID() const;
    Status GetState() const;
    SOUNDPORTTYPES GetPortType() const { return _options.port; }
    bool GetPanSmoothing() const { return _panSmoothing; }
    bool GetVolumeSmoothing() const { return _volumeSmoothing; }
    float GetElapsedTime() const { return _elapsedTime; }
    const Distance& Distances() const { return _distance; }
    Distance& Distances() { return _distance; }
    void SetStartDelay(float seconds) { _startDelay = seconds; }

protected:
    enum class State { None, Ready, WaitingToPlay, WaitingForCategory, WaitingForBank, Playing, Stopping, Ended };
    enum class SuspendState { Running, FadingOut, Suspended };

    /// Asks the play macro, the category and the bank in turn. Sets `go` when all agree; otherwise the sound has
    /// ended, or waits to ask again.
    ZohtStatus PrepareToPlay(bool& go);
    bool IsWaiting() const;
    /// Whether it can still be stopped or be given more to play.
    bool IsAlive() const;

    ZohtHandle _bankHandle = 0;
    SoundOptions _options;
    State _state = State::None;
    SuspendState _suspendState = SuspendState::Running;
    int _suspendCount = 0;
    /// Measures a suspension's fade-out, for sounds that stay silent as long again before they resume.
    DynamicValue _suspendTimer;
    bool _panSmoothing = false;
    bool _volumeSmoothing = false;
    float _elapsedTime = 0.0f;
    float _startDelay = 0.0f;

private:
    ZohtHandle _handle;
    Distance _distance;
};

}  // namespace QARN::Sd::Driver
