// The shots and markers of the stage's sprite effects.

#include "script/scene/effects/effect_sprites.h"

#include <cmath>

#include "render/display/display_object.h"
#include "render/virtual_screen.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

/// The actor's point from which shots leave, relative to its place.
constexpr engine::Vec2 kActorAnchor{-9, -22};
/// Closer than this to (0, 0) is no target.
constexpr float kNoTargetEpsilon = 0.00001F;

struct SpriteLook {
    const char* model;
    int animation;
    bool loop;
};

// Kinds 1 and 2 play the same animation and differ only in looping. A kind outside 0 to 2 serves
// as the animation number itself, so kind 5 plays animation 5 in a loop.
SpriteLook ProjectileLook(int kind) {
    switch (kind) {
        case 0:
            return {sprite_effect_names::kProjectileModel, 0, true};
        case 1:
            return {sprite_effect_names::kProjectileModel, 1, false};
        case 2:
            return {sprite_effect_names::kProjectileModel, 1, true};
        default:
            return {sprite_effect_names::kProjectileModel, kind, true};
    }
}

SpriteLook MarkerLook(int kind) {
    switch (kind) {
        case 0:
            return {sprite_effect_names::kMarkerModelA, 1, true};
        case 3:
            return {sprite_effect_names::kMarkerModelA, 0, true};
        case 1:
        case 2:
            return {sprite_effect_names::kMarkerModelB, 0, true};
        default:
            return {"", 0, true};
    }
}

/// Made hidden and paused, playing its animation.
std::unique_ptr<DisplayObject> MakeSprite(const SpriteLook& look, int queue) {
    auto display = std::make_unique<DisplayObject>();
    // An empty name or a failed load returns the display without a model rather than null, so the
    // constructors can ask HasModel at once and then drop it.
    if (look.model[0] == '\0' || !display->CreateModel(look.model, true)) {
        return display;
    }
    display->SetRenderQueue(queue);
    display->SetUniformScale(EffectProjectile::kScale);
    display->SetLoop(look.loop);
    display->SetVisible(false);
    display->SetPaused(true);
    display->PlayAnimation(look.animation);
    return display;
}

}  // namespace

EffectProjectile::EffectProjectile(SceneScriptPlayer& player, int kind)
    : _player(player), _display(MakeSprite(ProjectileLook(kind), kRenderQueue)) {
    // A null display stands for both a missing model and a released shot; the other methods test
    // for that one state.
    if (!_display->HasModel()) {
        _display.reset();
    }
}

EffectProjectile::~EffectProjectile() {
    Release();
}

void EffectProjectile::Launch() {
    // A shot marked by SetStarted(true) counts as launched and is left as it is; SetStarted(false)
    // lets it launch again.
    if (!_display || _started) {
        return;
    }
    _display->SetPaused(false);
    _display->SetVisible(true);
    _started = true;
}

void EffectProjectile::UpdateAndDraw() {
    if (!_display) {
        return;
    }
    // The age counts calls of this method, including those before Launch, so IsGone can first be
    // true after the 26th call unless SetAge has changed the count.
    ++_age;
    _display->Update();
    _display->Draw();
}

void EffectProjectile::MoveTo(float x, float y) {
    if (_display && !_landed) {
        _display->SetPosition(x, y);
    }
}

void EffectProjectile::SetFrame(int frame) {
    if (_display) {
        _display->SetFrame(frame);
    }
}

bool EffectProjectile::IsAnimationDone() const {
    // Without a display the animation counts as done, so a wait for its end does not hang.
    return _display ? _display->IsAnimationDone() : true;
}

void EffectProjectile::SetLoop(bool loop) {
    if (_display) {
        _display->SetLoop(loop);
    }
}

void EffectProjectile::SetScale(float x, float y) {
    if (_display) {
        _display->SetScale(x, y);
    }
}

void EffectProjectile::Release() {
    if (_display) {
        _display->SetVisible(false);
        _display->Release();
        _display.reset();
    }
}

bool EffectProjectile::DropIfModelless(std::unique_ptr<EffectProjectile>& shot) {
    // This also empties the slot of a shot that had a model and was released since.
    if (shot && shot->IsReleased()) {
        shot.reset();
    }
    return shot == nullptr;
}

engine::Vec2 EffectProjectile::GetScreenPosition() const {
    return _display ? _display->GetScreenPosition() : engine::Vec2{};
}

bool EffectProjectile::IsOffScreen() const {
    if (!_display) {
        // A released shot does not count as off the screen. For a live one, a point exactly on an
        // edge is still on the screen.
        return false;
    }
    const engine::Vec2 point = _display->GetScreenPosition();
    return point.x < 0 || point.x > kScreenWidth || point.y < 0 || point.y > kScreenHeight;
}

void EffectProjectile::SetTarget(int id, float x, float y) {
    // A refused call keeps the former aim; if there was none, the target stays (0, 0) and
    // StepToTarget returns nothing.
    if (_player.ParticipantHasMarkA(id)) {
        return;
    }
    _targetId = id;
    _target = {x, y};
}

bool EffectProjectile::HasTarget() const {
    return std::abs(_target.x) >= kNoTargetEpsilon || std::abs(_target.y) >= kNoTargetEpsilon;
}

bool EffectProjectile::TargetLiesLeft() const {
    const SceneStage& stage = _player.Stage();
    // The side is measured from the actor's anchor and not from the shot, so it does not flip when
    // the shot passes the target. With the actor at x 300 the anchor is at 291: a target at 290
    // lies left, one at 291 does not.
    const engine::Vec2 anchor = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())] + kActorAnchor;
    return _target.x < anchor.x;
}

bool EffectProjectile::ReachesTarget(int frames, bool once) {
    if (once && !_hitCuePending) {
        return false;
    }
    if (!HasTarget() || !_display) {
        return false;
    }
    // Only x is compared. A shot at x 200 with velocity 30 and 2 frames gives 260, which reaches a
    // target at 250 on the right. The velocity only predicts here and moves nothing.
    const float x = _display->GetScreenPosition().x + _velocity.x * static_cast<float>(frames);
    const bool reached = TargetLiesLeft() ? x <= _target.x : x >= _target.x;
    if (reached && once) {
        _hitCuePending = false;
    }
    return reached;
}

std::optional<bool> EffectProjectile::StepToTarget(bool tracking, int frames) {
    if (!HasTarget() || !_display) {
        return std::nullopt;
    }
    // The reach test runs first, so the one cue is spent at the first reach even when the target
    // lacks the tag. For target 12 the argument is "mark_12".
    if (ReachesTarget(frames, true) && _player.ParticipantHasSecondTag(_targetId)) {
        _player.QueueCommand(sprite_effect_names::kHitCueCommand,
                             sprite_effect_names::kHitCuePrefix + std::to_string(_targetId));
    }
    if (tracking) {
        return true;
    }
    // Landing looks one frame ahead so that the shot stops on the target instead of flying past:
    // at x 235 with velocity 30 and a target at 250, it would reach 265 and is put at 250. The
    // position goes straight to the display, because MoveTo ignores a landed shot.
    if (ReachesTarget(1, false) && !_landed) {
        _display->SetLoop(false);
        _landed = true;
        _display->SetFrame(kImpactFrame);
        _display->SetPosition(_target.x, _target.y);
    }
    // Read afresh, since landing may just have moved the shot.
    const float x = _display->GetScreenPosition().x;
    return TargetLiesLeft() ? x <= _target.x : _target.x <= x;
}

EffectMarker::EffectMarker(int kind) : _display(MakeSprite(MarkerLook(kind), kRenderQueue)) {
    if (!_display->HasModel()) {
        _display.reset();
    }
}

EffectMarker::~EffectMarker() {
    Release();
}

void EffectMarker::Show() {
    // There is no started flag as in Launch, so a marker hidden by SetVisible can be shown again.
    if (_display) {
        _display->SetPaused(false);
        _display->SetVisible(true);
    }
}

void EffectMarker::UpdateAndDraw() {
    if (_display) {
        _display->Update();
        _display->Draw();
    }
}

void EffectMarker::MoveTo(float x, float y) {
    if (_display) {
        _display->SetPosition(x, y);
    }
}

void EffectMarker::SetVisible(bool visible) {
    if (_display) {
        _display->SetVisible(visible);
    }
}

bool EffectMarker::IsVisible() const {
    return _display && _display->IsVisible();
}

int EffectMarker::GetFrame() const {
    return _display ? _display->GetFrame() : -1;
}

void EffectMarker::SetFrame(int frame) {
    if (_display) {
        _display->SetFrame(frame);
    }
}

void EffectMarker::Release() {
    // Dropping the display makes a second call, such as the destructor's, do nothing.
    if (_display) {
        _display->SetVisible(false);
        _display->Release();
        _display.reset();
    }
}

}  // namespace ember
