// The moves of single targets.

#include "script/scene/commands/target_move_commands.h"

#include <cmath>
#include <numbers>

#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;
using Variant = TargetMoveCommands::Variant;
using Curve = TargetMoveCommands::Curve;

// Moves one target of the list from where it stands to a destination, along an arc or an eased
// line. The ten start commands share one method and differ in the variant, which may adjust or
// replace the destination read from the keyword. A start stores both end points and a frame
// counter under the target's place and queues one of four step commands. The step reads the same
// argument text again, adds the script's offset to the destination and writes the slot's position
// in the stage until the frames run out.
struct StartRow {
    SceneCommand command;
    Variant variant;
};
constexpr std::array kStarts{
    StartRow{MoveTarget, Variant::Keyword},
    StartRow{MoveTargetIfStruck, Variant::IfStruck},
    StartRow{LiftTargetOverActor, Variant::OverActor},
    StartRow{DropTargetUnderActor, Variant::UnderActor},
    StartRow{ThrowTargetLeft, Variant::LeftEdge},
    StartRow{PullTargetBesideActor, Variant::BesideActor},
    StartRow{LowerTargetByHalf, Variant::Lowered},
    StartRow{MoveTargetEaseIn, Variant::EaseIn},
    StartRow{MoveTargetEaseOut, Variant::EaseOut},
    StartRow{MoveTargetMirrored, Variant::Mirrored},
};
struct StepRow {
    SceneCommand command;
    Curve curve;
};
constexpr std::array kSteps{
    StepRow{MoveTargetStep, Curve::Arc},
    StepRow{MoveTargetEaseInStep, Curve::EaseIn},
    StepRow{MoveTargetEaseOutStep, Curve::EaseOut},
    StepRow{MoveTargetMirroredStep, Curve::MirroredArc},
};

constexpr int kPlaceField = 5;
/// The two enemies whose picture heights divide small, middling and large targets.
constexpr int kSmallReference = 71;
constexpr int kMiddleReference = 141;
constexpr engine::Vec2 kScreenCentre{480, 270};
constexpr engine::Vec2 kLeftEdge{120, 270};
constexpr int kHeight = 1;
constexpr int kHalfWidth = 2;
constexpr int kHalfHeight = 3;

// Seven of the ten variants fall to the default and share the arc step; only the mirrored and the
// eased moves have steps of their own.
SceneCommand StepOf(Variant variant) {
    switch (variant) {
        case Variant::Mirrored:
            return MoveTargetMirroredStep;
        case Variant::EaseOut:
            return MoveTargetEaseOutStep;
        case Variant::EaseIn:
            return MoveTargetEaseInStep;
        default:
            return MoveTargetStep;
    }
}

}  // namespace

void TargetMoveCommands::Register(CommandTable& table) {
    for (const StartRow& row : kStarts) {
        table.AddOnce(row.command,
                      [this, variant = row.variant](const CommandArgs& args) { StartTargetMove(args, variant); });
    }
    for (const StepRow& row : kSteps) {
        table.AddPolled(row.command,
                        [this, curve = row.curve](const CommandArgs& args) { return StepTargetMove(args, curve); });
    }
}

// The sixth field picks the target by its place in the list; without it the first is taken. A
// place outside the list gives -1, on which the start does nothing and the step reports itself
// done, so an empty list is no error.
int TargetMoveCommands::Place(const CommandArgs& args) const {
    const int place = args.Count() > kPlaceField ? args.Int(kPlaceField) : 0;
    const auto count = static_cast<int>(_player.Stage().Current()._targetSlots.size());
    return place >= 0 && place < count && place < kPlaces ? place : -1;
}

void TargetMoveCommands::StartTargetMove(const CommandArgs& args, Variant variant) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // The step reads these; a move that it could not make is refused before it starts.
    args.Int(1);
    args.Float(2);
    args.Float(3);
    args.Float(4);
    const int p = Place(args);
    if (p < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(p);
    const int target = SceneStage::CheckedSlot(scene._targetSlots[at]);
    const std::string& keyword = args.Field(0);
    // The actor's slot is looked up and checked only for moves that use it. The others get 0,
    // whose position is read into actorAt but goes unused.
    const bool needsActor = variant == Variant::OverActor || variant == Variant::UnderActor ||
                            variant == Variant::BesideActor || keyword == scene_keywords::kSelf;
    const int actor = needsActor ? SceneStage::CheckedSlot(stage.ActorSlot()) : 0;

    // The move starts from the target's present position, which may be away from its base, while
    // the self and target keywords lead to base positions.
    _targetMoveFrom[at] = stage._slotPositions[static_cast<std::size_t>(target)];
    engine::Vec2& to = _targetMoveTo[at];
    if (keyword == scene_keywords::kSelf) {
        to = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(actor)]);
    } else if (keyword == scene_keywords::kTarget) {
        to = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(target)]);
    } else if (keyword == scene_keywords::kCentre) {
        to = kScreenCentre;
    }
    const auto dimension = [&](int slot, int kind) {
        return static_cast<float>(stage.GetSlotDimension(slot, kind, false));
    };
    const auto targetHeight = [&] { return dimension(target, kHeight); };
    const auto small = static_cast<float>(GetSizeEntryDimension(kSmallReference, kHeight));
    const auto middling = static_cast<float>(GetSizeEntryDimension(kMiddleReference, kHeight));
    const engine::Vec2 actorAt = stage._slotPositions[static_cast<std::size_t>(actor)];
    switch (variant) {
        // A smaller y is higher. The lift is the actor's half height; for targets in slots from
        // kSideSlots up, it grows by 20 up to the small reference height and by 30 up to the
        // middling one, while taller targets add nothing.
        case Variant::OverActor: {
            float lift = dimension(actor, kHalfHeight);
            if (target >= SceneStage::kSideSlots) {
                if (targetHeight() <= small) {
                    lift += 20;
                } else if (targetHeight() <= middling) {
                    lift += 30;
                }
            }
            to = actorAt - engine::Vec2(0, lift);
            break;
        }
        case Variant::UnderActor:
            to = actorAt + engine::Vec2(0, 2 * dimension(actor, kHeight));
            break;
        case Variant::LeftEdge:
            to = kLeftEdge + engine::Vec2(0, GetTargetOffset(stage, target));
            break;
        case Variant::BesideActor: {
            // Slot 10 is measured as the near side is: the original rule, kept.
            float beside = dimension(target, kHalfWidth);
            if (target <= SceneStage::kSideSlots) {
                if (targetHeight() <= small) {
                    beside += 40;
                } else if (targetHeight() <= middling) {
                    beside += 30;
                }
            }
            // The division drops the fraction: a half height of 90 gives 22. It is added to the
            // target's own y, so only x follows the actor.
            const int quarter = stage.GetSlotDimension(target, kHalfHeight, false) / 4;
            to = engine::Vec2(actorAt.x + beside, _targetMoveFrom[at].y + static_cast<float>(quarter));
            break;
        }
        case Variant::Lowered:
            to.y += dimension(target, kHalfHeight);
            break;
        // Goes on only when the target has neither mark and no reaction; otherwise it returns
        // before the step is queued and the target stays put. A list too short to reach this place
        // counts as unmarked.
        case Variant::IfStruck: {
            const auto marked = [&](const std::vector<bool>& marks) { return at < marks.size() && marks[at]; };
            const bool reacted = at < scene._targetReactions.size() && scene._targetReactions[at] != ReactionCode::None;
            if (marked(scene._targetMarkA) || marked(scene._targetMarkB) || reacted) {
                return;
            }
            break;
        }
        default:
            break;
    }
    _targetMoveFrame[at] = 0;
    _player.Queue().RequestRestart();
    _player.QueueCommand(std::string(SceneCommandText(StepOf(variant))), args.Text());
}

bool TargetMoveCommands::StepTargetMove(const CommandArgs& args, Curve curve) {
    SceneStage& stage = _player.Stage();
    const int frames = args.Int(1);
    const float bx = args.Float(2);
    const float by = args.Float(3);
    const float height = args.Float(4);
    const int p = Place(args);
    if (p < 0) {
        return true;
    }
    const auto at = static_cast<std::size_t>(p);
    const int target = SceneStage::CheckedSlot(stage.Current()._targetSlots[at]);
    engine::Vec2& position = stage._slotPositions[static_cast<std::size_t>(target)];
    const int k = ++_targetMoveFrame[at];
    const engine::Vec2 from = _targetMoveFrom[at];
    const engine::Vec2 to = _targetMoveTo[at];
    // Only targets in slots from kSideSlots up are mirrored; for the rest the mirrored command
    // runs like the plain arc.
    const bool mirrored = curve == Curve::MirroredArc && target >= SceneStage::kSideSlots;
    const float ox = mirrored ? -bx : bx;
    const engine::Vec2 end = to + engine::Vec2(ox, by);
    // This also catches zero frames on the first pass, before anything divides by them.
    if (k > frames) {
        position = end;
        return true;
    }
    if (curve == Curve::Arc || curve == Curve::MirroredArc) {
        const auto n = static_cast<float>(frames);
        const auto step = static_cast<float>(k);
        float sx = (bx + to.x - from.x) / n;
        if (mirrored) {
            sx = -sx;
        }
        // The sine lifts the middle of the way: with height 40 over 10 frames, step 5 is 40 above
        // the straight line and step 10 is back on it. The branch returns false even on the last
        // frame, so an arc takes one pass more than its frames.
        position = from + engine::Vec2(sx * step, (by + to.y - from.y) / n * step +
                                                      height * std::sin(-std::numbers::pi_v<float> / n * step));
        return false;
    }
    // Eased moves end on the last frame itself, so 10 frames take 10 passes where an arc takes 11.
    if (k < frames) {
        position = EasedPoint(from, end, frames, k, curve == Curve::EaseOut);
        return false;
    }
    position = end;
    return true;
}

}  // namespace ember
