#pragma once

#include "sound/sound_names.h"

namespace ember {

/// A numbered sound effect. Play one with AudioManager::PlaySe(cues::Cursor).
struct SoundCue {
    SoundCategory category;
    int number;
};

/// The effects that the code itself asks for. Their recipes are in content/sounds/.
namespace cues {

// Menu screens, choice lists and battle menus.
inline constexpr SoundCue Refuse{SoundCategory::System, 2};
inline constexpr SoundCue Back{SoundCategory::System, 3};
inline constexpr SoundCue Accept{SoundCategory::System, 5};
inline constexpr SoundCue Cancel{SoundCategory::System, 6};
inline constexpr SoundCue Notice{SoundCategory::System, 7};
inline constexpr SoundCue Decide{SoundCategory::System, 10};
inline constexpr SoundCue Cursor{SoundCategory::System, 17};

// The same cues as the page controllers and battle messages know them.
inline constexpr SoundCue PageRefuse{SoundCategory::Scene, 2};
inline constexpr SoundCue PageBack{SoundCategory::Scene, 3};
inline constexpr SoundCue PageAccept{SoundCategory::Scene, 5};
inline constexpr SoundCue PageCursor{SoundCategory::Scene, 17};

}  // namespace cues

/// The music that the code itself asks for, by number (AudioManager::PlayBgmByNumber).
namespace tunes {

inline constexpr int Victory = 4;
inline constexpr int Title = 44;
inline constexpr int Battle = 78;

}  // namespace tunes

}  // namespace ember
