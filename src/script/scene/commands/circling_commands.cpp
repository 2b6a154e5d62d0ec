// Circling units, circling figures and carried targets.

#include "script/scene/commands/circling_commands.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <string>

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kMiddleAnchor = 1;
/// Paths start three passes early, so that their first pass is their third.
constexpr int kLeadPasses = -3;
/// An enemy's path is at least this wide, and flatter than its height.
constexpr float kLeastEnemyRadius = 120.0F;
constexpr float kEnemyFlattening = 1.375F;
/// The figure that circles wears the actor's colours at variant 2, among the figures.
constexpr int kFigureVariant = 2;
constexpr int kFigureQueue = 2659;
/// A carried target in front of the actor and behind it.
constexpr int kCarriedInFront = 2661;
constexpr int kCarriedBehind = 2659;
constexpr int kCarryPhases = 8;
constexpr int kLastFrontPhase = 3;
/// Enemies narrower than these reference pictures are carried farther out and lifted.
constexpr int kLargeReference = 141;
constexpr int kSmallReference = 47;
// Holds the whole of pi; StepCarry divides it by its four passes to a half turn and so gets an
// eighth of a turn.
constexpr float kQuarterPi = 3.1415927F;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// Callers must return before this when passes is 0, as both circle steps do: their first pass is
// then already past the end.
float Angle(int pass, int passes) {
    return static_cast<float>(pass) * (kSevenHalfTurns / static_cast<float>(passes));
}

// With home the anchor comes from the base position, otherwise from where the unit is now. The
// actor's circle asks for the first, the figure's circle for the second.
engine::Vec2 AnchorOf(const SceneStage& stage, int unit, bool home) {
    SceneValue query;
    query.slot = SceneStage::CheckedSlot(unit);
    query.kind = kMiddleAnchor;
    query.useBase = home;
    return stage.GetPosition(query, false, false);
}

}  // namespace

// The pairs keep their progress in different counters: the actor's circle in _dashCounter, the
// figure's in _memberMoveFrame by figure number, the carry in _motionCounter. Only figures with
// different numbers can therefore circle side by side under the same command.
void CirclingCommands::Register(CommandTable& table) {
    table.AddOnce(CirclingUnitsA, [this](const CommandArgs& args) { StartActorCircle(args); });
    table.AddPolled(CirclingUnitsAStep, [this](const CommandArgs& args) { return StepActorCircle(args); });
    table.AddOnce(CirclingUnitsB, [this](const CommandArgs& args) { StartFigureCircle(args); });
    table.AddPolled(CirclingUnitsBStep, [this](const CommandArgs& args) { return StepFigureCircle(args); });
    table.AddOnce(CirclingUnitsC, [this](const CommandArgs& args) { StartCarry(args); });
    table.AddPolled(CirclingUnitsCStep, [this](const CommandArgs& args) { return StepCarry(args); });
}

// An enemy as first target overrides the script's radii, even when the circle goes round the
// actor's own point. Without a target FirstTarget is negative, which falls into the first branch
// and keeps the given radii.
engine::Vec2 CirclingCommands::CircleRadii(engine::Vec2 given) const {
    const SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    if (target < SceneStage::kSideSlots) {
        return given;
    }
    const auto width = static_cast<float>(stage.GetSlotDimensionAlt(target, 0));
    const auto halfHeight = static_cast<float>(stage.GetSlotDimensionAlt(target, 3));
    // For example, a scaled width of 90 is raised to 120, and a scaled half height of 110 becomes
    // 80.
    return {std::max(width / MapModel::kScaleX, kLeastEnemyRadius), halfHeight / MapModel::kScaleY / kEnemyFlattening};
}

// Field 0 picks the centre: kSelf and kTarget take the base anchor of the actor or of the first
// target, and any other word keeps the actor's slot position of the moment.
void CirclingCommands::StartActorCircle(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const std::string& centre = args.Field(0);
    const int actor = stage.ActorSlot();
    engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(actor)];
    if (centre == scene_keywords::kSelf) {
        point = AnchorOf(stage, actor, true);
    } else if (centre == scene_keywords::kTarget) {
        if (stage.FirstTarget() < 0) {
            throw ScriptError("a circle about the first target without a target");
        }
        point = AnchorOf(stage, stage.FirstTarget(), true);
    }
    // Fixed once, because the steps overwrite the actor's slot position; a centre read back from
    // there would wander with it.
    _circleCentre = point;
    _player.Motion()._dashCounter = kLeadPasses;
    _player.QueueCommand(Text(CirclingUnitsAStep), args.Text());
}

bool CirclingCommands::StepActorCircle(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int passes = args.Int(1);
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    const engine::Vec2 radii = CircleRadii({args.Float(4), args.Float(5)});
    const int actor = stage.ActorSlot();
    const int pass = ++_player.Motion()._dashCounter;
    // With 20 passes the counter runs from -2 to 17, which is 20 steps, and 18 ends the path. A
    // count of 0 or less ends on the first poll, before Angle divides by it.
    if (pass > passes + kLeadPasses) {
        return true;
    }
    const float angle = Angle(pass, passes);
    const engine::Vec2 middle = offset + _circleCentre;
    // Angle 0 is the leftmost point; a quarter turn on, the path is radii.y above the middle, as y
    // grows downwards.
    const engine::Vec2 at(middle.x - radii.x * std::cos(angle), middle.y - radii.y * std::sin(angle));
    const auto unit = static_cast<std::size_t>(actor);
    stage._slotPositions[unit] = at;
    stage._unitStates[unit] = at.x >= middle.x ? kNearPose : kFarPose;
    return false;
}

void CirclingCommands::StartFigureCircle(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int number = args.Index(0, static_cast<int>(_player.Motion()._memberMoveFrame.size()));
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a figure's circle about the first target without a target");
    }
    const engine::Vec2 point = AnchorOf(stage, target, false);
    _figures.DressFigure(number, stage.ActorSlot(), kFigureVariant, kFigureQueue);
    _player.Motion()._memberMoveFrame[static_cast<std::size_t>(number)] = kLeadPasses;
    TrailImageCommands::Figure& figure = _figures.FigureAt(number);
    figure.position = {0, 0};
    // Here base is the fixed centre of the path, offset included, so the step needs no offset of
    // its own; position is a filler until the first step sets it.
    figure.base = point + offset;
    _player.QueueCommand(Text(CirclingUnitsBStep), args.Text());
}

bool CirclingCommands::StepFigureCircle(const CommandArgs& args) {
    const int number = args.Index(0, static_cast<int>(_player.Motion()._memberMoveFrame.size()));
    const int passes = args.Int(1);
    args.Field(3);
    const engine::Vec2 radii = CircleRadii({args.Float(4), args.Float(5)});
    TrailImageCommands::Figure& figure = _figures.FigureAt(number);
    const int pass = ++_player.Motion()._memberMoveFrame[static_cast<std::size_t>(number)];
    if (pass > passes + kLeadPasses) {
        return true;
    }
    const float angle = Angle(pass, passes);
    figure.position = {figure.base.x - radii.x * std::cos(angle), figure.base.y - radii.y * std::sin(angle)};
    TrailImageCommands::ShowFigure(figure, figure.position, figure.position.x >= figure.base.x ? kNearPose : kFarPose);
    return false;
}

void CirclingCommands::StartCarry(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int actor = stage.ActorSlot();
    if (scene._targetSlots.empty()) {
        throw ScriptError("a carry without a target");
    }
    const int target = SceneStage::CheckedSlot(scene._targetSlots.front());
    // A marked target is left where it is: no step is queued and the command has no effect. The
    // list of marks may be empty, so that is tested before front().
    if ((!scene._targetMarkA.empty() && scene._targetMarkA.front()) || _player.ParticipantHasMarkB(target)) {
        return;
    }
    if (MapModel* model = stage.Model(SceneStage::kSideSlots + target % SceneStage::kSideSlots)) {
        model->SetAlpha(1.0F);
    }
    for (const int unit : {actor, target}) {
        SceneValue& query = stage._overlayPlacements[static_cast<std::size_t>(unit)];
        query = SceneValue{};
        query.slot = unit;
        query.kind = kMiddleAnchor;
    }
    const engine::Vec2 from = stage._slotPositions[static_cast<std::size_t>(actor)];
    _homePoints[0] = from;
    // Signed, so the path starts at the target from either side: with the actor at 600 and a
    // member target at 400 it is 200, and pass 0 gives 600 - 200 = 400.
    _carryRadiusX = from.x - stage._slotPositions[static_cast<std::size_t>(target)].x;
    // Both counters begin at -1 because the step increments first; pass 0 and phase 0 must
    // coincide for the depth to match the path.
    _player.Motion()._motionCounter = -1;
    _carryPhase = -1;
    _player.QueueCommand(Text(CirclingUnitsCStep), args.Text());
}

bool CirclingCommands::StepCarry(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int halfTurns = args.Int(0);
    args.Float(4);
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a carry without a target");
    }
    const int pass = ++_player.Motion()._motionCounter;
    ++_carryPhase;
    const auto height = static_cast<float>(stage.GetSlotDimension(target, 1, false));
    // Four passes make a half turn: 2 half turns run passes 0 to 7, and pass 8 puts the target
    // behind and ends. A count of 0 ends on pass 0, before the step below divides by it.
    if (pass > 4 * halfTurns - 1) {
        stage.SetUnitRenderQueue(target, kCarriedBehind);
        stage.SetSlotDisplayMode(target, 0, false);
        return true;
    }
    // A quarter of a half turn a pass, for any number of half turns.
    const float step = static_cast<float>(halfTurns) * kQuarterPi / static_cast<float>(4 * halfTurns);
    const float across = std::cos(step * static_cast<float>(pass)) * _carryRadiusX;
    // The sine is positive on passes 1 to 3 of each turn and negative on 5 to 7, so this term
    // lowers the target on the screen while it is in front and raises it while it is behind.
    const float lift = 0.5F * height / CharacterSprite::_baseScale.y * std::sin(step * static_cast<float>(pass));
    const engine::Vec2 centre = stage._slotPositions[static_cast<std::size_t>(actor)];
    const auto actorSize = [&stage, actor](int kind) { return stage.GetSlotDimension(actor, kind, false); };
    engine::Vec2 at(centre.x - across, centre.y + lift);
    if (target >= SceneStage::kSideSlots) {
        const int width = stage.GetSlotDimensionAlt(target, 0);
        if (width < GetSizeEntryDimension(kLargeReference, 0)) {
            const float grow = static_cast<float>(pass + 1) * 0.1F;
            // The ring widens from 1.1 times on pass 0 to its cap of 1.5 on pass 4, and its height
            // grows to 1.75 times by pass 7, so the enemy moves outwards gradually.
            const float wide = std::min(grow, 0.5F) + 1;
            const float high = std::min(grow, 0.75F) + 1;
            const float reach = width < GetSizeEntryDimension(kSmallReference, 0) ? 0.42F : 0.25F;
            at.x = centre.x - across * wide + static_cast<float>(actorSize(2)) -
                   reach * static_cast<float>(stage.GetSlotDimension(target, 2, false));
            at.y = centre.y + lift * high - static_cast<float>(actorSize(3) / 2);
        } else {
            at.x = centre.x - across + 0.8F * static_cast<float>(actorSize(3));
            at.y = centre.y + lift - static_cast<float>(actorSize(3));
        }
    }
    stage.SetTargetPosition(kMiddleAnchor, 0, at.x, at.y);
    // Phase 8 is phase 0 of the next turn; without this wrap ahead of the test below it would
    // count as behind.
    if (_carryPhase % kCarryPhases == 0) {
        _carryPhase = 0;
    }
    const bool inFront = _carryPhase <= kLastFrontPhase;
    stage.SetUnitRenderQueue(target, inFront ? kCarriedInFront : kCarriedBehind);
    stage.SetSlotDisplayMode(target, inFront ? 1 : 0, true);
    return false;
}

}  // namespace ember
