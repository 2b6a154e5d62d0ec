#pragma once

#include <memory>
#include <optional>

#include "engine/math/vector.h"

namespace ember {

class DisplayObject;
class SceneScriptPlayer;

/// A shot of the stage's sprite effects: launched, flown by its sequence, perhaps aimed at a unit, and landed there
/// to play its impact. It keeps no time of its own but its age; the sequence that owns it moves it, sets its frames
/// and draws it once a frame. Points are pixels of the virtual screen. After `Release` every call does nothing.
class EffectProjectile {
public:
    /// Kinds: 0 scattered and plain volleys, 1 aimed shots, 2 the landing volley.
    static constexpr int kRenderQueue = 2661;
    static constexpr float kScale = 2.25F;
    /// The first frame of the impact.
    static constexpr int kImpactFrame = 8;
    /// A shot off the screen is gone only once it is older than this.
    static constexpr int kGoneAge = 25;

    EffectProjectile(SceneScriptPlayer& player, int kind);
    ~EffectProjectile();
    EffectProjectile(const EffectProjectile&) = delete;
    EffectProjectile& operator=(const EffectProjectile&) = delete;

    /// Shows and starts it; a second call does nothing.
    void Launch();
    void UpdateAndDraw();
    /// Ignored once it has landed.
    void MoveTo(float x, float y);
    void MoveTo(engine::Vec2 point) { MoveTo(point.x, point.y); }
    void SetFrame(int frame);
    bool IsAnimationDone() const;
    void SetLoop(bool loop);
    void SetScale(float x, float y);
    void Release();
    bool IsReleased() const { return _display == nullptr; }
    /// A shot whose model is missing can neither launch nor leave the screen: its slot is emptied at once, so that
    /// its sequence does not wait for it. True for an empty slot.
    static bool DropIfModelless(std::unique_ptr<EffectProjectile>& shot);

    bool IsOffScreen() const;
    /// Off the screen, and old enough.
    bool IsGone() const { return IsOffScreen() && _age > kGoneAge; }
    /// Aims at that unit, unless the unit was missed by the action.
    void SetTarget(int id, float x, float y);
    /// Whether its x reaches the target's within `frames` at its velocity; with `once`, true only the first time.
    bool ReachesTarget(int frames, bool once);
    /// Queues the hit cue when a shielded target comes within reach. Nothing without a target; with `tracking` true;
    /// otherwise it lands on reaching the target, and tells whether it stands on or past it.
    std::optional<bool> StepToTarget(bool tracking, int frames);

    bool IsStarted() const { return _started; }
    void SetStarted(bool started) { _started = started; }
    int GetAge() const { return _age; }
    void SetAge(int age) { _age = age; }
    bool IsHitCuePending() const { return _hitCuePending; }
    void SetHitCuePending(bool pending) { _hitCuePending = pending; }
    engine::Vec2 GetVelocity() const { return _velocity; }
    void SetVelocity(engine::Vec2 velocity) { _velocity = velocity; }
    int GetTargetId() const { return _targetId; }
    void SetTargetId(int id) { _targetId = id; }
    engine::Vec2 GetTarget() const { return _target; }
    bool HasLanded() const { return _landed; }
    /// Its place on the screen; (0, 0) once released.
    engine::Vec2 GetScreenPosition() const;

private:
    bool HasTarget() const;
    /// Whether the target lies left of the actor, as the look-ahead measures.
    bool TargetLiesLeft() const;

    SceneScriptPlayer& _player;
    std::unique_ptr<DisplayObject> _display;
    bool _started = false;
    int _age = 0;
    /// (0, 0) is no target.
    engine::Vec2 _target{};
    bool _landed = false;
    /// The hit cue comes once a shot.
    bool _hitCuePending = true;
    engine::Vec2 _velocity{};
    int _targetId = -1;
};

/// A looping sprite at the acting unit while its sequence plays.
class EffectMarker {
public:
    static constexpr int kRenderQueue = 2662;

    explicit EffectMarker(int kind);
    ~EffectMarker();
    EffectMarker(const EffectMarker&) = delete;
    EffectMarker& operator=(const EffectMarker&) = delete;

    void Show();
    void UpdateAndDraw();
    void MoveTo(float x, float y);
    void MoveTo(engine::Vec2 point) { MoveTo(point.x, point.y); }
    void SetVisible(bool visible);
    bool IsVisible() const;
    /// -1 once released.
    int GetFrame() const;
    void SetFrame(int frame);
    void Release();
    /// Without a model: it never shows a frame.
    bool IsEmpty() const { return _display == nullptr; }

private:
    std::unique_ptr<DisplayObject> _display;
};

/// The names of the effect models and the commands that the sprite effects queue. Each must be a command that the
/// stage runs, with an argument it reads.
namespace sprite_effect_names {
inline constexpr const char* kProjectileModel = "models/effects/shot.mdl";
inline constexpr const char* kMarkerModelA = "models/effects/shot_marker.mdl";
inline constexpr const char* kMarkerModelB = "models/effects/volley_marker.mdl";
/// A shielded target shows its guard mark when a shot reaches it.
inline constexpr const char* kHitCueCommand = "GuardMark";
inline constexpr const char* kHitCuePrefix = "mark_";
}  // namespace sprite_effect_names

}  // namespace ember
