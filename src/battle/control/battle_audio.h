#pragma once

namespace ember {

/// The battle's fixed choice of sounds and music. The command menus speak in "UI sounds" (decide, refuse, back...)
/// and the scenes in music indices; both are turned into the audio manager's numbers here, so that a change of cue
/// is one row of a table.
class BattleAudio {
public:
    /// The UI sounds that the menus name.
    static constexpr int kDecide = 0;
    static constexpr int kRefuse = 2;
    static constexpr int kBack = 3;

    /// Plays a UI sound; an index outside the table plays cue 0.
    static void PlayUiSound(int index);
    /// The effect number, in the scene category, of a UI sound; 0 outside the table.
    static int GetUiCue(int index);
    /// Starts a piece by its battle music index; outside the table that is piece 0.
    static void PlayMusic(int index);
    /// The piece of a battle music index; 0 outside the table.
    static int GetMusicNumber(int index);
    static void StopMusicByIndex(int index);
    static void StopMusic();
};

}  // namespace ember
