// Silhouettes that leave the acting unit and move, and the actor's own hop.

#include "script/scene/commands/actor_shadow_commands.h"

#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "engine/math/vector.h"
#include "field/models/map_model.h"
#include "render/images/palette.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The models of the two enemies that the shadow passes between: lowered behind the shadow while it shows, and raised
/// back to the models' queue when it goes.
constexpr int kShadowedModel = 283;
constexpr int kRestoredModel = 282;
// Named in both tests of SwitchShadow, so this model is lowered when the shadow appears and raised
// when it goes.
constexpr int kBothModel = 259;
constexpr int kBehindShadowQueue = 2642;
/// The shadow flies to just before an enemy target, this much beyond its half width and this much higher.
constexpr float kEnemyStandOff = 32;
constexpr float kEnemyLift = 16;
/// The dark copies stand below the afterimages' ends, nearer ones drawn over farther ones.
constexpr engine::Vec2 kDarkCopyDrop{0, 60};
// Palette entry 0 of the dark copies; with alpha 0, the pixels that use it stay see-through.
constexpr engine::Color32 kClear{0, 0, 0, 0};
constexpr engine::Color32 kDarkEdge{32, 32, 32, 255};
constexpr engine::Color32 kDarkFill{16, 16, 16, 255};
constexpr int kDarkEdgeEntry = 2;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// Queue numbers fall as the index rises, with a gap after the fourth copy: 0 to 3 give 2666 down
// to 2663, and 4 gives 2659. All of the first four lie above kBehindShadowQueue.
int DarkCopyQueue(int i) {
    return 2660 - i + (i < 4 ? 6 : 3);
}

}  // namespace

void ActorShadowCommands::Register(CommandTable& table) {
    table.AddOnce(ActorShadowA, [this](const CommandArgs& args) { SwitchShadow(args); });
    table.AddOnce(ActorShadowB, [this](const CommandArgs& args) { StartShadowFlight(args); });
    table.AddPolled(ActorShadowBStep, [this](const CommandArgs& args) { return StepShadowFlight(args); });
    table.AddOnce(ActorShadowC, [this](const CommandArgs& args) { PlaceActorAtShadow(args); });
    table.AddOnce(ActorShadowD, [this](const CommandArgs& args) { StartActorHop(args); });
    table.AddPolled(ActorShadowDStep, [this](const CommandArgs& args) { return StepActorHop(args); });
    table.AddOnce(ActorShadowE, [this](const CommandArgs& args) { SwitchAfterimages(args); });
    // From here on the names shift: the commands ending in Step are the one-time starts, and the
    // polled half of each pair has the next letter. ActorShadowEStep queues ActorShadowF,
    // ActorShadowGStep queues ActorShadowH, and ActorShadowHStep queues ActorShadowI.
    table.AddOnce(ActorShadowEStep, [this](const CommandArgs& args) { StartAfterimageFlight(args); });
    table.AddPolled(ActorShadowF, [this](const CommandArgs& args) { return StepAfterimageFlight(args); });
    table.AddOnce(ActorShadowG, [this](const CommandArgs&) { CreateDarkCopies(); });
    table.AddOnce(ActorShadowGStep, [this](const CommandArgs& args) { StartDarkCopyFlight(args); });
    table.AddPolled(ActorShadowH, [this](const CommandArgs& args) { return StepDarkCopyFlight(args); });
    table.AddOnce(ActorShadowHStep, [this](const CommandArgs& args) { StartDarkCopyReturn(args); });
    table.AddPolled(ActorShadowI, [this](const CommandArgs& args) { return StepDarkCopyReturn(args); });
}

// Advances one move by one pass and returns true on the call after the last frame. Going from x 0
// to 100 in 10 frames, the 5th call gives x 50 with y lifted by 1, the 10th gives 100 but still
// returns false, and the 11th sets the exact end and returns true.
bool ActorShadowCommands::StepArc(ArcMove& move, int frames, engine::Vec2& point) {
    const int k = ++move.counter;
    // Tested before the division, so a frame count of 0 finishes on the first call and never
    // divides by zero.
    if (frames < k) {
        point = move.to;
        return true;
    }
    const float n = static_cast<float>(frames);
    const float t = static_cast<float>(k);
    point = move.from + (move.to - move.from) / n * t;
    point.y += std::sin(-engine::kPi / n * t);
    return false;
}

// Loads the picture on first use and keeps it in a member, so switching silhouettes off and on
// again does not reload it. As long as the handle is empty, each call tries to load again.
const engine::TextureHandle& ActorShadowCommands::ShadowTexture() {
    if (!_shadowTexture) {
        _shadowTexture = FileUtil::LoadTexture(kShadowPicture);
    }
    return _shadowTexture;
}

// Field 0 selects the direction: 0 shows the shadow, any other value removes it. The render queues
// of the upper slots' models are changed first, in both cases.
void ActorShadowCommands::SwitchShadow(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int off = args.Int(0);
    const int actor = stage.ActorSlot();
    StageSilhouettes& s = stage._silhouettes;
    for (int slot = SceneStage::kSideSlots; slot < SceneStage::kSlotCount; ++slot) {
        MapModel* model = stage.Model(slot);
        // A slot may have no model; it is skipped.
        if (model == nullptr) {
            continue;
        }
        const int number = model->GetModelNumber();
        if (off != 0 && (number == kRestoredModel || number == kBothModel)) {
            model->SetRenderQueue(stage_queues::kModel);
        } else if (off == 0 && (number == kShadowedModel || number == kBothModel)) {
            model->SetRenderQueue(kBehindShadowQueue);
        }
    }
    if (off != 0) {
        // Only the texture is cleared. The shadow's unit and position keep their last values.
        s.shadowTexture = {};
        if (CharacterSprite* sprite = stage.Sprite(actor)) {
            sprite->SetOpacity(0);
        }
        return;
    }
    s.shadowUnit = actor;
    // The shadow starts where the actor stands now. StartShadowFlight takes this position as its
    // origin, so the shadow should be switched on before it flies.
    s.shadowPosition = stage._slotPositions[static_cast<std::size_t>(actor)];
    s.shadowTexture = ShadowTexture();
    // The figures carry no height of their own for their shadows: each is drawn at its picture's full height.
    s.shadowScaleY = 1;
}

// Aims the shadow at the first target's current position plus the script's offset, and queues the
// step with the same text, from which the step reads the frame count in field 0. Throws when the
// scene has no target.
void ActorShadowCommands::StartShadowFlight(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    args.Int(0);
    float dx = args.Float(1);
    float dy = args.Float(2);
    if (scene._targetSlots.empty()) {
        throw ScriptError("a shadow's flight to the target without a target");
    }
    const int target = SceneStage::CheckedSlot(scene._targetSlots.front());
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(target)];
    if (target >= SceneStage::kSideSlots) {
        // For an enemy, the script's x offset is replaced, while its y offset is kept and reduced.
        // With a half width of 40, a target at (300, 400) and a y offset of 0, the shadow flies to
        // (228, 384).
        dx = -static_cast<float>(stage.GetSlotDimensionAlt(target, 2)) - kEnemyStandOff;
        dy -= kEnemyLift;
    }
    _shadowMove = {stage._silhouettes.shadowPosition, {point.x + dx, point.y + dy}, 0};
    _player.QueueCommand(Text(ActorShadowBStep), args.Text());
}

bool ActorShadowCommands::StepShadowFlight(const CommandArgs& args) {
    return StepArc(_shadowMove, args.Int(0), _player.Stage()._silhouettes.shadowPosition);
}

// Uses the end of the shadow's flight, not its present position, so the actor lands on the final
// point even if the flight has not finished. Needs an earlier StartShadowFlight to have set that
// point.
void ActorShadowCommands::PlaceActorAtShadow(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const engine::Vec2 offset(args.Float(0), args.Float(1));
    stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())] = _shadowMove.to + offset;
}

// The hop starts from the actor's current position, and its offset is relative to it, so repeated
// hops add up.
void ActorShadowCommands::StartActorHop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    args.Int(0);
    const engine::Vec2 offset(args.Float(1), args.Float(2));
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    _actorMove = {point, point + offset, 0};
    _player.QueueCommand(Text(ActorShadowDStep), args.Text());
}

bool ActorShadowCommands::StepActorHop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int frames = args.Int(0);
    // Writes directly into the actor's stage position. Each pass computes it anew from the stored
    // start and end, so a change made elsewhere during the hop is overwritten.
    return StepArc(_actorMove, frames, stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())]);
}

void ActorShadowCommands::SwitchAfterimages(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int off = args.Int(0);
    StageSilhouettes& s = stage._silhouettes;
    // Switching off clears the textures only; the positions and the stored moves remain, and
    // CreateDarkCopies still reads the latter.
    if (off != 0) {
        for (auto& texture : s.afterimageTextures) {
            texture = {};
        }
        return;
    }
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    for (std::size_t i = 0; i < kCount; ++i) {
        s.afterimagePositions[i] = point;
        s.afterimageTextures[i] = ShadowTexture();
        s.afterimageScalesY[i] = 1;
    }
}

// Sends one afterimage, chosen by field 3, on its way. Each has its own move, so several can fly
// at once, but a second start for the same index replaces the first.
void ActorShadowCommands::StartAfterimageFlight(const CommandArgs& args) {
    StageSilhouettes& s = _player.Stage()._silhouettes;
    args.Int(0);
    const engine::Vec2 offset(args.Float(1), args.Float(2));
    const auto i = static_cast<std::size_t>(args.Index(3, kCount));
    _afterimageMoves[i] = {s.afterimagePositions[i], s.afterimagePositions[i] + offset, 0};
    _player.QueueCommand(Text(ActorShadowF), args.Text());
}

bool ActorShadowCommands::StepAfterimageFlight(const CommandArgs& args) {
    const int frames = args.Int(0);
    // The step gets the start's text unchanged, so the index read here is the one whose move was
    // set up.
    const auto i = static_cast<std::size_t>(args.Index(3, kCount));
    return StepArc(_afterimageMoves[i], frames, _player.Stage()._silhouettes.afterimagePositions[i]);
}

// Makes a near-black twin of the actor's figure for each afterimage. The places come from the ends
// of the afterimage moves, so those flights must have been started first; an index without one
// uses whatever its move last held.
void ActorShadowCommands::CreateDarkCopies() {
    SceneStage& stage = _player.Stage();
    const CharacterSprite* source = stage.Sprite(stage.ActorSlot());
    if (source == nullptr) {
        throw ScriptError("dark copies of an actor without a figure");
    }
    StageSilhouettes& s = stage._silhouettes;
    Palette dark{};
    // The fill must come first, since the next two lines overwrite single entries of it: the
    // see-through background and the slightly lighter edge.
    dark.fill(kDarkFill);
    dark[0] = kClear;
    dark[kDarkEdgeEntry] = kDarkEdge;
    for (int i = 0; i < kCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (s.darkCopies[at]) {
            // An earlier copy at this index gives up its graphic before the new one takes its
            // place.
            s.darkCopies[at]->ReleaseGraphic();
        }
        auto copy = std::make_unique<CharacterSprite>();
        copy->SetGraphic(source->_graphic);
        copy->SetRenderQueue(DarkCopyQueue(i));
        if (copy->_image) {
            // Done after SetGraphic, and only if the copy has an image to recolour.
            copy->_image->UpdatePalette(dark);
        }
        s.darkCopies[at] = std::move(copy);
        s.darkCopyPositions[at] = _afterimageMoves[at].to + kDarkCopyDrop;
    }
}

// Records a start and an end for each copy, but only one move to time them: the offset is the same
// for all, so the first copy's path serves for the group.
void ActorShadowCommands::StartDarkCopyFlight(const CommandArgs& args) {
    StageSilhouettes& s = _player.Stage()._silhouettes;
    args.Int(0);
    const engine::Vec2 offset(args.Float(1), args.Float(2));
    for (std::size_t i = 0; i < kCount; ++i) {
        _darkCopyStarts[i] = s.darkCopyPositions[i];
        _darkCopyEnds[i] = s.darkCopyPositions[i] + offset;
    }
    _darkCopyMove = {_darkCopyStarts[0], _darkCopyEnds[0], 0};
    _player.QueueCommand(Text(ActorShadowH), args.Text());
}

bool ActorShadowCommands::StepDarkCopyFlight(const CommandArgs& args) {
    StageSilhouettes& s = _player.Stage()._silhouettes;
    const int frames = args.Int(0);
    // Every copy moves by the first one's offset.
    engine::Vec2 first{};
    const bool done = StepArc(_darkCopyMove, frames, first);
    for (std::size_t i = 0; i < kCount; ++i) {
        // The first copy's displacement is added to each start, which keeps the spacing of the
        // group. With starts at x 100 and 140 and an offset of 60 over 3 frames, the first pass
        // puts them at 120 and 160. The last pass uses the stored ends to avoid rounding.
        s.darkCopyPositions[i] = done ? _darkCopyEnds[i] : _darkCopyStarts[i] + (first - _darkCopyStarts[0]);
    }
    return done;
}

// Brings the copies back together on the actor. Home is read once here, so they still fly to this
// point if the actor moves in the meantime.
void ActorShadowCommands::StartDarkCopyReturn(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const engine::Vec2 home = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    for (std::size_t i = 0; i < kCount; ++i) {
        _darkCopyReturns[i] = {stage._silhouettes.darkCopyPositions[i], home, 0};
    }
    _player.QueueCommand(Text(ActorShadowI), args.Text());
}

// Unlike StepArc, this arrives on the frame that equals the count, one call sooner: with 10 frames
// the 10th call ends it. Counts of 0 and 1 both end on the first call, before any division.
bool ActorShadowCommands::StepDarkCopyReturn(const CommandArgs& args) {
    StageSilhouettes& s = _player.Stage()._silhouettes;
    const int frames = args.Int(0);
    bool moving = false;
    for (std::size_t i = 0; i < kCount; ++i) {
        ArcMove& move = _darkCopyReturns[i];
        const int c = ++move.counter;
        if (c < frames) {
            const float n = static_cast<float>(frames);
            const float t = static_cast<float>(c);
            engine::Vec2 point = move.from + (move.to - move.from) / n * t;
            point.y -= std::sin(engine::kPi / n * t);
            s.darkCopyPositions[i] = point;
            // A single copy still under way is enough to keep the command running.
            moving = true;
            continue;
        }
        s.darkCopyPositions[i] = move.to;
        // The copy is destroyed on arrival, and the test keeps an empty place from being released.
        // Showing copies again takes a new CreateDarkCopies.
        if (s.darkCopies[i]) {
            s.darkCopies[i]->ReleaseGraphic();
            s.darkCopies[i].reset();
        }
    }
    return !moving;
}

}  // namespace ember
