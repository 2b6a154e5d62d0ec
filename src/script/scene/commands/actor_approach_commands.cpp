// The actor's short moves to its first target.

#include "script/scene/commands/actor_approach_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The words that pick an offset of the action's effect placement, the side approach, and the walk up to the foe.
constexpr std::array<std::string_view, 2> kApproachA{"near", "close"};
constexpr std::array<std::string_view, 2> kApproachB{"far", "wide"};
constexpr std::string_view kSideApproach = "side";
constexpr std::string_view kApproach = "approach";
/// The pieces of the argument that the approaches hand to the actor's move: a place word, the frames, an offset and
/// the height.
constexpr const char* kApproachStepPrefix = "approach_";
constexpr const char* kApproachStepInfix = "_0_0_";
// The zero and the six are the offset; with eight frames the side approach hands over
// "approach_8_0_6_" and then the height.
constexpr const char* kSideApproachStepInfix = "_0_6_";

constexpr int kMiddleAnchor = 1;
constexpr int kPlaceAnchor = 2;
constexpr int kWidth = 0;
constexpr int kHeight = 1;
constexpr int kHalfWidth = 2;
constexpr int kHalfHeight = 3;
// The two references are keys into the size table; their widths are the limits by which
// StartApproachTargetSide chooses its distance from a foe.
constexpr int kSmallReference = 71;
constexpr int kMiddleReference = 49;
constexpr float kSmallStandOff = 105;
constexpr float kSideDrop = 16;
constexpr float kCentreHeight = 270;
constexpr float kWalkGap = 10;
constexpr engine::Vec2 kDashOffset{-32, -48};
constexpr engine::Vec2 kMemberLeap{32, -54};
/// The scene in which the companion stands in the party's line and keeps its place.
constexpr int kCompanionUnit = 258;
constexpr int kCompanionAction = 167;
constexpr int kClearLiftAction = 27;
constexpr int kPoseFrames = 3;

bool IsOneOf(std::string_view word, const std::array<std::string_view, 2>& words) {
    return std::ranges::find(words, word) != words.end();
}

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Binds each command to its method. A start command is done at once: it works out the two ends of
// the move and queues a step command, which is polled until it returns true. The handlers hold
// this object's address, so it must outlive every use of the table.
void ActorApproachCommands::Register(CommandTable& table) {
    table.AddOnce(ApproachTargetByAction, [this](const CommandArgs& args) { StartApproachByAction(args); });
    table.AddOnce(MoveActorToCentreLine, [this](const CommandArgs& args) { StartCentreLineMove(args); });
    table.AddPolled(MoveActorToCentreLineStep, [this](const CommandArgs& args) { return StepCentreLineMove(args); });
    table.AddOnce(ApproachTargetSide, [this](const CommandArgs& args) { StartApproachTargetSide(args); });
    table.AddOnce(ApproachTargetVertical, [this](const CommandArgs& args) { StartApproachTargetVertical(args); });
    table.AddOnce(WalkActor, [this](const CommandArgs& args) { StartWalk(args); });
    table.AddPolled(WalkActorStep, [this](const CommandArgs&) { return StepWalk(); });
    table.AddOnce(DashToTarget, [this](const CommandArgs&) { StartDash(); });
    table.AddPolled(DashToTargetStep, [this](const CommandArgs&) { return StepDash(); });
    // The enumerator needs its full name here, because inside the class the plain name PlaceActor
    // finds the method first. The two placement commands share that method and differ just in the
    // flag.
    table.AddOnce(SceneCommand::PlaceActor, [this](const CommandArgs& args) { this->PlaceActor(args, false); });
    table.AddOnce(PlaceActorSkippable, [this](const CommandArgs& args) { this->PlaceActor(args, true); });
    table.AddOnce(LeapOntoTarget, [this](const CommandArgs&) { StartLeap(); });
    table.AddPolled(LeapOntoTargetStep, [this](const CommandArgs&) { return StepLeap(); });
}

// Aims at the middle anchor of the first target plus one of the two offsets that the action's
// effect placement gives, chosen by the word in field 0. The motion itself is left to the shared
// MoveActorStep, which gets the frames and the height in its argument.
void ActorApproachCommands::StartApproachByAction(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const std::string& word = args.Field(0);
    const int frames = args.Int(1);
    const float height = args.Float(4);
    // Without a target nothing is queued, and the shared motion stays as it was.
    if (scene._targetSlots.empty()) {
        return;
    }
    const int actor = SceneStage::CheckedSlot(stage.ActorSlot());
    SceneValue request;
    request.slot = SceneStage::CheckedSlot(scene._targetSlots.front());
    request.kind = kMiddleAnchor;
    const engine::Vec2 point = stage.GetPosition(request, false, false);
    const EffectPlacement placement = EffectPlacementHelper::BuildResult(stage, scene, "");
    // The move starts from where the actor stands now, which may differ from its base position if
    // an earlier move has not brought it home.
    motion._actorMoveFrom = stage._slotPositions[static_cast<std::size_t>(actor)];
    if (IsOneOf(word, kApproachA)) {
        motion._actorMoveTo = point + placement._offsetA;
    } else if (IsOneOf(word, kApproachB)) {
        motion._actorMoveTo = point + placement._offsetB;
    }
    motion._actorMoveFrame = 0;
    _player.QueueCommand(Text(MoveActorStep), kApproachStepPrefix + std::to_string(frames) + kApproachStepInfix +
                                                  CommandArgs::FormatFloat(height));
}

// The move is refused when four things hold together: the event flag is set, slot 1 holds the
// companion, the scene is an enemy skill, and its code is 167. If one of them fails, the move goes
// ahead. The null test must come before the character id is read, as slot 1 can be empty.
bool ActorApproachCommands::IsCentreMoveAllowed() const {
    const SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const BattleUnit* second = stage.Unit(1);
    return !(GameState::EventCode21 && second != nullptr && second->_characterId == kCompanionUnit &&
             scene._kind == SceneKind::EnemySkill && scene._code == kCompanionAction);
}

float ActorApproachCommands::ActorRecordHeight(int actor) const {
    // The picture's own height, not scaled to the screen. The record is read for every actor, members too; a unit
    // without a record has no height.
    return GetUnitRecordSize(_player.Stage().Unit(actor)).y;
}

// Picks the end of the move from the word in field 0: the actor's own line, the target's line or
// the middle of the screen, each at x = 480, and for other words the actor's base position.
// Frames, offset and height are not used here; the same argument text goes on to
// StepCentreLineMove, which reads them.
void ActorApproachCommands::StartCentreLineMove(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    args.Int(1);
    args.Float(2);
    args.Float(3);
    args.Float(4);
    // A refused move queues no step, so the command simply ends and the actor stays in place.
    if (!IsCentreMoveAllowed()) {
        return;
    }
    const int actor = SceneStage::CheckedSlot(stage.ActorSlot());
    const auto at = static_cast<std::size_t>(actor);
    // Half the picture's height is added to the target's or the centre's y, which puts the actor
    // lower, since y grows downwards. A record 200 high gives a lift of 100, so the centre becomes
    // y = 370. The actor's own line gets no lift.
    const float lift = ActorRecordHeight(actor) * 0.5F;
    const std::string& word = args.Field(0);
    if (word == scene_keywords::kSelf) {
        motion._actorMoveTo = {kCentreLine, static_cast<float>(stage._slotBasePositions[at].y)};
    } else if (word == scene_keywords::kTarget) {
        const auto target = static_cast<std::size_t>(SceneStage::CheckedSlot(stage.FirstTarget()));
        motion._actorMoveTo = {kCentreLine, lift + static_cast<float>(stage._slotBasePositions[target].y)};
    } else if (word == scene_keywords::kCentre) {
        motion._actorMoveTo = {kCentreLine, lift + kCentreHeight};
    } else {
        motion._actorMoveTo = engine::Vec2(stage._slotBasePositions[at]);
    }
    motion._actorMoveFrom = stage._slotPositions[at];
    // The count must start at zero, because the step raises it before use; a count left over from
    // another move would start this one part of the way along or end it at once.
    motion._actorMoveFrame = 0;
    _player.QueueCommand(Text(MoveActorToCentreLineStep), args.Text());
}

// Moves the actor along a straight line from the stored start to the stored end plus the offset,
// with an arc on top. Frames 1 to n are drawn on the way, and call n + 1 sets the exact end and
// returns true, so the command takes one call more than its frame count.
bool ActorApproachCommands::StepCentreLineMove(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int n = args.Int(1);
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    const float height = args.Float(4);
    const auto at = static_cast<std::size_t>(SceneStage::CheckedSlot(stage.ActorSlot()));
    // With zero frames the division is avoided; the first call then finds k = 1 above n and goes
    // straight to the end.
    const engine::Vec2 step =
        n == 0 ? engine::Vec2{0, 0} : (offset + motion._actorMoveTo - motion._actorMoveFrom) / static_cast<float>(n);
    const int k = ++motion._actorMoveFrame;
    if (k > n) {
        stage._slotPositions[at] = motion._actorMoveTo + offset;
        return true;
    }
    const auto frames = static_cast<float>(n);
    const auto f = static_cast<float>(k);
    // The sine runs through half a wave and is negative, so a positive height lifts the actor up
    // the screen. With four frames and a height of 40, frame 1 is about 28 above the line, frame 2
    // is 40 above it, and frame 4 is back on it.
    stage._slotPositions[at] =
        motion._actorMoveFrom +
        engine::Vec2(step.x * f, step.y * f + height * std::sin(-std::numbers::pi_v<float> / frames * f));
    return false;
}

// Takes the target's middle anchor with the base flag set and chooses the end beside it. The side
// word goes half the target's width to the right and 16 down. For other words a foe is approached
// from the left, at a distance that depends on its width, and the actor keeps its present height
// on the screen.
void ActorApproachCommands::StartApproachTargetSide(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const std::string& word = args.Field(0);
    const int frames = args.Int(1);
    const float height = args.Float(4);
    const int actor = SceneStage::CheckedSlot(stage.ActorSlot());
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    motion._actorMoveFrom = stage._slotPositions[static_cast<std::size_t>(actor)];
    SceneValue request;
    request.slot = target;
    request.kind = kMiddleAnchor;
    request.useBase = true;
    const engine::Vec2 point = stage.GetPosition(request, false, false);
    if (word == kSideApproach) {
        motion._actorMoveTo = {point.x + static_cast<float>(stage.GetSlotDimension(target, kHalfWidth, false)),
                               point.y + kSideDrop};
    } else if (target >= SceneStage::kSideSlots) {
        const int width = stage.GetSlotDimensionAlt(target, kWidth);
        const auto halfWidth = static_cast<float>(stage.GetSlotDimensionAlt(target, kHalfWidth));
        float standOff = -kSmallStandOff;
        // A foe no wider than the small reference gets the fixed distance of 105. Up to the middle
        // reference the distance is twice the half width, and beyond that one and a half times, so
        // that a very wide foe does not push the actor too far off. Half widths of 80 and 200 in
        // those two classes give 160 and 300.
        if (width > GetSizeEntryDimension(kSmallReference, kWidth)) {
            standOff = -halfWidth * (width <= GetSizeEntryDimension(kMiddleReference, kWidth) ? 2.0F : 1.5F);
        }
        motion._actorMoveTo = {point.x + standOff, motion._actorMoveFrom.y};
    }
    motion._actorMoveFrame = 0;
    _player.QueueCommand(Text(MoveActorStep), kApproachStepPrefix + std::to_string(frames) + kSideApproachStepInfix +
                                                  CommandArgs::FormatFloat(height));
}

// Puts the actor level with the target's middle anchor in x and somewhat below it in y. The
// argument is passed on whole to the shared move step, so the values read first are dropped here.
void ActorApproachCommands::StartApproachTargetVertical(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    args.Int(1);
    args.Float(2);
    args.Float(3);
    args.Float(4);
    const int actor = SceneStage::CheckedSlot(stage.ActorSlot());
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    motion._actorMoveFrom = stage._slotPositions[static_cast<std::size_t>(actor)];
    SceneValue request;
    request.slot = target;
    request.kind = kMiddleAnchor;
    request.useBase = true;
    const engine::Vec2 point = stage.GetPosition(request, false, false);
    float lift = 0;
    if (target >= SceneStage::kSideSlots) {
        lift = static_cast<float>(stage.GetSlotDimensionAlt(target, kHalfHeight)) / 1.95F / 1.375F;
    }
    // Action 27 takes the full lift but at least 30; others take half of it. A half height of 53
    // gives 53 / 1.95 / 1.375, about 19.8, which becomes 30 for action 27 and about 9.9 otherwise.
    // A member as target starts from zero, so it gets 30 or 0.
    lift = stage.Current()._code == kClearLiftAction ? std::max(lift, kMinLiftOffset) : lift * 0.5F;
    motion._actorMoveTo = {point.x, point.y + lift};
    motion._actorMoveFrame = 0;
    _player.QueueCommand(Text(MoveActorStep), args.Text());
}

// Works out a place next to the target, then uses it if field 0 is the approach word; with other
// words the actor walks to its own base position. The ends go into the shared motion, while the
// frame count and the facing belong to this class.
void ActorApproachCommands::StartWalk(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int actor = SceneStage::CheckedSlot(stage.ActorSlot());
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    const auto at = static_cast<std::size_t>(target);
    motion._actorMoveFrom = stage._slotPositions[static_cast<std::size_t>(actor)];
    engine::Vec2 approach;
    // The actor stops on the left of a member, a whole cell width and 10 away, and on the right of
    // a foe, half its width and 10 away. A member at x = 300 with a cell of 60 gives 230; a foe at
    // 700 with a half width of 50 gives 760.
    if (target < SceneStage::kSideSlots) {
        const auto cell = static_cast<float>(SceneStage::GetCellDimension(target, kWidth));
        approach = {static_cast<float>(stage._slotBasePositions[at].x) - cell - kWalkGap,
                    static_cast<float>(stage._slotBasePositions[at].y)};
    } else {
        const auto half = static_cast<float>(stage.GetSlotDimensionAlt(target, kHalfWidth));
        // The request is a reference into the stage, so this placement stays stored for the
        // target's slot after the walk has started. It is cleared first so that no field of an
        // earlier placement remains, and it is written on the way home too.
        SceneValue& request = stage._overlayPlacements[at];
        request = SceneValue{};
        request.slot = target;
        request.kind = kMiddleAnchor;
        request.useBase = true;
        approach = {static_cast<float>(stage._slotBasePositions[at].x) + half + kWalkGap,
                    stage.GetPosition(request, false, false).y};
    }
    motion._actorMoveTo =
        args.Field(0) == kApproach ? approach : engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(actor)]);
    // The facing is settled once from the two ends, so it cannot change during the walk; a walk
    // with equal x counts as facing left.
    _walkFacesRight = motion._actorMoveFrom.x < motion._actorMoveTo.x;
    _walkFrame = 0;
    _player.QueueCommand(Text(WalkActorStep), "");
}

// Covers a tenth of the way on each of ten calls and sets the walking pose; the eleventh call puts
// the actor exactly on the end, clears the facing and finishes without touching the pose.
bool ActorApproachCommands::StepWalk() {
    SceneStage& stage = _player.Stage();
    const SharedMotion& motion = _player.Motion();
    const auto at = static_cast<std::size_t>(SceneStage::CheckedSlot(stage.ActorSlot()));
    const int k = ++_walkFrame;
    if (k > kWalkFrames) {
        _walkFacesRight = false;
        stage._slotPositions[at] = motion._actorMoveTo;
        return true;
    }
    stage._slotPositions[at] = motion._actorMoveFrom + (motion._actorMoveTo - motion._actorMoveFrom) /
                                                           static_cast<float>(kWalkFrames) * static_cast<float>(k);
    // Even frames show the middle pose and odd ones swing between the two others: to the right the
    // frames run 17, 15, 16, 15 and repeat. To the left each is three less: 14, 12, 13, 12.
    int pose = 15;
    if (k % 2 != 0) {
        pose = k % 4 == 1 ? 17 : 16;
    }
    stage._unitStates[at] = _walkFacesRight ? pose : pose - kPoseFrames;
    return false;
}

// Aims at a point near a member or through a foe. The distance is measured from the actor's
// present position, so the end of a dash through a foe depends on where it starts.
void ActorApproachCommands::StartDash() {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int actor = SceneStage::CheckedSlot(stage.ActorSlot());
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    SceneValue request;
    request.slot = target;
    request.kind = kMiddleAnchor;
    request.offsetX = static_cast<int>(kDashOffset.x);
    request.offsetY = static_cast<int>(kDashOffset.y);
    motion._actorMoveFrom = stage._slotPositions[static_cast<std::size_t>(actor)];
    if (target < SceneStage::kSideSlots) {
        motion._actorMoveTo = stage.GetPosition(request, true, false);
    } else {
        // Through a foe: twice as far as its point, so that the actor runs on past it.
        const engine::Vec2 point = stage.GetPosition(request, false, false);
        // From x = 800 to a foe's point at 300 the end is -200. The actor passes the point on
        // frame 3 of 6, halfway through the dash.
        motion._actorMoveTo = motion._actorMoveFrom + (point - motion._actorMoveFrom) * 2.0F;
    }
    _actorDashFrame = 0;
    _player.QueueCommand(Text(DashToTargetStep), "");
    _player.Queue().RequestRestart();
}

// Moves in a straight line by a sixth of the way per call and finishes on the seventh, which sets
// the exact end. It counts in its own field but reads both ends from the shared motion, so no
// other actor move may write them during the dash.
bool ActorApproachCommands::StepDash() {
    SceneStage& stage = _player.Stage();
    const SharedMotion& motion = _player.Motion();
    const auto at = static_cast<std::size_t>(SceneStage::CheckedSlot(stage.ActorSlot()));
    const int k = ++_actorDashFrame;
    if (k > kDashFrames) {
        stage._slotPositions[at] = motion._actorMoveTo;
        return true;
    }
    stage._slotPositions[at] = motion._actorMoveFrom + (motion._actorMoveTo - motion._actorMoveFrom) /
                                                           static_cast<float>(kDashFrames) * static_cast<float>(k);
    return false;
}

// The end is taken from the target's base position, not its present one, so a target that has been
// moved does not draw the leap after it. A foe is landed on at half its width to the right and its
// full height up; a member uses a fixed offset.
void ActorApproachCommands::StartLeap() {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int actor = SceneStage::CheckedSlot(stage.ActorSlot());
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    motion._actorMoveFrom = stage._slotPositions[static_cast<std::size_t>(actor)];
    const engine::Vec2 onHead = target < SceneStage::kSideSlots
                                    ? kMemberLeap
                                    : engine::Vec2(static_cast<float>(stage.GetSlotDimensionAlt(target, kHalfWidth)),
                                                   -static_cast<float>(stage.GetSlotDimensionAlt(target, kHeight)));
    motion._actorMoveTo = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(target)]) + onHead;
    motion._actorMoveFrame = 0;
    _player.QueueCommand(Text(LeapOntoTargetStep), "");
}

bool ActorApproachCommands::StepLeap() {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const auto at = static_cast<std::size_t>(SceneStage::CheckedSlot(stage.ActorSlot()));
    const int k = ++motion._actorMoveFrame;
    if (k > kLeapFrames) {
        stage._slotPositions[at] = motion._actorMoveTo;
        return true;
    }
    const auto f = static_cast<float>(k);
    // The two factors are 1/16 and pi/16, so they must be changed together with kLeapFrames. On
    // frame 8 the actor is halfway along and 150 above the straight line; on frame 16 the arc has
    // closed, and the next call finishes.
    stage._slotPositions[at] = motion._actorMoveFrom + (motion._actorMoveTo - motion._actorMoveFrom) * 0.0625F * f +
                               engine::Vec2(0, kLeapHeight * std::sin(-0.19634955F * f));
    return false;
}

// Sets the position at once, with no step to follow. The actor's or the target's slot is resolved
// through a base placement, to which x and y are added; the centre is worked out directly and
// ignores field 3. Other words leave the actor where it is.
void ActorApproachCommands::PlaceActor(const CommandArgs& args, bool skippable) {
    SceneStage& stage = _player.Stage();
    const std::string& word = args.Field(0);
    float x = args.Float(1);
    const float y = args.Float(2);
    const int actor = SceneStage::CheckedSlot(stage.ActorSlot());
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    // Skip mode drops the sideways shift but keeps y, and it does so before the word is looked at,
    // so it holds for the centre too: x becomes exactly 480.
    if (skippable && SceneStage::IsSkipMode()) {
        x = 0;
    }
    engine::Vec2& position = stage._slotPositions[static_cast<std::size_t>(actor)];
    SceneValue request;
    request.kind = kPlaceAnchor;
    request.useBase = true;
    if (word == scene_keywords::kSelf) {
        request.slot = actor;
    } else if (word == scene_keywords::kTarget) {
        request.slot = target;
    } else if (word == scene_keywords::kCentre) {
        position = {kCentreLine + x, kCentreHeight + y};
        return;
    } else {
        return;
    }
    // Field 3 is optional and replaces the default anchor, so it has to be read after that default
    // is set and before the position is asked for.
    if (args.Has(3)) {
        request.kind = SceneStage::ParseSideKeyword(args.Field(3));
    }
    position = stage.GetPosition(request, false, false) + engine::Vec2(x, y);
}

}  // namespace ember
