#pragma once

#include <cstdlib>
#include <span>
#include <string_view>

#include "sound_driver/control/controllers.h"
#include "sound_driver/files/scramble.h"
#include "sound_driver/mixer/core_audio_out.h"

namespace QARN::Sd::Driver {

/// Called around every update pass, under the driver's lock.
class IUpdateListener {
public:
    virtual ~IUpdateListener() = default;

    virtual void OnBeforeUpdate() = 0;
    virtual void OnAfterUpdate() = 0;
};

/// The driver as a whole: starts and stops every manager, runs their update pass, and finds things by sound ID.
class Zoht {
public:
    /// What the host chooses: see ZohtHostSettings.
    struct HostSettings {
        Core::CoreAudioOut::INIT_PARAM output;
        std::uint32_t randomSeed = 0;
        ScrambleTable scrambleTable = kDefaultScrambleTable;
    };

    /// The defaults are those of zohtInitialize.
    struct INIT_PARAM {
        std::span<const std::uint8_t> configuration;
        HostSettings host;
        Memory::AllocateHook allocate = std::malloc;
        Memory::FreeHook release = std::free;
        IUpdateListener* updateListener = nullptr;
        int maxBanks = 128;
        int bankUpdateGroups = 1;
        int maxVoiceTracks = 64;
        int maxMusics = 32;
        int maxInstruments = 0;
        int maxMusicTracks = 8;
        int maxEvents = 64;
        int actionPoolSize = 1024;
    };

    /// Does nothing when the driver runs already. A start that fails is undone.
    static ZohtStatus Initialize(const INIT_PARAM& param);
    static bool Initialized();
    /// Cuts every sound and destroys every bank first.
    static void Release();

    static bool IsSteppedByHand();
    /// One pass of a driver that is stepped by hand.
    static void Step(float seconds);
    /// Lets the update get on, for a caller that waits for it. The caller must not hold the driver's lock.
    static void AwaitUpdate();

    /// Suspends every sound and the output. Suspensions nest.
    static ZohtStatus Suspend();
    static ZohtStatus Resume();
    static bool IsSuspended();

    static ZohtStatus CreateBank(BankController& bank, FileView bytes, BankCallback* callback, void* userData);
    /// A bank that reads its file as it plays, through `bufferSize` bytes split among `streamCount` rings.
    static ZohtStatus CreateStreamingBankFromPath(BankController& bank, const char* path, std::int32_t bufferSize,
                                                  std::uint8_t streamCount, bool external);
    static ZohtStatus CreateSoundFromID(SoundController& sound, SoundId id, const SoundOptions& options);
    static ZohtStatus GetBankFromSoundID(BankController& bank, SoundId id);
    /// Leaves `sound` as it is when the bank is there but no such sound lives.
    static ZohtStatus GetSoundFromSoundID(SoundController& sound, SoundId id);

    static ZohtStatus SetEffectPreset(int presetIndex, float fadeSeconds);
    static ZohtStatus SetExternalParameter(std::string_view name, float value);
    static ZohtStatus CallEvent(std::string_view name);

    /// `count` gives the array's capacity and receives how many were filled; without an array, how many there are.
    static ZohtStatus GetCategoryInfo(CATEGORYINFO* infos, int& count);
    static ZohtStatus GetEffectPresetInfo(EFFECTPRESETINFO* infos, int& count);
};

}  // namespace QARN::Sd::Driver
