#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// How an enemy's model is shown: grown or shrunk over some frames, jumping along an arc to a landing point, or
/// paused on its frame; and the draw order of the targets' figures or models.
class ModelDisplayCommands {
public:
    static constexpr int kModels = 10;

    explicit ModelDisplayCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartModelScale(const CommandArgs& args);
    bool StepModelScale(const CommandArgs& args);
    void StartModelJump(const CommandArgs& args);
    bool StepModelJump(const CommandArgs& args);
    void SetModelPause(const CommandArgs& args);
    void SetTargetRenderQueue(const CommandArgs& args);
    /// The enemy at model `model` is one of the action's actors.
    bool IsUserModel(int model) const;

    SceneScriptPlayer& _player;
    int _modelScaleFrame = 0;
    engine::Vec2 _modelScaleFrom{1, 1};
    std::array<int, kModels> _jumpFrame{};
    std::array<engine::Vec2, kModels> _jumpFrom{};
    std::array<engine::Vec2, kModels> _jumpTo{};
};

}  // namespace ember
