#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A volley: one sprite from the actor to every target. The starts spread the sprites about the actor, plain or
/// mirrored; the volley's own step flies them at most 30 pixels a frame, turns each into a hit where it lands, cues the
/// targets' reactions and ends the action; a script may instead fly them itself between two frames.
class VolleyCommands {
public:
    static constexpr const char* kVolleyModel = "models/effects/volley_bolt.mdl";
    static constexpr const char* kHitModel = "models/effects/volley_hit.mdl";
    /// The farthest a sprite flies in one frame.
    static constexpr float kFlightSpeed = 30;
    /// The most targets a volley can take: one sprite slot and one place query each.
    static constexpr int kMaxTargets = 20;

    explicit VolleyCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartVolley(const CommandArgs& args, bool mirrored);
    /// The script's own flight: still up to the first frame, straight to the target by the last.
    bool StepScriptedVolley(const CommandArgs& args);
    /// The volley's own flight, hits and end.
    bool StepVolley(const CommandArgs& args);
    /// One target's sprite on one pass of the volley's own flight.
    void StepVolleySprite(int index, int frame, int arrival, int delay);
    void QueueArrival(int index, bool actorIsMember);
    void TurnIntoHit(int index);

    SceneScriptPlayer& _player;
    /// Passes of the volley's own step, and whether its first arrival has cued the targets' reaction.
    int _volleyFrame = 0;
    bool _volleyHitShown = false;
};

}  // namespace ember
