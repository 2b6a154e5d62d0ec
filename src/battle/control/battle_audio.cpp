#include "battle/control/battle_audio.h"

#include <array>

#include "sound/audio_manager.h"

namespace ember {
namespace {

/// The effects of the UI sounds are those of the scenes, so a battle sounds the same in its menus and on its stage.
constexpr int kUiSoundCategory = 1;
constexpr std::array kUiCues{17, 5, 2, 3, 3, 6};
/// Victory, defeat, the pieces that scenes ask for by index, and the battle's own theme at index 6.
constexpr std::array kMusicNumbers{4, 11, 38, 39, 50, 51, 78, 66, 76, 84, 87};

template <std::size_t N>
int RowOf(const std::array<int, N>& table, int index) {
    if (index < 0 || index >= static_cast<int>(N)) {
        return 0;
    }
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

void BattleAudio::PlayUiSound(int index) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(kUiSoundCategory, GetUiCue(index)));
}

int BattleAudio::GetUiCue(int index) {
    return RowOf(kUiCues, index);
}

void BattleAudio::PlayMusic(int index) {
    AudioManager::PlayBgmByNumber(GetMusicNumber(index));
}

int BattleAudio::GetMusicNumber(int index) {
    return RowOf(kMusicNumbers, index);
}

void BattleAudio::StopMusicByIndex(int index) {
    AudioManager::StopBgmByNumber(GetMusicNumber(index));
}

void BattleAudio::StopMusic() {
    AudioManager::StopBgm();
}

}  // namespace ember
