// Rows of sprites with timing of their own.

#include "script/scene/commands/sprite_sweep_commands.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/kind_marker_commands.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

// Runs three sprite effects, each as a start command that fills sprite slots and queues a step,
// and a step that is polled until it returns true. The sweep keeps its points and pass counts per
// sprite in SharedMotion, and each sprite sets off the next. The stagger counts on the shared
// _moveFrame, as the sprite streams do, while the train keeps its own counter, phase and points in
// the class. Sweep and train both fill the slots from 0 up, so they cannot be on the stage side by
// side; the stagger stands from kStaggerSlots on.
constexpr float kSweepScale = 2.25F;
constexpr float kSweepLift = 22;
constexpr float kSweepReach = 500;
constexpr int kSweepQueue = 3000;
/// A sprite leaves on its sixth pass and goes out in 16 steps, and comes back in 16 from its 22nd.
constexpr int kSweepOut = 6;
constexpr int kSweepBack = 22;
constexpr float kSweepStep = 0.0625F;
/// The sideways sway of sweep modes 4 and 5: a sine of this amplitude, turning this far a pass.
constexpr int kSwayByPlace = 4;
constexpr int kSwayBySlot = 5;
constexpr float kSway = 200;
// A sixteenth of half a turn, so 16 steps make half a wave: the sway is 0 at either end of the way
// and 200 pixels at step 8.
constexpr float kSwayTurn = 0.19634955F;
/// The poses of a sweeping actor: on its first pass, and on its third, when the next one sets off.
constexpr int kSweepPoseA = 23;
constexpr int kSweepPoseB = 25;
constexpr int kLaunchPass = 3;
/// This effect kind's sprite plays its first animation; every other's its second.
constexpr int kFirstAnimationKind = 17;

/// The staggered target sprites stand in the slots after the figures', one woken every six passes with two sounds.
constexpr int kStaggerSlots = SceneStage::kSideSlots;
constexpr int kStaggerEvery = 6;
constexpr int kStaggerQueue = 3000;
constexpr int kMiddleAnchor = 1;
constexpr int kMemberOffsetX = 5;
constexpr int kMemberOffsetY = 50;
constexpr const char* kStaggerSoundA = "16_target";
constexpr const char* kStaggerSoundB = "11_target";

/// The train starts above the actor's home and reaches just beside the target's.
constexpr float kTrainRaise = -50;
constexpr engine::Vec2 kTrainEndOffset{5, -10};
constexpr int kShortTrain = 4;
constexpr int kTrainQueue = 5000;
constexpr float kTrainSteps = 9;
constexpr int kTrainOutUntil = 8;
constexpr int kTrainHeldUntil = 22;
constexpr int kTrainOver = 32;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// The extras are looked up by the actor's place in its list. An actor past their end gets
// animation 1.
int SweepAnimation(const SceneRequest& scene, std::size_t i) {
    return i < scene._targetExtras.size() && scene._targetExtras[i] == kFirstAnimationKind ? 0 : 1;
}

engine::Vec2 Point(glm::ivec2 point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

}  // namespace

// Each start reaches its step through the queue by the command's text, so both have to be
// registered. Only the sweep's step takes the words again, for its mode.
void SpriteSweepCommands::Register(CommandTable& table) {
    table.AddOnce(SpriteSweepA, [this](const CommandArgs& args) { StartSweep(args); });
    table.AddPolled(SpriteSweepAStep, [this](const CommandArgs& args) { return StepSweep(args); });
    table.AddOnce(SpriteSweepB, [this](const CommandArgs&) { StartStagger(); });
    table.AddPolled(SpriteSweepBStep, [this](const CommandArgs&) { return StepStagger(); });
    table.AddOnce(SpriteSweepC, [this](const CommandArgs& args) { StartTrain(args); });
    table.AddPolled(SpriteSweepCStep, [this](const CommandArgs&) { return StepTrain(); });
}

void SpriteSweepCommands::StartSweep(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    args.Int(0);
    if (scene._actorSlots.empty()) {
        throw ScriptError("a sweep without an actor");
    }
    // The per-sprite arrays of SharedMotion are indexed by the place in the actor list, so the
    // list may not outgrow them.
    if (scene._actorSlots.size() > static_cast<std::size_t>(SharedMotion::kFlightSlots)) {
        throw ScriptError("a sweep of more actors than sprite slots");
    }
    // The numbers are used below as bare indexes into _slotPositions, so all of them pass through
    // CheckedSlot before the first slot is filled.
    for (const int unit : scene._actorSlots) {
        SceneStage::CheckedSlot(unit);
    }
    for (std::size_t i = 0; i < scene._actorSlots.size(); ++i) {
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(scene._actorSlots[i])];
        motion._slotMoveFrom[i] = {point.x, point.y - kSweepLift};
        // An actor at (600, 300) gets a way from (600, 278) to (100, 278), which is 31.25 pixels
        // for each of the 16 steps.
        motion._slotMoveTo[i] = {point.x - kSweepReach, point.y - kSweepLift};
        motion._slotMoveFrame[i] = 0;
        // The slot number is the actor's place in the list, not its unit number. StepSweep and
        // MoveSweepSprite count on this.
        DisplayObject& sprite = stage.PutSlot(static_cast<int>(i));
        if (sprite.CreateModel(SceneModelPath(kSweepModel), true)) {
            sprite.SetScale(kSweepScale, kSweepScale);
            sprite.SetRenderQueue(kSweepQueue);
            sprite.SetPosition(motion._slotMoveFrom[i].x, motion._slotMoveFrom[i].y);
            sprite.SetVisible(false);
            sprite.SetLoop(false);
            sprite.PlayAnimation(SweepAnimation(scene, i));
        }
    }
    // The actor list is not empty, so slot 0 has just been put and the pointer needs no null test.
    if (DisplayObject* first = stage.Slot(0); first->HasModel()) {
        first->SetVisible(true);
    }
    // The first sprite is already under way; StepSweep raises this count for the others.
    _launched = 1;
    _player.QueueCommand(Text(SpriteSweepAStep), args.Text());
}

// Computes the place from the pass number alone, without reading the sprite's last position.
// Before pass 6 the sprite stays where StartSweep put it.
void SpriteSweepCommands::MoveSweepSprite(int i, int pass, int mode) {
    SceneStage& stage = _player.Stage();
    const SharedMotion& motion = _player.Motion();
    const auto at = static_cast<std::size_t>(i);
    DisplayObject* sprite = stage.Slot(i);
    if (pass < kSweepOut || sprite == nullptr || !sprite->HasModel()) {
        return;
    }
    const bool odd = stage.Current()._actorSlots[at] % 2 != 0;
    const bool out = pass < kSweepBack;
    const engine::Vec2 from = out ? motion._slotMoveFrom[at] : motion._slotMoveTo[at];
    const engine::Vec2 to = out ? motion._slotMoveTo[at] : motion._slotMoveFrom[at];
    // The count starts again at 1 for the way back: passes 6 to 21 give 1 to 16, and passes 22 to
    // 37 give 1 to 16 again with the two ends swapped.
    const float t = static_cast<float>(out ? pass - kSweepOut + 1 : pass - kSweepBack + 1);
    float sway = 0;
    if (mode == kSwayByPlace) {
        // The angle runs on through both ways, so the sprite bows to one side going out and to the
        // other coming back. On pass 13 the angle is a quarter turn: the first two sprites stand
        // 200 pixels higher, the others 200 lower.
        sway = kSway * std::sin(static_cast<float>(pass - kSweepOut + 1) * (i < 2 ? -kSwayTurn : kSwayTurn));
    } else if (mode == kSwayBySlot) {
        // Here the angle starts again on the way back, so the sign is turned over to carry on the
        // same wave. Modes 4 and 5 thus draw the same curve and differ in who is mirrored: the
        // first two places, or the odd unit slots.
        const float turn = out ? (odd ? -kSwayTurn : kSwayTurn) : (odd ? kSwayTurn : -kSwayTurn);
        sway = kSway * std::sin(t * turn);
    }
    sprite->SetPosition(from.x + (to.x - from.x) * kSweepStep * t, from.y + (to.y - from.y) * kSweepStep * t + sway);
}

bool SpriteSweepCommands::StepSweep(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const int mode = args.Int(0);
    const int count = static_cast<int>(scene._actorSlots.size());
    // The list is read anew on each pass, and Slot(count - 1) below needs at least one actor.
    if (count == 0 || count > SharedMotion::kFlightSlots) {
        return true;
    }
    // A sprite that sets off during the pass is moved in the same pass.
    for (int i = 0; i < _launched && i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int pass = ++motion._slotMoveFrame[at];
        MoveSweepSprite(i, pass, mode);
        const int unit = SceneStage::CheckedSlot(scene._actorSlots[at]);
        if (pass == 1) {
            stage._unitStates[static_cast<std::size_t>(unit)] = kSweepPoseA;
        } else if (pass == kLaunchPass) {
            // A sprite's count meets this value once, so each sprite launches at most one other.
            // The pose changes even when there is no next sprite.
            stage._unitStates[static_cast<std::size_t>(unit)] = kSweepPoseB;
            if (_launched < count) {
                if (DisplayObject* next = stage.Slot(_launched); next != nullptr && next->HasModel()) {
                    next->SetVisible(true);
                    next->PlayAnimation(SweepAnimation(scene, static_cast<std::size_t>(_launched)));
                }
                ++_launched;
            }
        }
    }
    // The last sprite decides for the whole row, as it set off last. A last slot without a model
    // counts as played.
    const DisplayObject* last = stage.Slot(count - 1);
    if (last != nullptr && last->HasModel() && !last->IsAnimationDone()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (DisplayObject* sprite = stage.Slot(i); sprite != nullptr && sprite->HasModel()) {
            sprite->SetVisible(false);
        }
        stage.ReleaseSlot(i);
    }
    return true;
}

void SpriteSweepCommands::StartStagger() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    if (scene._targetSlots.empty()) {
        throw ScriptError("sprites on the targets without a target");
    }
    // Target d stands in slot kStaggerSlots + d, so only the slots from there to the end of the
    // stage's range can be used.
    if (scene._targetSlots.size() > static_cast<std::size_t>(SceneStage::kSpriteSlotCount - kStaggerSlots)) {
        throw ScriptError("more targets than sprite slots");
    }
    for (const int unit : scene._targetSlots) {
        SceneStage::CheckedSlot(unit);
    }
    for (std::size_t d = 0; d < scene._targetSlots.size(); ++d) {
        SceneValue request;
        request.slot = scene._targetSlots[d];
        request.kind = kMiddleAnchor;
        request.offsetX = kMemberOffsetX;
        request.offsetY = kMemberOffsetY;
        // The offset is switched on only for units below kSideSlots; the others are marked on
        // their plain anchor point.
        const engine::Vec2 point = stage.GetPosition(request, request.slot < SceneStage::kSideSlots, false);
        DisplayObject& sprite = stage.PutSlot(kStaggerSlots + static_cast<int>(d));
        if (sprite.CreateModel(SceneModelPath(KindMarkerCommands::kTargetMarks[0]), true)) {
            sprite.SetScale(1, 1);
            sprite.SetRenderQueue(kStaggerQueue);
            sprite.SetPosition(point.x, point.y);
            sprite.SetVisible(false);
            sprite.SetLoop(false);
            // The sprite is held on its first frame, hidden, until its turn in StepStagger.
            sprite.SetFrame(0);
            sprite.SetPaused(true);
        }
    }
    _player.Motion()._moveFrame = 0;
    _staggerNext = 0;
    _player.QueueCommand(Text(SpriteSweepBStep), "");
}

bool SpriteSweepCommands::StepStagger() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int count = static_cast<int>(scene._targetSlots.size());
    if (count == 0 || count > SceneStage::kSpriteSlotCount - kStaggerSlots) {
        return true;
    }
    // The count is raised before it is used, so the first pass is 1 and wakes the first target at
    // once. Target d wakes on pass 6 * d + 1: 1, 7, 13 and so on.
    const int pass = ++_player.Motion()._moveFrame;
    if (pass % kStaggerEvery == 1 && _staggerNext < count) {
        if (DisplayObject* sprite = stage.Slot(kStaggerSlots + _staggerNext); sprite != nullptr && sprite->HasModel()) {
            sprite->SetVisible(true);
            sprite->PlayAnimation(0);
            sprite->SetPaused(false);
        }
        // The sounds belong to the target's turn and are queued even when its sprite has no model.
        _player.QueueCommand(Text(SePlayAtUnit), kStaggerSoundA);
        _player.QueueCommand(Text(SePlayAtUnit), kStaggerSoundB);
        ++_staggerNext;
    }
    // The sprites woken earlier are not asked. When the last one is done, every slot of the row is
    // released.
    const DisplayObject* last = stage.Slot(kStaggerSlots + count - 1);
    if (last != nullptr && last->HasModel() && !last->IsAnimationDone()) {
        return false;
    }
    for (int d = 0; d < count; ++d) {
        if (DisplayObject* sprite = stage.Slot(kStaggerSlots + d); sprite != nullptr && sprite->HasModel()) {
            sprite->SetVisible(false);
        }
        stage.ReleaseSlot(kStaggerSlots + d);
    }
    return true;
}

void SpriteSweepCommands::StartTrain(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // Both lengths have to fit the arrays of kTrainPieces.
    const int length = args.Field(0) == scene_keywords::kTrain ? kShortTrain : kTrainPieces;
    if (scene._targetSlots.empty()) {
        throw ScriptError("a train to the target without a target");
    }
    // The train is laid between the base positions, so a figure moved away from its place does not
    // bend it.
    const engine::Vec2 actor = Point(stage._slotBasePositions[static_cast<std::size_t>(stage.ActorSlot())]);
    const engine::Vec2 target =
        Point(stage._slotBasePositions[static_cast<std::size_t>(SceneStage::CheckedSlot(scene._targetSlots.front()))]);
    _trainLength = length;
    const engine::Vec2 start(actor.x, actor.y + kTrainRaise);
    // The way is shared out evenly by the number of pieces. With 360 pixels and 4 pieces the ends
    // lie 90, 180, 270 and 360 from the start.
    const engine::Vec2 step = (target + kTrainEndOffset - start) / static_cast<float>(length);
    for (int i = 0; i < length; ++i) {
        const auto at = static_cast<std::size_t>(i);
        _trainStarts[at] = start;
        _trainEnds[at] = start + step * static_cast<float>(i + 1);
        // Each piece covers its own way in the same nine parts, so the far ones move faster and
        // all arrive together: 10, 20, 30 and 40 pixels a part in that example.
        _trainSteps[at] = (_trainEnds[at] - _trainStarts[at]) / kTrainSteps;
        DisplayObject& piece = stage.PutSlot(i);
        if (piece.CreateModel(SceneModelPath(kTrainModel), true)) {
            piece.SetPosition(start.x, start.y);
            piece.SetScale(1, 1);
            piece.SetRenderQueue(kTrainQueue + i);
            piece.SetVisible(true);
            piece.SetLoop(false);
            piece.PlayAnimation(0);
        }
    }
    _trainCounter = 0;
    _trainPhase = 1;
    _player.QueueCommand(Text(SpriteSweepCStep), args.Text());
}

bool SpriteSweepCommands::StepTrain() {
    SceneStage& stage = _player.Stage();
    // The count runs through all phases without a reset, so the limits below are passes since the
    // start of the train.
    const int pass = ++_trainCounter;
    const auto place = [&](int i, engine::Vec2 point) {
        if (DisplayObject* piece = stage.Slot(i); piece != nullptr && piece->HasModel()) {
            piece->SetPosition(point.x, point.y);
        }
    };
    switch (_trainPhase) {
        case 1:
            // The pass that changes the phase moves nothing: pass 9 ends the way out and pass 23
            // the hold.
            if (pass > kTrainOutUntil) {
                _trainPhase = 2;
                return false;
            }
            for (int i = 0; i < _trainLength; ++i) {
                const auto at = static_cast<std::size_t>(i);
                // The pieces already stand on their start, and pass 1 takes them two parts out, so
                // that pass 8 brings them to the ninth part, their end.
                place(i, _trainStarts[at] + _trainSteps[at] * static_cast<float>(pass + 1));
            }
            return false;
        case 2:
            if (pass > kTrainHeldUntil) {
                _trainPhase = 3;
            }
            return false;
        case 3:
            if (pass < kTrainOver) {
                for (int i = 0; i < _trainLength; ++i) {
                    const auto at = static_cast<std::size_t>(i);
                    // The mirror of the way out: pass 24 is two parts back from the end, and pass
                    // 31 is nine parts back, on the start. Pass 32 clears the train.
                    place(i, _trainEnds[at] - _trainSteps[at] * static_cast<float>(pass - kTrainHeldUntil));
                }
                return false;
            }
            // A piece whose animation still runs stays until the script ends.
            for (int i = 0; i < _trainLength; ++i) {
                DisplayObject* piece = stage.Slot(i);
                if (piece != nullptr && piece->HasModel() && !piece->IsAnimationDone()) {
                    continue;
                }
                if (piece != nullptr && piece->HasModel()) {
                    piece->SetVisible(false);
                }
                stage.ReleaseSlot(i);
            }
            _trainPhase = 0;
            return true;
        default:
            return false;
    }
}

}  // namespace ember
