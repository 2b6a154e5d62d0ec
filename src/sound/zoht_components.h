#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "sound_driver/include/zoht.h"

// Scene components that use the sound driver without the audio manager: one starts and ends the driver, one makes its
// object the listener of positional sound, and a sound player owns one bank and one sound, with a music piece and a
// positional sound that follows its object as its two kinds. Developer tools carry them; the game's own play goes
// through the audio manager.

namespace ember {

/// Starts the driver on waking and ends it on destruction.
class ZohtSystem final : public engine::Behaviour {
public:
    static constexpr std::int32_t kDefaultMaxBanks = 128;

    /// `configFile` names a text resource holding the driver's configuration; empty leaves the driver off.
    explicit ZohtSystem(std::string configFile = {}, std::int32_t maxBanks = kDefaultMaxBanks, bool initFlag = false)
        : configFile(std::move(configFile)), maxBanks(maxBanks), initFlag(initFlag) {}

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    static bool IsActive() { return zohtIsActive(); }
    static bool IsSuspended() { return zohtIsSuspended(); }

    std::string configFile;
    std::int32_t maxBanks;
    bool initFlag;
};

/// Makes its object the listener of the positional layer, which it starts.
class ZohtListener final : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

/// Where a sound player's bank comes from.
enum class ZohtLoadMode : std::int32_t {
    /// The text resource in `zohtSoundFile`, from memory.
    OnMemory = 0,
    /// Streamed from `streamingFilePath` below the streaming folder.
    StreamingAssets = 1,
    /// Streamed from `streamingFilePath` as it stands, a file anywhere that can be read.
    ExternalStorage = 2
};

/// Owns one bank, made on waking and destroyed with the component, and the latest sound made from it.
class ZohtSoundPlayer : public engine::Behaviour {
public:
    /// 32 KiB of stream for each part.
    static constexpr std::int32_t kStreamBytesPerPart = 32768;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// How many parts the stream buffer is split into.
    virtual std::int32_t StreamSplitCount() const { return 1; }
    /// Makes a new sound from the bank and plays it; the sound before goes on until it ends.
    virtual void Play(float fadeSeconds, float startSeconds);
    virtual float ElapsedTime() const;

    void Load();
    void Unload();
    void Stop(float seconds) const { zohtSoundStop(soundHandle, seconds); }
    void Suspend(float seconds) const { zohtSoundSuspend(soundHandle, seconds); }
    void Resume(float seconds) const { zohtSoundResume(soundHandle, seconds); }
    void SetVolume(float volume, float seconds) const { zohtSoundSetVolume(soundHandle, volume, seconds); }
    void SetPitch(float pitch, float seconds) const { zohtSoundSetPitch(soundHandle, pitch, seconds); }
    void SetPanning(float pan, float seconds) const { zohtSoundSetPanning(soundHandle, pan, seconds); }
    void SetZeroOne(int slot, float value, float seconds) const {
        zohtSoundSetZeroOne(soundHandle, slot, value, seconds);
    }
    void SetLowpassValue(float value, float seconds) const { zohtSoundSetLowpassValue(soundHandle, value, seconds); }
    void SetPanSmoothing(bool smooth) const { zohtSoundSetPanSmoothing(soundHandle, smooth); }
    void SetVolumeSmoothing(bool smooth) const { zohtSoundSetVolumeSmoothing(soundHandle, smooth); }
    void SetEnableLowpass(bool enable) const { zohtSoundSetEnableLowpass(soundHandle, enable); }
    void SetSwitchValue(float value) const { zohtSoundSetSwitchValue(soundHandle, value); }

    bool IsPlaying() const { return soundHandle != 0 && zohtSoundGetState(soundHandle) == ZOHT_SOUND_PLAYING; }
    std::int32_t State() const { return zohtSoundGetState(soundHandle); }
    float Volume() const;
    float Pitch() const;
    float SwitchValue() const;
    float PlayLength() const;

    /// The path that a streaming mode reads; empty for the memory mode.
    std::string StreamPath() const;
    static bool FileExists(const std::string& path);

    std::string zohtSoundFile;
    std::string streamingFilePath;
    std::int32_t soundNumber = 0;
    bool playOnStart = false;
    ZohtLoadMode loadMode = ZohtLoadMode::OnMemory;
    ZohtHandle bankHandle = 0;
    ZohtHandle soundHandle = 0;

private:
    /// The bank's bytes in the memory mode, which must outlive the bank.
    std::vector<std::uint8_t> _bankBuffer;
};

/// A piece of interactive music, steered by section and mode.
class ZohtMusic final : public ZohtSoundPlayer {
public:
    /// What a name query answers when the driver does not know the music.
    static constexpr const char* kNoName = "(none)";

    std::int32_t StreamSplitCount() const override { return streamSplitCount; }
    float ElapsedTime() const override { return GetPlaySec(); }

    void PlayFrom(int section, int mode, float fadeSeconds, float startSeconds);
    /// The first argument is the section, the music's own call takes it fourth.
    void PlayFromTiming(int section, int bar, int beat, int unit, int mode, float fadeSeconds);
    void SetNextSection(int section) const { zohtMusicSetNextSection(soundHandle, section); }
    void SetNextSection(const std::string& section) const {
        zohtMusicSetNextSectionByName(soundHandle, section.c_str());
    }
    void SetNextSectionAndTiming(int section, int bar, int beat, int unit, int playEffect, float offset,
                                 float fade) const {
        zohtMusicSetNextSectionAndTiming(soundHandle, section, bar, beat, unit, playEffect, offset, fade);
    }
    void JumpTo(int section, int bar, int beat, int unit) const {
        zohtMusicJumpTo(soundHandle, section, bar, beat, unit);
    }
    void SetNextSectionAndTiming(const std::string& section, int bar, int beat, int unit, int playEffect, float offset,
                                 float fade) const {
        zohtMusicSetNextSectionAndTimingByName(soundHandle, section.c_str(), bar, beat, unit, playEffect, offset, fade);
    }
    void SyncTo(int section, float fade) const { zohtMusicSyncTo(soundHandle, section, fade); }
    void SyncTo(const std::string& section, float fade) const {
        zohtMusicSyncToByName(soundHandle, section.c_str(), fade);
    }
    void SetMode(int mode) const { zohtMusicSetMode(soundHandle, mode); }
    void SetMode(const std::string& mode) const { zohtMusicSetModeByName(soundHandle, mode.c_str()); }
    void BlendMode(int mode, float amount, float seconds) const {
        zohtMusicBlendMode(soundHandle, mode, amount, seconds);
    }
    void BlendMode(const std::string& mode, float amount, float seconds) const {
        zohtMusicBlendModeByName(soundHandle, mode.c_str(), amount, seconds);
    }
    void SetLayerVolume(int layer, float volume, float seconds) const {
        zohtMusicSetLayerVolume(soundHandle, layer, volume, seconds);
    }
    void SetNextMusic(const ZohtMusic& next, int section, int mode) const {
        zohtMusicSetNextMusic(soundHandle, next.soundHandle, section, mode);
    }

    float GetPlaySec() const { return zohtMusicGetPlaySec(soundHandle); }
    float GetTransitionPlaySec() const { return zohtMusicGetTransitionPlaySec(soundHandle); }
    float GetMusicalTime() const { return zohtMusicGetMusicalTime(soundHandle); }
    ZohtMusicTiming GetJust() const { return zohtMusicGetJust(soundHandle); }
    ZohtMusicTiming GetNear() const { return zohtMusicGetNear(soundHandle); }
    int GetUnitPerBeat() const { return zohtMusicGetUnitPerBeat(soundHandle); }
    int GetUnitPerBar() const { return zohtMusicGetUnitPerBar(soundHandle); }
    float GetTempo() const { return zohtMusicGetTempo(soundHandle); }
    int GetTransitionState() const { return zohtMusicGetTransitionState(soundHandle); }
    int GetModeState() const { return zohtMusicGetModeState(soundHandle); }
    int GetSectionIndex() const { return zohtMusicGetSectionIndex(soundHandle); }
    int GetNextSectionIndex() const { return zohtMusicGetNextSectionIndex(soundHandle); }
    int GetModeIndex() const { return zohtMusicGetModeIndex(soundHandle); }
    int GetNumSections() const { return zohtGetNumSections(soundHandle); }
    int GetNumModes() const { return zohtGetNumModes(soundHandle); }
    int GetNumLayers() const { return zohtGetNumLayers(soundHandle); }
    std::string GetSectionName(int index) const;
    std::string GetModeName(int index) const;

    /// The number of parts of the stream buffer: the layers of a section twice, for the cross-fade at a change.
    std::int32_t streamSplitCount = 2;
};

/// A sound that sounds from its object's place and follows it.
class ZohtSoundObject3D final : public ZohtSoundPlayer {
public:
    void Play(float fadeSeconds, float startSeconds) override;
    void Update() override;
};

}  // namespace ember
