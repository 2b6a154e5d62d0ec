// The step-in shots: the skeleton that the three kinds share, and each kind's shots.

#include "script/scene/effects/step_in_sequences.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/battle/scene_request.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using Step = StepInSequence::Step;

// Plays step-in attacks in which a unit moves out, sends off shots while a marker runs, and hops
// back to its base slot. The base class walks through a list of steps, one step per Update, and
// then draws the shots and the marker. The three derived classes supply the list, fill the
// parallel shot arrays in Spawn and drive the flights in Fire, while hooks let them act when the
// unit has stepped in or returns. The _frame counter is shared by the movement and firing steps,
// so a step that compares it with fixed numbers relies on an earlier step having set it to zero.
constexpr int kMoveFrames = 6;
constexpr float kHopHeight = 50;
constexpr int kStandingPose = 6;
constexpr int kRaisedPose = 7;
constexpr int kBracedPose = 8;
constexpr int kHopPose = 23;
constexpr int kKneelPose = 26;
constexpr int kHeldFrame = 1;
constexpr int kAimedFrame = 2;
constexpr int kLaunchSound = 68;
constexpr int kImpactSound = 74;
constexpr int kAimedHitSound = 214;
// These two are handed to StepToTarget by the landing volley and the plain volley in turn.
constexpr int kLandingLookAhead = 10;
constexpr int kVolleyLookAhead = 6;
// Slot 1 launches from fire frame 4, slot 2 from 8, and so on.
constexpr int kLaunchInterval = 4;
constexpr int kLengthCueFrame = 10;

// Entry 0 has to be None, because state 0 means finished and Update returns on it. The later None
// is skipped by NextState, so Fire leads straight to ReleaseMarker.
const std::vector<Step> kLandingSteps{Step::None,          Step::PrepareStepIn, Step::StepIn, Step::CreateMarker,
                                      Step::Spawn,         Step::Fire,          Step::None,   Step::ReleaseMarker,
                                      Step::PrepareReturn, Step::HopBack};
// The marker and shots are made before the step-in here, so OnSteppedIn has to place them again.
// The extra last step keeps the sequence alive until the screen fade is done.
const std::vector<Step> kVolleySteps{Step::None,          Step::CreateMarker, Step::Spawn,   Step::PrepareStepIn,
                                     Step::StepIn,        Step::Fire,         Step::None,    Step::ReleaseMarker,
                                     Step::PrepareReturn, Step::HopBack,      Step::WaitFade};

/// The pose of a volley's actor by its marker's frame.
int PoseByMarkerFrame(int frame) {
    switch (frame) {
        case -1:
        case 3:
            return kBracedPose;
        case 0:
        case 1:
            return kRaisedPose;
        default:
            return kStandingPose;
    }
}

// Gives a vector of length 1, as (30, 40) becomes (0.6, 0.8), or the zero vector when both points
// are equal, which avoids a division by zero.
engine::Vec2 Direction(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 line = to - from;
    const float length = std::hypot(line.x, line.y);
    return length > 0 ? line / length : engine::Vec2{};
}

}  // namespace

// The actor is read through _participant, as the parameter has been moved from by then, so that
// member must be declared before _actor. A request without actors uses slot 0. The shot vectors
// have equal sizes and share one index.
StepInSequence::StepInSequence(SceneScriptPlayer& player, std::shared_ptr<const SceneRequest> participant,
                               int markerKind, int shotSlots, std::vector<Step> steps)
    : _scene(player),
      _participant(std::move(participant)),
      _actor(_participant->_actorSlots.empty() ? 0 : SceneStage::CheckedSlot(_participant->_actorSlots.front())),
      _speed(24 * CharacterSprite::_baseScale.x),
      _markerKind(markerKind),
      _shots(static_cast<std::size_t>(shotSlots)),
      _shotStart(static_cast<std::size_t>(shotSlots)),
      _shotAim(static_cast<std::size_t>(shotSlots)),
      _shotAge(static_cast<std::size_t>(shotSlots)),
      _steps(std::move(steps)) {
    NextState();
}

StepInSequence::~StepInSequence() = default;

// Finds the next entry that is not None, and falls back to 0 past the end. In the landing list
// state 5 leads to 7, and state 9 leads to 0, which is finished.
void StepInSequence::NextState() {
    const int count = static_cast<int>(_steps.size());
    int next = _state + 1;
    while (next < count && _steps[static_cast<std::size_t>(next)] == Step::None) {
        ++next;
    }
    _state = next < count ? next : 0;
}

// A step that calls NextState hands over in the next frame, not in this one. Drawing comes after
// the step, so it shows the positions just set.
void StepInSequence::Update() {
    if (_state == 0 || _done) {
        return;
    }
    switch (_steps[static_cast<std::size_t>(_state)]) {
        case Step::CreateMarker:
            CreateMarker();
            break;
        case Step::Spawn:
            Spawn();
            break;
        case Step::PrepareStepIn:
            PrepareStepIn();
            break;
        case Step::StepIn:
            StepIn();
            break;
        case Step::Fire:
            Fire();
            break;
        case Step::ReleaseMarker:
            ReleaseMarker();
            break;
        case Step::PrepareReturn:
            PrepareReturn();
            break;
        case Step::HopBack:
            HopBack();
            break;
        case Step::WaitFade:
            WaitFade();
            break;
        case Step::None:
            break;
    }
    for (const auto& shot : _shots) {
        if (shot) {
            shot->UpdateAndDraw();
        }
    }
    if (_marker) {
        _marker->UpdateAndDraw();
    }
}

void StepInSequence::ReleaseAll() {
    _marker.reset();
    for (auto& shot : _shots) {
        shot.reset();
    }
}

// The cap keeps every index made from a target number inside the shot vectors, which are sized by
// kMaxTargets.
int StepInSequence::TargetCount() const {
    return std::min(static_cast<int>(_participant->_targetSlots.size()), kMaxTargets);
}

int StepInSequence::TargetAt(int index) const {
    return SceneStage::CheckedSlot(_participant->_targetSlots.at(static_cast<std::size_t>(index)));
}

engine::Vec2 StepInSequence::ActorPosition() const {
    return _scene.Stage()._slotPositions[static_cast<std::size_t>(_actor)];
}

void StepInSequence::SetActorPosition(engine::Vec2 point) {
    _scene.Stage()._slotPositions[static_cast<std::size_t>(_actor)] = point;
}

void StepInSequence::SetActorPose(int pose) {
    _scene.Stage()._unitStates[static_cast<std::size_t>(_actor)] = pose;
}

bool StepInSequence::AllSlotsEmpty() const {
    return std::ranges::all_of(_shots, [](const auto& shot) { return shot == nullptr; });
}

// An empty slot counts as launched. Otherwise the unused slots of a volley with few targets would
// keep this false.
bool StepInSequence::AllLaunched() const {
    return std::ranges::all_of(_shots, [](const auto& shot) { return shot == nullptr || shot->IsStarted(); });
}

void StepInSequence::PlaySound(int number, float x) const {
    SceneStage::PlaySound(number, x);
}

engine::Vec2 StepInSequence::TargetPosition(int id, int kind) const {
    return _scene.Stage().GetPosition(SceneValue{id, kind}, false, false);
}

// Works out the place from the start and the age, without adding up steps. Age 2 is the start
// itself and age 3 one step ahead, while ages 0 and 1 lie two steps and one step behind it.
void StepInSequence::Fly(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    EffectProjectile& shot = *_shots[index];
    const engine::Vec2 velocity = Direction(_shotStart[index], _shotAim[index]) * _speed;
    shot.SetVelocity(velocity);
    shot.MoveTo(_shotStart[index] + velocity * static_cast<float>(_shotAge[index] - 2));
}

// Ends a frame of either volley. When the last shot has started it fixes the marker's hiding four
// frames ahead, and _allLaunched keeps that moment from being moved again. The step ends when no
// shot is left, which is at once if there were no targets.
void StepInSequence::EndVolleyFrame() {
    if (!_allLaunched && AllLaunched()) {
        _markerHideFrame = _frame + 4;
        _allLaunched = true;
    }
    if (_frame == _markerHideFrame && _marker) {
        _marker->SetVisible(false);
    }
    if (AllSlotsEmpty()) {
        _frame = 0;
        NextState();
    }
}

// The shot number, 0 to 2, also serves as the kind of position asked for.
engine::Vec2 StepInSequence::VolleyAim(int id, int shot, bool offsetEnemies) const {
    engine::Vec2 aim = TargetPosition(id, shot);
    if (id < SceneStage::kSideSlots) {
        const int height = shot == 2 ? 0 : _scene.Stage().GetSlotDimension(id, shot == 0 ? 1 : 3, false);
        // The aim moves up by the height less 8, so a height of 40 takes 32 from y. For shot 2 the
        // height is 0, and its aim lies 8 further down.
        aim.y -= static_cast<float>(height - 8);
    } else if (offsetEnemies) {
        aim += SceneScriptPlayer::kAimOffset;
    }
    return aim;
}

// The marker is only made here. Showing it is left to the derived class, which does so in Spawn,
// OnSteppedIn or its first Fire frame.
void StepInSequence::CreateMarker() {
    _marker = std::make_unique<EffectMarker>(_markerKind);
    if (MarkerFollowsActor()) {
        _marker->MoveTo(Anchor());
    }
    NextState();
}

// StepIn reads the two points and the frame count set here, so this step has to come right before
// it.
void StepInSequence::PrepareStepIn() {
    _savedPosition = ActorPosition();
    _destination = engine::Vec2(_scene.Stage()._slotBasePositions[static_cast<std::size_t>(_actor)]) + _stepOffset;
    _frame = 0;
    NextState();
}

// Skip mode still counts the six frames and calls the hook, but leaves the unit's position and
// pose alone, so the sequence keeps its timing.
void StepInSequence::StepIn() {
    const bool skip = SceneStage::IsSkipMode();
    const engine::Vec2 step = (_destination - _savedPosition) / static_cast<float>(kMoveFrames);
    ++_frame;
    if (_frame > kMoveFrames - 1) {
        if (!skip) {
            SetActorPosition(_destination);
        }
        // Called after the unit has been put at its destination, so an override finds it in its
        // final place.
        OnSteppedIn();
        NextState();
    } else if (!skip) {
        SetActorPosition(_savedPosition + step * static_cast<float>(_frame));
    }
    if (skip) {
        return;
    }
    switch (_frame) {
        case 1:
            SetActorPose(kRaisedPose);
            break;
        case 2:
        case 6:
            SetActorPose(kStandingPose);
            break;
        case 4:
            SetActorPose(kBracedPose);
            break;
        default:
            break;
    }
}

void StepInSequence::ReleaseMarker() {
    _marker.reset();
    NextState();
}

// Takes the unit's present place as the start of the hop and its base slot, without the step
// offset, as the end.
void StepInSequence::PrepareReturn() {
    if (!SceneStage::IsSkipMode()) {
        SetActorPose(kKneelPose);
    }
    _savedPosition = ActorPosition();
    _destination = engine::Vec2(_scene.Stage()._slotBasePositions[static_cast<std::size_t>(_actor)]);
    _frame = 0;
    OnPrepareReturn();
    NextState();
}

void StepInSequence::HopBack() {
    const bool skip = SceneStage::IsSkipMode();
    const engine::Vec2 step = (_destination - _savedPosition) / static_cast<float>(kMoveFrames);
    ++_frame;
    if (_frame > kMoveFrames - 1) {
        if (!skip) {
            SetActorPose(kStandingPose);
            SetActorPosition(_destination);
        }
        // A hook that returns false leaves the ending to a later step. The plain volley does this,
        // and WaitFade then sets _done.
        if (OnHoppedBack()) {
            _done = true;
        }
        NextState();
        return;
    }
    if (!skip) {
        SetActorPose(kHopPose);
        // The lift is added to the straight path: -25 at frame 1, -50 at frame 3 and -25 again at
        // frame 5. Frame 6 is handled above and lands exactly on the destination.
        const float lift = kHopHeight * std::sin(static_cast<float>(_frame) * (-std::numbers::pi_v<float> / 6));
        SetActorPosition(_savedPosition + step * static_cast<float>(_frame) + engine::Vec2{0, lift});
    }
}

void StepInSequence::WaitFade() {
    if (_scene.ScreenFade().IsDone()) {
        _done = true;
        NextState();
    }
}

// ---- The landing volley.

LandingVolleySequence::LandingVolleySequence(SceneScriptPlayer& player, std::shared_ptr<const SceneRequest> participant)
    : StepInSequence(player, std::move(participant), 1, 3 * kMaxTargets, kLandingSteps),
      _impactPending(static_cast<std::size_t>(3 * kMaxTargets)) {}

// Clears the pending impacts but keeps the vector's size, because Fire indexes it by shot slot.
void LandingVolleySequence::ReleaseAll() {
    StepInSequence::ReleaseAll();
    _impactPending.assign(_impactPending.size(), false);
}

// Each target owns three neighbouring slots: target 2, shot 1 is slot 7, and Fire gets the target
// back as 7 / 3 = 2.
void LandingVolleySequence::Spawn() {
    const bool facing = ActionTypeHelper::MatchesRule(*_participant);
    const engine::Vec2 scale = ActionTypeHelper::GetFacingScale(*_participant);
    for (int t = 0; t < TargetCount(); ++t) {
        const int id = TargetAt(t);
        for (int j = 0; j < 3; ++j) {
            const auto slot = static_cast<std::size_t>(3 * t + j);
            _shots[slot] = std::make_unique<EffectProjectile>(_scene, 2);
            if (facing) {
                _shots[slot]->SetScale(scale.x, scale.y);
            }
            _shotStart[slot] = Anchor();
            const engine::Vec2 aim = VolleyAim(id, j, true);
            _shotAim[slot] = aim;
            // Only the middle shot of each three is given the target and a pending impact, so a
            // target gets at most one impact sound.
            if (j == 1) {
                _shots[slot]->SetTarget(id, aim.x, aim.y);
                _impactPending[slot] = true;
            }
            _shots[slot]->MoveTo(_shotStart[slot]);
        }
    }
    // The step-in left this counter at 6. Starting from zero makes the length cue on frame 10
    // count from the first Fire frame.
    _frame = 0;
    // Slot 0 starts here already, so it begins to age in the first Fire frame. Without targets the
    // slot is empty.
    if (_shots[0]) {
        _shots[0]->Launch();
    }
    NextState();
}

void LandingVolleySequence::Fire() {
    ++_fireFrame;
    ++_frame;
    if (_fireFrame == 1 && _marker) {
        _marker->Show();
    }
    SetActorPose(_allLaunched ? kRaisedPose : PoseByMarkerFrame(_marker ? _marker->GetFrame() : 0));
    // The argument grows with the targets, so three of them give 30. A volley without targets ends
    // in its first frame and never gets here.
    if (_frame == kLengthCueFrame) {
        _scene.QueueCommand(sprite_effect_names::kVolleyLengthCommand,
                            sprite_effect_names::kVolleyLengthPrefix + std::to_string(10 * TargetCount()));
    }
    const bool muted = _scene.IsSeSilenced();
    for (int i = 0; i < static_cast<int>(_shots.size()); ++i) {
        const auto index = static_cast<std::size_t>(i);
        auto& shot = _shots[index];
        if (EffectProjectile::DropIfModelless(shot)) {
            continue;
        }
        if (!shot->IsStarted()) {
            // The quotient names the one slot whose turn it is: fire frames 4 to 7 give slot 1.
            // IsStarted keeps a shot from being launched twice in that window.
            if (i != _fireFrame / kLaunchInterval) {
                continue;
            }
            shot->Launch();
        } else if (shot->IsOffScreen()) {
            shot.reset();
            continue;
        } else {
            const int age = ++_shotAge[index];
            // At age 2 Fly puts the shot exactly at its start, so the sound goes with its
            // departure.
            if (age == 2 && !muted) {
                PlaySound(kLaunchSound, ActorPosition().x);
            }
            if (age >= 3) {
                const std::optional<bool> reached = shot->StepToTarget(false, kLandingLookAhead);
                // The result is an optional, and an empty one does not equal true, so such a shot
                // keeps its held frame like one that has not reached its target.
                if (reached == true) {
                    if (age >= 9 && !muted && _impactPending[index]) {
                        const int target = TargetAt(i / 3);
                        PlaySound(kImpactSound, _scene.Stage()._slotPositions[static_cast<std::size_t>(target)].x);
                        // Reached stays testable in later frames, and clearing the flag is what
                        // keeps the sound from repeating.
                        _impactPending[index] = false;
                    }
                    if (shot->IsAnimationDone()) {
                        shot.reset();
                        // The pointer is null now, and Fly below would dereference it.
                        continue;
                    }
                } else {
                    shot->SetFrame(kHeldFrame);
                }
            }
        }
        Fly(i);
    }
    EndVolleyFrame();
}

// ---- The plain volley.

VolleySequence::VolleySequence(SceneScriptPlayer& player, std::shared_ptr<const SceneRequest> participant)
    : StepInSequence(player, std::move(participant), 2, 3 * kMaxTargets, kVolleySteps) {}

// Sets up three shots per target in the same slot order as the landing volley, but the first of
// each three gets the target and enemies get no extra aim offset.
void VolleySequence::Spawn() {
    const bool skip = SceneStage::IsSkipMode();
    for (int t = 0; t < TargetCount(); ++t) {
        const int id = TargetAt(t);
        for (int j = 0; j < 3; ++j) {
            const auto slot = static_cast<std::size_t>(3 * t + j);
            _shots[slot] = std::make_unique<EffectProjectile>(_scene, 0);
            _shotStart[slot] = Anchor();
            if (!skip) {
                // The unit has not stepped in yet, so the start is put 50 to the left of its
                // present anchor. In skip mode StepIn does not move the unit, and the shift is
                // left out.
                _shotStart[slot].x -= 50;
            }
            const engine::Vec2 aim = VolleyAim(id, j, false);
            _shotAim[slot] = aim;
            if (j == 0) {
                _shots[slot]->SetTarget(id, aim.x, aim.y);
            }
            _shots[slot]->MoveTo(_shotStart[slot]);
        }
    }
    _scene.QueueCommand(sprite_effect_names::kVolleyOpenCommand, sprite_effect_names::kVolleyOpenArgument);
    _scene.QueueCommand(sprite_effect_names::kVolleyOpenCommand2, sprite_effect_names::kVolleyOpenArgument2);
    NextState();
}

// Sets the shots at the starting points worked out in Spawn, and shows the marker only now that
// the unit has stepped in.
void VolleySequence::OnSteppedIn() {
    for (std::size_t slot = 0; slot < _shots.size(); ++slot) {
        if (_shots[slot]) {
            _shots[slot]->MoveTo(_shotStart[slot]);
        }
    }
    if (_marker) {
        _marker->MoveTo(Anchor());
        _marker->Show();
    }
}

// Here _frame goes on from the step-in instead of starting at zero. That does no harm, because the
// marker's hiding is set relative to it.
void VolleySequence::Fire() {
    ++_fireFrame;
    ++_frame;
    int markerFrame = _marker ? _marker->GetFrame() : 0;
    // Frame -1 gives the standing pose here, where PoseByMarkerFrame alone would give the braced
    // one.
    SetActorPose(_allLaunched ? kRaisedPose : (markerFrame == -1 ? kStandingPose : PoseByMarkerFrame(markerFrame)));
    for (int i = 0; i < static_cast<int>(_shots.size()); ++i) {
        const auto index = static_cast<std::size_t>(i);
        auto& shot = _shots[index];
        if (EffectProjectile::DropIfModelless(shot)) {
            continue;
        }
        shot->SetFrame(kHeldFrame);
        if (!shot->IsStarted()) {
            if (i != _fireFrame / kLaunchInterval) {
                continue;
            }
            shot->Launch();
            // A shot ages from the frame after its launch, as the landing volley's do.
            Fly(i);
            continue;
        }
        if (shot->IsOffScreen()) {
            shot.reset();
            continue;
        }
        const int age = ++_shotAge[index];
        // Slot 0 can launch on fire frame 1, not on a multiple of four. Sounding one age earlier
        // puts its sound on frame 2, and the next slots follow on 6 and 10, four frames apart.
        if (age == (i == 0 ? 1 : 2)) {
            PlaySound(kLaunchSound, ActorPosition().x);
        }
        // Only the first shot of each three queues this cue, so it goes out once per target, and
        // only for targets in the lower side's slots.
        if (age == 3 && i % 3 == 0) {
            const int target = TargetAt(i / 3);
            if (target < SceneStage::kSideSlots) {
                _scene.QueueCommand(sprite_effect_names::kTargetCueCommand,
                                    sprite_effect_names::kTargetCuePrefix + std::to_string(target));
            }
        }
        if (age >= 3) {
            if (shot->StepToTarget(true, kVolleyLookAhead) == true) {
                if (shot->IsAnimationDone()) {
                    shot.reset();
                    continue;
                }
            } else {
                shot->SetFrame(kHeldFrame);
            }
        }
        Fly(i);
    }
    EndVolleyFrame();
}

void VolleySequence::OnPrepareReturn() {
    _scene.QueueCommand(sprite_effect_names::kReturnCommand, sprite_effect_names::kReturnArgument);
}

// Returning false keeps _done unset, so the sequence goes on to WaitFade.
bool VolleySequence::OnHoppedBack() {
    _scene.QueueCommand(sprite_effect_names::kReturnEndCommand, sprite_effect_names::kReturnEndArgument);
    return false;
}

// ---- The aimed shots.

AimedShotSequence::AimedShotSequence(SceneScriptPlayer& player, std::shared_ptr<const SceneRequest> participant)
    : StepInSequence(player, std::move(participant), 3, kMaxTargets, kLandingSteps) {}

// One shot per target, with the slot equal to the target's place in the list. The marker is shown
// here because this kind's Fire does not do it.
void AimedShotSequence::Spawn() {
    for (int t = 0; t < TargetCount(); ++t) {
        const int id = TargetAt(t);
        const auto slot = static_cast<std::size_t>(t);
        _shots[slot] = std::make_unique<EffectProjectile>(_scene, 1);
        _shots[slot]->SetTargetId(id);
        _shotStart[slot] = Anchor();
        engine::Vec2 target = TargetPosition(id, 1);
        if (id < SceneStage::kSideSlots) {
            target.y -= static_cast<float>(_scene.Stage().GetSlotDimension(id, 3, false) - 8);
        } else {
            target += SceneScriptPlayer::kAimOffset;
        }
        _shotAim[slot] = target;
        _shots[slot]->MoveTo(_shotStart[slot]);
    }
    if (_marker) {
        _marker->Show();
    }
    _frame = 0;
    NextState();
}

// Steps one shot by its age, which starts to count in the frame after its launch. Sounds and cues
// are tied to single ages, so each goes out at most once per shot.
void AimedShotSequence::StepShot(int i) {
    const auto index = static_cast<std::size_t>(i);
    auto& shot = _shots[index];
    if (EffectProjectile::DropIfModelless(shot)) {
        return;
    }
    if (!shot->IsStarted()) {
        // Slot 0 starts on fire frame 2, slot 1 on 8 and slot 4 on 26. This is an exact match and
        // not a window, so it relies on the frame count rising by one each time.
        if (_fireFrame == 2 + 6 * i) {
            shot->Launch();
            shot->SetFrame(kAimedFrame);
            shot->MoveTo(_shotStart[index]);
        }
        return;
    }
    // Tested before the age is raised, so a finished shot is dropped without another sound or
    // move.
    if (shot->IsAnimationDone()) {
        shot.reset();
        return;
    }
    const int age = ++_shotAge[index];
    const int id = shot->GetTargetId();
    if (age == 2) {
        shot->SetFrame(kAimedFrame);
        PlaySound(kLaunchSound, ActorPosition().x);
    }
    if (age == 4 && _scene.ParticipantHasSecondTag(id)) {
        _scene.QueueCommand(sprite_effect_names::kHitCueCommand,
                            sprite_effect_names::kHitCuePrefix + std::to_string(id));
    }
    if (age == 5 && !_scene.ParticipantHasMarkOrTag(id)) {
        PlaySound(kAimedHitSound, _scene.Stage()._slotPositions[static_cast<std::size_t>(id)].x);
        // The argument carries the shot's slot number here, while the plain volley sends the same
        // command with the target's number.
        _scene.QueueCommand(sprite_effect_names::kTargetCueCommand,
                            sprite_effect_names::kSlotCuePrefix + std::to_string(i));
    }
    // Ages 2 to 5 cover one to four fifths of the way. Over 100 pixels that is 20, 40, 60 and 80,
    // and from age 6 the shot stays on its aim.
    if (age >= 2 && age <= 5) {
        shot->MoveTo(_shotStart[index] + (_shotAim[index] - _shotStart[index]) / 5.0F * static_cast<float>(age - 1));
    } else if (age >= 6) {
        shot->MoveTo(_shotAim[index]);
    }
}

void AimedShotSequence::Fire() {
    ++_fireFrame;
    ++_frame;
    const int targets = TargetCount();
    const int markerFrame = _marker ? _marker->GetFrame() : 0;
    // In C++ the remainder of a negative number is negative, so adding 8 is needed to turn marker
    // frame -1 into phase 7, the standing pose.
    const int phase = ((markerFrame % 8) + 8) % 8;
    SetActorPose(_poseHold ? kRaisedPose : phase <= 1 ? kBracedPose : phase <= 5 ? kRaisedPose : kStandingPose);
    if (_frame == kLengthCueFrame) {
        // Three targets give 30, and none gives 0 instead of 6.
        _scene.QueueCommand(
            sprite_effect_names::kVolleyLengthCommand,
            sprite_effect_names::kVolleyLengthPrefix + std::to_string(targets > 0 ? 8 * targets + 6 : 0));
    }
    for (int i = 0; i < static_cast<int>(_shots.size()); ++i) {
        StepShot(i);
    }
    // With three targets the pose is held from frame 22 and the marker is hidden on 24. Without
    // targets this is 0, which the frame count has already passed, so neither happens.
    const int hideFrame = 8 * targets;
    if (_frame == hideFrame - 2) {
        _poseHold = true;
    }
    if (_frame == hideFrame) {
        _markerHidden = true;
        if (_marker) {
            _marker->SetVisible(false);
        }
    }
    // Restarts the marker after its frame 7, so it loops until it is hidden.
    if (!_markerHidden && _marker && markerFrame == 7) {
        _marker->SetFrame(-1);
    }
    // Sets a shortest length for the step, even when all shots are gone sooner: three targets give
    // 42, so it ends on frame 43 at the earliest. With no targets it ends on frame 13.
    const int lastFrame = targets > 0 ? 8 * targets + 18 : 12;
    if (AllSlotsEmpty() && _frame > lastFrame) {
        _frame = 0;
        NextState();
    }
}

}  // namespace ember
