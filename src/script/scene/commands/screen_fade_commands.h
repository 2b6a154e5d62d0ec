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
    /// Which fade a colour or a clear goes to: the main one, or one of the three extra fades by an index field.
    enum class FadeTarget { Main, Extra };

    void FadeInMain(const CommandArgs& args);
    void FadeOutMain(const CommandArgs& args);
    void FadeToColor(const CommandArgs& args, FadeTarget target);
    void FadeClear(const CommandArgs& args, FadeTarget target);
    void FadeInSecond(const CommandArgs& args);
    void FadeOutSecond(const CommandArgs& args);
    void HitFlash();

    SceneScriptPlayer& _player;
};

}  // namespace ember
