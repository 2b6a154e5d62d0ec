// The actors' moves as one group.

#include "script/scene/commands/group_move_commands.h"

#include <cmath>
#include <numbers>

#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

}  // namespace

void GroupMoveCommands::Register(CommandTable& table) {
    table.AddOnce(MoveGroup, [this](const CommandArgs& args) { StartGroupMove(args); });
    table.AddPolled(MoveGroupStep, [this](const CommandArgs& args) { return StepGroupMove(args); });
}

// Records where each actor stands and where it should end, then leaves the motion to the step. The
// step works from these records, not from the positions it changes.
void GroupMoveCommands::StartGroupMove(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    args.Int(0);
    args.Float(1);
    args.Float(2);
    const bool towardTarget = args.Field(3) == scene_keywords::kTarget;
    // All slots are checked before anything is recorded, because the loop further down indexes the
    // arrays without a check.
    for (const int slot : scene._actorSlots) {
        SceneStage::CheckedSlot(slot);
    }
    const auto lead = static_cast<std::size_t>(kLeadSlot);
    _groupShift = {0, 0};
    if (towardTarget) {
        const auto target = static_cast<std::size_t>(SceneStage::CheckedSlot(stage.FirstTarget()));
        // One shift for all keeps the formation: with the lead based at x 500 and the target at
        // 200, an actor based at 560 goes to 260. Without the target word the shift stays zero and
        // everyone goes home.
        _groupShift = engine::Vec2(stage._slotBasePositions[target]) - engine::Vec2(stage._slotBasePositions[lead]);
    }
    for (const int slot : scene._actorSlots) {
        const auto at = static_cast<std::size_t>(slot);
        _groupMoveFrom[at] = stage._slotPositions[at];
        _groupMoveTo[at] = engine::Vec2(stage._slotBasePositions[at]) + _groupShift;
    }
    _groupMoveFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(MoveGroupStep)), args.Text());
}

// The loop runs by place, not by slot, because the move modes are listed in the order of the
// actors. An actor past the end of that list moves.
template <typename Point>
void GroupMoveCommands::PlaceMembers(const Point& at) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    for (std::size_t place = 0; place < scene._actorSlots.size(); ++place) {
        const int slot = SceneStage::CheckedSlot(scene._actorSlots[place]);
        if (slot >= SceneStage::kSideSlots) {
            // Several enemies write this entry repeatedly, without harm to the result: `at` works
            // from the recorded points, so each write gives the same value.
            stage._slotPositions[static_cast<std::size_t>(kLeadSlot)] = at(kLeadSlot);
            continue;
        }
        const bool stays = place < scene._actorHpBands.size() && scene._actorHpBands[place] == kStayMode;
        if (!stays) {
            stage._slotPositions[static_cast<std::size_t>(slot)] = at(slot);
        }
    }
}

bool GroupMoveCommands::StepGroupMove(const CommandArgs& args) {
    const int n = args.Int(0);
    const engine::Vec2 offset(args.Float(1), args.Float(2));
    const int k = ++_groupMoveFrame;
    // During the move all copy the lead's amount; here each actor lands on its own end point,
    // which also makes up any difference between its distance and the lead's. A frame count of 0
    // lands at once, before the division.
    if (k > n) {
        PlaceMembers([&](int slot) { return _groupMoveTo[static_cast<std::size_t>(slot)] + offset; });
        return true;
    }
    // If the lead goes from x 500 to 200 in 10 frames with no offset, pass 5 puts every moving
    // actor 150 lower in x than its start, with y one less from the dip.
    const auto lead = static_cast<std::size_t>(kLeadSlot);
    const auto frames = static_cast<float>(n);
    const auto step = static_cast<float>(k);
    // The dip is a pixel at most: the sine is not scaled.
    const engine::Vec2 moved((offset.x + _groupMoveTo[lead].x - _groupMoveFrom[lead].x) / frames * step,
                             (offset.y + _groupMoveTo[lead].y - _groupMoveFrom[lead].y) / frames * step +
                                 std::sin(-std::numbers::pi_v<float> / frames * step));
    PlaceMembers([&](int slot) { return _groupMoveFrom[static_cast<std::size_t>(slot)] + moved; });
    return false;
}

}  // namespace ember
