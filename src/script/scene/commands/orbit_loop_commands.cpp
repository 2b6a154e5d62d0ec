// Paths about a centre for the actor and its copies, and copies of the actor over the targets.

#include "script/scene/commands/orbit_loop_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "engine/math/vector.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/slot_animation_commands.h"
#include "script/scene/commands/slot_requests.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;
namespace keywords = scene_keywords;

/// Poses of a unit on its path: facing the viewer below the centre, turned away above it.
constexpr int kPoseFront = 12;
// The pose goes with the place on the path: a point at or below the centre counts as in front.
constexpr int kPoseBack = 15;
// Queue of the actor while it is in front; it is one above the figures' queue, so the actor draws
// over its copies there.
constexpr int kQueueFront = 2660;
// Shared by the actor and the figures while they are above the centre.
constexpr int kQueueBack = 2651;
constexpr int kFigureQueue = 2659;
// Lies below the actor's back queue, so the single copy stays under the actor wherever the actor
// is drawn.
constexpr int kCopyQueue = 2649;
// Lower than the copy itself, which puts the glow behind it.
constexpr int kCopyGlowQueue = 2600;
// One below the figures' queue, so a glow over a target also lies behind its copy.
constexpr int kTargetCopyGlowQueue = 2658;
// Used in two ways: as the scale of the glow models, and as the divisor that turns a unit's width
// into a path radius.
constexpr float kFigureScale = 2.25F;
/// The palette variants: the figure's own colours at a pale alpha, and two tints.
constexpr int kPlainVariant = 1;
constexpr int kTint = 2;
constexpr int kDeepTint = 3;
/// Figures wait off the screen until their path first places them.
constexpr engine::Vec2 kOffScreen{1500, 0};
constexpr int kMiddleAnchor = 1;
// The figure commands begin with a figure number, which moves their chain word one field further
// than in the actor's command.
constexpr int kChainField = 3;
constexpr int kFigureChainField = 4;
constexpr int kSideField = 6;
constexpr int kModeField = 7;
/// A quick loop begins five passes early and ends five before its last frame; any other three.
constexpr int kQuickLead = 5;
// The counters start this far below zero and stop this far short of the frame count, so the number
// of moving passes still equals the frame count.
constexpr int kLead = 3;
/// The whole turn of a loop: a quick loop, a wide one, and an ordinary one, in radians.
constexpr float kQuickTurn = 25.65634F;
// That is 1840 degrees, a little over five turns; the quick loop makes 1470, a little over four.
constexpr float kWideTurn = 32.11406F;
// That is 1260 degrees, three and a half turns.
constexpr float kTurn = 21.99115F;
/// The counts (plus three) on which a quick loop turns its unit away and back again.
constexpr std::array kQuickAwayCounts{0, 15, 31, 46};
constexpr std::array kQuickBackCounts{8, 23, 39, 54};
/// Copies of small units stand this far beside them; a big enemy's figure circles a little further left.
constexpr int kMemberCopyOffset = 60;
// Both this width and the height below must be exceeded before a figure is nudged.
constexpr float kBigWidth = 135;
constexpr float kBigHeight = 167;
constexpr float kBigNudge = 10;
/// A unit's path stands this far left of its centre, which brings a member's own point over it.
constexpr float kPathShift = 10;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// A chained path is marked by the text of another command in the given field. A shorter argument
// list is simply not chained.
bool IsChain(const CommandArgs& args, int field) {
    return args.Count() > field && args.Field(field) == SceneCommandText(SlotAnimE);
}

// The mode is the eighth argument; without it a loop is neither quick nor wide.
bool IsMode(const CommandArgs& args, std::string_view word) {
    return args.Count() > kModeField && args.Field(kModeField) == word;
}

// Rounds to the nearest whole number, by default with halves going to the even one: 2.5 gives 2
// and 3.5 gives 4.
int Rounded(float value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

// The six motions are pairs of a start and a step. The actor's paths count in one shared counter,
// the figures' paths in one counter per figure, so several figures can be under way side by side.
void OrbitLoopCommands::Register(CommandTable& table) {
    table.AddOnce(OrbitLoopA, [this](const CommandArgs& args) { StartActorOrbit(args); });
    table.AddPolled(OrbitLoopAStep, [this](const CommandArgs& args) { return StepActorOrbit(args); });
    table.AddOnce(OrbitLoopB, [this](const CommandArgs& args) { StartFigureOrbit(args); });
    table.AddPolled(OrbitLoopBStep, [this](const CommandArgs& args) { return StepFigureOrbit(args); });
    table.AddOnce(OrbitLoopC, [this](const CommandArgs& args) { StartActorLoop(args); });
    table.AddPolled(OrbitLoopCStep, [this](const CommandArgs& args) { return StepActorLoop(args); });
    table.AddOnce(OrbitLoopD, [this](const CommandArgs& args) { StartFigureLoop(args); });
    table.AddPolled(OrbitLoopDStep, [this](const CommandArgs& args) { return StepFigureLoop(args); });
    table.AddOnce(OrbitLoopE, [this](const CommandArgs& args) { StartActorCopy(args); });
    table.AddPolled(OrbitLoopEStep, [this](const CommandArgs&) { return StepActorCopy(); });
    table.AddOnce(OrbitLoopF, [this](const CommandArgs& args) { StartTargetCopies(args); });
    table.AddPolled(OrbitLoopFStep, [this](const CommandArgs& args) { return StepTargetCopies(args); });
}

// Throws when there is no target. The loops ask for the first target directly instead, because
// they can also run without one.
int OrbitLoopCommands::TargetSlot() const {
    const int target = _player.Stage().FirstTarget();
    if (target < 0) {
        throw ScriptError("a path about the target needs a target");
    }
    return SceneStage::CheckedSlot(target);
}

engine::Vec2 OrbitLoopCommands::RadiiOf(int unit, bool alwaysByMaster) const {
    const SceneStage& stage = _player.Stage();
    // Enemies are measured by GetSlotDimensionAlt in either case; the flag matters for members
    // alone, which are otherwise measured by GetSlotDimension.
    const bool byMaster = alwaysByMaster || !IsMemberSlot(unit);
    const auto width =
        static_cast<float>(byMaster ? stage.GetSlotDimensionAlt(unit, 0) : stage.GetSlotDimension(unit, 0, false));
    const auto halfHeight =
        static_cast<float>(byMaster ? stage.GetSlotDimensionAlt(unit, 3) : stage.GetSlotDimension(unit, 3, false));
    constexpr float kClearance = 1.3F;
    constexpr float kMinRadiusX = 120;
    constexpr float kFlatten = 1.375F;
    // A width of 270 gives 270 * 1.3 / 2.25 = 156, while 180 gives 104 and is raised to 120. The
    // height has no lower bound here; the callers set one.
    return {std::max(width * kClearance / kFigureScale, kMinRadiusX), halfHeight / MapModel::kScaleY / kFlatten};
}

engine::Vec2 OrbitLoopCommands::LoopRadii(const CommandArgs& args, bool quick, bool wide) const {
    const int target = _player.Stage().FirstTarget();
    // The radii in fields 4 and 5 count only when there is no target; otherwise its size decides
    // and the two fields are not read.
    engine::Vec2 radii =
        target >= 0 ? RadiiOf(SceneStage::CheckedSlot(target), false) : engine::Vec2(args.Float(4), args.Float(5));
    if (quick || wide) {
        // Quick and wide loops keep their height within a band; an ordinary loop has a lower bound
        // and may be as tall as the target makes it.
        radii.y = std::max(std::min(radii.y, kMaxLoopRadiusY), kMinLoopRadiusY);
    } else {
        radii.y = std::max(radii.y, kMinRadiusY);
    }
    return radii;
}

void OrbitLoopCommands::SaveAndTintActor(int actor, int variant) {
    SceneStage& stage = _player.Stage();
    const CharacterSprite* sprite = stage.Sprite(actor);
    if (sprite == nullptr || !sprite->_image) {
        // With no picture there are no colours to keep. Clearing the saved palette stops
        // RestoreActor from laying an earlier one over this actor.
        _player.Motion()._savedPalette.reset();
        return;
    }
    // The colours must be taken before the tint is applied, since RestoreActor puts back exactly
    // what is saved here.
    const Palette colours = stage.BuildPaletteIndexTable(actor);
    _player.Motion()._savedPalette = colours;
    stage.ApplySlotPalette(actor, SceneStage::ExpandPalette(colours, variant));
}

void OrbitLoopCommands::RestoreActor(int actor) {
    // Does nothing if no palette was saved. The saved one is kept after use, so it lasts until the
    // next SaveAndTintActor.
    if (const auto& saved = _player.Motion()._savedPalette) {
        _player.Stage().ApplySlotPalette(actor, *saved);
    }
}

void OrbitLoopCommands::SetActorQueue(int actor, int queue) const {
    // An actor without a sprite is passed over; its position still moves along the path.
    if (CharacterSprite* sprite = _player.Stage().Sprite(actor)) {
        sprite->SetRenderQueue(queue);
    }
}

void OrbitLoopCommands::StartActorOrbit(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int actor = stage.ActorSlot();
    const int target = TargetSlot();
    const bool chain = IsChain(args, kChainField);
    SceneValue centre;
    centre.slot = target;
    centre.kind = kMiddleAnchor;
    centre.useBase = true;
    motion._actorMoveFrom = stage.GetPosition(centre, false, false);
    // This radius is shared: StepFigureOrbit uses it too, and StartFigureOrbit does not set it.
    // The actor's orbit must therefore start before figures can circle on the right path.
    motion._orbitRadius = RadiiOf(target, true);
    motion._orbitRadius.y = std::max(motion._orbitRadius.y, kMinRadiusY);
    // A chained orbit wears the tint, a plain one the pale variant of the actor's own colours; the
    // last step takes either off again.
    SaveAndTintActor(actor, chain ? kTint : kPlainVariant);
    // The step adds one first, so the path begins at count 1.
    motion._actorMoveFrame = 0;
    if (chain) {
        _player.Queue().RequestRestart();
    }
    _player.QueueCommand(Text(OrbitLoopAStep), args.Text());
}

bool OrbitLoopCommands::StepActorOrbit(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int frames = args.Int(0);
    const float step = args.Float(1);
    const float start = args.Float(2);
    const bool chain = IsChain(args, kChainField);
    const int actor = stage.ActorSlot();
    const auto unit = static_cast<std::size_t>(actor);
    const engine::Vec2 centre = motion._actorMoveFrom;
    const engine::Vec2 radius = motion._orbitRadius;
    const int c = ++motion._actorMoveFrame;
    // Counts 1 to frames - 1 move along the path, and count `frames` makes the final placement
    // below. A frame count of 1 or less goes straight to that placement.
    if (c < frames) {
        // The start angle and the step are in degrees: a start of 90 and a step of 15 give 120
        // degrees at count 2.
        const float angle = (start + step * static_cast<float>(c)) * engine::kDegreesToRadians;
        stage._slotPositions[unit] = {radius.x * std::cos(angle) + centre.x - kPathShift,
                                      radius.y * std::sin(angle) + centre.y};
        // y grows downwards, so a point at or below the centre is nearer the viewer and gets the
        // front queue.
        const bool front = stage._slotPositions[unit].y >= centre.y;
        SetActorQueue(actor, front ? kQueueFront : kQueueBack);
        // In a chain the actor keeps the pose it has; StepFigureOrbit then copies that pose to the
        // figures.
        if (!chain) {
            stage._unitStates[unit] = front ? kPoseFront : kPoseBack;
        }
        return false;
    }
    constexpr float kRightAngle = 90;
    // A plain orbit always ends at 90 degrees, straight below the centre, whatever its step and
    // start were; a chained one ends at the angle it has reached. The shift to the left is left
    // out of this last point.
    const float angle = (chain ? start + step * static_cast<float>(c) : kRightAngle) * engine::kDegreesToRadians;
    stage._slotPositions[unit] = {radius.x * std::cos(angle) + centre.x, radius.y * std::sin(angle) + centre.y};
    SetActorQueue(actor, kQueueFront);
    // The borrowed palette is given back on the pass that ends the path, for plain and chained
    // orbits alike.
    RestoreActor(actor);
    if (!chain) {
        stage._unitStates[unit] = kPoseFront;
    }
    return true;
}

void OrbitLoopCommands::StartFigureOrbit(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int n = args.Index(0, kFigureSlots);
    const int actor = stage.ActorSlot();
    const int target = TargetSlot();
    const bool chain = IsChain(args, kFigureChainField);
    SceneValue centre;
    centre.slot = target;
    centre.kind = kMiddleAnchor;
    centre.useBase = true;
    // All circling figures share this centre, so a figure started later moves it for those already
    // on their way. It is kept apart from the actor's own centre.
    motion._figureOrbitCentre = stage.GetPosition(centre, false, false);
    // The figure is dressed as the actor first and placed afterwards, so the position and pose set
    // below are the ones that stand.
    _trails.DressFigure(n, actor, chain ? kTint : kPlainVariant, kFigureQueue);
    TrailImageCommands::Figure& figure = _trails.FigureAt(n);
    figure.position = kOffScreen;
    figure.base = kOffScreen;
    figure.pose = kPoseFront;
    // Each figure has its own counter, chosen by its number, and begins at count 1 on its first
    // step.
    motion._memberMoveFrame[static_cast<std::size_t>(n)] = 0;
    // In a chain both the start and the step command are registered as ordered under this figure's
    // number, before the step is queued.
    if (chain) {
        _player.Queue().RegisterOrderedCommand(Text(OrbitLoopB), n);
        _player.Queue().RegisterOrderedCommand(Text(OrbitLoopBStep), n);
    }
    _player.QueueCommand(Text(OrbitLoopBStep), args.Text());
}

bool OrbitLoopCommands::StepFigureOrbit(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int n = args.Index(0, kFigureSlots);
    const int frames = args.Int(1);
    const float step = args.Float(2);
    const float start = args.Float(3);
    const bool chain = IsChain(args, kFigureChainField);
    const int actor = stage.ActorSlot();
    const int target = TargetSlot();
    TrailImageCommands::Figure& figure = _trails.FigureAt(n);
    const int c = ++motion._memberMoveFrame[static_cast<std::size_t>(n)];
    // The figure is not moved on the last pass; it stays at its last point and only goes back to
    // the front queue, which it may have left while behind the target.
    if (c >= frames) {
        if (figure.sprite) {
            figure.sprite->SetRenderQueue(kFigureQueue);
        }
        return true;
    }
    const engine::Vec2 centre = motion._figureOrbitCentre;
    const float angle = (start + step * static_cast<float>(c)) * engine::kDegreesToRadians;
    // The radii are those stored by StartActorOrbit, so the figures run on the actor's ellipse,
    // apart from the actor's shift to the left.
    engine::Vec2 point{motion._orbitRadius.x * std::cos(angle) + centre.x,
                       motion._orbitRadius.y * std::sin(angle) + centre.y};
    // The first entry serves for a member target; an enemy's own picture size replaces it below.
    engine::Vec2 size = GameState::EnemySpriteSizes[0];
    if (!IsMemberSlot(target)) {
        // The remainder turns an enemy's slot into its place in the enemy list. A place past the
        // end of the list gives a zero size, which never counts as big.
        const auto entry = static_cast<std::size_t>(target % SceneStage::kSideSlots);
        size = entry < GameState::EnemyEntries.size()
                   ? GameState::EnemySpriteSizes[GameState::EnemyEntries[entry].KindId]
                   : engine::Vec2{};
    }
    if (size.x > kBigWidth && size.y > kBigHeight) {
        point.x -= kBigNudge;
    }
    const bool front = point.y >= centre.y;
    if (figure.sprite) {
        figure.sprite->SetRenderQueue(front ? kFigureQueue : kQueueBack);
    }
    // Chained figures copy the actor's present pose, while the others turn by their own place on
    // the path.
    const int pose = chain ? stage._unitStates[static_cast<std::size_t>(actor)] : (front ? kPoseFront : kPoseBack);
    figure.position = point;
    TrailImageCommands::ShowFigure(figure, point, pose);
    return false;
}

void OrbitLoopCommands::StartActorLoop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    const auto unit = static_cast<std::size_t>(actor);
    const bool quick = IsMode(args, keywords::kQuick);
    // The wide mode is marked by another command's text, not by a keyword of its own.
    const bool wide = IsMode(args, SceneCommandText(ActorSpriteOnUnit));
    const std::string& anchor = args.Field(0);
    // An actor that is its own target circles its home position, even if it has stepped away;
    // otherwise the loop is centred on where it stands now.
    engine::Vec2 centre = target == actor ? engine::Vec2(stage._slotBasePositions[unit]) : stage._slotPositions[unit];
    if (anchor == keywords::kSelf || anchor == keywords::kTarget) {
        SceneValue request;
        // A target is demanded only for the target keyword; without a keyword the loop can start
        // with none.
        request.slot = anchor == keywords::kSelf ? actor : TargetSlot();
        request.kind = args.Count() > kSideField ? SceneStage::ParseSideKeyword(args.Field(kSideField)) : 2;
        request.useBase = true;
        centre = stage.GetPosition(request, false, false);
    }
    motion._actorMoveFrom = centre;
    SaveAndTintActor(actor, quick || wide ? kTint : kPlainVariant);
    // The step counts up first, so a quick loop begins at -4 and any other at -2.
    motion._actorMoveFrame = quick ? -kQuickLead : -kLead;
    _player.QueueCommand(Text(OrbitLoopCStep), args.Text());
}

bool OrbitLoopCommands::StepActorLoop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int frames = args.Int(1);
    const engine::Vec2 shift{args.Float(2), args.Float(3)};
    const bool quick = IsMode(args, keywords::kQuick);
    const bool wide = IsMode(args, SceneCommandText(ActorSpriteOnUnit));
    // For 40 frames a quick loop moves on counts -4 to 35 and another on -2 to 37, which is 40
    // passes either way.
    const int last = quick && !wide ? frames - kQuickLead : frames - kLead;
    // Worked out again on each pass from the target's size, so it is not stored in the shared
    // motion as the orbit's radius is.
    const engine::Vec2 radius = LoopRadii(args, quick, wide);
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    const auto unit = static_cast<std::size_t>(actor);
    const int c = ++motion._actorMoveFrame;
    // On the closing pass the actor is brought to the front and gets its colours back, but is not
    // moved: it stays at the last point of the loop.
    if (c > last) {
        SetActorQueue(actor, kQueueFront);
        RestoreActor(actor);
        return true;
    }
    const float turn = quick ? kQuickTurn : wide ? kWideTurn : kTurn;
    // A quick loop of 60 frames turns 1470 / 60 = 24.5 degrees a pass.
    const float angle = turn / static_cast<float>(frames) * static_cast<float>(c);
    const engine::Vec2 centre = motion._actorMoveFrom;
    // Both terms are subtracted, so count 0 is the leftmost point and the unit rises from there.
    engine::Vec2 point{centre.x - radius.x * std::cos(angle) + shift.x - kPathShift,
                       centre.y - radius.y * std::sin(angle) + shift.y};
    // Cancels the shift to the left for a member target, so the loop is then centred on the point
    // itself.
    if (IsMemberSlot(target)) {
        point.x += kPathShift;
    }
    stage._slotPositions[unit] = point;
    // The shift moves the whole ellipse, so the line between front and back has to move with it.
    const bool front = point.y >= centre.y + shift.y;
    if (quick) {
        // A quick loop turns its unit on fixed counts instead of by height: away at c = -3, back
        // at c = 5, and so on. Between these the pose stays, while the draw order still follows
        // the height.
        if (std::ranges::find(kQuickAwayCounts, c + kLead) != kQuickAwayCounts.end()) {
            stage._unitStates[unit] = kPoseBack;
        } else if (std::ranges::find(kQuickBackCounts, c + kLead) != kQuickBackCounts.end()) {
            stage._unitStates[unit] = kPoseFront;
        }
        SetActorQueue(actor, front ? kQueueFront : kQueueBack);
    } else {
        SetActorQueue(actor, front ? kQueueFront : kQueueBack);
        stage._unitStates[unit] = front ? kPoseFront : kPoseBack;
    }
    return false;
}

void OrbitLoopCommands::StartFigureLoop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, kFigureSlots);
    // These two fields are read and their values dropped: a figure's loop has no shift, unlike the
    // actor's.
    args.Float(2);
    args.Float(3);
    const bool quick = IsMode(args, keywords::kQuick);
    const bool wide = IsMode(args, SceneCommandText(ActorSpriteOnUnit));
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    SceneValue request;
    // With no target the request carries the marker for no slot instead of a negative number, and
    // LoopRadii then takes the radii from the arguments.
    request.slot = target < 0 ? SceneValue::kNoSlot : SceneStage::CheckedSlot(target);
    request.kind = kMiddleAnchor;
    // As for the actor's loop, the home point is used when the actor is its own target.
    request.useBase = target == actor;
    const engine::Vec2 centre = stage.GetPosition(request, false, false);
    // The same lead as the actor's loop, so a figure started with the same frame count and mode
    // passes through the same counts.
    _player.Motion()._memberMoveFrame[static_cast<std::size_t>(n)] = quick ? -kQuickLead : -kLead;
    _trails.DressFigure(n, actor, quick ? kDeepTint : wide ? kTint : kPlainVariant, kFigureQueue);
    TrailImageCommands::Figure& figure = _trails.FigureAt(n);
    figure.position = {0, 0};
    // The centre is kept in the figure itself, so each figure keeps its own, unlike in the orbit,
    // where they share one.
    figure.base = centre;
    figure.pose = kPoseFront;
    _player.QueueCommand(Text(OrbitLoopDStep), args.Text());
}

bool OrbitLoopCommands::StepFigureLoop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, kFigureSlots);
    const int frames = args.Int(1);
    const bool quick = IsMode(args, keywords::kQuick);
    const bool wide = IsMode(args, SceneCommandText(ActorSpriteOnUnit));
    const int last = quick && !wide ? frames - kQuickLead : frames - kLead;
    const engine::Vec2 radius = LoopRadii(args, quick, wide);
    const int target = stage.FirstTarget();
    TrailImageCommands::Figure& figure = _trails.FigureAt(n);
    const int c = ++_player.Motion()._memberMoveFrame[static_cast<std::size_t>(n)];
    // The figure stays where the previous pass put it; only its queue is reset, as the loop may
    // end with it behind.
    if (c > last) {
        if (figure.sprite) {
            figure.sprite->SetRenderQueue(kFigureQueue);
        }
        return true;
    }
    const float turn = quick ? kQuickTurn : wide ? kWideTurn : kTurn;
    const float angle = turn / static_cast<float>(frames) * static_cast<float>(c);
    const engine::Vec2 centre = figure.base;
    // The same ellipse as StepActorLoop without the shift from the arguments, including the
    // correction for a member target below.
    engine::Vec2 point{centre.x - radius.x * std::cos(angle) - kPathShift, centre.y - radius.y * std::sin(angle)};
    if (IsMemberSlot(target)) {
        point.x += kPathShift;
    }
    const bool front = point.y >= centre.y;
    // Between the listed counts of a quick loop the figure's present pose is used again; an
    // ordinary or wide loop sets the pose on each pass.
    int pose = figure.pose;
    if (quick) {
        if (std::ranges::find(kQuickAwayCounts, c + kLead) != kQuickAwayCounts.end()) {
            pose = kPoseBack;
        } else if (std::ranges::find(kQuickBackCounts, c + kLead) != kQuickBackCounts.end()) {
            pose = kPoseFront;
        }
    } else {
        pose = front ? kPoseFront : kPoseBack;
    }
    // The sprite may be missing, so it is tested before the queue is set; the position is kept in
    // the figure all the same.
    if (figure.sprite) {
        figure.sprite->SetRenderQueue(front ? kFigureQueue : kQueueBack);
    }
    figure.position = point;
    TrailImageCommands::ShowFigure(figure, point, pose);
    return false;
}

void OrbitLoopCommands::StartActorCopy(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int actor = stage.ActorSlot();
    // This command takes figure 0 and sprite slot 0 for itself, the same ones StartTargetCopies
    // gives to its first target.
    _trails.DressFigure(0, actor, kTint, kCopyQueue);
    const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(actor)];
    DisplayObject& glow = stage.PutSlot(0);
    if (glow.CreateModel(SceneModelPath(SlotAnimationCommands::kFigureGlowModel), true)) {
        glow.SetVisible(true);
        glow.SetScale(kFigureScale, kFigureScale);
        glow.SetRenderQueue(kCopyGlowQueue);
        // The glow is placed once, beside the actor by the same 10 that StepActorCopy adds for the
        // copy, and does not follow the actor afterwards.
        glow.SetPosition(at.x + kPathShift, at.y - SlotAnimationCommands::kFigureLift);
        // The glow's end is what ends the command, so it must not loop.
        glow.SetLoop(false);
        glow.PlayAnimation(SlotAnimationCommands::ActorVariant(stage.Current()));
    }
    _player.QueueCommand(Text(OrbitLoopEStep), args.Text());
}

bool OrbitLoopCommands::StepActorCopy() {
    SceneStage& stage = _player.Stage();
    DisplayObject* glow = stage.Slot(0);
    // A glow that is missing or has no model counts as played; otherwise the command would never
    // end.
    const bool played = glow == nullptr || !glow->HasModel() || glow->IsAnimationDone();
    if (played) {
        if (glow != nullptr && glow->HasModel()) {
            glow->SetVisible(false);
            glow->Release();
        }
        // The rider's copy goes with its glow.
        TrailImageCommands::Figure& rider = _trails.FigureAt(0);
        if (rider.sprite) {
            // The graphic is released before the sprite is destroyed, and `placed` is cleared
            // below for a figure that no longer has one.
            rider.sprite->ReleaseGraphic();
            rider.sprite.reset();
        }
        rider.placed = false;
        return true;
    }
    const auto actor = static_cast<std::size_t>(stage.ActorSlot());
    const engine::Vec2 at = stage._slotPositions[actor];
    TrailImageCommands::Figure& rider = _trails.FigureAt(0);
    // The copy follows the actor on each pass, at whole positions: an actor at x 100.4 puts it at
    // 110.
    rider.position = {static_cast<float>(Rounded(at.x)) + kPathShift, static_cast<float>(Rounded(at.y))};
    TrailImageCommands::ShowFigure(rider, rider.position, stage._unitStates[actor]);
    return false;
}

void OrbitLoopCommands::StartTargetCopies(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int actor = stage.ActorSlot();
    const std::size_t count = scene._targetSlots.size();
    // Each target takes one figure, so a longer list is refused before any figure is dressed.
    if (count > static_cast<std::size_t>(TrailImageCommands::kFigureCount)) {
        throw ScriptError(fmt::format("{} targets are more copies than there are figures", count));
    }
    // All slots are checked before the loop that dresses figures, so a bad one does not leave half
    // the copies standing.
    for (const int target : scene._targetSlots) {
        SceneStage::CheckedSlot(target);
    }
    // Sets the least number of passes the copies stay, however short the glow is.
    _copyCountdown = kCopyPasses;
    const int animation = SlotAnimationCommands::ActorVariant(scene);
    const int pose = stage._unitStates[static_cast<std::size_t>(actor)];
    for (std::size_t i = 0; i < count; ++i) {
        const int target = scene._targetSlots[i];
        SceneValue request;
        request.slot = target;
        request.kind = kMiddleAnchor;
        request.useBase = true;
        // Beside a member the distance is fixed at 60; beside an enemy it comes from the enemy's
        // own dimensions.
        request.offsetX = IsMemberSlot(target) ? kMemberCopyOffset : stage.GetSlotDimensionAlt(target, 2);
        const int index = static_cast<int>(i);
        _trails.DressFigure(index, actor, kTint, kFigureQueue);
        const engine::Vec2 point = stage.GetPosition(request, true, false);
        TrailImageCommands::Figure& copy = _trails.FigureAt(index);
        // Kept in the figure because StepTargetCopies shows the copy at this stored point again
        // and does not work it out anew.
        copy.position = point;
        TrailImageCommands::ShowFigure(copy, point, pose);
        // The sprite slot has the same number as the figure, which lets the step release the glows
        // by the same index.
        DisplayObject& glow = stage.PutSlot(index);
        if (glow.CreateModel(SceneModelPath(SlotAnimationCommands::kFigureGlowModel), true)) {
            glow.SetVisible(true);
            glow.SetScale(kFigureScale, kFigureScale);
            glow.SetRenderQueue(kTargetCopyGlowQueue);
            glow.SetPosition(point.x, point.y - SlotAnimationCommands::kFigureLift);
            glow.SetLoop(false);
            // All glows play the same animation, picked once from the scene for the actor.
            glow.PlayAnimation(animation);
        }
    }
    _player.QueueCommand(Text(OrbitLoopFStep), args.Text());
}

bool OrbitLoopCommands::StepTargetCopies(const CommandArgs& args) {
    // The field is read and its value dropped; the length comes from the countdown and the glow.
    args.Int(0);
    SceneStage& stage = _player.Stage();
    // The list is read again here, so the count is held to the number of figures, which keeps the
    // indexes below in range.
    const std::size_t count =
        std::min(stage.Current()._targetSlots.size(), std::size_t{TrailImageCommands::kFigureCount});
    --_copyCountdown;
    const DisplayObject* first = stage.Slot(0);
    // Only the first target's glow is watched; the others are taken away when it is done. A
    // missing one counts as played, so the countdown alone then decides.
    const bool played = first == nullptr || !first->HasModel() || first->IsAnimationDone();
    // Both must hold: a glow that ends early waits for the countdown, and a longer one keeps the
    // copies past it.
    if (played && _copyCountdown <= 0) {
        for (std::size_t i = 0; i < count; ++i) {
            const int index = static_cast<int>(i);
            if (DisplayObject* glow = stage.Slot(index); glow != nullptr && glow->HasModel()) {
                glow->SetVisible(false);
            }
            // Slots are released for all targets, including those whose glow got no model. The
            // figures themselves are not touched here.
            stage.ReleaseSlot(index);
        }
        return true;
    }
    // The copies take on the actor's present pose on every second pass, when the countdown is
    // even. They stay in place even if the target moves.
    if (_copyCountdown % 2 == 0) {
        const int pose = stage._unitStates[static_cast<std::size_t>(stage.ActorSlot())];
        for (std::size_t i = 0; i < count; ++i) {
            TrailImageCommands::Figure& copy = _trails.FigureAt(static_cast<int>(i));
            TrailImageCommands::ShowFigure(copy, copy.position, pose);
        }
    }
    return false;
}

}  // namespace ember
