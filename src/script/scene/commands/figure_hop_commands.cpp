// A figure in the actor's look hops to a point or runs round the first target.

#include "script/scene/commands/figure_hop_commands.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The figure wears the actor's colours at variant 2, among the figures; it ends a run in front.
constexpr int kFigureVariant = 2;
// The dressed figure starts in this queue; both kinds of run leave it in kFrontQueue when they
// end.
constexpr int kFigureQueue = 2659;
constexpr int kFrontQueue = 2660;
constexpr int kBackQueue = 2651;
/// A run by the radii given starts three passes early; one by the sizes three passes late.
constexpr int kEarlyStart = -3;
constexpr int kLateStart = 3;
/// The anchor that a run round the target centres on, unless a side word names another.
constexpr int kRunAnchor = 2;
// The height of the hop's base for the midline word, which keeps the actor's own x.
constexpr float kFloorY = 270;
/// A run round a large enemy keeps ten pixels closer.
constexpr float kLargeHeight = 167;
constexpr float kLargeWidth = 135;
constexpr float kLargeCloser = 10;
constexpr float kOrbitShift = 15;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// A slot that is not an enemy's, or an enemy whose kind has no entry in the size table, counts as
// not large. Both limits must be exceeded, so an enemy exactly 167 high is not large however wide
// it is.
bool IsLargeEnemy(int unit) {
    const int index = unit - SceneStage::kSideSlots;
    if (index < 0 || index >= static_cast<int>(GameState::EnemyEntries.size())) {
        return false;
    }
    const int kind = GameState::EnemyEntries[static_cast<std::size_t>(index)].KindId;
    if (kind < 0 || kind >= static_cast<int>(GameState::EnemySpriteSizes.size())) {
        return false;
    }
    const engine::Vec2 size = GameState::EnemySpriteSizes[static_cast<std::size_t>(kind)];
    return size.y > kLargeHeight && size.x > kLargeWidth;
}

// Throws instead of handing back a negative slot, since callers use the result as an array index.
int FirstTarget(const SceneStage& stage) {
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a figure's run round the first target without a target");
    }
    return SceneStage::CheckedSlot(target);
}

}  // namespace

// Each start command prepares the figure and queues a polled step with its own text. FigureHopA
// leads to FigureHopAStep and FigureHopB to FigureHopC; FigureHopBStep is itself a start, for the
// sized run, and leads to FigureHopCStep.
void FigureHopCommands::Register(CommandTable& table) {
    table.AddOnce(FigureHopA, [this](const CommandArgs& args) { StartHop(args); });
    table.AddPolled(FigureHopAStep, [this](const CommandArgs& args) { return StepHop(args); });
    table.AddOnce(FigureHopB, [this](const CommandArgs& args) { StartOrbit(args, false); });
    table.AddOnce(FigureHopBStep, [this](const CommandArgs& args) { StartOrbit(args, true); });
    table.AddPolled(FigureHopC, [this](const CommandArgs& args) { return StepOrbit(args); });
    table.AddPolled(FigureHopCStep, [this](const CommandArgs& args) { return StepSizedOrbit(args); });
}

// The limit is the length of _hopOrigins, which holds one starting point for each figure that can
// hop.
int FigureHopCommands::HopFigure(const CommandArgs& args) const {
    return args.Index(0, kHopFigures);
}

// A run saves no starting point, so its limit is the number of pass counters. Hops and runs share
// these counters: starting one on a figure resets the count of the other.
int FigureHopCommands::OrbitFigure(const CommandArgs& args) const {
    return args.Index(0, static_cast<int>(_player.Motion()._memberMoveFrame.size()));
}

void FigureHopCommands::StartHop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int figureNumber = HopFigure(args);
    // The step reads these fields again; reading them here brings out a bad one before the figure
    // is dressed.
    args.Int(1);
    args.Float(2);
    args.Float(3);
    args.Float(4);
    const std::string& key = args.Field(5);
    const int actor = stage.ActorSlot();
    // The target is resolved before the figure is touched, so a missing target throws with nothing
    // changed. The other words need no target.
    const int target = key == scene_keywords::kTarget ? FirstTarget(stage) : -1;
    _figures.DressFigure(figureNumber, actor, kFigureVariant, kFigureQueue);
    _player.Motion()._memberMoveFrame[static_cast<std::size_t>(figureNumber)] = 0;
    TrailImageCommands::Figure& figure = _figures.FigureAt(figureNumber);
    // The step moves figure.position on every pass, so the start of the arc has to be kept apart
    // from it.
    _hopOrigins[static_cast<std::size_t>(figureNumber)] = figure.position;
    const engine::Vec2 actorHome(stage._slotBasePositions[static_cast<std::size_t>(actor)]);
    // A word other than these three sets no base here, and the hop then aims at the base the
    // figure already holds plus the offset.
    if (key == scene_keywords::kSelf) {
        figure.base = actorHome;
    } else if (key == scene_keywords::kTarget) {
        figure.base = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(target)]);
    } else if (key == scene_keywords::kMidline) {
        figure.base = {actorHome.x, kFloorY};
    }
    // Only the presence of a seventh field counts; its value is not read.
    if (args.Count() > 6) {
        _player.Queue().RegisterOrderedCommand(Text(FigureHopA), figureNumber);
        _player.Queue().RegisterOrderedCommand(Text(FigureHopAStep), figureNumber);
    }
    _player.QueueCommand(Text(FigureHopAStep), args.Text());
}

bool FigureHopCommands::StepHop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int figureNumber = HopFigure(args);
    const int frames = args.Int(1);
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    const float height = args.Float(4);
    const int pose = stage._unitStates[static_cast<std::size_t>(stage.ActorSlot())];
    TrailImageCommands::Figure& figure = _figures.FigureAt(figureNumber);
    // The counter is raised before use, so the first pass is 1.
    const int pass = ++_player.Motion()._memberMoveFrame[static_cast<std::size_t>(figureNumber)];
    const engine::Vec2 from = _hopOrigins[static_cast<std::size_t>(figureNumber)];
    const engine::Vec2 to = offset + figure.base;
    // The landing is set outright rather than by the formula, which leaves no rounding error. With
    // 0 frames the first pass already lands here, before the divisions by the frame count.
    if (pass > frames) {
        figure.position = to;
        TrailImageCommands::ShowFigure(figure, figure.position, pose);
        return true;
    }
    const auto n = static_cast<float>(frames);
    const auto k = static_cast<float>(pass);
    // A straight line plus half a sine wave that is zero at both ends. From (100, 200) to (200,
    // 200) in 10 frames with a height of 40, pass 5 gives x = 150 and y = 200 - 40 = 160.
    figure.position =
        from + engine::Vec2((to.x - from.x) / n * k,
                            (to.y - from.y) / n * k + height * std::sin(-std::numbers::pi_v<float> / n * k));
    TrailImageCommands::ShowFigure(figure, figure.position, pose);
    return false;
}

void FigureHopCommands::StartOrbit(const CommandArgs& args, bool sized) {
    SceneStage& stage = _player.Stage();
    const int figureNumber = OrbitFigure(args);
    args.Int(1);
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    args.Float(4);
    args.Float(5);
    // Both kinds of run need a target, even the one by given radii, because the target supplies
    // the centre.
    const int target = FirstTarget(stage);
    SceneValue anchor;
    anchor.slot = target;
    anchor.kind = args.Count() > 6 ? SceneStage::ParseSideKeyword(args.Field(6)) : kRunAnchor;
    const engine::Vec2 point = stage.GetPosition(anchor, false, false);
    _figures.DressFigure(figureNumber, stage.ActorSlot(), kFigureVariant, kFigureQueue);
    TrailImageCommands::Figure& figure = _figures.FigureAt(figureNumber);
    figure.position = {0, 0};
    // The centre is fixed once here. The steps add the ellipse to it and do not follow a target
    // that moves later.
    figure.base = point + offset;
    int& counter = _player.Motion()._memberMoveFrame[static_cast<std::size_t>(figureNumber)];
    if (sized) {
        _player.Queue().RequestRestart();
        _player.Queue().RegisterOrderedCommand(Text(FigureHopBStep), figureNumber);
        _player.Queue().RegisterOrderedCommand(Text(FigureHopCStep), figureNumber);
        // The step raises the counter first, so the sized run draws passes 4 to passes + 3, and
        // the other run, starting from -3, draws -2 to passes - 3. Either way the number drawn is
        // the one given: for 20, these are 4 to 23 and -2 to 17.
        counter = kLateStart;
        _player.QueueCommand(Text(FigureHopCStep), args.Text());
    } else {
        counter = kEarlyStart;
        _player.QueueCommand(Text(FigureHopC), args.Text());
    }
}

bool FigureHopCommands::StepOrbit(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int figureNumber = OrbitFigure(args);
    const int passes = args.Int(1);
    engine::Vec2 radii(args.Float(4), args.Float(5));
    TrailImageCommands::Figure& figure = _figures.FigureAt(figureNumber);
    const int pose = stage._unitStates[static_cast<std::size_t>(stage.ActorSlot())];
    const SceneRequest& scene = stage.Current();
    // The given radii hold only for a first target below kSideSlots. From that slot up they are
    // replaced by the target's own dimensions, brought to the figure's units by the map model's
    // scale.
    if (!scene._targetSlots.empty() && scene._targetSlots.front() >= SceneStage::kSideSlots) {
        const int target = FirstTarget(stage);
        radii = {static_cast<float>(stage.GetSlotDimensionAlt(target, 0)) / MapModel::kScaleX,
                 static_cast<float>(stage.GetSlotDimensionAlt(target, 3) / 2) / MapModel::kScaleY};
    }
    const int pass = ++_player.Motion()._memberMoveFrame[static_cast<std::size_t>(figureNumber)];
    // The figure keeps its last position and only changes queue. A count of 0 ends on the first
    // pass, before the division by it.
    if (pass > passes + kEarlyStart) {
        if (figure.sprite) {
            figure.sprite->SetRenderQueue(kFrontQueue);
        }
        return true;
    }
    // The whole sweep is shared evenly among the passes. At angle zero the figure is one radius to
    // the lower-x side of the centre: a base of (300, 200) and an x radius of 60 give (240, 200).
    const float angle = static_cast<float>(pass) * (kSevenHalfTurns / static_cast<float>(passes));
    figure.position = figure.base + engine::Vec2(-radii.x * std::cos(angle), -radii.y * std::sin(angle));
    TrailImageCommands::ShowFigure(figure, figure.position, pose);
    return false;
}

bool FigureHopCommands::StepSizedOrbit(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int figureNumber = OrbitFigure(args);
    const int passes = args.Int(1);
    // The two radii are read but do not shape this run; the sizes of the actor and the target do.
    args.Float(4);
    args.Float(5);
    const int target = FirstTarget(stage);
    const int actor = stage.ActorSlot();
    TrailImageCommands::Figure& figure = _figures.FigureAt(figureNumber);
    const int pose = stage._unitStates[static_cast<std::size_t>(actor)];
    const auto targetWidth = static_cast<float>(stage.GetSlotDimension(target, 0, false));
    const auto actorWidth = static_cast<float>(stage.GetSlotDimension(actor, 0, false));
    const auto targetHalfHeight = static_cast<float>(stage.GetSlotDimension(target, 3, false));
    const int pass = ++_player.Motion()._memberMoveFrame[static_cast<std::size_t>(figureNumber)];
    const auto setQueue = [&figure](int queue) {
        if (figure.sprite) {
            figure.sprite->SetRenderQueue(queue);
        }
    };
    if (pass > passes + kLateStart) {
        setQueue(kFrontQueue);
        return true;
    }
    // The queue changes only on the listed passes and holds in between. The lists are fixed, so
    // the changes do not shift when the run is given more or fewer passes.
    if (std::ranges::find(kOrbitFrontFrames, pass) != kOrbitFrontFrames.end()) {
        setQueue(kFrontQueue);
    }
    if (std::ranges::find(kOrbitBackFrames, pass) != kOrbitBackFrames.end()) {
        setQueue(kBackQueue);
    }
    const float angle = static_cast<float>(pass) * (kSevenHalfTurns / static_cast<float>(passes));
    // With a target 100 wide, an actor 50 wide and a scale of 1, the reach is 200, and the shift
    // of 15 moves the extremes to 185 and -215. Unlike the other run, this one has the figure on
    // the higher-x side at angle zero.
    float x = (targetWidth + 2 * actorWidth) / CharacterSprite::_baseScale.x * std::cos(angle) - kOrbitShift;
    if (target >= SceneStage::kSideSlots && IsLargeEnemy(target)) {
        // The amount comes off x on every pass, so the ellipse moves as a whole: extremes of 185
        // and -215 become 175 and -225.
        x -= kLargeCloser;
    }
    const float y = targetHalfHeight / CharacterSprite::_baseScale.y * std::sin(angle);
    figure.position = figure.base + engine::Vec2(x, y);
    TrailImageCommands::ShowFigure(figure, figure.position, pose);
    return false;
}

}  // namespace ember
