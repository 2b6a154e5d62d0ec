// The acting unit's moves about the stage.

#include "script/scene/commands/actor_move_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/progress/progress_record.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;
namespace keywords = scene_keywords;

constexpr float kStageCentreX = 480.0F;
constexpr float kScreenMiddleY = 270.0F;
/// The action whose move to the centre keeps clear of its target.
constexpr int kCentreShiftAction = 127;
// Takes the place of field 2 in both Back variants. The step adds that field to the destination,
// so the actor stops 50 short of it in x.
constexpr float kBackOffset = -50.0F;
constexpr float kForwardStep = 50.0F;
/// Reference enemies whose size decides whether a target counts as large.
constexpr int kReferenceSizeA = 71;
constexpr int kReferenceSizeB = 141;

// Keeps the first five fields of a command and swaps only field 2, the x offset. Later fields are
// dropped, which costs nothing because StepActorMove reads fields 1 to 4 and AimActorMove has
// already used the rest.
std::string Rebuilt(const CommandArgs& args, float x) {
    return CommandArgs::Join({args.Field(0), args.Field(1), CommandArgs::FormatFloat(x), args.Field(3), args.Field(4)});
}

}  // namespace

void ActorMoveCommands::Register(CommandTable& table) {
    // The size must match the rows. With fewer rows, the leftover entries would be
    // zero-initialised pairs, and the loop would register the command numbered 0 as a Plain move.
    constexpr std::array<std::pair<SceneCommand, MoveVariant>, 16> kStarts{{
        {MoveActor, MoveVariant::Plain},
        {MoveActorNearOffset, MoveVariant::NearOffset},
        {MoveActorQuickC, MoveVariant::QuickC},
        {HopActorInPlace, MoveVariant::InPlace},
        {MoveActorQuickA, MoveVariant::QuickA},
        {MoveActorQuickB, MoveVariant::QuickB},
        {MoveActorBackEaseOut, MoveVariant::BackEaseOut},
        {MoveActorBackEaseIn, MoveVariant::BackEaseIn},
        {MoveActorQuickD, MoveVariant::QuickD},
        {MoveActorUnlessSkipping, MoveVariant::UnlessSkipping},
        {StepActorForward, MoveVariant::StepForward},
        {MoveActorSizeAdjusted, MoveVariant::SizeAdjusted},
        {MoveActorQuickE, MoveVariant::QuickE},
        {MoveActorPastSmall, MoveVariant::PastSmall},
        {MoveActorEaseOut, MoveVariant::EaseOut},
        {MoveActorEaseIn, MoveVariant::EaseIn},
    }};
    for (const auto& [command, variant] : kStarts) {
        // The variant is copied into the closure because kStarts is a local array that ends with
        // this function. The closure also holds this, so the object must outlive any use of the
        // table's handlers.
        table.AddOnce(command, [this, variant = variant](const CommandArgs& args) { StartActorMove(args, variant); });
    }
    constexpr std::array<std::pair<SceneCommand, MoveCurve>, 3> kSteps{{
        {MoveActorStep, MoveCurve::Arc},
        {MoveActorEaseOutStep, MoveCurve::EaseOut},
        {MoveActorEaseInStep, MoveCurve::EaseIn},
    }};
    for (const auto& [command, curve] : kSteps) {
        // The returned bool tells whether the move is finished: false while the actor is under
        // way, true once it has arrived or the move is dropped.
        table.AddPolled(command, [this, curve = curve](const CommandArgs& args) { return StepActorMove(args, curve); });
    }
}

// Refuses a move only if four things hold together: the actor is the last member, at least one
// lock is set, the scene is an ally skill, and its script number is listed. With four members,
// slot 3 stays put in script 250 under either lock, but slot 2 moves, and so does slot 3 in script
// 247.
bool ActorMoveCommands::CanActorMove() const {
    const SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int actor = stage.ActorSlot();
    const bool last = actor + 1 == GameMain::Progress()._memberCount;
    // Both branches come to the same rule: a lock concerns only the last member. MoveLockA alone
    // is enough, and MoveLockB counts when MoveLockA is off.
    if (GameState::MoveLockA ? !last : !(last && GameState::MoveLockB)) {
        return true;
    }
    if (scene._kind != SceneKind::AllySkill) {
        return true;
    }
    return std::ranges::find(kLockedScriptNumbers, scene._scriptNumber) == kLockedScriptNumbers.end();
}

// Builds the destination in layers, each working on the result of the one before: the target's
// base position, the side from field 5, the reach from field 6, then the clamp from field 7. Needs
// _actorMoveFrom to be set already, since the reach follows the line from there.
void ActorMoveCommands::AimAtTarget(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int actor = stage.ActorSlot();
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    motion._actorMoveTo = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(target)]);
    if (args.Count() >= 6 && args.Field(5) != keywords::kNoSide) {
        SceneValue request;
        request.slot = target;
        request.kind = SceneStage::ParseSideKeyword(args.Field(5));
        request.useBase = true;
        motion._actorMoveTo = stage.GetPosition(request, false, false);
    }
    if (args.Count() >= 7) {
        const std::string& reach = args.Field(6);
        // Field 6 is either a number or a direction word. Text made up only of signs, dots and
        // digits takes the numeric path; a word that is not in kDirections changes nothing.
        if (args.IsInt(6) || reach.find_first_not_of("-+.0123456789") == std::string::npos) {
            const float distance = args.FloatOr(6, 0);
            const engine::Vec2 way = motion._actorMoveTo - motion._actorMoveFrom;
            if (distance > 0) {
                const float length2 = way.x * way.x + way.y * way.y;
                // Guards the division when the actor already stands on the destination and there
                // is no direction to extend. Otherwise the point goes further along the same line:
                // from (100, 300) to (400, 700) the length is 500, so a distance of 50 adds (30,
                // 40) and gives (430, 740).
                if (length2 > std::numeric_limits<float>::denorm_min()) {
                    motion._actorMoveTo += way * (distance / std::sqrt(length2));
                }
            } else if (distance == -1) {
                // Exactly -1 asks for the edge of the play area instead of a distance. Zero and
                // other negative numbers leave the destination as it is.
                motion._actorMoveTo = SceneStage::GetPlayAreaEdgePoint(motion._actorMoveTo, way);
            }
        } else {
            const auto found = std::ranges::find(keywords::kDirections, reach);
            if (found != keywords::kDirections.end()) {
                const auto number = static_cast<int>(found - keywords::kDirections.begin());
                // The list holds the directions twice over: the first eight are measured on the
                // target, later ones on the actor. Index 10, for example, is direction 2 of the
                // actor.
                const int measured = number < 8 ? target : actor;
                motion._actorMoveTo += SideOffset(stage, measured, number % 8);
            }
        }
    }
    if (args.Count() >= 8 && args.Field(7) == keywords::kClampX) {
        motion._actorMoveTo.x = std::clamp(motion._actorMoveTo.x, 120.0F, 840.0F);
    }
}

// The order matters: aiming must come before queueing, because several variants adjust the
// destination that AimActorMove has just stored. A refused move queues no step, so the actor stays
// where it is and the motion state is untouched.
void ActorMoveCommands::StartActorMove(const CommandArgs& args, MoveVariant variant) {
    if (!CanActorMove()) {
        return;
    }
    AimActorMove(args);
    // Zero marks a fresh move, for which StepActorMove first checks that the actor still stands at
    // its start.
    _player.Motion()._actorMoveFrame = 0;
    _player.Queue().RequestRestart();
    QueueActorMove(args, variant);
}

// Writes start and destination into the motion state shared through the player, so a later start
// replaces both. A place word that matches none of the four keeps the previous destination;
// InPlace and StepForward set their own afterwards.
void ActorMoveCommands::AimActorMove(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const int actor = stage.ActorSlot();
    const auto actorIndex = static_cast<std::size_t>(actor);
    motion._actorMoveFrom = stage._slotPositions[actorIndex];
    const int side = args.Count() >= 8 ? SceneStage::ParseSideKeyword(args.Field(7)) : SceneValue::kNoAnchor;
    const std::string& place = args.Field(0);
    if (place == keywords::kSelf) {
        motion._actorMoveTo = engine::Vec2(stage._slotBasePositions[actorIndex]);
    } else if (place == keywords::kTarget) {
        AimAtTarget(args);
    } else if (place == keywords::kMidline) {
        motion._actorMoveTo = {static_cast<float>(stage._slotBasePositions[actorIndex].x), kScreenMiddleY};
    } else if (place == keywords::kCentre) {
        // Slots from kSideSlots up are placed by their picture's size: half its width to the left
        // of the centre and its full height below the middle. A picture of 100 by 80 gives (430,
        // 350).
        if (actor >= SceneStage::kSideSlots) {
            // The picture's own size, unscaled.
            const engine::Vec2 size = GetUnitRecordSize(stage.Unit(actor));
            motion._actorMoveTo = {kStageCentreX - size.x / 2, kScreenMiddleY + size.y};
        } else {
            motion._actorMoveTo = {kStageCentreX, kScreenMiddleY};
            if (scene._code == kCentreShiftAction) {
                const int target = stage.FirstTarget();
                // The shift depends on the target's side: x becomes 680 for a target in the lower
                // slots and 360 for one in the upper slots.
                motion._actorMoveTo.x += target < SceneStage::kSideSlots ? 200.0F : -120.0F;
            }
        }
    }
    // Added after the place is settled, so the anchor also moves a point that AimAtTarget has
    // clamped.
    if (side != SceneValue::kNoAnchor) {
        motion._actorMoveTo += stage.GetSlotAnchorOffset(actor, side, true, false);
    }
}

// Corrections go two ways: into the stored destination, or into field 2 of the step's text.
// StepActorMove adds the two together, so they accumulate.
void ActorMoveCommands::QueueActorMove(const CommandArgs& args, MoveVariant variant) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const auto actorIndex = static_cast<std::size_t>(stage.ActorSlot());
    const bool skipping = SceneStage::IsSkipMode();
    const int target = stage.FirstTarget();
    auto queue = [&](SceneCommand step, const std::string& argument) {
        _player.QueueCommand(std::string(SceneCommandText(step)), argument);
    };
    switch (variant) {
        case MoveVariant::InPlace:
            motion._actorMoveTo = stage._slotPositions[actorIndex];
            queue(MoveActorStep, args.Text());
            return;
        case MoveVariant::EaseOut:
            queue(MoveActorEaseOutStep, args.Text());
            return;
        case MoveVariant::EaseIn:
            queue(MoveActorEaseInStep, args.Text());
            return;
        case MoveVariant::QuickA:
        case MoveVariant::QuickB:
        case MoveVariant::QuickC:
        case MoveVariant::QuickD:
        case MoveVariant::QuickE:
            // In skip mode the script's x offset is dropped and the actor goes to the bare
            // destination in x; the frame count, y offset and height stay.
            queue(MoveActorStep, Rebuilt(args, skipping ? 0.0F : args.Float(2)));
            return;
        case MoveVariant::UnlessSkipping:
            // While skipping, no step is queued, so the actor keeps its position although a
            // destination has been stored.
            if (!skipping) {
                queue(MoveActorStep, args.Text());
            }
            return;
        case MoveVariant::BackEaseOut:
            queue(MoveActorEaseOutStep, Rebuilt(args, skipping ? 0.0F : kBackOffset));
            return;
        case MoveVariant::BackEaseIn:
            queue(MoveActorEaseInStep, Rebuilt(args, skipping ? 0.0F : kBackOffset));
            return;
        case MoveVariant::StepForward:
            // Discards the aimed destination and counts from where the actor stands now, not from
            // its base position.
            motion._actorMoveTo = stage._slotPositions[actorIndex] + engine::Vec2(kForwardStep, 0);
            queue(MoveActorStep, args.Text());
            return;
        case MoveVariant::SizeAdjusted:
            if (target >= SceneStage::kSideSlots && IsLargerThan(target, kReferenceSizeA) &&
                IsLargerThan(target, kReferenceSizeB)) {
                // The correction is made in both places, so the end lies 40 further left: a
                // destination of 700 with an offset of 10 ends at 680 - 10 = 670 instead of 710.
                motion._actorMoveTo.x -= 20;
                queue(MoveActorStep, Rebuilt(args, args.Float(2) - 20));
                return;
            }
            queue(MoveActorStep, args.Text());
            return;
        case MoveVariant::PastSmall:
            // The extra 50 is withheld only for a target in the upper slots that is wider than the
            // reference.
            if (target < SceneStage::kSideSlots || !IsWiderThan(target, kReferenceSizeB)) {
                motion._actorMoveTo.x += kForwardStep;
            }
            queue(MoveActorStep, args.Text());
            return;
        case MoveVariant::NearOffset:
            if (target < SceneStage::kSideSlots) {
                motion._actorMoveTo += engine::Vec2(16, 12);
            }
            queue(MoveActorStep, args.Text());
            return;
        case MoveVariant::Plain:
            queue(MoveActorStep, args.Text());
            return;
    }
}

// Runs once per pass and computes each point from the stored start and end, not from the last
// position, so rounding does not build up.
bool ActorMoveCommands::StepActorMove(const CommandArgs& args, MoveCurve curve) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const auto actor = static_cast<std::size_t>(stage.ActorSlot());
    const int frames = args.Int(1);
    const engine::Vec2 offset{args.Float(2), args.Float(3)};
    const float height = args.Float(4);
    if (motion._actorMoveFrame == 0) {
        const engine::Vec2 moved = motion._actorMoveFrom - stage._slotPositions[actor];
        // Something else has moved the actor since the start.
        if (moved.x * moved.x + moved.y * moved.y > 0.1F) {
            // Ends the command without moving the actor. The limit is on the squared distance, so
            // a drift of up to about 0.3 is still accepted.
            return true;
        }
    }
    const int k = ++motion._actorMoveFrame;
    const engine::Vec2 from = motion._actorMoveFrom;
    const engine::Vec2 end = motion._actorMoveTo + offset;
    // An arc returns false even on its last counted frame and finishes one pass later, while an
    // eased move finishes on that frame: with 10 frames, the 11th and the 10th call. A count of 0
    // skips the curve and lands on the first call.
    if (k <= frames) {
        if (curve == MoveCurve::Arc) {
            stage._slotPositions[actor] = SineArcPoint(from, end, frames, k, height);
            return false;
        }
        stage._slotPositions[actor] = EasedPoint(from, end, frames, k, curve == MoveCurve::EaseOut);
        if (k < frames) {
            return false;
        }
    }
    // Sets the exact end, so the result does not depend on the curve's rounding.
    stage._slotPositions[actor] = end;
    return true;
}

}  // namespace ember
