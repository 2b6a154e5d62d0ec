#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The longest fixed dance of the stage: the actor steps in, circles the first target five times on a small ring (or,
/// while the blow lands cleanly, on a wide ellipse), turning about and striking every seven frames, sends the target
/// home, bounces and comes back, and the script ends on frame 86. Against a missed or shielded target the circling is
/// left out and it ends after 44 frames.
class OrbitSequenceCommands {
public:
    /// The ring about the target, lowered by the argument, and the wide ellipse.
    static constexpr std::array<engine::Vec2, 8> kRing{
        {{-15, 35}, {-17, 45}, {-9, 51}, {0, 52}, {9, 51}, {17, 43}, {15, 34}, {-5, 28}}};
    static constexpr std::array<engine::Vec2, 8> kEllipse{
        {{-51, 38}, {0, 52}, {51, 38}, {77, 0}, {51, -38}, {0, -52}, {-51, -38}, {-77, 0}}};
    /// The heights of the bounce after the target has gone home, one a frame.
    static constexpr std::array<int, 8> kBounce{-20, -34, -42, -44, -40, -30, -16, 0};
    static constexpr int kLastFrame = 86;

    explicit OrbitSequenceCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartOrbitSequence(const CommandArgs& args);
    bool StepOrbitSequence(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _orbitFrame = 0;
};

}  // namespace ember
