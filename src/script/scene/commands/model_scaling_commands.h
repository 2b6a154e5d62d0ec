#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class MapModel;
class SceneScriptPlayer;

/// Stretches or shrinks the model of the enemy that is the first target: at once, evenly over a number of passes, or
/// along an eased curve; one command names the enemy itself and holds back while a member is among the targets.
class ModelScalingCommands {
public:
    explicit ModelScalingCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartLinearScale(const CommandArgs& args);
    bool StepLinearScale(const CommandArgs& args);
    void SetScaleNow(const CommandArgs& args);
    void SetNamedScale(const CommandArgs& args);
    void StartEasedScale(const CommandArgs& args);
    bool StepEasedScale();
    /// The model of the first target, which must be an enemy with a model.
    MapModel& FirstTargetModel() const;

    SceneScriptPlayer& _player;
    /// The eased change: its passes, its pass, its start and end scale and its curve.
    int _easeFrames = 0;
    int _easeCounter = 0;
    engine::Vec2 _easeFrom{};
    engine::Vec2 _easeTo{};
    int _easeCode = 0;
};

}  // namespace ember
