// The flare that runs over the targets.

#include "script/scene/commands/target_sweep_commands.h"

#include <algorithm>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kFlareQueue = 5000;
constexpr int kMiddleAnchor = 1;
/// The flinch of the target reached, named by its place in the list.
constexpr const char* kFlinch = "6_0_";
/// A shot from the actor's hand at each target, and the struck targets' reel.
constexpr const char* kShotTail = "_0_10";
constexpr const char* kReel = "2_4";
constexpr int kShotEvery = 6;
// Shots stop after this many places even when the list is longer, but the place counter runs up to
// it even when the list is shorter.
constexpr int kShotTargets = 5;
constexpr int kSweepFrames = 49;

}  // namespace

// Two separate sequences share this class: the flares count in _targetEffectStep, the volley in
// the _sweep fields, so neither disturbs the other's count.
void TargetSweepCommands::Register(CommandTable& table) {
    table.AddOnce(TargetEffects, [this](const CommandArgs& args) { StartTargetEffectSweep(args); });
    table.AddPolled(TargetEffectsStep, [this](const CommandArgs&) { return StepTargetEffectSweep(); });
    table.AddOnce(TargetSweep, [this](const CommandArgs& args) { StartTargetSweep(args); });
    table.AddPolled(TargetSweepStep, [this](const CommandArgs&) { return StepTargetSweep(); });
}

void TargetSweepCommands::ResetTargetSweep() {
    _sweepFrame = 0;
    _sweepIndex = 0;
    _sweepFirst = -1;
    _sweepLast = -1;
}

// Finds the span of places that were not missed before the first step runs. With marks of missed,
// struck, missed, struck, the first is 1 and the last is 3.
void TargetSweepCommands::StartTargetSweep(const CommandArgs& args) {
    const SceneRequest& scene = _player.Stage().Current();
    ResetTargetSweep();
    for (int place = 0; place < static_cast<int>(scene._targetSlots.size()); ++place) {
        const auto at = static_cast<std::size_t>(place);
        // The mark list may be shorter than the target list; a place without a mark counts as
        // struck.
        if (at < scene._targetMarkA.size() && scene._targetMarkA[at]) {
            continue;
        }
        if (_sweepFirst == -1) {
            _sweepFirst = place;
        }
        _sweepLast = place;
    }
    _player.QueueCommand(std::string(SceneCommandText(TargetSweepStep)), args.Text());
}

bool TargetSweepCommands::StepTargetSweep() {
    const SceneRequest& scene = _player.Stage().Current();
    const int f = _sweepFrame;
    const int g = ++_sweepFrame;
    // Works on the count before the increment, so the shots leave on counts 0, 6, 12, 18 and 24,
    // for places 0 to 4. Missed targets are shot at too, as the marks are not asked here.
    if (f % kShotEvery == 0 && _sweepIndex < kShotTargets) {
        if (_sweepIndex < static_cast<int>(scene._targetSlots.size())) {
            const int slot = scene._targetSlots[static_cast<std::size_t>(_sweepIndex)];
            if (slot >= 0) {
                _player.QueueCommand(std::string(SceneCommandText(ProjectileB)), std::to_string(slot) + kShotTail);
            }
        }
        // Moves on even when the place is past the list or holds a negative slot, so that the
        // later shots keep their frames.
        ++_sweepIndex;
    }
    // The reel lasts from 12 frames after the first struck target's shot count to 22 after the
    // last one's. For first 1 and last 3 that is frames 18 to 40, with twelve cues on the even
    // ones. Without the test for -1, a volley that missed everyone would still cue a reel from
    // frame 6 to 16.
    if (_sweepFirst != -1 && g >= kShotEvery * _sweepFirst + 12 && g <= kShotEvery * _sweepLast + 22 && g % 2 == 0) {
        _player.QueueCommand(std::string(SceneCommandText(SideReaction)), kReel);
    }
    if (g == kSweepFrames) {
        ResetTargetSweep();
        _player.QueueCommand(std::string(SceneCommandText(EndScript)), "");
        return true;
    }
    return false;
}

void TargetSweepCommands::StartTargetEffectSweep(const CommandArgs& args) {
    _targetEffectStep = 0;
    _player.QueueCommand(std::string(SceneCommandText(TargetEffectsStep)), args.Text());
}

bool TargetSweepCommands::StepTargetEffectSweep() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // A place also indexes the stage's overlays and placements, so targets beyond kSlotCount get
    // no flare.
    const int count = std::min(static_cast<int>(scene._targetSlots.size()), SceneStage::kSlotCount);
    const int k = _targetEffectStep;
    const auto missed = [&](int place) {
        return place < static_cast<int>(scene._targetMarkA.size()) &&
               scene._targetMarkA[static_cast<std::size_t>(place)];
    };
    // Starts at most one flare a call. A missed place uses up its call without one, which keeps
    // the rhythm of the sweep.
    if (k < count && !missed(k)) {
        const auto at = static_cast<std::size_t>(k);
        SceneValue& place = stage._overlayPlacements[at];
        // Cleared first, so that no field set by an earlier use of this placement shifts the
        // flare.
        place = SceneValue{};
        place.slot = SceneStage::CheckedSlot(scene._targetSlots[at]);
        place.kind = kMiddleAnchor;
        const engine::Vec2 point = stage.GetPosition(place, false, false);
        auto& flare = stage._overlays[at];
        if (flare) {
            flare->Release();
        }
        flare = std::make_unique<DisplayObject>();
        // When the model can't be created, the object stays without one and the loop below removes
        // it in this same call. The flinch is queued regardless.
        if (flare->CreateModel(kFlareModel, true)) {
            flare->SetRenderQueue(kFlareQueue);
            flare->SetVisible(true);
            // The sweep ends only when the animations are done, so each flare must play once and
            // not repeat.
            flare->SetLoop(false);
            flare->SetScale(1, 1);
            flare->PlayAnimation(0);
            flare->SetPosition(point.x, point.y);
        }
        _player.QueueCommand(std::string(SceneCommandText(HitReaction)), kFlinch + std::to_string(k));
    }
    bool playing = false;
    for (int i = 0; i < count; ++i) {
        auto& flare = stage._overlays[static_cast<std::size_t>(i)];
        if (!flare) {
            continue;
        }
        if (flare->HasModel() && !flare->IsAnimationDone()) {
            playing = true;
            continue;
        }
        if (flare->HasModel()) {
            flare->SetVisible(false);
        }
        flare->Release();
        flare.reset();
    }
    // A missed target early in the list must not end the sweep before the later ones have been reached.
    if (!playing && k >= count - 1) {
        // With no targets, count is 0 and the first call already ends here, since 0 is not below
        // -1.
        _targetEffectStep = 0;
        return true;
    }
    // The step may run past count while the last flares play out; the test against count above
    // then keeps new ones from starting.
    _targetEffectStep = k + 1;
    return false;
}

}  // namespace ember
