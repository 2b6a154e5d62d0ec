// The actor's leaps, the first target's toss, the pose timelines and a member's flickering copy.

#include "script/scene/commands/unit_leap_commands.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The reference enemy whose height the leaps onto enemies measure against.
constexpr int kReferenceEnemy = 71;
// The lift in pixels above an enemy no taller than the reference; for a taller one, kLeapAboveTall
// is scaled by the ratio of the heights.
constexpr float kLeapAbove = 50;
constexpr float kLeapAboveTall = 56;
/// In the battle of the escorted line the first three enemies are met at fixed places above them.
constexpr std::array<engine::Vec2, 3> kEscortLeapOffsets{{{0, -45}, {-50, -55}, {-10, -45}}};

// Negative because y grows downwards: a tossed member ends 32 above its base point.
constexpr int kMemberTossHeight = -32;
constexpr float kTossRise = 100;
// A tenth of pi, so ten steps of the toss make half a sine wave: up from 0, highest at step 5 and
// back to 0 at step 10.
constexpr float kTossAngleStep = 0.31415927F;
constexpr int kTossRiseFrames = 6;
constexpr int kTossFallFrames = 10;
// The pause counter is compared before it is incremented, so a value of 2 gives three passes of
// standing still.
constexpr int kTossPauses = 2;
constexpr int kTurnedOver = 15;

constexpr int kDoubleQueue = 2656;
constexpr float kDoubleShift = 50;
constexpr int kDoubleCounts = 49;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// The leaps, the toss and the timelines take their actor or target from here. An empty list throws
// instead of reading a missing front, and the slot is checked before it is used as an index.
int FirstOf(const std::vector<int>& list, const char* what) {
    if (list.empty()) {
        throw ScriptError(fmt::format("the action has no {}", what));
    }
    return SceneStage::CheckedSlot(list.front());
}

}  // namespace

UnitLeapCommands::UnitLeapCommands(SceneScriptPlayer& player) : _player(player) {}

UnitLeapCommands::~UnitLeapCommands() = default;

// Commands that run over several frames are pairs, in which the first sets the state and queues
// the polled step. RestoreTossedTarget stands alone: the toss does not undo itself, so a script
// has to call it.
void UnitLeapCommands::Register(CommandTable& table) {
    table.AddOnce(LeapActorToPlace, [this](const CommandArgs& args) { StartLeap(args); });
    table.AddPolled(LeapActorToPlaceStep, [this](const CommandArgs& args) { return StepLeap(args); });
    table.AddOnce(TossTarget, [this](const CommandArgs&) { StartToss(); });
    table.AddPolled(TossTargetStep, [this](const CommandArgs&) { return StepToss(); });
    table.AddOnce(RestoreTossedTarget, [this](const CommandArgs&) { PutTossedTargetBack(); });
    table.AddOnce(PoseTimelineA, [this](const CommandArgs&) { StartPoseTimelineA(); });
    table.AddPolled(PoseTimelineAStep, [this](const CommandArgs&) { return StepPoseTimelineA(); });
    table.AddOnce(PoseTimelineB, [this](const CommandArgs&) { StartPoseTimelineB(); });
    table.AddPolled(PoseTimelineBStep, [this](const CommandArgs&) { return StepPoseTimelineB(); });
    table.AddOnce(TargetDouble, [this](const CommandArgs& args) { StartDouble(args); });
    table.AddPolled(TargetDoubleStep, [this](const CommandArgs& args) { return StepDouble(args); });
}

void UnitLeapCommands::StartLeap(const CommandArgs& args) {
    // The fields that the step reads are checked here, before anything moves.
    args.Int(1);
    // Fields 2 and 3 shift the landing point and field 4 goes to the arc; StepLeap reads them from
    // the same text.
    args.Float(2);
    args.Float(3);
    args.Float(4);
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const int actor = FirstOf(scene._actorSlots, "actor");
    // The leap starts from where the actor stands now, whereas the self and midline destinations
    // come from its base position.
    motion._actorMoveFrom = stage._slotPositions[static_cast<std::size_t>(actor)];
    const std::string& place = args.Field(0);
    if (place == scene_keywords::kSelf) {
        motion._actorMoveTo = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(actor)]);
    } else if (place == scene_keywords::kTarget) {
        motion._actorMoveTo = TargetLeapPoint(FirstOf(scene._targetSlots, "target"));
    } else if (place == scene_keywords::kMidline) {
        motion._actorMoveTo = {static_cast<float>(stage._slotBasePositions[static_cast<std::size_t>(actor)].x), 270};
    } else if (place == scene_keywords::kCentre) {
        motion._actorMoveTo = CentreLeapPoint(actor);
    }
    // StepLeap counts this shared counter up, and StepActorTrail watches the same one, so a trail
    // can follow a leap and end with it.
    motion._actorMoveFrame = 0;
    _player.QueueCommand(Text(LeapActorToPlaceStep), args.Text());
}

engine::Vec2 UnitLeapCommands::TargetLeapPoint(int target) const {
    const SceneStage& stage = _player.Stage();
    SceneValue request;
    request.slot = target;
    request.kind = 1;
    const engine::Vec2 point = stage.GetPosition(request, false, false);
    // For a member the landing point is lifted by a dimension of its figure; the enemy cases below
    // have their own offsets.
    if (target < SceneStage::kSideSlots) {
        return {point.x, point.y - static_cast<float>(stage.GetSlotDimension(target, 3, false))};
    }
    // While this flag is set, enemies from the fourth on are met at their own point with no lift.
    // The sprite sizes are not consulted at all.
    if (GameState::EventCode28) {
        const int index = target - SceneStage::kSideSlots;
        return index < static_cast<int>(kEscortLeapOffsets.size())
                   ? point + kEscortLeapOffsets[static_cast<std::size_t>(index)]
                   : point;
    }
    const int enemy = target - SceneStage::kSideSlots;
    // The enemy number indexes the list of entries below, so a slot beyond the list must be
    // refused first.
    if (enemy >= static_cast<int>(GameState::EnemyEntries.size())) {
        throw ScriptError(fmt::format("slot {} holds no enemy", target));
    }
    const float height = GameState::EnemySpriteSizes[GameState::EnemyEntries[static_cast<std::size_t>(enemy)].KindId].y;
    const float reference = GameState::EnemySpriteSizes[kReferenceEnemy].y;
    // An enemy as tall as the reference or shorter is met 50 above its point. One that is one and
    // a half times as tall is met 1.5 * 56 = 84 above it.
    return reference >= height ? point + engine::Vec2{0, -kLeapAbove}
                               : point + engine::Vec2{0, -(height / reference * kLeapAboveTall)};
}

// A member leaps to the fixed point (480, 270). An enemy is shifted by its sprite's size, half the
// width to the left and the full height down: a sprite of 200 by 120 gives (380, 390).
engine::Vec2 UnitLeapCommands::CentreLeapPoint(int actor) const {
    if (actor < SceneStage::kSideSlots) {
        return {480, 270};
    }
    const BattleUnit* unit = _player.Stage().Unit(actor);
    if (unit == nullptr) {
        throw ScriptError(fmt::format("slot {} has no unit", actor));
    }
    // The remainder turns the unit's slot id into a place within its side, which is what the enemy
    // list is indexed by.
    const int place = unit->GetSlotId() % SceneStage::kSideSlots;
    if (place < 0 || place >= static_cast<int>(GameState::EnemyEntries.size())) {
        throw ScriptError(fmt::format("slot {} holds no enemy", actor));
    }
    const engine::Vec2 size =
        GameState::EnemySpriteSizes[GameState::EnemyEntries[static_cast<std::size_t>(place)].KindId];
    return {480 - size.x * 0.5F, size.y + 270};
}

// Moves the actor one frame along the arc. With 10 frames, passes 1 to 10 follow the arc and pass
// 11 sets the exact end and finishes. The end is worked out afresh from the stored destination and
// the offsets in the text.
bool UnitLeapCommands::StepLeap(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int actor = FirstOf(stage.Current()._actorSlots, "actor");
    const int frames = args.Int(1);
    const engine::Vec2 end = motion._actorMoveTo + engine::Vec2{args.Float(2), args.Float(3)};
    const int k = ++motion._actorMoveFrame;
    engine::Vec2& point = stage._slotPositions[static_cast<std::size_t>(actor)];
    // This test comes before the arc, so a leap of 0 frames lands on its first pass and
    // SineArcPoint is not called with a zero length.
    if (k > frames) {
        point = end;
        return true;
    }
    point = SineArcPoint(motion._actorMoveFrom, end, frames, k, args.Float(4));
    return false;
}

// Fixes the height and both ends of the toss once, so that StepToss does not depend on the
// position that it changes itself.
void UnitLeapCommands::StartToss() {
    SceneStage& stage = _player.Stage();
    const int target = FirstOf(stage.Current()._targetSlots, "target");
    int height = kMemberTossHeight;
    if (target >= SceneStage::kSideSlots) {
        height = -stage.GetSlotDimensionAlt(target, 1);
        // A short enemy is tossed a quarter less high than it is tall.
        if (static_cast<float>(60 * MapModel::kScaleY) > static_cast<float>(std::abs(height))) {
            // The height is negative and integer division drops the fraction: -40 becomes -40 + 10
            // = -30, and -30 becomes -30 + 7 = -23.
            height -= height / 4;
        }
    }
    const auto slot = static_cast<std::size_t>(target);
    // The top is measured from the base position but the start is the current one. A target that
    // is out of place drifts sideways during the toss and ends straight above its base point.
    _toss = {
        TossPhase::Rising,         0, 0, height, engine::Vec2(stage._slotBasePositions[slot]) + engine::Vec2{0, height},
        stage._slotPositions[slot]};
    _player.QueueCommand(Text(TossTargetStep), "");
}

// With a fresh toss the steps take 16 passes: six of rising and one to change phase, three of
// pausing, one of turning, three of falling, one to set the top and one to report the end.
bool UnitLeapCommands::StepToss() {
    SceneStage& stage = _player.Stage();
    const int target = FirstOf(stage.Current()._targetSlots, "target");
    engine::Vec2& point = stage._slotPositions[static_cast<std::size_t>(target)];
    // A tenth of the way, as the counter reaches 10 on the last pass of the arc. Only x is used,
    // since the height comes from the sine.
    const engine::Vec2 step = (_toss.top - _toss.start) / 10.0F;
    const int f = ++_toss.counter;
    const auto arc = [&](float lift) {
        const float angle = static_cast<float>(f) * kTossAngleStep;
        // At step 5 the target is 100 above its start, at step 6 about 95. The lift is added while
        // falling, so that the curve comes down on the raised point and not on the start.
        return engine::Vec2{_toss.start.x + step.x * static_cast<float>(f),
                            _toss.start.y - kTossRise * std::sin(angle) + lift};
    };
    switch (_toss.phase) {
        case TossPhase::Rising:
            // The seventh pass changes the phase without moving the target, which therefore hangs
            // at the height of step 6.
            if (f > kTossRiseFrames) {
                _toss.phase = TossPhase::Pausing;
            } else {
                point = arc(0);
            }
            return false;
        case TossPhase::Pausing:
            // Takes back the increment made at the top, so the counter stands at 7 during the
            // pause and the arc can go on from there.
            _toss.counter = f - 1;
            if (_toss.pause++ == kTossPauses) {
                _toss.phase = TossPhase::Turning;
            }
            return false;
        case TossPhase::Turning:
            // Members are turned over through the stage's turn value, enemies by mirroring their
            // model with a negative y scale. PutTossedTargetBack has to undo both ways.
            if (target < SceneStage::kSideSlots) {
                stage._slotTurn[static_cast<std::size_t>(target)] = kTurnedOver;
            } else if (MapModel* model = stage.Model(target)) {
                model->SetScale(MapModel::kScaleX, -MapModel::kScaleY);
            }
            // Raises the target by the toss height at once, the same lift that the falling arc
            // adds on the following passes.
            point.y += static_cast<float>(_toss.height);
            // This pass uses no step of the arc either, so falling begins with step 8.
            --_toss.counter;
            _toss.phase = TossPhase::Falling;
            return false;
        case TossPhase::Falling:
            // Steps 8 to 10 follow the arc and the next pass sets the top exactly, which removes
            // any rounding left by the sine.
            if (f > kTossFallFrames) {
                point = _toss.top;
                // The end is reported one pass later, by the Landed case.
                _toss.phase = TossPhase::Landed;
            } else if (point.y < _toss.top.y) {
                point = arc(static_cast<float>(_toss.height));
            }
            return false;
        case TossPhase::Landed:
            return true;
        case TossPhase::Idle:
            return false;
    }
    return false;
}

// Undoes the turn and returns the target to its base position, not to where the toss began. Until
// this runs the target stays upside down at the top.
void UnitLeapCommands::PutTossedTargetBack() {
    SceneStage& stage = _player.Stage();
    const int target = FirstOf(stage.Current()._targetSlots, "target");
    if (target < SceneStage::kSideSlots) {
        stage._slotTurn[static_cast<std::size_t>(target)] = 0;
    } else if (MapModel* model = stage.Model(target)) {
        model->SetScale(MapModel::kScaleX, MapModel::kScaleY);
    }
    stage._slotPositions[static_cast<std::size_t>(target)] =
        engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(target)]);
}

void UnitLeapCommands::StartPoseTimelineA() {
    _poseClock = 0;
    _player.QueueCommand(Text(PoseTimelineAStep), "");
}

// A table of poses by frame for the actor, with one set for a member as target and another for an
// enemy. Frames that are not listed hold the last pose. The clock is read before it is
// incremented, so the first pass is frame 0 and the script is ended on the 24th pass.
bool UnitLeapCommands::StepPoseTimelineA() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const auto actor = static_cast<std::size_t>(FirstOf(scene._actorSlots, "actor"));
    const bool onMember = FirstOf(scene._targetSlots, "target") < SceneStage::kSideSlots;
    const int c = _poseClock++;
    switch (c) {
        case 0:
        case 19:
            stage._unitStates[actor] = onMember ? 48 : 26;
            return false;
        case 2:
            stage._unitStates[actor] = onMember ? 45 : 23;
            // The pose changes here, but the movement itself is left to the move command, which
            // runs beside this timeline.
            _player.QueueCommand(Text(MoveActor), kTimelineLeap);
            return false;
        case 21:
            stage._unitStates[actor] = onMember ? 9 : 6;
            return false;
        case 22:
            stage._unitStates[actor] = 6;
            return false;
        case 23:
            _player.QueueCommand(Text(EndScript), "");
            return true;
        default:
            return false;
    }
}

void UnitLeapCommands::StartPoseTimelineB() {
    // For an enemy actor nothing is queued, so this timeline does not end the script in that case.
    if (FirstOf(_player.Stage().Current()._actorSlots, "actor") >= SceneStage::kSideSlots) {
        return;
    }
    _poseClockB = 0;
    _player.QueueCommand(Text(PoseTimelineBStep), "");
}

bool UnitLeapCommands::StepPoseTimelineB() {
    if (FirstOf(_player.Stage().Current()._actorSlots, "actor") >= SceneStage::kSideSlots) {
        return true;
    }
    // Incremented before use, unlike the clock of timeline A, so the first pass is number 1.
    const int n = ++_poseClockB;
    const bool skipping = SceneStage::IsSkipMode();
    if (n == 1 && !skipping) {
        _player.QueueCommand(Text(SetActorPose), kTimelineReadyPose);
    } else if (n == 6 && !skipping) {
        _player.QueueCommand(Text(MoveActor), kTimelineStep);
        _player.QueueCommand(Text(SetActorPose), kTimelineSwingPose);
    } else if (n == 18 && !skipping) {
        _player.QueueCommand(Text(SetActorPose), kTimelineStrikePose);
    } else if (n == 28) {
        _poseClockB = 0;
        _player.QueueCommand(Text(EndScript), "");
        return true;
    }
    return false;
}

void UnitLeapCommands::StartDouble(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // Field 1 is a position in the action's target list, not a stage slot. If the targets are
    // slots 4 and 6, a value of 1 copies slot 6.
    const int place = args.Int(1);
    if (place < 0 || place >= static_cast<int>(scene._targetSlots.size())) {
        throw ScriptError(fmt::format("the action has no target {}", place));
    }
    const int unit = SceneStage::CheckedSlot(scene._targetSlots[static_cast<std::size_t>(place)]);
    const CharacterSprite* member = stage.Sprite(unit);
    if (member == nullptr) {
        throw ScriptError(fmt::format("slot {} has no member to copy", unit));
    }
    auto& copy = _unitDoubles[static_cast<std::size_t>(unit)];
    if (copy) {
        // A copy left from an earlier command gives up its graphic before the new sprite replaces
        // it.
        copy->ReleaseGraphic();
    }
    copy = std::make_unique<CharacterSprite>();
    copy->SetGraphic(member->_graphic);
    copy->SetRenderQueue(kDoubleQueue);
    if (copy->_image) {
        copy->_image->UpdatePalette(stage.BuildPaletteIndexTable(unit));
    }
    // The counter belongs to the unit, so copies of different units can flicker at the same time.
    _player.Motion()._unitCounters[static_cast<std::size_t>(unit)] = 0;
    // The step is given the stage slot found here and not the original text, so its field 0 is the
    // unit itself.
    _player.QueueCommand(Text(TargetDoubleStep), std::to_string(unit));
}

bool UnitLeapCommands::StepDouble(const CommandArgs& args) {
    const int unit = args.Index(0, SceneStage::kSlotCount);
    const auto index = static_cast<std::size_t>(unit);
    const int count = ++_player.Motion()._unitCounters[index];
    auto& copy = _unitDoubles[index];
    if (!copy) {
        return false;
    }
    const SceneStage& stage = _player.Stage();
    // The copy is drawn on odd counts and left out on even ones, which makes it flicker: 25
    // drawings from count 1 to count 49.
    if (count % 2 == 1) {
        const engine::Vec2 point = stage._slotPositions[index];
        // The copy stands 50 to the left of the unit's current point, in its current pose: a unit
        // at x 300 is copied at 250. It follows the unit if that moves.
        copy->DrawPoseAt(static_cast<int>(std::nearbyint(point.x - kDoubleShift)),
                         static_cast<int>(std::nearbyint(point.y)), stage._unitStates[index], 0);
    }
    // Tested after the drawing, because count 49 is odd and still draws; releasing the copy first
    // would leave nothing to draw with.
    if (count < kDoubleCounts) {
        return false;
    }
    copy->ReleaseGraphic();
    copy.reset();
    return true;
}

// Puts away copies whose steps have not run to their end. Slots whose copy is already gone are
// passed over, so calling it again does nothing.
void UnitLeapCommands::ReleaseDoubles() {
    for (auto& copy : _unitDoubles) {
        if (copy) {
            copy->ReleaseGraphic();
            copy.reset();
        }
    }
}

}  // namespace ember
