#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The actor flickers from target to target for 48 frames: every third frame it stands beside the next target, which
/// plays its struck motion and shows a hit that loops on it from then on, and two frames later it is gone again. A
/// shadow follows the actor. At the end every overlay is put away and every enemy's motion stopped; the actor stays
/// off the screen until a later command brings it home.
class BlinkStrikeCommands {
public:
    static constexpr const char* kHitModel = "slash";
    static constexpr const char* kShadowModel = "blink_shadow";
    static constexpr int kBlinkFrames = 48;
    /// The overlay of the shadow; the targets' hits take the overlays before it, one a place.
    static constexpr int kShadowOverlay = 19;
    static constexpr int kStruckMotion = 12;

    explicit BlinkStrikeCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartBlinkStrikes(const CommandArgs& args);
    bool StepBlinkStrikes();
    void StopEnemyMotions();
    /// The actor stands beside the next target, and the target shows its hit unless it was missed.
    void VisitNextTarget();

    SceneScriptPlayer& _player;
    int _blinkLimit = kBlinkFrames;
    int _blinkFrame = 0;
    int _blinkTarget = 0;
};

}  // namespace ember
