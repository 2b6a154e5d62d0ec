#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Effects flown on an arc between the actor and its first target that fly on past a target that dodged: one of the
/// first cached set at the figures' scale, one of the second set, and one of the first set's models in a numbered
/// sprite slot of its own, so that several can fly at once. Each waits, flies, stands at its end until it has played
/// and is put away.
class EffectArcShotCommands {
public:
    /// The party's actions whose shots aim into an enemy rather than at its middle.
    static constexpr std::array<int, 10> kAimedActions{64, 65, 66, 107, 108, 109, 111, 150, 151, 152};
    /// Sprites of the second set that an enemy's shot at an enemy shows as drawn.
    static constexpr std::array<int, 2> kUnmirroredAnimations{44, 61};

    explicit EffectArcShotCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartLargeEffectArcShot(const CommandArgs& args);
    bool StepLargeEffectArcShot(const CommandArgs& args);
    void StartAnimationArcShot(const CommandArgs& args);
    bool StepAnimationArcShot(const CommandArgs& args);
    void StartSlotLargeArcShot(const CommandArgs& args, bool low);
    bool StepSlotLargeArcShot(const CommandArgs& args);
    /// Some target dodged the blow.
    bool SomeTargetMissed() const;

    SceneScriptPlayer& _player;
    /// The arc's height of the first set's shot; the random sign may turn it over.
    float _moveArc = 0;
};

}  // namespace ember
