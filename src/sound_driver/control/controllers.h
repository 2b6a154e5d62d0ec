#pragma once

#include <array>
#include <initializer_list>

#include "sound_driver/banks/bank.h"
#include "sound_driver/control/action_manager.h"
#include "sound_driver/mixer/panning.h"

// A controller is a handle or a number, with the operations that a caller may apply to it, from any thread. Changes
// are queued for the update pass. Queries take the driver's lock, and first set their out-values to a default.

namespace QARN::Sd::Driver {

using NameText = std::array<char, ZOHT_NAME_SIZE>;

/// Copies as much of a name as fits, with its terminator.
void CopyName(std::string_view name, std::span<char, ZOHT_NAME_SIZE> text);

/// A sound's record, for callers that place it before it exists.
struct SOUNDPARAMETERS {
    NameText name{};
    SABSOUNDHEADER record;
};

struct BANKPARAMETERS {
    NameText name{};
    int number = -1;
};

class SoundController {
public:
    explicit SoundController(ZohtHandle handle = 0) : _handle(handle) {}

    ZohtHandle GetHandle() const { return _handle; }

    ZohtStatus Play(float fadeSeconds, float startSeconds, int curveIndex = kNoCurve) const;
    ZohtStatus Stop(float fadeSeconds, int curveIndex = kNoCurve) const;
    ZohtStatus Suspend(float fadeSeconds, int curveIndex = kNoCurve) const;
    ZohtStatus Resume(float fadeSeconds, int curveIndex = kNoCurve) const;
    ZohtStatus SetVolume(float volume, float seconds, int curveIndex = kNoCurve) const;
    ZohtStatus SetPitch(float pitch, float seconds) const;
    ZohtStatus SetPanning(const Panning& panning, float seconds) const;
    ZohtStatus SetZeroOne(int slot, float value, float seconds) const;
    ZohtStatus SetSwitchValue(float value) const;
    ZohtStatus SetPanSmoothing(bool smooth) const;
    ZohtStatus SetVolumeSmoothing(bool smooth) const;
    ZohtStatus SetEnableLowpass(bool enable) const;
    ZohtStatus SetLowpassValue(float value, float seconds) const;
    ZohtStatus SetDistance(float distance) const;
    ZohtStatus SetAudibleDistanceRate(float rate) const;
    ZohtStatus SetOuterDistanceRate(float rate) const;
    // Positional objects only.
    ZohtStatus SetPosition(float x, float y, float z) const;
    ZohtStatus MovePosition(float x, float y, float z) const;
    ZohtStatus AddPosition(float x, float y, float z, bool flag) const;

    ZohtSoundState GetState() const;
    ZohtHandle GetParentBankHandle() const;
    ZohtStatus GetPlayLength(float& seconds) const;
    ZohtStatus GetElapsedTime(float& seconds) const;
    ZohtStatus GetVolume(float& volume) const;
    ZohtStatus GetPitch(float& pitch) const;
    ZohtStatus GetPanning(Panning& panning) const;
    ZohtStatus GetZeroOne(int slot, float& value) const;
    ZohtStatus GetSwitchValue(float& value) const;
    ZohtStatus GetPanSmoothing(bool& smooth) const;
    ZohtStatus GetVolumeSmoothing(bool& smooth) const;
    ZohtStatus GetEnableLowpass(bool& enabled) const;
    ZohtStatus GetLowpassValue(float& value) const;
    ZohtStatus GetDistance(float& distance) const;

private:
    using Kinds = std::initializer_list<HandleKind>;

    /// Whether there is a handle, and of one of these kinds.
    ZohtStatus Check(Kinds kinds) const;
    ZohtStatus Queue(Kinds kinds, ACTION action) const;
    template <class T, class Read>
    ZohtStatus Query(Kinds kinds, T& result, T fallback, Read read) const;

    ZohtHandle _handle;
};

class BankController {
public:
    explicit BankController(ZohtHandle handle = 0) : _handle(handle) {}

    ZohtHandle GetHandle() const { return _handle; }

    ZohtStatus CreateSound(SoundController& sound, int indexOrNumber, const SoundOptions& options) const;
    /// Asks the bank to finish and, unless `withoutWaiting`, returns only when it has gone.
    void Destroy(bool withoutWaiting) const;
    ZohtStatus StopSounds(float fadeSeconds) const;

    bool IsValid() const;
    bool IsReady() const;
    Bank::DataType GetDataType() const;
    /// How many sounds and voices keep the bank alive.
    int GetRefSoundCount() const;
    ZohtStatus GetNumSounds(int& count) const;
    ZohtStatus GetSoundParameters(SOUNDPARAMETERS& parameters, int indexOrNumber) const;
    ZohtStatus GetParameters(BANKPARAMETERS& parameters) const;

private:
    template <class Read>
    ZohtStatus ReadFile(Read read) const;

    ZohtHandle _handle;
};

/// The index is not checked: an action for a category that does not exist does nothing.
class CategoryController {
public:
    explicit CategoryController(int index = -1) : _index(index) {}

    ZohtStatus Stop(float fadeSeconds) const;
    ZohtStatus Suspend(float fadeSeconds) const;
    ZohtStatus Resume(float fadeSeconds) const;
    ZohtStatus SetVolume(float volume, float seconds, int layer) const;
    ZohtStatus SetPitch(float pitch, float seconds) const;
    ZohtStatus SetFixedVolume(bool first, bool second) const;
    ZohtStatus SetFixedPosition(bool first, bool second) const;

private:
    ZohtStatus Queue(ACTION action) const;

    int _index;
};

/// Its handle has the bus in bits 16 to 31, and the slot below.
class EffectController {
public:
    explicit EffectController(ZohtHandle handle) : _handle(handle) {}

    ZohtHandle GetHandle() const { return _handle; }

    ZohtStatus GetParameter(float& value, int parameter) const;
    ZohtStatus GetAnalysisResult(float* left, float* right) const;
    ZohtStatus SetParameter(int parameter, float value, float seconds) const;
    ZohtStatus ResetParameters(float seconds) const;
    ZohtStatus SetBypass(bool bypass) const;

private:
    int Bus() const { return static_cast<std::uint16_t>(_handle >> 16); }
    int Slot() const { return static_cast<std::uint16_t>(_handle); }
    ZohtStatus Queue(ACTION action) const;

    ZohtHandle _handle;
};

class BusController {
public:
    explicit BusController(int index = -1) : _index(index) {}

    EffectController GetEffectController(int slot) const;

private:
    int _index;
};

}  // namespace QARN::Sd::Driver
