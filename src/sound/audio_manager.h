#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sound/sound_cues.h"
#include "sound/sound_names.h"

namespace ember {

class SoundPlayer;
class SoundPlayerPool;

/// The game's one door to music and sound effects. Main thread only.
///
/// A request adds a player to one of two pools, and the next Update starts it. A sound that has no
/// bank is silent. Before Initialize every call is harmless and plays nothing.
class AudioManager {
public:
    /// Starts the driver and makes the pools. If the driver cannot start, the game runs silent.
    static void Initialize();
    static void Release();
    /// Once a frame.
    static void Update();

    /// Keeps a bank's bytes in memory, so that playing it reads no file.
    static void PreloadBgm(std::string_view name);
    static void PreloadSe(std::string_view name);
    /// The same for an effect that the game may lack; false, and nothing reported, when it ships no such sound.
    static bool PreloadShippedSe(std::string_view name);
    /// Lets a preloaded effect's bytes go; players that still hold them keep them.
    static void ForgetPreloadedSe(std::string_view name);

    // Names ---------------------------------------------------------------------------------------

    /// The sound name of a numbered effect; empty for a category other than 0 to 2.
    static std::string MakeSoundName(int category, int number);
    static std::string MakeSoundName(SoundCategory category, int number);
    static std::string MakeSoundName(SoundCue cue);
    /// The sound name of a numbered piece of music.
    static std::string FormatBgmNumber(int number);

    // Sound effects. One name starts at most once a frame; a refused request gives null. ----------

    static std::shared_ptr<SoundPlayer> PlaySe(std::string_view name);
    static std::shared_ptr<SoundPlayer> PlaySe(SoundCue cue);
    /// `pan` is an angle in half-turns: -0.5 left, 0 in front, 0.5 right.
    static std::shared_ptr<SoundPlayer> PlaySeWithPan(std::string_view name, float pan);
    static std::shared_ptr<SoundPlayer> PlaySeAtScreenX(std::string_view name, float x);
    /// Moves the sound from one screen position to another over `frames`.
    static std::shared_ptr<SoundPlayer> PlaySePanSweep(std::string_view name, int frames, float startX, float endX);
    /// The pan of a position on the 960-pixel virtual screen.
    static float PanAtScreenX(float x);

    // These take full names: see SoundNames::SeFullName.
    static bool WasSeStarted(std::string_view fullName);
    static void StopSe(std::string_view fullName);
    static void StopFirstSe(std::string_view fullName);
    static void StopSeExcept(std::string_view fullName);

    /// Spares the effects that were requested in this frame.
    static void StopAllSe();
    static void SetSeVolume(float volume);

    // Music. A new piece replaces the one that plays; that piece itself is not restarted. ---------

    static std::shared_ptr<SoundPlayer> PlayBgm(std::string_view name);
    /// A negative number does nothing.
    static std::shared_ptr<SoundPlayer> PlayBgmByNumber(int number);
    /// Spares a piece that was requested in this frame.
    static void StopBgm();
    static void StopBgmByNumber(int number);
    static void StopBgmByName(std::string_view name);
    static void FadeOutBgm(int milliseconds);
    static void FadeOutAll(int milliseconds);
    static void SetBgmVolume(float volume);
    /// Glides to the pitch over one second.
    static void SetBgmPitch(float pitch);
    static void SetBgmPitchOverTime(float pitch, float seconds);

    /// Remembers the current piece in the progress record, for after a battle or a load.
    static void SaveCurrentBgm();
    /// With nothing remembered this silences the music.
    static std::shared_ptr<SoundPlayer> PlaySavedBgm();

    // Suspension ----------------------------------------------------------------------------------

    /// While the application is paused.
    static void SuspendDriver();
    static void ResumeDriver();
    /// While a dialog holds the game up.
    static void SuspendAll();
    static void ResumeAll();
    static bool IsMuted();

    // The pools, for commands that address one running sound; null before Initialize. -------------

    static SoundPlayerPool* BgmPool();
    static SoundPlayerPool* SePool();

    /// Keeps this frame's started effects, if there are any, for the developer displays.
    static void SnapshotStartedSe();
    static const std::vector<std::string>& StartedSnapshot();

private:
    static void AddStartedSnapshot(std::string_view fullName);

    static std::unique_ptr<SoundPlayerPool> _bgmPool;
    static std::unique_ptr<SoundPlayerPool> _sePool;
    /// Full names of the effects started since the last Update.
    /// The sounds started this frame: the first `_startedCount` entries. The others keep their room for later frames.
    static std::span<const std::string> StartedSe();
    static std::vector<std::string> _startedSe;
    static int _startedCount;
    static std::vector<std::string> _startedSnapshot;
};

}  // namespace ember
