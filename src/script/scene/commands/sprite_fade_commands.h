#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A member's figure vanishes or comes back through its colours: the actor or the first target fades out over some
/// frames, the actor is hidden at once, or shows its own colours again. A figure that has faded is held by a blend,
/// so that the palette commands leave it alone, unless it is a target that stays on the field. Enemies' models are
/// never faded. The fade counts on the figures' palette counter, which the palette cycles share.
class SpriteFadeCommands {
public:
    explicit SpriteFadeCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartPaletteFadeOut(const CommandArgs& args);
    bool StepPaletteFadeOut(const CommandArgs& args);
    void HideActorSprite();
    void RestoreActorSprite();
    /// The actor's or the first target's slot by the side word, or -1 for another word.
    int FadedSlot(const CommandArgs& args) const;

    SceneScriptPlayer& _player;
};

}  // namespace ember
