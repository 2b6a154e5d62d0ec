// The actor's own swing.

#include "script/scene/commands/actor_swing_commands.h"

#include <array>

#include "core/util/game_util.h"
#include "engine/platform/random.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;
using SwingVariant = ActorSwingCommands::SwingVariant;

// The start fetches the model by this number and the step looks it up in the cache by the same
// one, so both must use this constant.
constexpr int kSwingModel = 0;
constexpr int kSlashCount = 5;
constexpr float kSwingScale = 2.25F;
constexpr float kSwingLift = 22;
constexpr std::array kAltSlashes{0, 2, 4};
/// The slash whose poses come in the other order.
constexpr int kReversedSlash = 4;
constexpr int kLastPhase = 4;

// The draw order is fixed once, at the start. With Alt, slash 2 gets 2659 and slashes 0 and 4 get
// 2661; slash 3 needs no case there because kAltSlashes leaves it out.
int QueueOf(SwingVariant variant, int slash) {
    switch (variant) {
        case SwingVariant::Front:
            return 5001;
        case SwingVariant::Alt:
            return slash == 2 ? 2659 : 2661;
        case SwingVariant::Plain:
            break;
    }
    return slash == 2 || slash == 3 ? 2650 : 3000;
}

}  // namespace

// The three starts share one step, which isn't told the variant: that only affects the choice of
// slash and the queue.
void ActorSwingCommands::Register(CommandTable& table) {
    table.AddOnce(ActorSwing, [this](const CommandArgs& args) { StartActorSwing(args, SwingVariant::Plain); });
    table.AddOnce(ActorSwingFront, [this](const CommandArgs& args) { StartActorSwing(args, SwingVariant::Front); });
    table.AddOnce(ActorSwingAlt, [this](const CommandArgs& args) { StartActorSwing(args, SwingVariant::Alt); });
    table.AddPolled(ActorSwingStep, [this](const CommandArgs& args) { return StepActorSwing(args); });
}

void ActorSwingCommands::StartActorSwing(const CommandArgs& args, SwingVariant variant) {
    SceneStage& stage = _player.Stage();
    const int actor = stage.ActorSlot();
    const bool plain = args.Text() == scene_keywords::kNoSide;
    int slash = engine::Random::Shared().Range(0, kSlashCount);
    // Alt replaces the first draw with one from its own list, so the shared generator still
    // advances once for every variant.
    if (variant == SwingVariant::Alt) {
        slash = kAltSlashes[static_cast<std::size_t>(GameUtil::RandomRange(0, static_cast<int>(kAltSlashes.size())))];
    }
    _swingPhase = 0;
    DisplayObject& swing = GetCachedAnimation(kSwingModel);
    // Without a model the step is queued all the same, and ends on its first pass without touching
    // the actor's pose.
    if (swing.HasModel()) {
        swing.SetRenderQueue(QueueOf(variant, slash));
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(actor)];
        swing.SetPosition(point.x, point.y - kSwingLift);
        swing.SetScale(plain ? kSwingScale : -kSwingScale, kSwingScale);
        swing.SetVisible(true);
        swing.SetLoop(false);
        swing.PlayAnimation(slash);
    }
    // The slash travels with the side word because it was drawn at random and the step needs it to
    // order the poses.
    _player.QueueCommand(std::string(SceneCommandText(ActorSwingStep)),
                         CommandArgs::Join({args.Text(), std::to_string(slash)}));
}

// Runs on a count of passes, not on the animation's end. The first pass only waits, the next four
// set the actor's pose, and the sixth removes the swing. The actor keeps the last pose set.
bool ActorSwingCommands::StepActorSwing(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const bool plain = args.Field(0) == scene_keywords::kNoSide;
    const int slash = args.Int(1);
    auto& entry = TextStyleTables::ModelCacheA[kSwingModel];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    if (_swingPhase == 0) {
        _swingPhase = 1;
        return false;
    }
    if (_swingPhase <= kLastPhase) {
        const int raised = plain ? 23 : 45;
        const int striking = plain ? 24 : 46;
        const bool first = _swingPhase <= 2;
        const bool reversed = slash == kReversedSlash;
        // Two passes per pose: with the plain side, slash 0 gives 23, 23, 24, 24 and slash 4 gives
        // 24, 24, 23, 23.
        stage._unitStates[static_cast<std::size_t>(stage.ActorSlot())] = first != reversed ? raised : striking;
        ++_swingPhase;
        return false;
    }
    entry->SetVisible(false);
    entry->Release();
    // Entry is a reference, so this empties the cache's own place; it must come after the calls
    // through it.
    entry.reset();
    return true;
}

}  // namespace ember
