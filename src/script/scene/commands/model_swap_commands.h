#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The first enemy's changes of form, each waiting for its motion to end before the model is replaced and playing
/// sounds and fades on given frames of it; and switches of the scene: fades, a fill over the whole screen, the
/// background's preset, the actor's figure held back, a target's tint cleared and the party targets' ready pose.
class ModelSwapCommands {
public:
    /// The first enemy's later forms.
    static constexpr int kRisenForm = 315;
    static constexpr int kLastForm = 311;
    /// The words of the switches: on, the white fill, and the tint's end.
    static constexpr const char* kOnWord = "on";
    static constexpr const char* kWhiteWord = "white";
    static constexpr const char* kOffWord = "off";

    explicit ModelSwapCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    bool StepFirstChange();
    bool StepFirstChangeSounds();
    bool StepRise();
    bool StepRiseSound();
    bool StepFall();
    bool StepFallEffects();
    void StartFade(const CommandArgs& args, bool from);
    void SetScreenFill(const CommandArgs& args);
    void HoldActorFigure(const CommandArgs& args);
    void ClearTargetTint(const CommandArgs& args);
    void ReadyPartyTargets();
    /// The first enemy's model has played its motion.
    bool FirstMotionDone() const;
    /// The first enemy's frame, read at the start of the pass.
    int FirstFrame() const;
    /// The first enemy becomes model `number`, playing `motion`.
    void SwapFirstModel(int number, int motion);

    SceneScriptPlayer& _player;
};

}  // namespace ember
