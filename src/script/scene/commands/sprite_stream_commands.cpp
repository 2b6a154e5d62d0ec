// Streams of sprites between the actor and the targets.

#include "script/scene/commands/sprite_stream_commands.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;

// Lays effect sprites between an actor and a target and plays them out over the passes of a scene
// script. Each of the two effects has a start command, which works out the points and queues a
// step command with the same words, and a step that is polled until it returns true. The streams
// are laid whole but hidden in the stage's sprite slots, so their step only shows and releases
// them, counting on the shared _moveFrame. The runners live in the first ten stage overlays, where
// their step creates, moves and frees them along the path held in _moveFrom and _moveTo.
constexpr int kMiddleAnchor = 1;
constexpr int kWideSprites = 20;
constexpr int kNarrowSprites = 10;
/// A narrow stream starts a little over the actor's point; the streams stand 30 pixels apart.
constexpr float kNarrowLift = 20;
constexpr std::array<engine::Vec2, SpriteStreamCommands::kStreams> kStreamOffsets{
    engine::Vec2{0, 0}, engine::Vec2{0, -30}, engine::Vec2{0, 30}};
/// The end lies this far past the edge.
constexpr float kPastEdge = 2;
constexpr int kWideQueue = 5000;
constexpr int kNarrowQueue = 2651;
/// A runner starts every third pass and takes sixteen steps.
constexpr int kRunnerPeriod = 3;
constexpr float kRunnerStep = 0.0625F;
constexpr int kRunnerQueue = 5000;
constexpr int kFirstRunnerAnimation = 2;
constexpr engine::Vec2 kMemberActorOffset{-19, 22};
constexpr engine::Vec2 kMemberTargetOffset{9, 12};
constexpr engine::Vec2 kEnemyOffset{5, 50};

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// StartStreams and StepStreams both ask this of the same words, so they agree on the sprite count
// and with it on the slots. A first word that is not a number makes the streams narrow.
bool IsWide(const CommandArgs& args) {
    return args.IsInt(0) && args.Int(0) == 1;
}

engine::Vec2 HomeAnchor(const SceneStage& stage, int unit) {
    SceneValue query;
    query.slot = SceneStage::CheckedSlot(unit);
    query.kind = kMiddleAnchor;
    query.useBase = true;
    return stage.GetPosition(query, false, false);
}

// The way along the direction to the border it points at, on one axis. A direction of -0.5 from
// 100 gives 100 / 0.5 = 200. A direction with no part on this axis never meets its border, and
// infinity lets the other axis win the std::min in StartStreams.
float EdgeDistance(float direction, float from, float size) {
    if (direction == 0) {
        return std::numeric_limits<float>::infinity();
    }
    return std::abs((direction < 0 ? 0 : size) - from) / std::abs(direction);
}

/// The unit's point with an offset, which counts only for a member.
engine::Vec2 PointWithOffset(const SceneStage& stage, int unit, engine::Vec2 offset) {
    SceneValue query;
    query.slot = SceneStage::CheckedSlot(unit);
    query.kind = kMiddleAnchor;
    // The cast cuts the fraction toward zero: a shift of 2.5 on the member offset of -19 makes
    // -16.5, which counts as -16.
    query.offsetX = static_cast<int>(offset.x);
    query.offsetY = static_cast<int>(offset.y);
    return stage.GetPosition(query, unit < SceneStage::kSideSlots, false);
}

}  // namespace

void SpriteStreamCommands::Register(CommandTable& table) {
    table.AddOnce(SpriteStreamA, [this](const CommandArgs& args) { StartStreams(args); });
    table.AddPolled(SpriteStreamAStep, [this](const CommandArgs& args) { return StepStreams(args); });
    table.AddOnce(SpriteStreamB, [this](const CommandArgs& args) { StartRunners(args); });
    table.AddPolled(SpriteStreamBStep, [this](const CommandArgs&) { return StepRunners(); });
}

// Gives every sprite its final place; StepStreams moves none of them. Wide streams start from the
// last actor's home point, narrow ones from the actor's entry in _slotPositions, and both run
// through the last target.
void SpriteStreamCommands::StartStreams(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const std::string& kind = args.Field(0);
    const bool wide = IsWide(args);
    const int sprites = wide ? kWideSprites : kNarrowSprites;
    const int actor = stage.ActorSlot();
    if (scene._targetSlots.empty()) {
        throw ScriptError("a stream towards the targets without a target");
    }
    const engine::Vec2 from =
        wide ? HomeAnchor(stage, scene._actorSlots.back())
             : stage._slotPositions[static_cast<std::size_t>(actor)] - engine::Vec2(0, kNarrowLift);
    const engine::Vec2 through = HomeAnchor(stage, scene._targetSlots.back());
    // The line is carried on past the target, and two equal points give it no direction.
    if (through == from) {
        throw ScriptError("a stream whose target stands on its start has no way to run");
    }
    const engine::Vec2 way = DirectionTo(through.x, through.y, from.x, from.y);
    // The line leaves the screen at whichever border it meets first, so the shorter way counts.
    const float reach = std::min(EdgeDistance(way.x, through.x, static_cast<float>(kScreenWidth)),
                                 EdgeDistance(way.y, through.y, static_cast<float>(kScreenHeight)));
    const engine::Vec2 end = through + way * (reach + kPastEdge);
    // One sprite's share of the way. With j + 1 below, the first sprite stands one share from the
    // start and the last exactly on the end.
    const engine::Vec2 step = (end - from) / static_cast<float>(sprites);
    _player.Motion()._moveFrame = 0;
    for (int stream = 0; stream < kStreams; ++stream) {
        for (int j = 0; j < sprites; ++j) {
            // In a wide stream the sideways offset shrinks from full at j = 0 to nothing at j =
            // 19, so the outer streams begin 30 pixels off and their last sprites meet the middle
            // one's. Narrow streams keep the full offset and stay parallel.
            const float closing = wide ? 1 - static_cast<float>(j) / static_cast<float>(sprites - 1) : 1;
            const engine::Vec2 at =
                from + kStreamOffsets[static_cast<std::size_t>(stream)] * closing + step * static_cast<float>(j + 1);
            // The streams lie back to back: 20 sprites each take slots 20 to 39, 40 to 59 and 60
            // to 79; 10 each end at slot 49.
            DisplayObject& sprite = stage.PutSlot(kFirstStreamSlot + stream * sprites + j);
            if (!sprite.CreateModel(wide ? kWideStreamModel : kNarrowStreamModel, true)) {
                continue;
            }
            sprite.SetPosition(at.x, at.y);
            sprite.SetScale(kind == scene_keywords::kNoSide ? 1 : -1, 1);
            sprite.SetRenderQueue(wide ? kWideQueue : kNarrowQueue);
            sprite.SetVisible(false);
            sprite.SetLoop(false);
        }
    }
    _streamsShown = 0;
    _player.QueueCommand(Text(SpriteStreamAStep), args.Text());
}

bool SpriteStreamCommands::StepStreams(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int sprites = IsWide(args) ? kWideSprites : kNarrowSprites;
    int& counter = _player.Motion()._moveFrame;
    const int pass = counter;
    const auto filled = [&stage](int slot) -> DisplayObject* {
        DisplayObject* sprite = stage.Slot(slot);
        return sprite != nullptr && sprite->HasModel() ? sprite : nullptr;
    };
    // Sprites appear on even passes only, and the streams join one by one, on passes 0, 2 and 4.
    if (pass % 2 == 0) {
        if (_streamsShown < kStreams) {
            ++_streamsShown;
        }
        // Each stream steps on by one sprite less than it holds, as the streams have always been shown.
        for (int stream = 0; stream < _streamsShown; ++stream) {
            // The later start makes up for the shorter stride. With 20 sprites the second stream
            // joins on pass 2 at 20 + 19 + 1 = 40, its first slot, and the third on pass 4 at 20 +
            // 38 + 2 = 60. On pass 38 they reach slots 39, 58 and 77, so 59, 78 and 79 are never
            // shown.
            if (DisplayObject* sprite = filled(kFirstStreamSlot + stream * (sprites - 1) + pass / 2)) {
                sprite->SetVisible(true);
                sprite->PlayAnimation(0);
            }
        }
    }
    // The count stops on an odd number, 39 for wide streams and 19 for narrow ones, so no sprite
    // is shown again while the last ones play out.
    if (pass < 2 * sprites - 1) {
        ++counter;
    }
    for (int slot = kFirstStreamSlot; slot <= kFirstStreamSlot + 3 * sprites - 2; ++slot) {
        if (DisplayObject* sprite = filled(slot);
            sprite != nullptr && sprite->IsVisible() && sprite->IsAnimationDone()) {
            sprite->SetVisible(false);
            sprite->Release();
        }
    }
    // The last slot to be shown, 77 for wide streams and 47 for narrow ones. The command goes on
    // while it holds a model.
    if (filled(3 * sprites + 17) != nullptr) {
        return false;
    }
    // The slots that no stream reached: 59, 78 and 79, or 39, 48 and 49. They were never visible,
    // so the loop above passed them by, and they are released here.
    for (const int slot : {2 * sprites + 19, 3 * sprites + 18, 3 * sprites + 19}) {
        if (DisplayObject* sprite = filled(slot)) {
            sprite->SetVisible(false);
            sprite->Release();
        }
    }
    return true;
}

void SpriteStreamCommands::StartRunners(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    args.Field(0);
    args.Field(1);
    const engine::Vec2 shift(args.Float(2), args.Float(3));
    const std::string& key = args.Field(4);
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    const engine::Vec2 actorOffset = actor < SceneStage::kSideSlots ? kMemberActorOffset : kEnemyOffset;
    const engine::Vec2 targetOffset = target < 0                        ? engine::Vec2{0, 0}
                                      : target < SceneStage::kSideSlots ? kMemberTargetOffset
                                                                        : kEnemyOffset;
    if ((key == scene_keywords::kSelf || key == scene_keywords::kTarget) && target < 0) {
        throw ScriptError("runners between the actor and the first target without a target");
    }
    // The shift from the words moves only the arriving end. A key other than these two sets no
    // path, and the runners follow the points that SharedMotion already holds.
    if (key == scene_keywords::kSelf) {
        motion._moveFrom = PointWithOffset(stage, target, targetOffset);
        motion._moveTo = PointWithOffset(stage, actor, shift + actorOffset);
    } else if (key == scene_keywords::kTarget) {
        motion._moveFrom = PointWithOffset(stage, actor, actorOffset);
        motion._moveTo = PointWithOffset(stage, target, shift + targetOffset);
    }
    _runnerPass = 0;
    _nextRunner = 0;
    _runnerAnimation = kFirstRunnerAnimation;
    _runnerSteps.fill(0);
    _player.QueueCommand(Text(SpriteStreamBStep), args.Text());
}

bool SpriteStreamCommands::StepRunners() {
    SceneStage& stage = _player.Stage();
    const SharedMotion& motion = _player.Motion();
    // Runners are let go on passes 0, 3, 6 and so on, the tenth on pass 27 if the effect lasts
    // that long.
    if (_runnerPass % kRunnerPeriod == 0 && _nextRunner < kRunners) {
        auto& entry = stage._overlays[static_cast<std::size_t>(_nextRunner)];
        if (entry) {
            entry->Release();
        }
        entry = std::make_unique<DisplayObject>();
        if (entry->CreateModel(kRunnerModel, true)) {
            entry->SetScale(1, 1);
            entry->SetRenderQueue(kRunnerQueue + _nextRunner);
            entry->SetVisible(true);
            entry->SetLoop(false);
            entry->PlayAnimation(_runnerAnimation);
        }
        ++_nextRunner;
        // The animations go round in the order 2, 0, 1, 2, 0, 1.
        _runnerAnimation = _runnerAnimation == kFirstRunnerAnimation ? 0 : _runnerAnimation + 1;
    }
    const auto allEmpty = [&stage] {
        return std::all_of(stage._overlays.begin(), stage._overlays.begin() + kRunners,
                           [](const auto& entry) { return entry == nullptr; });
    };
    for (std::size_t i = 0; i < kRunners; ++i) {
        auto& entry = stage._overlays[i];
        if (!entry) {
            continue;
        }
        if (entry->HasModel()) {
            // Step 0 is the start of the path, step 8 its middle and step 16 its end. A place
            // still empty keeps its count at 0, so a late runner also begins at the start.
            const engine::Vec2 at = motion._moveFrom + (motion._moveTo - motion._moveFrom) *
                                                           (kRunnerStep * static_cast<float>(_runnerSteps[i]));
            entry->SetPosition(at.x, at.y);
        }
        // The end of its animation frees a runner, not its arrival. One whose model could not be
        // created goes on the same pass.
        if (!entry->HasModel() || entry->IsAnimationDone()) {
            entry->Release();
            entry.reset();
        }
        // The effect is over as soon as none of the ten places is filled, even if fewer than ten
        // runners were let go.
        if (allEmpty()) {
            return true;
        }
        ++_runnerSteps[i];
    }
    ++_runnerPass;
    return false;
}

}  // namespace ember
