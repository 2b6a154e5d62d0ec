#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "script/scene/effects/effect_sprites.h"

namespace ember {

class SceneScriptPlayer;
struct SceneRequest;

/// One acting unit's burst: it steps 50 pixels left, readies itself while a marker loops at it, and sends off a
/// burst of shots, some scattering towards the left of the screen and some at its targets; cues go to the scene at
/// fixed moments, and at the end it stands at home again. The stage keeps up to five and updates each once a frame.
class SpriteEffectPlayer {
public:
    static constexpr int kShotSlots = 10;
    /// The burst's shots by the number of targets, which is at most five.
    struct ProjectilePattern {
        int count = 0;
        /// Shot numbers, counted from 1, that fly at a target, and those that have a second scattered shot.
        std::vector<int> aimedSlots;
        std::vector<int> extraSlots;
    };

    SpriteEffectPlayer(SceneScriptPlayer& player, int actor, std::shared_ptr<const SceneRequest> participant);
    ~SpriteEffectPlayer();
    SpriteEffectPlayer(const SpriteEffectPlayer&) = delete;
    SpriteEffectPlayer& operator=(const SpriteEffectPlayer&) = delete;

    void Update();
    bool IsDone() const { return _done; }
    /// Ends it at once, as the scene does when it is taken down.
    void ReleaseAll();

    /// The steps; 0 is finished.
    enum class Step { Finished = 0, Prepare = 2, StepForward = 3, Marker = 4, Spawn = 5, Fire = 6, Finish = 7 };
    Step GetStep() const { return _state; }
    const std::unique_ptr<EffectProjectile>& ScatterShot(int slot) const { return _scatterShots.at(slot); }
    const std::unique_ptr<EffectProjectile>& ExtraShot(int slot) const { return _extraShots.at(slot); }
    const std::unique_ptr<EffectProjectile>& AimedShot(int slot) const { return _aimedShots.at(slot); }
    const EffectMarker* Marker() const { return _marker.get(); }
    int FireClock() const { return _fireClock; }

private:
    /// A group of scattered shots, flying from their start through their aim until they leave the screen.
    struct ShotGroup {
        std::array<std::unique_ptr<EffectProjectile>, kShotSlots>& shots;
        std::array<engine::Vec2, kShotSlots>& start;
        std::array<engine::Vec2, kShotSlots>& aim;
        std::array<int, kShotSlots>& age;
    };

    void NextState();
    void Prepare();
    void StepForward();
    void ShowMarker();
    void Spawn();
    void Fire();
    void Finish();
    void StepMarker();
    void StepCues();
    void StepScattered(const ShotGroup& group);
    void StepAimed();
    bool IsLaunchFrame(int slot) const;
    void QueueShotCue(const char* argument);
    void QueueActorCue(const char* command, const char* prefix);
    void SpawnScattered(const ShotGroup& group, int slot);
    engine::Vec2 ActorPosition() const;
    void SetActorPosition(engine::Vec2 point);
    void SetActorPose(int pose);
    int TargetCount() const;
    const ProjectilePattern& Pattern() const;

    std::array<ProjectilePattern, 6> _patterns;
    Step _state = Step::Prepare;
    engine::Vec2 _stepOffset{-50, 0};
    int _actor = 0;
    float _speed = 0;
    std::array<std::unique_ptr<EffectProjectile>, kShotSlots> _scatterShots;
    int _fireClock = 0;
    std::array<engine::Vec2, kShotSlots> _scatterStart{};
    std::array<engine::Vec2, kShotSlots> _scatterAim{};
    std::array<int, kShotSlots> _scatterAge{};
    std::array<std::unique_ptr<EffectProjectile>, kShotSlots> _extraShots;
    std::array<engine::Vec2, kShotSlots> _extraStart{};
    std::array<engine::Vec2, kShotSlots> _extraAim{};
    std::array<int, kShotSlots> _extraAge{};
    std::array<std::unique_ptr<EffectProjectile>, kShotSlots> _aimedShots;
    std::array<engine::Vec2, kShotSlots> _aimedStart{};
    std::array<engine::Vec2, kShotSlots> _aimedTarget{};
    std::array<int, kShotSlots> _aimedAge{};
    engine::Vec2 _anchorOffset{-9, -22};
    /// One marker, whatever the actor's number.
    std::unique_ptr<EffectMarker> _marker;
    SceneScriptPlayer& _scene;
    engine::Vec2 _savedPosition{};
    engine::Vec2 _homePosition{};
    int _stepFrame = 0;
    std::shared_ptr<const SceneRequest> _participant;
    int _markerLoops = 0;
    bool _markerActive = false;
    bool _markerDone = false;
    int _cueClock = 0;
    bool _finishCued = false;
    bool _done = false;
};

/// The cues of the burst. Each is a command that the stage runs, with an argument it reads.
namespace sprite_effect_names {
inline constexpr const char* kBurstCommand = "Nop";
inline constexpr const char* kBurstEndPrefix = "burst_end_";
inline constexpr const char* kBurstFollowPrefix = "burst_follow_";
inline constexpr const char* kBurstFinishPrefix = "burst_finish_";
/// The burst's follow-up lights the stage for a frame.
inline constexpr const char* kBurstFollowCommand = "HitFlash";
inline constexpr const char* kBurstFollowCommandPrefix = "burst_";
inline constexpr const char* kShotCueCommand = "PlayActionSe";
inline constexpr const char* kLaunchCueArgument = "68";
inline constexpr const char* kImpactCueArgument = "74";
}  // namespace sprite_effect_names

}  // namespace ember
