#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "script/scene/effects/effect_sprites.h"

namespace ember {

class SceneScriptPlayer;
struct SceneRequest;

/// An acting unit's shots at its targets: it steps 50 pixels left, a marker loops at it while its shots fly, it hops
/// back home along an arc, and the sequence is done. The three kinds share this skeleton and differ in their shots;
/// each takes its steps in its own order, by state number. The stage holds one of each and updates it once a frame.
class StepInSequence {
public:
    /// What a state number does.
    enum class Step {
        None,
        CreateMarker,
        Spawn,
        PrepareStepIn,
        StepIn,
        Fire,
        ReleaseMarker,
        PrepareReturn,
        HopBack,
        WaitFade
    };
    static constexpr int kMaxTargets = 5;

    virtual ~StepInSequence();
    StepInSequence(const StepInSequence&) = delete;
    StepInSequence& operator=(const StepInSequence&) = delete;

    void Update();
    bool IsDone() const { return _done; }
    /// Ends it at once: the marker and every shot go.
    virtual void ReleaseAll();

    int GetState() const { return _state; }
    int FireFrame() const { return _fireFrame; }
    const std::unique_ptr<EffectProjectile>& Shot(int slot) const { return _shots.at(static_cast<std::size_t>(slot)); }
    const EffectMarker* Marker() const { return _marker.get(); }

protected:
    /// `steps[n]` is what state n does; the last one is followed by 0.
    StepInSequence(SceneScriptPlayer& player, std::shared_ptr<const SceneRequest> participant, int markerKind,
                   int shotSlots, std::vector<Step> steps);

    virtual void Spawn() = 0;
    virtual void Fire() = 0;
    /// The end of the step in.
    virtual void OnSteppedIn() {}
    virtual void OnPrepareReturn() {}
    /// True when the sequence is done with the hop.
    virtual bool OnHoppedBack() { return true; }
    virtual bool MarkerFollowsActor() const { return true; }

    void NextState();
    int TargetCount() const;
    int TargetAt(int index) const;
    engine::Vec2 ActorPosition() const;
    engine::Vec2 Anchor() const { return ActorPosition() + _anchorOffset; }
    void SetActorPosition(engine::Vec2 point);
    void SetActorPose(int pose);
    bool AllSlotsEmpty() const;
    /// Every present shot has been launched.
    bool AllLaunched() const;
    void PlaySound(int number, float x) const;
    engine::Vec2 TargetPosition(int id, int kind) const;
    /// The straight flight from the start through the aim.
    void Fly(int slot);
    /// The end of a volley's fire frame: the marker hides four frames after the last launch, and the step ends once
    /// every shot has gone.
    void EndVolleyFrame();
    /// Where shot 0, 1 or 2 of a target's three aims: a member's top, middle or feet, or an enemy's anchor.
    engine::Vec2 VolleyAim(int id, int shot, bool offsetEnemies) const;

    SceneScriptPlayer& _scene;
    std::shared_ptr<const SceneRequest> _participant;
    int _state = 0;
    bool _done = false;
    int _fireFrame = 0;
    int _actor = 0;
    float _speed = 0;
    engine::Vec2 _anchorOffset{-9, -22};
    int _markerKind = 0;
    std::unique_ptr<EffectMarker> _marker;
    std::vector<std::unique_ptr<EffectProjectile>> _shots;
    engine::Vec2 _savedPosition{};
    engine::Vec2 _destination{};
    std::vector<engine::Vec2> _shotStart;
    /// The aim of a volley's shot, or the target point of an aimed shot.
    std::vector<engine::Vec2> _shotAim;
    std::vector<int> _shotAge;
    engine::Vec2 _stepOffset{-50, 0};
    int _frame = 0;
    bool _allLaunched = false;
    int _markerHideFrame = 0;

private:
    void CreateMarker();
    void PrepareStepIn();
    void StepIn();
    void ReleaseMarker();
    void PrepareReturn();
    void HopBack();
    void WaitFade();

    std::vector<Step> _steps;
};

/// Three shots a target; the middle one lands on the target and bursts there.
class LandingVolleySequence : public StepInSequence {
public:
    LandingVolleySequence(SceneScriptPlayer& player, std::shared_ptr<const SceneRequest> participant);
    void ReleaseAll() override;

private:
    void Spawn() override;
    void Fire() override;

    std::vector<bool> _impactPending;
};

/// Three shots a target that fly straight on until they leave the screen. Its shots are ready before it steps in,
/// and after the hop it waits for the scene's fade.
class VolleySequence : public StepInSequence {
public:
    VolleySequence(SceneScriptPlayer& player, std::shared_ptr<const SceneRequest> participant);

private:
    void Spawn() override;
    void Fire() override;
    void OnSteppedIn() override;
    void OnPrepareReturn() override;
    bool OnHoppedBack() override;
    bool MarkerFollowsActor() const override { return false; }
};

/// One shot a target, reaching it in five steps and bursting there.
class AimedShotSequence : public StepInSequence {
public:
    AimedShotSequence(SceneScriptPlayer& player, std::shared_ptr<const SceneRequest> participant);

private:
    void Spawn() override;
    void Fire() override;
    /// Shot `i` leaves on its own frame, flies to its aim in five steps and cues its hit.
    void StepShot(int i);

    bool _markerHidden = false;
    bool _poseHold = false;
};

/// The cues of the three sequences. Each is a command that the stage runs, with an argument it reads.
namespace sprite_effect_names {
/// A volley dims the stage while it flies, and clears it on the way home.
inline constexpr const char* kVolleyOpenCommand = "FadeIn";
inline constexpr const char* kVolleyOpenArgument = "96";
inline constexpr const char* kVolleyOpenCommand2 = "PlayActionSe";
inline constexpr const char* kVolleyOpenArgument2 = "63";
inline constexpr const char* kVolleyLengthCommand = "WaitFrames";
inline constexpr const char* kVolleyLengthPrefix = "";
/// A struck member flinches.
inline constexpr const char* kTargetCueCommand = "HitReaction";
inline constexpr const char* kTargetCuePrefix = "8_0_";
inline constexpr const char* kSlotCuePrefix = "8_0_";
inline constexpr const char* kReturnCommand = "FadeOut";
inline constexpr const char* kReturnArgument = "96";
inline constexpr const char* kReturnEndCommand = "Nop";
inline constexpr const char* kReturnEndArgument = "volley_home";
}  // namespace sprite_effect_names

}  // namespace ember
