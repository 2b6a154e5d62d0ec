// The actor flickering from target to target.

#include "script/scene/commands/blink_strike_commands.h"

#include <fmt/format.h>
#include <memory>
#include <string>

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr float kShadowScale = 2.25F;
// The shadow is drawn in a much lower queue than the hits.
constexpr int kShadowQueue = 2661;
constexpr int kHitQueue = 5000;
constexpr float kShadowLift = 22;
/// Off the bottom of the screen, where the actor waits between visits.
constexpr float kAway = 5000;
constexpr int kVisitAnchor = 1;

}  // namespace

// The step takes no fields: its progress is kept in members, so one run of the strikes can be
// under way at a time.
void BlinkStrikeCommands::Register(CommandTable& table) {
    table.AddOnce(BlinkStrikes, [this](const CommandArgs& args) { StartBlinkStrikes(args); });
    table.AddPolled(BlinkStrikesStep, [this](const CommandArgs&) { return StepBlinkStrikes(); });
}

// Checks the targets first, then resets the counters and makes all the overlays hidden or ready,
// so that StepBlinkStrikes only has to move and show them.
void BlinkStrikeCommands::StartBlinkStrikes(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const std::vector<int>& targets = stage.Current()._targetSlots;
    // Each target's hit takes the overlay with its place in the list and the shadow takes number
    // 19, so a twentieth target would collide with the shadow.
    if (targets.empty() || targets.size() > static_cast<std::size_t>(kShadowOverlay)) {
        throw ScriptError(
            fmt::format("the blink strikes visit 1 to {} targets, not {}", kShadowOverlay, targets.size()));
    }
    // Every slot is checked before anything is changed, since the visits come later, one at a
    // time.
    for (const int target : targets) {
        SceneStage::CheckedSlot(target);
    }
    stage.ActorSlot();
    _blinkLimit = kBlinkFrames;
    _blinkFrame = 0;
    // VisitNextTarget steps on before it looks, so with several targets the first visit goes to
    // the second in the list and the first has its turn after the wrap. A single target wraps to
    // itself at once.
    _blinkTarget = 0;
    // Releases whatever an earlier command left in the overlay before putting a new object there.
    const auto fresh = [&](std::size_t index) -> DisplayObject& {
        auto& overlay = stage._overlays[index];
        if (overlay) {
            overlay->Release();
        }
        overlay = std::make_unique<DisplayObject>();
        return *overlay;
    };
    for (std::size_t place = 0; place < targets.size(); ++place) {
        DisplayObject& hit = fresh(place);
        if (hit.CreateModel(SceneModelPath(kHitModel))) {
            hit.SetScale(1, 1);
            hit.SetRenderQueue(kHitQueue);
            // Being hidden also marks a hit as not yet shown; VisitNextTarget tests for that.
            hit.SetVisible(false);
            hit.SetLoop(true);
        }
    }
    DisplayObject& shadow = fresh(kShadowOverlay);
    if (shadow.CreateModel(SceneModelPath(kShadowModel))) {
        shadow.SetScale(kShadowScale, kShadowScale);
        shadow.SetRenderQueue(kShadowQueue);
        shadow.SetVisible(true);
        shadow.SetLoop(true);
        shadow.PlayAnimation(0);
    }
    _player.QueueCommand(std::string(SceneCommandText(BlinkStrikesStep)), args.Text());
}

void BlinkStrikeCommands::StopEnemyMotions() {
    for (const auto& model : _player.Stage()._slotModels) {
        if (model) {
            model->StopMotion();
        }
    }
}

// Runs in threes: on frames 1, 4, 7 and so on the actor appears, on the next it stays and on the
// third it goes. That makes 16 visits in 48 frames, and the overlays are cleared on pass 49.
bool BlinkStrikeCommands::StepBlinkStrikes() {
    SceneStage& stage = _player.Stage();
    const int actor = stage.ActorSlot();
    const int frame = ++_blinkFrame;
    if (frame > _blinkLimit) {
        StopEnemyMotions();
        // This empties every overlay of the stage, not just those that were made at the start.
        for (auto& overlay : stage._overlays) {
            if (overlay) {
                if (overlay->HasModel()) {
                    overlay->SetVisible(false);
                }
                overlay->Release();
                overlay.reset();
            }
        }
        return true;
    }
    if (frame % 3 == 0) {
        // Moving y alone is enough, as the next visit sets the whole position. Frame 48 falls here
        // too, which is why the actor ends off the screen.
        stage._slotPositions[static_cast<std::size_t>(actor)].y = kAway;
        return false;
    }
    if (frame % 3 == 1) {
        VisitNextTarget();
    }
    return false;
}

void BlinkStrikeCommands::VisitNextTarget() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const std::vector<int>& targets = scene._targetSlots;
    if (targets.empty()) {
        return;
    }
    const int actor = stage.ActorSlot();
    _blinkTarget += 1;
    // Must come before the struck motion is played below, or it would stop that one as well.
    StopEnemyMotions();
    if (_blinkTarget >= static_cast<int>(targets.size())) {
        _blinkTarget = 0;
    }
    const auto place = static_cast<std::size_t>(_blinkTarget);
    const int target = SceneStage::CheckedSlot(targets[place]);
    SceneValue beside;
    beside.slot = target;
    beside.kind = kVisitAnchor;
    // The distance to the side comes from the target's own size, which is looked up differently
    // for the two sides.
    beside.offsetX = target < SceneStage::kSideSlots ? stage.GetSlotDimension(target, 0, false)
                                                     : stage.GetSlotDimensionAlt(target, 2);
    beside.useBase = true;
    // A reference into the stage's positions, so the assignment below is what moves the actor.
    engine::Vec2& point = stage._slotPositions[static_cast<std::size_t>(actor)];
    point = stage.GetPosition(beside, true, false);
    if (MapModel* model = stage.Model(target)) {
        model->PlayMotion(kStruckMotion);
    }
    // The shadow is placed only on a visit, so it stays at the last target while the actor is
    // away.
    if (const auto& shadow = stage._overlays[kShadowOverlay]; shadow && shadow->HasModel()) {
        shadow->SetPosition(point.x, point.y - kShadowLift);
    }
    DisplayObject* hit = stage._overlays[place].get();
    // A hit that is already visible goes on looping and is not restarted on later visits. A target
    // with the mark never gets one.
    if (hit == nullptr || !hit->HasModel() || hit->IsVisible() || _player.ParticipantHasMarkA(target)) {
        return;
    }
    SceneValue on;
    on.slot = target;
    on.kind = kVisitAnchor;
    const engine::Vec2 spot = stage.GetPosition(on, false, false);
    hit->SetPosition(spot.x, spot.y);
    hit->SetVisible(true);
    hit->PlayAnimation(0);
}

}  // namespace ember
