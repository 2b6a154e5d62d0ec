#pragma once

#include <string>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class DisplayObject;
class SceneScriptPlayer;

/// One large effect of the first set (drawn at 2.25 times its size) on the actor, on the first target or in the
/// middle of the screen, kept there while it plays and put away at its end. The chained forms hand the effect,
/// still showing, to a held frame two frames before its end.
class LargeEffectCommands {
public:
    explicit LargeEffectCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    static constexpr float kLargeScale = 2.25F;

    /// Also a start and a poll step for callers outside the scripts: the start is true, and the poll true once the
    /// effect has ended. The start still queues its own poll.
    bool StartLargeEffect(const CommandArgs& args, bool chained);
    bool PollLargeEffect(const CommandArgs& args, bool chained);

private:
    /// The effect number of a field, after the two actions that trade effects 3 and 4.
    int EffectNumber(const CommandArgs& args) const;
    int AnimationNumber(const CommandArgs& args) const;
    void StartLargeSlotEffect(const CommandArgs& args, bool chained);
    bool PollLargeSlotEffect(const CommandArgs& args, bool chained);
    void HideLargeEffect(const CommandArgs& args) const;
    /// The first target's point for the effect, from the point the request gives.
    engine::Vec2 TargetPoint(int effect, engine::Vec2 point) const;
    /// Two frames before the end a chained effect goes on as a held frame: true when it was handed over.
    bool HandOver(DisplayObject& object, const CommandArgs& args, bool chained);

    SceneScriptPlayer& _player;
};

}  // namespace ember
