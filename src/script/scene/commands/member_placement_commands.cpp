// The members' moves for a joint action.

#include "script/scene/commands/member_placement_commands.h"

#include <array>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;
using Variant = MemberPlacementCommands::Variant;

// The order must match the numbers of Variant, because Register casts the index to it: PlaceMember
// at 0 is Place, RaiseMemberOffScreen at 3 is Raise. Moving an entry would tie its command to
// another move.
constexpr std::array kStarts{PlaceMember,          PlaceMemberBesideTarget, LineUpMemberAtTarget,
                             RaiseMemberOffScreen, ReturnMemberColumn,      ReturnMemberHome};
/// The anchor of the points that the moves take.
constexpr int kPlaceAnchor = 2;
constexpr int kMiddleAnchor = 1;
constexpr int kFeetAnchor = 0;
// Divides the target's height before LineUpAtTarget compares it with the length of the group's
// line.
constexpr float kScaleY = 1.95F;
/// A target shorter than the group stands its members 100 pixels before it, the first and last 70 apart.
constexpr float kShortLineShift = 100;
constexpr float kShortLineSpread = 70;
constexpr float kMemberHeight = 32;
constexpr float kLineMargin = 12;
constexpr float kLineWidthShare = 1.1F;
constexpr float kRaiseHeight = 540;
constexpr float kRingStepDegrees = 120;

}  // namespace

// Six start commands share StartMemberMove and differ in the variant alone; one polled command,
// UnitScatterB, carries out the move for all of them. The lambda copies the variant, since the
// loop's variable is gone by the time a command runs.
void MemberPlacementCommands::Register(CommandTable& table) {
    for (int variant = 0; variant < static_cast<int>(kStarts.size()); ++variant) {
        table.AddOnce(kStarts[static_cast<std::size_t>(variant)], [this, variant](const CommandArgs& args) {
            StartMemberMove(args, static_cast<Variant>(variant));
        });
    }
    table.AddPolled(UnitScatterB, [this](const CommandArgs& args) { return StepMemberMove(args); });
}

// Outside plans with codes 55 to 63 the number comes back unchanged and unchecked. Inside them 3
// names the first entry of _actorSlots and 4 the second; 2, or a number past the list's end,
// throws.
int MemberPlacementCommands::ActorRelativeUnit(const SceneRequest& scene, int number) {
    if (scene._kind != SceneKind::Plan || scene._code < kFirstActorRelative || scene._code > kLastActorRelative) {
        return number;
    }
    const int place = number - 3;
    if (place < 0 || place >= static_cast<int>(scene._actorSlots.size())) {
        throw ScriptError(fmt::format("the plan has no actor for member number {}", number));
    }
    return scene._actorSlots[static_cast<std::size_t>(place)];
}

int MemberPlacementCommands::MemberSlot(int number) const {
    // The range is tested after the translation, because the result, not the number given, indexes
    // the motion arrays.
    const int member = ActorRelativeUnit(_player.Stage().Current(), number);
    if (member < 0 || member >= SharedMotion::kMemberSlots) {
        throw ScriptError(fmt::format("member slot {} is not one of the five members", member));
    }
    return member;
}

// Works out the two ends of one member's move and queues the step. The fields are place, frames, x
// offset, y offset, arc height, member number and, if given, the target's side. The state is kept
// per member, so different members can move together, but a second start for the same member
// replaces the first.
void MemberPlacementCommands::StartMemberMove(const CommandArgs& args, Variant variant) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    // Without a target, slot 0 stands in, so moves that do not need one still go through.
    const int target = std::max(stage.FirstTarget(), 0);
    SceneStage::CheckedSlot(target);
    // This value and field 4 are dropped here; StepMemberMove reads them again from the same text
    // and uses them.
    args.Int(1);
    const float ox = args.Float(2);
    const float oy = args.Float(3);
    args.Float(4);
    const int member = MemberSlot(args.Int(5));
    const auto at = static_cast<std::size_t>(member);
    const std::string& place = args.Field(0);

    // The move starts from where the member stands now, not from its base position.
    motion._memberMoveFrom[at] = stage._slotPositions[at];
    SceneValue& home = stage._overlayPlacements[at];
    // Cleared before it is filled, so nothing of an earlier placement remains. It is written even
    // when the move goes to the target.
    home = SceneValue{};
    home.slot = member;
    home.kind = kPlaceAnchor;
    home.useBase = true;
    SceneValue towards;
    towards.slot = target;
    towards.kind = args.Count() >= 7 ? SceneStage::ParseSideKeyword(args.Field(6)) : kPlaceAnchor;
    engine::Vec2& to = motion._memberMoveTo[at];
    to = stage.GetPosition(place == scene_keywords::kSelf ? home : towards, false, false);
    // The angle is -120 * (member + 1) degrees: member 2 gets -360 and so the offset (444, 0). The
    // offsets in the arguments are not used on the ring.
    if (scene._code == kRingPlan && scene._kind == SceneKind::Plan && place == scene_keywords::kTarget) {
        const float angle =
            (-kRingStepDegrees * static_cast<float>(member) - kRingStepDegrees) * std::numbers::pi_v<float> / 180;
        to +=
            engine::Vec2(kRingRadius * std::cos(angle) + kRingCentre.x, kRingRadius * std::sin(angle) + kRingCentre.y);
    } else {
        to += engine::Vec2(std::trunc(ox), std::trunc(oy));
    }
    // Beside adds to the point found above, while Raise, Column and Home replace it, so place and
    // offsets have no effect on those three.
    switch (variant) {
        case Variant::Place:
            break;
        case Variant::Beside:
            to.x += static_cast<float>(stage.GetSlotDimension(target, 2, false));
            break;
        case Variant::LineUp:
            LineUpAtTarget(member, target);
            break;
        case Variant::Raise:
            to = motion._memberMoveFrom[at] - engine::Vec2(0, kRaiseHeight);
            break;
        case Variant::Column:
            to = engine::Vec2(static_cast<float>(stage._slotBasePositions[at].x), motion._memberMoveFrom[at].y);
            break;
        case Variant::Home:
            to = engine::Vec2(stage._slotBasePositions[at]);
            break;
    }
    motion._memberMoveFrame[at] = 0;
    _player.QueueCommand(std::string(SceneCommandText(UnitScatterB)), args.Text());
}

void MemberPlacementCommands::LineUpAtTarget(int member, int target) {
    SceneStage& stage = _player.Stage();
    engine::Vec2& to = _player.Motion()._memberMoveTo[static_cast<std::size_t>(member)];
    const auto height = static_cast<float>(stage.GetSlotDimension(target, 1, false));
    const auto group = static_cast<float>(stage.Current()._actorSlots.size());
    // Five members need 5 * 32 + 12 = 172. A target 300 high gives about 154 and takes the short
    // line; one 400 high gives about 205 and takes the other.
    if (height / kScaleY < group * kMemberHeight + kLineMargin) {
        // Keeps the point and offset already worked out and shifts them: member 4 goes 70 up,
        // member 0 goes 70 down, and the others share the height between.
        to.x -= kShortLineShift;
        if (member == 4) {
            to.y -= kShortLineSpread;
        } else if (member == 0) {
            to.y += kShortLineSpread;
        }
        return;
    }
    SceneValue middle;
    middle.slot = target;
    middle.kind = kMiddleAnchor;
    const engine::Vec2 point = stage.GetPosition(middle, false, false);
    // Here the earlier point and its offset are dropped. A middle at x 600 and a width of 200 give
    // 600 - 1.1 * 200 = 380.
    to =
        engine::Vec2(point.x - kLineWidthShare * static_cast<float>(stage.GetSlotDimension(target, 2, false)), point.y);
    middle.kind = kFeetAnchor;
    const float feet = stage.GetPosition(middle, false, false).y;
    if (member == 4) {
        to.y = feet;
    } else if (member == 0) {
        to.y += std::abs(to.y - feet);
    }
}

// Finds the member again from the same text and moves it one frame on. With 20 frames, passes 1 to
// 20 follow the arc and pass 21 ends the move; with 0 frames the first pass ends it, so the arc is
// not asked for a move without length.
bool MemberPlacementCommands::StepMemberMove(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int frames = args.Int(1);
    const float height = args.Float(4);
    const int member = MemberSlot(args.Int(5));
    const auto at = static_cast<std::size_t>(member);
    const int k = ++motion._memberMoveFrame[at];
    if (k > frames) {
        // Sets the exact end point, so no rounding from the arc is left in the position.
        stage._slotPositions[at] = motion._memberMoveTo[at];
        return true;
    }
    stage._slotPositions[at] = SineArcPoint(motion._memberMoveFrom[at], motion._memberMoveTo[at], frames, k, height);
    return false;
}

}  // namespace ember
