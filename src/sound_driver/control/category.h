#pragma once

#include "sound_driver/files/config_file.h"
#include "sound_driver/foundation/containers.h"
#include "sound_driver/sound/watched.h"

namespace QARN::Sd::Driver {

class SoundBase;

/// A group of sounds with one volume, one pitch, and a limit on how many play at once. Under the driver's lock.
class Category final : public ZohtObject<> {
public:
    enum class Admission {
        Added,
        /// The category is full of sounds that matter more.
        Refused,
        /// Another sound was stopped to make room, which there will be in a later update.
        TryAgain,
    };

    Category(int index, const ConfigFile::Category& record, int layerCount);

    /// Counts this category's sounds against another's limit. Refused when that one has no limit of its own.
    ZohtStatus InitializeRefCategory(Category* limitOwner);
    Admission AddSound(SoundBase& sound);
    void Update(float seconds);

    void Stop(float fadeSeconds);
    /// Suspensions nest, and hold for sounds that start meanwhile too.
    void Suspend(float fadeSeconds);
    void Resume(float fadeSeconds);

    /// Refused for a layer that the configuration does not have.
    ZohtStatus SetVolume(float volume, float seconds, int layer);
    void SetMacroVolume(float volume, float seconds) { _macroVolume.SetTarget(volume, seconds); }
    void SetMasterVolume(float volume) { _masterVolume.Set(volume); }
    /// The product of the layers, the macro volume and the master volume.
    float GetVolume() const;

    void SetPitch(float pitch, float seconds) { _pitch.SetTarget(pitch, seconds); }
    void SetMacroPitch(float pitch, float seconds) { _macroPitch.SetTarget(pitch, seconds); }
    void SetMasterPitch(float pitch) { _masterPitch.Set(pitch); }
    float GetPitch() const { return _pitch.GetValue() * _macroPitch.GetValue() * _masterPitch.Get(); }

    // Remembered for the host; nothing in the driver depends on them.
    void SetFixedVolume(bool first, bool second) { _fixedVolume = {first, second}; }
    void SetFixedPosition(bool first, bool second) { _fixedPosition = {first, second}; }

private:
    FixedList<ZohtHandle>& SoundList() { return _limitOwner->_soundList; }
    void DropEndedSounds();
    /// The sounds that follow this category: not those that only share its limit, nor nested ones.
    template <class Visit>
    void ForEachOwnSound(Visit visit);

    int _index;
    Category* _limitOwner = this;
    FixedList<ZohtHandle> _soundList;

    Array<DynamicValue> _layerVolumes;
    DynamicValue _macroVolume{1.0f};
    Watched<float> _masterVolume{1.0f};
    DynamicValue _pitch{1.0f};
    DynamicValue _macroPitch{1.0f};
    Watched<float> _masterPitch{1.0f};

    int _suspendCount = 0;
    /// What is left of the last suspension's fade.
    float _suspendFade = 0.0f;
    std::array<bool, 2> _fixedVolume{};
    std::array<bool, 2> _fixedPosition{};
};

/// The configuration's categories, and the master volume and pitch over all of them. Under the driver's lock.
class CategoryManager {
public:
    /// Refused without categories, and for one that shares the limit of one that has none.
    static ZohtStatus Initialize(const ConfigFile& config);
    static void Release();
    static void Update(float seconds);

    /// Null for an index that is out of range or unused.
    static Category* GetCategory(int index);
    static void SetMasterVolume(float volume, float seconds);
    static void SetMasterPitch(float pitch, float seconds);
};

}  // namespace QARN::Sd::Driver
