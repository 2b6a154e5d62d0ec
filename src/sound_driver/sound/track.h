#pragma once

#include <optional>

#include "sound_driver/effects/effect.h"
#include "sound_driver/files/sab_file.h"
#include "sound_driver/mixer/panning.h"
#include "sound_driver/sound/oscillator.h"
#include "sound_driver/sound/watched.h"

namespace QARN::Sd::Driver {

class Sound;

/// One playing layer of a sound. Its own commands (track_commands.cpp) shape the values that its sequence gives it;
/// the result goes to its "core", which is a voice or a nested sound. Under the driver's lock.
class Track : public ZohtObject<> {
public:
    enum class State { Ready, Playing, Suspended, Stopping, Ended };

    Track(ZohtHandle handle, const SabFile::Track& record) : _handle(handle), _record(record) {}

    /// Makes the core, `startSeconds` into what it plays.
    virtual ZohtStatus Initialize(const Sound& parent, float startSeconds) = 0;

    ZohtHandle GetHandle() const { return _handle; }
    State GetState() const { return _state; }
    const SABTRACKHEADER& Record() const { return _record.Raw(); }

    ZohtStatus Play(float startSeconds);
    void Stop();
    void Suspend();
    void Resume();
    void Update(float seconds);

    void SetVolume(float volume) { _volume.base.Set(volume); }
    void SetPitch(float pitch) { _pitch.base.Set(pitch); }
    void SetPanning(const Panning& panning);
    void SetEnableLowpass(bool enable) { _lowpassEnabled.Set(enable); }
    void SetLowpassValue(float value) { _lowpassValue.Set(value); }
    void SetMainOutputVolume(float volume) { _mainVolume.Set(volume); }
    void SetAuxSendBuses(const AuxBuses& buses) { _auxBuses.Set(buses); }
    void SetAuxSendVolumes(const AuxVolumes& volumes) { _auxVolumes.Set(volumes); }
    // These go straight to a core that has a use for them.
    virtual void SetEffectParam(int /*slot*/, EFFECT_PARAMETER_TYPES /*parameter*/, float /*value*/) {}
    virtual void SetZeroOne(int /*slot*/, float /*value*/) {}
    virtual void SetSwitchValue(float /*value*/) {}

    float GetVolume() const;
    float GetPitch() const;
    Panning GetPanning() const;

protected:
    virtual bool CoreExist() const = 0;
    virtual ZohtStatus CorePlay(float startPosition) = 0;
    virtual void CoreStop() = 0;
    virtual void CoreSuspend() = 0;
    virtual void CoreResume() = 0;
    virtual void CoreSetVolume(float volume) = 0;
    virtual void CoreSetPitch(float pitch) = 0;
    virtual void CoreSetPanning(const Panning& panning) = 0;
    virtual void CoreEnableLowpass(bool enable) = 0;
    virtual void CoreSetLowpassValue(float value) = 0;
    virtual void CoreSetMainOutputVolume(float volume) = 0;
    virtual void CoreSetAuxSendBus(int slot, int bus) = 0;
    virtual void CoreSetAuxSendVolume(int slot, float volume) = 0;

private:
    /// A value from the sequence, and the three ways in which the commands may bend it.
    struct Shaped {
        explicit Shaped(float neutral) : base(neutral), fade(neutral) {}

        /// Whether the value may have changed.
        bool Update(float seconds);
        float WithRandomOffset(float value) const;

        Watched<float> base;
        DynamicValue fade;
        SABTRACKRANDOMCOMMAND::Mode randomMode = SABTRACKRANDOMCOMMAND::Mode::None;
        float randomValue = 0.0f;
        Oscillator oscillator;
    };

    /// With `caughtUp`, the time is skipped rather than played, and it receives how much of the core that passes.
    void ExecuteCommand(float seconds, float* caughtUp);
    /// Whether the next command may run now.
    bool RunNextCommand(float* caughtUp);
    void RunShapingCommand(TrackOpcode opcode, FileView command);
    void CatchUp(float seconds, float* caughtUp);
    void FollowPath(float seconds);
    void UpdatePanning(float seconds);
    void HandDownRouting();

    ZohtHandle _handle;
    SabFile::Track _record;
    State _state = State::Ready;

    std::size_t _position = 0;
    float _waitTimer = 0.0f;
    bool _commandsEnded = false;
    std::optional<SABTRACKPATHCOMMAND> _path;
    float _pathSeconds = 0.0f;

    Shaped _volume{1.0f};
    Shaped _pitch{1.0f};
    Shaped _angle{0.0f};
    Shaped _spread{1.0f};
    float _height = 0.0f;
    DynamicValue _centre;
    DynamicValue _lowFrequency;
    Watched<bool> _lowpassEnabled;
    Watched<float> _lowpassValue{1.0f};
    Watched<float> _mainVolume{1.0f};
    Watched<AuxBuses> _auxBuses{kNoAuxBuses};
    Watched<AuxVolumes> _auxVolumes{kFullAuxVolumes};
};

}  // namespace QARN::Sd::Driver
