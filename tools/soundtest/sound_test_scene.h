#pragma once

// The developers' sound test: the road's tune streamed from its file, beside an effect from memory, each with a panel
// that plays it and changes its section, mode, volume and pitch while it sounds; the driver's categories have panels
// of their own. The other way tries the game's effects and tunes by number through the audio manager, as the game
// itself plays them.

namespace ember::soundtest {

/// Where the panels stand, in window pixels.
inline constexpr float kPlayersTop = 140.0f;
inline constexpr float kMusicPanelX = 0.0f;
inline constexpr float kEffectPanelX = 480.0f;

/// Names of the scene's objects.
inline constexpr const char* kMusicObject = "Road tune";
inline constexpr const char* kEffectObject = "Effect";

/// The players and their panels, over a driver that the host settings made beforehand decide how to run.
void InstallPlayers();
/// The audio manager with its own life cycle, and the panel that plays effects and tunes by number.
void InstallNumberedTest();

}  // namespace ember::soundtest
