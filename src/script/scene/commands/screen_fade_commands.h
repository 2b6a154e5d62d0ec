#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Colours the whole screen: the player's fades, and the white flash of a hit. Every command finishes at once; the
/// player advances and draws the fades.
class ScreenFadeCommands {
public:
    explicit ScreenFadeCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void HitFlash();

    SceneScriptPlayer& _player;
};

}  // namespace ember
