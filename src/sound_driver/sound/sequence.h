#pragma once

#include <optional>
#include <string_view>

#include "sound_driver/files/sab_file.h"
#include "sound_driver/foundation/memory.h"
#include "sound_driver/mixer/panning.h"
#include "sound_driver/sound/watched.h"

namespace QARN::Sd::Driver {

class Sound;
class Track;

/// The timeline of one part of a sound. Its commands (sequence_commands.cpp) key on one track at a time; it gives
/// that track the sound's parameters, shaped by the record's zero-one curves. Under the driver's lock.
class Sequence final : public ZohtObject<> {
public:
    enum class State { Ready, Playing, Stopping, Ended, Suspended };

    Sequence(ZohtHandle handle, ZohtHandle parentSound, const SabFile::Sequence& record)
        : _handle(handle), _parentSound(parentSound), _record(record) {}

    ZohtHandle GetHandle() const { return _handle; }
    State GetState() const { return _state; }
    Sound* GetParentSound() const;
    const SabFile::Sequence& Record() const { return _record; }

    ZohtStatus Play(float startOffset, float startDelay);
    void Stop();
    /// Lets every loop finish the pass that it is in.
    void LoopRelease() { _loop.released = true; }
    void Suspend();
    void Resume();
    void Update(float seconds);

    void SetVolume(float volume) { _volume.Edit().fromSound = volume; }
    void SetPitch(float pitch) { _pitch.Edit().fromSound = pitch; }
    void SetPanning(const Panning& panning) { _panning.Set(panning); }
    void SetEnableLowpass(bool enable) { _lowpassEnabled.Edit().fromSound = enable; }
    void SetLowpassValue(float value) { _lowpassValue.Edit().fromSound = value; }
    void SetMainOutputVolume(float volume) { _mainVolume.Set(volume); }
    void SetAuxSendBuses(const AuxBuses& buses) { _auxBuses.Set(buses); }
    void SetAuxSendVolumes(const AuxVolumes& volumes) { _auxVolumes.Edit().fromSound = volumes; }
    void SetZeroOne(int slot, float value);

    /// One of the sound's own four, or else the environment's.
    std::optional<float> GetExternalParameter(std::string_view name) const;

private:
    template <class T>
    struct Pair {
        T fromSound;
        T fromCurves;
    };

    struct Loop {
        static constexpr int kEndless = -1;

        std::size_t start = 0;
        int counter = 0;
        bool running = false;
        bool released = false;
    };

    struct KeyOn {
        std::optional<SABSEQUENCEKEYONCOMMAND> command;
        float secondsSince = 0.0f;
        bool requested = false;
        /// No voice was free, so it is tried again in every update.
        bool retry = false;
        /// A volume curve is at zero, and the track was given up until it rises.
        bool muted = false;
    };

    /// `seeking` skips ahead to the start offset, passing over what waits for chance or for the game.
    void ExecuteCommand(float seconds, bool seeking);
    /// Each of these returns whether the next command may run now.
    bool RunNextCommand(bool seeking);
    bool Wait(std::int64_t milliseconds);
    bool WaitForParameter(FileView command);
    void StartLoop(const SABSEQUENCELOOPCOMMAND& command, std::size_t position);

    std::optional<float> Evaluate(const AudioBinaryFile::ZeroOne& curve) const;
    void ApplyCurves();
    void ApplyCurveVolume(float volume, bool mutesAtZero);
    void ApplyEffectCurves(Track& track) const;
    void HandDownChanges(Track* track);
    void CoreKeyon();
    bool MayEnd() const;

    Track* GetTrack() const;
    void StopTrack() const;
    float Volume() const { return _volume.Get().fromSound * _volume.Get().fromCurves; }
    float Pitch() const { return _pitch.Get().fromSound * _pitch.Get().fromCurves; }
    bool LowpassEnabled() const { return _lowpassEnabled.Get().fromSound || _lowpassEnabled.Get().fromCurves; }
    float LowpassValue() const;

    ZohtHandle _handle;
    ZohtHandle _parentSound;
    ZohtHandle _track = 0;
    SabFile::Sequence _record;
    State _state = State::Ready;

    std::size_t _position = 0;
    float _waitTimer = 0.0f;
    bool _commandsEnded = false;
    /// Set until the first commands have run.
    std::optional<float> _startOffset;
    float _startDelay = 0.0f;
    Loop _loop;
    KeyOn _keyOn;

    Watched<Pair<float>> _volume{{1.0f, 1.0f}};
    Watched<Pair<float>> _pitch{{1.0f, 1.0f}};
    Watched<Pair<float>> _lowpassValue{{1.0f, 1.0f}};
    Watched<Pair<bool>> _lowpassEnabled;
    Watched<Panning> _panning;
    Watched<float> _mainVolume{1.0f};
    Watched<AuxBuses> _auxBuses{kNoAuxBuses};
    Watched<Pair<AuxVolumes>> _auxVolumes{{kFullAuxVolumes, kFullAuxVolumes}};
    std::array<float, kZeroOneSlots> _zeroOnes{};
};

/// Owns every sequence. Under the driver's lock.
class SequenceManager {
public:
    static ZohtStatus Initialize(int sequenceCount);
    static void Release();
    static void Update(float seconds);

    /// Null without a record, or when the pool is full.
    static Sequence* CreateSequence(ZohtHandle parentSound, const SabFile::Sequence& record);
    static Sequence* GetSequence(ZohtHandle handle);
};

}  // namespace QARN::Sd::Driver
