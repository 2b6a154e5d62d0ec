// One acting unit's burst of shots.

#include "script/scene/effects/sprite_effect_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/util/game_util.h"
#include "core/util/ranges.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

// Plays one unit's burst as a state machine that runs one step per Update and then draws whatever
// shots and marker exist. The unit's position and pose are written straight into the scene's
// stage, while sounds and other cues go out as queued commands. The number of targets picks a
// pattern, which sets how many shots are spawned, how often the marker loops and which slots may
// launch. Fire is the one step that lasts until its work is through: it waits for the shots and
// for the cue that follows the marker's last loop, and then Finish releases everything and puts
// the unit home.
constexpr int kStepFrames = 6;
/// The actor's poses while it steps forward, by frame of the step.
constexpr int kStepPoseFirst = 7;
constexpr int kStepPoseSecond = 6;
constexpr int kStepPoseFourth = 8;
constexpr int kStandingPose = 6;
constexpr int kReadyPose = 25;
/// A marker loop ends on this frame.
constexpr int kMarkerLastFrame = 5;
constexpr int kShotFrame = 1;
constexpr int kAimedShotFrame = 2;
constexpr int kImpactFrame = 8;
// With the first launch at fire clock 2, slot 0 may start from 2, slot 1 from 8 and slot 2 from
// 14.
constexpr int kLaunchInterval = 6;
constexpr int kFirstLaunch = 2;
// Both cue numbers are values of _cueClock, which starts at 0 in the frame the marker ends, not
// values of the fire clock.
constexpr int kFollowCue = 2;
constexpr int kFinishCue = 8;
// An aimed flight is cut into six equal parts: ages 2 to 6 cover five of them, and age 7 lands on
// the target.
constexpr int kAimedSteps = 6;
/// Scattered shots aim at a point of the screen's left part.
constexpr int kScatterWidth = 240;
constexpr int kScatterHeight = 540;
// The pattern table has one entry for each count from 0 to 5, so raising this needs more patterns
// too.
constexpr int kMaxTargets = 5;

}  // namespace

// The participant must not be null, because TargetCount reads it. The speed is taken from the base
// scale once, so a later change of scale does not alter a running burst. A -1 in a pattern matches
// no shot, since shot numbers start at 1.
SpriteEffectPlayer::SpriteEffectPlayer(SceneScriptPlayer& player, int actor,
                                       std::shared_ptr<const SceneRequest> participant)
    : _patterns{{{0, {-1}, {-1}},
                 {2, {2}, {-1}},
                 {4, {3, 4}, {-1}},
                 {5, {3, 4, 5}, {3}},
                 {6, {3, 4, 5, 6}, {3, 4}},
                 {7, {3, 4, 5, 6, 7}, {3, 4, 5}}}},
      _actor(SceneStage::CheckedSlot(actor)),
      _speed(24 * CharacterSprite::_baseScale.x),
      _scene(player),
      _participant(std::move(participant)) {}

SpriteEffectPlayer::~SpriteEffectPlayer() {
    ReleaseAll();
}

// Changes only _state, so the new step first runs in the next Update. Finished leads to itself.
void SpriteEffectPlayer::NextState() {
    switch (_state) {
        case Step::Prepare:
            _state = Step::StepForward;
            break;
        case Step::StepForward:
            _state = Step::Marker;
            break;
        case Step::Marker:
            _state = Step::Spawn;
            break;
        case Step::Spawn:
            _state = Step::Fire;
            break;
        case Step::Fire:
            _state = Step::Finish;
            break;
        case Step::Finish:
        case Step::Finished:
            _state = Step::Finished;
            break;
    }
}

// The step runs before the drawing, so a shot moved in this frame is drawn at its new place. The
// marker is drawn last, after the three groups of shots.
void SpriteEffectPlayer::Update() {
    if (_state == Step::Finished || _done) {
        return;
    }
    switch (_state) {
        case Step::Prepare:
            Prepare();
            break;
        case Step::StepForward:
            StepForward();
            break;
        case Step::Marker:
            ShowMarker();
            break;
        case Step::Spawn:
            Spawn();
            break;
        case Step::Fire:
            Fire();
            break;
        case Step::Finish:
            Finish();
            break;
        case Step::Finished:
            break;
    }
    for (auto* group : {&_scatterShots, &_extraShots, &_aimedShots}) {
        for (const auto& shot : *group) {
            if (shot) {
                shot->UpdateAndDraw();
            }
        }
    }
    if (_marker) {
        _marker->UpdateAndDraw();
    }
}

// Resetting an empty pointer does nothing, so the destructor can call this again after Finish has
// done so.
void SpriteEffectPlayer::ReleaseAll() {
    _marker.reset();
    for (auto* group : {&_aimedShots, &_scatterShots, &_extraShots}) {
        for (auto& shot : *group) {
            shot.reset();
        }
    }
}

engine::Vec2 SpriteEffectPlayer::ActorPosition() const {
    return _scene.Stage()._slotPositions[static_cast<std::size_t>(_actor)];
}

void SpriteEffectPlayer::SetActorPosition(engine::Vec2 point) {
    _scene.Stage()._slotPositions[static_cast<std::size_t>(_actor)] = point;
}

void SpriteEffectPlayer::SetActorPose(int pose) {
    _scene.Stage()._unitStates[static_cast<std::size_t>(_actor)] = pose;
}

int SpriteEffectPlayer::TargetCount() const {
    return std::min(static_cast<int>(_participant->_targetSlots.size()), kMaxTargets);
}

// The index cannot leave the table, because TargetCount is capped at five.
const SpriteEffectPlayer::ProjectilePattern& SpriteEffectPlayer::Pattern() const {
    return _patterns[static_cast<std::size_t>(TargetCount())];
}

// The saved position is where the unit stands now and home is its base slot. The two may differ,
// so the step forward starts at the first but is aimed from the second.
void SpriteEffectPlayer::Prepare() {
    _savedPosition = ActorPosition();
    _homePosition = engine::Vec2(_scene.Stage()._slotBasePositions[static_cast<std::size_t>(_actor)]);
    _stepFrame = 0;
    NextState();
}

// Places the unit by frame number from the saved position instead of adding to its last place.
// From x 100 with home at 100, the destination is 50: frame 3 gives 75 and frame 6 gives 50.
void SpriteEffectPlayer::StepForward() {
    const engine::Vec2 destination = _homePosition + _stepOffset;
    const engine::Vec2 step = (destination - _savedPosition) / static_cast<float>(kStepFrames);
    ++_stepFrame;
    // The sixth frame uses the destination itself, so no rounding from the division remains in the
    // final position.
    if (_stepFrame > kStepFrames - 1) {
        SetActorPosition(destination);
        NextState();
    } else {
        SetActorPosition(_savedPosition + step * static_cast<float>(_stepFrame));
    }
    // This still runs on the sixth frame, after NextState, and gives the last pose. Frames 3 and 5
    // keep the pose of the frame before.
    switch (_stepFrame) {
        case 1:
            SetActorPose(kStepPoseFirst);
            break;
        case 2:
        case 6:
            SetActorPose(kStepPoseSecond);
            break;
        case 4:
            SetActorPose(kStepPoseFourth);
            break;
        default:
            break;
    }
}

// Runs after the step forward, so the marker is placed by the unit's new position. It is not shown
// until StepMarker calls Show in the first Fire frame.
void SpriteEffectPlayer::ShowMarker() {
    SetActorPose(kReadyPose);
    _marker = std::make_unique<EffectMarker>(0);
    _marker->MoveTo(ActorPosition() + _anchorOffset);
    NextState();
}

// The group holds references to the member arrays, so writing through a const group still fills
// the player's own slots.
void SpriteEffectPlayer::SpawnScattered(const ShotGroup& group, int slot) {
    const auto index = static_cast<std::size_t>(slot);
    group.shots[index] = std::make_unique<EffectProjectile>(_scene, 0);
    group.start[index] = ActorPosition() + _anchorOffset;
    const int x = GameUtil::RandomRange(0, kScatterWidth);
    const int y = GameUtil::RandomRange(0, kScatterHeight);
    group.aim[index] = {static_cast<float>(x), static_cast<float>(y)};
    group.shots[index]->MoveTo(group.start[index]);
}

// Slot s carries shot number s + 1. With three targets there are five shots: numbers 1 and 2
// scatter, 3 to 5 are aimed, and number 3 also gets a scattered shot in the extra group.
void SpriteEffectPlayer::Spawn() {
    const ProjectilePattern& pattern = Pattern();
    const ShotGroup scattered{_scatterShots, _scatterStart, _scatterAim, _scatterAge};
    const ShotGroup extra{_extraShots, _extraStart, _extraAim, _extraAge};
    for (int s = 0; s < pattern.count; ++s) {
        const auto index = static_cast<std::size_t>(s);
        if (Contains(pattern.aimedSlots, s + 1)) {
            _aimedShots[index] = std::make_unique<EffectProjectile>(_scene, 1);
            // Each aimed shot picks its target by itself, so two shots may share one target and
            // another may get none. Without targets the pattern's count is 0, and this is not
            // reached.
            const int pick = GameUtil::RandomRange(0, TargetCount());
            const int target = SceneStage::CheckedSlot(_participant->_targetSlots[static_cast<std::size_t>(pick)]);
            _aimedStart[index] = ActorPosition() + _anchorOffset;
            // The target point is fixed here and is not read again in flight, so the shot does not
            // follow a target that moves later.
            _aimedTarget[index] =
                _scene.Stage().GetPosition(SceneValue{target, 1}, false, false) + SceneScriptPlayer::kAimOffset;
            _aimedShots[index]->MoveTo(_aimedStart[index]);
        } else {
            SpawnScattered(scattered, s);
        }
        // The extra shot sits in the same slot number as the aimed one, so both become ready to
        // launch in the same frame.
        if (Contains(pattern.extraSlots, s + 1)) {
            SpawnScattered(extra, s);
        }
    }
    NextState();
}

void SpriteEffectPlayer::QueueShotCue(const char* argument) {
    // The battle's own switch that silences the scene's sounds, not the stage's silence of its hit sounds.
    if (!GameState::MuteActionSounds) {
        _scene.QueueCommand(sprite_effect_names::kShotCueCommand, argument);
    }
}

// Unlike the shot cues, these are queued even when action sounds are muted.
void SpriteEffectPlayer::QueueActorCue(const char* command, const char* prefix) {
    _scene.QueueCommand(command, prefix + std::to_string(_actor));
}

// True for a window of six frames, so callers must test IsStarted first to launch a shot just
// once. The lower bound is needed because integer division rounds towards zero: at clock 1, (1 -
// 2) / 6 is 0 and slot 0 would start too early.
bool SpriteEffectPlayer::IsLaunchFrame(int slot) const {
    return slot < Pattern().count && _fireClock >= kFirstLaunch &&
           (_fireClock - kFirstLaunch) / kLaunchInterval == slot;
}

// The first call shows the marker, and later calls count its loops until there is one for each
// shot of the pattern. With a count of 0 it still plays one loop, as the count is compared after
// the increment.
void SpriteEffectPlayer::StepMarker() {
    if (_markerActive) {
        if (!_marker->IsEmpty() && _marker->GetFrame() == kMarkerLastFrame) {
            _marker->SetFrame(-1);
            ++_markerLoops;
            if (_markerLoops >= Pattern().count) {
                _marker->SetVisible(false);
                _markerActive = false;
                QueueActorCue(sprite_effect_names::kBurstCommand, sprite_effect_names::kBurstEndPrefix);
                _markerDone = true;
            }
        } else if (_marker->IsEmpty()) {
            // Without a marker model the loops end at once.
            _markerActive = false;
            // A count other than 0 keeps the last branch from showing the marker again.
            _markerLoops = 1;
            QueueActorCue(sprite_effect_names::kBurstCommand, sprite_effect_names::kBurstEndPrefix);
            _markerDone = true;
        }
    } else if (_markerLoops == 0) {
        _marker->Show();
        _markerActive = true;
    }
}

void SpriteEffectPlayer::StepCues() {
    if (!_markerDone) {
        return;
    }
    // StepMarker runs earlier in the same frame, so the clock reads 0 in the frame of the end cue.
    // The other two cues follow 2 and 8 frames after it.
    const int c = _cueClock++;
    if (c == kFollowCue) {
        QueueActorCue(sprite_effect_names::kBurstCommand, sprite_effect_names::kBurstFollowPrefix);
        QueueActorCue(sprite_effect_names::kBurstFollowCommand, sprite_effect_names::kBurstFollowCommandPrefix);
    } else if (c == kFinishCue) {
        QueueActorCue(sprite_effect_names::kBurstCommand, sprite_effect_names::kBurstFinishPrefix);
        _finishCued = true;
    }
}

void SpriteEffectPlayer::StepScattered(const ShotGroup& group) {
    for (int i = 0; i < kShotSlots; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // The shot is dereferenced below, so this call has to return true for an empty slot as
        // well.
        if (EffectProjectile::DropIfModelless(group.shots[index])) {
            continue;
        }
        EffectProjectile* shot = group.shots[index].get();
        shot->SetFrame(kShotFrame);
        if (shot->IsStarted()) {
            const int age = ++group.age[index];
            // The launch frame and age 1 leave the shot at its start. Age 2 puts it one speed step
            // along the line and age 3 two steps.
            if (age >= 2) {
                const engine::Vec2 line = group.aim[index] - group.start[index];
                const float length = std::hypot(line.x, line.y);
                // An aim equal to the start has no direction, and the check avoids a division by
                // zero.
                const engine::Vec2 direction = length > 0 ? line / length : engine::Vec2{};
                shot->MoveTo(group.start[index] + direction * _speed * static_cast<float>(age - 1));
            }
        } else if (IsLaunchFrame(i)) {
            QueueShotCue(sprite_effect_names::kLaunchCueArgument);
            shot->Launch();
        }
    }
}

void SpriteEffectPlayer::StepAimed() {
    for (int i = 0; i < kShotSlots; ++i) {
        const auto index = static_cast<std::size_t>(i);
        auto& slot = _aimedShots[index];
        if (EffectProjectile::DropIfModelless(slot)) {
            continue;
        }
        if (!slot->IsStarted()) {
            if (IsLaunchFrame(i)) {
                QueueShotCue(sprite_effect_names::kLaunchCueArgument);
                slot->Launch();
                slot->SetFrame(kAimedShotFrame);
            }
            continue;
        }
        const int age = ++_aimedAge[index];
        if (age < 2) {
            continue;
        }
        const engine::Vec2 step = (_aimedTarget[index] - _aimedStart[index]) / static_cast<float>(kAimedSteps);
        if (age <= kAimedSteps) {
            const auto k = static_cast<float>(age - 1);
            // Ages 2 to 6 set k to 1 to 5. Over 120 pixels in x the shot stands at 20, 40, 60, 80
            // and 100, and the sine shifts y by at most one pixel, at k = 3.
            slot->SetFrame(kAimedShotFrame);
            slot->MoveTo(_aimedStart[index].x + step.x * k,
                         _aimedStart[index].y + step.y * k + std::sin(k * (-std::numbers::pi_v<float> / 6)));
        } else if (age == kAimedSteps + 1) {
            slot->SetFrame(kImpactFrame);
            QueueShotCue(sprite_effect_names::kImpactCueArgument);
            slot->MoveTo(_aimedTarget[index]);
        } else {
            slot->MoveTo(_aimedTarget[index]);
        }
        // Tested after the move, so the slot empties once the animation ends. Fire waits for these
        // empty slots.
        if (slot->IsAnimationDone()) {
            slot.reset();
        }
    }
}

// The clock is raised before the shots are stepped, so the first frame tests launches with clock 1
// and starts none.
void SpriteEffectPlayer::Fire() {
    StepMarker();
    StepCues();
    ++_fireClock;
    StepScattered({_scatterShots, _scatterStart, _scatterAim, _scatterAge});
    StepScattered({_extraShots, _extraStart, _extraAim, _extraAge});
    StepAimed();
    // Empty slots count as finished, so with no shots at all only the finish cue holds the burst
    // open. The extra shots are not waited for, and Finish releases them.
    const bool aimedDone = std::ranges::all_of(_aimedShots, [](const auto& shot) { return shot == nullptr; });
    const bool scatteredGone =
        std::ranges::all_of(_scatterShots, [](const auto& shot) { return shot == nullptr || shot->IsGone(); });
    if (aimedDone && scatteredGone && _finishCued) {
        NextState();
    }
}

void SpriteEffectPlayer::Finish() {
    ReleaseAll();
    SetActorPose(kStandingPose);
    SetActorPosition(_homePosition);
    _done = true;
    NextState();
}

}  // namespace ember
