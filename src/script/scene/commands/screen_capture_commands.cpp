// The defeat capture, the screen slide and the camera overlay's sweep.

#include "script/scene/commands/screen_capture_commands.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/components/background_layers.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// Frames of the capture's three moving phases; the frame after each last one moves on.
constexpr int kZoomInLast = 10;
constexpr int kRippleLast = 13;
constexpr int kZoomOutLast = 16;
// A phase of k moving frames has k + 1 steps to its end, and the extra frame sets the exact end
// value. The zoom in makes 11 steps of 18.181818 to 200, the ripple 14 of 10.714286 to 150, the
// zoom out 17 of 11.764706 back to 0. A change to a last frame or a top needs its step worked out
// again.
constexpr float kZoomInStep = 18.181818F;
constexpr float kRippleStep = 10.714286F;
constexpr float kZoomOutStep = 11.764706F;
/// The members' shake when the capture strikes the party.
constexpr const char* kMemberShake = "12_0";
/// The slide's last moving frame, and the share of the width that each frame adds.
constexpr int kSlideLast = 34;
// One thirty-fifth, so that the frame after kSlideLast would land on the full width.
constexpr float kSlideStep = 0.028571429F;
// 75 in steps of 5 makes a sweep of 15 polls, in either direction.
constexpr float kOverlayStep = 5;

}  // namespace

void ScreenCaptureCommands::Register(CommandTable& table) {
    table.AddOnce(DefeatCapture, [this](const CommandArgs&) { StartDefeatCapture(); });
    table.AddPolled(DefeatCaptureStep, [this](const CommandArgs&) { return StepDefeatCapture(); });
    table.AddOnce(ScreenSlide, [this](const CommandArgs&) { StartScreenSlide(); });
    table.AddPolled(ScreenSlideStep, [this](const CommandArgs&) { return StepScreenSlide(); });
    table.AddOnce(CameraSweepA, [this](const CommandArgs& args) { StartCameraSweep(args); });
    table.AddPolled(CameraSweepAStep, [this](const CommandArgs& args) { return StepCameraSweep(args); });
}

// Slots below kSideSlots are the party's; one foe among the targets is enough to make this false,
// which turns the capture from the shake to the ripple.
bool ScreenCaptureCommands::AllTargetsOnPartySide() const {
    const std::vector<int>& targets = _player.Stage().Current()._targetSlots;
    return std::ranges::all_of(targets, [](int slot) { return slot < SceneStage::kSideSlots; });
}

void ScreenCaptureCommands::StartDefeatCapture() {
    SceneStage& stage = _player.Stage();
    // A copy, so the loop does not depend on the scene's own list while marks are being cleared.
    const std::vector<int> targets = stage.Current()._targetSlots;
    if (!AllTargetsOnPartySide()) {
        for (const int target : targets) {
            // A member among the foes is no model of the capture.
            if (target < SceneStage::kSideSlots || _player.ParticipantHasMark(target)) {
                continue;
            }
            // Foes are numbered from 0 here: the slot equal to kSideSlots becomes model 0.
            const int model = SceneStage::CheckedSlot(target) - SceneStage::kSideSlots;
            stage.ClearSlotMarks(target);
            if (MapModel* shown = stage.Model(target)) {
                // The foe is only made transparent for now; FinishDefeatCapture hides the model
                // itself once the phases are over.
                shown->SetAlpha(0);
            }
            stage._captures.darkenedModels.push_back(model);
        }
    }
    stage._captures.rippleOn = true;
    GamePreset::EffectHold = true;
    GamePreset::OverlayB = true;
    // The answer is kept so that the end releases the picture only if this capture was the one to
    // hold it.
    _captureHolder = HoldMovingPicture();
    _captureStep = 1;
    _captureZoom = 0;
    stage._captures.rippleWave = 0;
    _captureFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(DefeatCaptureStep)), "");
}

// Polled until it returns true. Each phase counts from 1, because the frame that ends one sets the
// counter back to 0. The phases take 11, 14 and 17 polls and the clean-up one more, 43 in all.
bool ScreenCaptureCommands::StepDefeatCapture() {
    StageCaptures& captures = _player.Stage()._captures;
    const int n = ++_captureFrame;
    switch (_captureStep) {
        case 1:
            if (n > kZoomInLast) {
                _captureFrame = 0;
                _captureStep = 2;
                // Frame 10 left the zoom at about 181.8; the eleventh sets the top itself, so no
                // rounding is carried into the zoom out.
                _captureZoom = kZoomTop;
            } else {
                _captureZoom = static_cast<float>(n) * kZoomInStep;
            }
            return false;
        case 2:
            if (n > kRippleLast) {
                // Set for both kinds of capture. With foes the wave climbs here from about 139.3;
                // with a party-only capture it has stayed at 0 for the 13 frames before.
                captures.rippleWave = kRippleTop;
                _captureFrame = 0;
                _captureStep = 3;
            } else if (AllTargetsOnPartySide()) {
                // Only the first frame queues the shake, or the members would be given 13 of them.
                if (n == 1) {
                    QueueMemberShake();
                }
            } else {
                captures.rippleWave = static_cast<float>(n) * kRippleStep;
            }
            return false;
        case 3:
            if (n > kZoomOutLast) {
                _captureFrame = 0;
                _captureStep = 4;
                _captureZoom = 0;
            } else {
                // Frame 16 leaves about 11.8, and the frame after it sets 0.
                _captureZoom = kZoomTop - static_cast<float>(n) * kZoomOutStep;
            }
            return false;
        case 4:
            FinishDefeatCapture();
            return true;
        default:
            return false;
    }
}

void ScreenCaptureCommands::QueueMemberShake() {
    _player.QueueCommand(std::string(SceneCommandText(HitShake)), kMemberShake);
}

// Picks foes by the same test as StartDefeatCapture, so a marked foe, which was never made
// transparent, stays visible. The wave's amount is left as it is; the next start sets it to 0.
void ScreenCaptureCommands::FinishDefeatCapture() {
    SceneStage& stage = _player.Stage();
    for (const int target : stage.Current()._targetSlots) {
        if (target >= SceneStage::kSideSlots && !_player.ParticipantHasMark(target)) {
            if (MapModel* model = stage.Model(target)) {
                model->SetVisible(false);
            }
        }
    }
    stage._captures.darkenedModels.clear();
    stage._captures.rippleOn = false;
    ReleaseMovingPicture(_captureHolder);
    GamePreset::EffectHold = false;
    GamePreset::OverlayB = false;
    _captureStep = 0;
}

bool ScreenCaptureCommands::HoldMovingPicture() {
    const GamePreset& preset = GameMain::Preset();
    BackgroundLayerSlot* picture = preset.EffectBackground();
    // With a map background, or with no moving picture at all, there is nothing to hold, and the
    // false result makes the later release do nothing.
    if (preset.Background() != nullptr || picture == nullptr) {
        return false;
    }
    picture->SetValue(1);
    return true;
}

// Takes the caller's flag by reference and clears it, so a second call for the same effect changes
// nothing.
void ScreenCaptureCommands::ReleaseMovingPicture(bool& held) {
    // The picture is asked for again: the battle may have put away the one that was held.
    if (held) {
        if (BackgroundLayerSlot* picture = GameMain::Preset().EffectBackground()) {
            picture->SetValue(0);
        }
    }
    held = false;
}

void ScreenCaptureCommands::StartScreenSlide() {
    _slideHolder = HoldMovingPicture();
    GamePreset::EffectHold = true;
    GamePreset::OverlayC = true;
    _slideFrame = 0;
    _slideOffset = 0;
    _player.QueueCommand(std::string(SceneCommandText(ScreenSlideStep)), "");
}

// Frame 1 gives about 27.4 and frame 34 about 932.6; the 35th poll sets 960 and finishes. The
// offset then stays at the full width until the next StartScreenSlide puts it back to 0.
bool ScreenCaptureCommands::StepScreenSlide() {
    const int n = ++_slideFrame;
    if (n <= kSlideLast) {
        _slideOffset = kSlideWidth * std::clamp(static_cast<float>(n) * kSlideStep, 0.0F, 1.0F);
        return false;
    }
    _slideOffset = kSlideWidth;
    GamePreset::EffectHold = false;
    GamePreset::OverlayC = false;
    ReleaseMovingPicture(_slideHolder);
    return true;
}

void ScreenCaptureCommands::StartCameraSweep(const CommandArgs& args) {
    // Any word other than kRise sweeps downwards, from the top to nothing.
    const bool up = args.Field(0) == scene_keywords::kRise;
    _overlayHolder = HoldMovingPicture();
    GamePreset::EffectHold = true;
    GamePreset::OverlayA = true;
    _overlayAmount = up ? 0 : kOverlayTop;
    // The arguments travel with the step, which reads the direction from them again on each poll.
    _player.QueueCommand(std::string(SceneCommandText(CameraSweepAStep)), args.Text());
}

// Rising, the 15th poll reaches 75 and ends; falling, the 15th reaches 0 and ends. Both endings
// set the amount to 0, so a rising sweep leaves 70 as its highest amount between polls.
bool ScreenCaptureCommands::StepCameraSweep(const CommandArgs& args) {
    const bool up = args.Field(0) == scene_keywords::kRise;
    if (up) {
        _overlayAmount += kOverlayStep;
        if (_overlayAmount < kOverlayTop) {
            return false;
        }
    } else {
        _overlayAmount -= kOverlayStep;
        if (_overlayAmount > 0) {
            return false;
        }
    }
    ReleaseMovingPicture(_overlayHolder);
    GamePreset::EffectHold = false;
    GamePreset::OverlayA = false;
    _overlayAmount = 0;
    return true;
}

}  // namespace ember
