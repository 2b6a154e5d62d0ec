// What came of an action for each target, shown once its script has ended: a flash over the targets on which it took
// hold, and over those that slipped into their own shadow a puff of shade while only their outline shows.

#include <algorithm>
#include <array>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/slot_effect_steps.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound/sound_player_pool.h"

namespace ember {
namespace {

/// The two results that show an effect.
constexpr int kResultTookHold = 2;
constexpr int kResultShade = 3;
constexpr std::string_view kTookHoldModel = "models/effects/result_flash.mdl";
constexpr std::string_view kShadeModel = "models/effects/result_shade.mdl";
constexpr int kTookHoldSound = 171;
/// The flash holds the state this long, counted from its start, whatever its animation does.
constexpr int kTookHoldFrames = 26;
/// Each shaded target takes this many frames, one after another.
constexpr int kShadeFrames = 45;
constexpr int kShadeSoundA = 150;
constexpr int kShadeSoundB = 137;
constexpr int kShadeObjectFrame = 3;
constexpr int kOutlineFrame = 18;
constexpr int kShadeSoundStopFrame = 40;
constexpr int kShadeSoundFadeMs = 200;
constexpr int kRestoreFrame = 44;
constexpr int kShadeCutOffFrame = 45;

void PlaySound(int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(0, number));
}

void FadeOutSound(int number) {
    if (AudioManager::SePool() == nullptr) {
        return;
    }
    const std::string name = std::string(SoundNames::SePathPrefix) + AudioManager::MakeSoundName(0, number);
    if (const auto player = AudioManager::SePool()->FindPlaying(name)) {
        player->Stop(kShadeSoundFadeMs);
    }
}

/// The slots of the targets with that result.
std::vector<int> TargetsWithResult(const SceneRequest& scene, int result) {
    std::vector<int> slots;
    for (std::size_t i = 0; i < scene._targetReactions.size() && i < scene._targetSlots.size(); ++i) {
        if (static_cast<int>(scene._targetReactions[i]) == result) {
            slots.push_back(SceneStage::CheckedSlot(scene._targetSlots[i]));
        }
    }
    return slots;
}

}  // namespace

void SceneScriptPlayer::StartTargetEffects() {
    // While the flashes play, an effect that an earlier action's end cut off plays on with them.
    for (int slot = 0; slot < SceneStage::kSlotCount; ++slot) {
        SlotEffectSteps(_stage, slot).SetEffectObjectRunning(true);
    }
    const std::vector<int> slots = TargetsWithResult(_stage.Current(), kResultTookHold);
    for (const int slot : slots) {
        SlotEffectSteps(_stage, slot).StartEffectObject(kTookHoldModel);
    }
    if (slots.empty()) {
        _state = SceneState::ShadeEffects;
    } else {
        _state = SceneState::TargetEffects;
        PlaySound(kTookHoldSound);
    }
    _stage._line = 0;
    _stage._frameCounter = 0;
    _stepAgain = true;
}

void SceneScriptPlayer::UpdateTargetEffects() {
    // The stage draws the flashes until the first of them ends, and takes them all away then.
    if (_stage._frameCounter < kTookHoldFrames) {
        return;
    }
    AudioManager::StopAllSe();
    _state = SceneState::ShadeEffects;
}

void SceneScriptPlayer::StartSilhouetteEffects() {
    // A flash longer than its state is cut off where it stands.
    for (int slot = 0; slot < SceneStage::kSlotCount; ++slot) {
        SlotEffectSteps(_stage, slot).SetEffectObjectRunning(false);
    }
    Tween& timer = _stage._tween;
    timer.Clear();
    timer = Tween(0, 0);
    const std::vector<int> slots = TargetsWithResult(_stage.Current(), kResultShade);
    for (const int slot : slots) {
        TweenStep step(0, 0);
        step.SetWait(kShadeFrames);
        step.AddFrameEvent(1, [] {
            PlaySound(kShadeSoundA);
            PlaySound(kShadeSoundB);
        });
        const auto steps = std::make_shared<SlotEffectSteps>(_stage, slot);
        step.AddFrameEvent(kShadeObjectFrame, [steps] { steps->StartEffectObject(kShadeModel); });
        // The stage plays the shade up to the step's 44th frame; a longer one stops where it stands.
        step.AddFrameEvent(kShadeCutOffFrame, [steps] { steps->SetEffectObjectRunning(false); });
        step.AddFrameEvent(kOutlineFrame, [steps] { steps->SetColour3Only(); });
        step.AddFrameEvent(kShadeSoundStopFrame, [] {
            FadeOutSound(kShadeSoundB);
            FadeOutSound(kShadeSoundA);
        });
        // A figure that already stood as an outline when the effect began stays so.
        if (steps->DiffersFromColour3Only()) {
            step.AddFrameEvent(kRestoreFrame, [steps] { steps->RestorePalette(); });
        }
        timer.AddStep(std::move(step));
    }
    if (slots.empty()) {
        _state = SceneState::AfterScript;
    } else {
        _state = SceneState::WaitThenGoOn;
        _nextState = SceneState::AfterScript;
    }
    _stage._frameCounter = 0;
    _stepAgain = true;
}

}  // namespace ember

namespace ember {
namespace {

/// What an actor's effect code shows: the animation of the effect object and the pair of sounds put aside.
struct UserEffect {
    int code;
    int animation;
    SceneScriptPlayer::SoundPair pair;
};

using enum SceneScriptPlayer::SoundPair;
constexpr std::array<UserEffect, 14> kUserEffects{{
    {2, 3, D},
    {3, 5, E},
    {4, 5, E},
    {5, 0, A},
    {6, 1, B},
    {7, 1, B},
    {16, 4, C},
    {17, 2, C},
    {18, 4, C},
    {19, 8, F},
    {20, 6, F},
    {21, 7, F},
    {23, 10, C},
    // Any other code.
    {-1, 9, D},
}};

}  // namespace

void SceneScriptPlayer::ShowUserEffect(DisplayObject& effect, int userSlot) {
    const SceneRequest& scene = _stage.Current();
    int code = kUserEffects.back().code;
    if (const auto found = std::ranges::find(scene._actorSlots, userSlot); found != scene._actorSlots.end()) {
        const auto place = static_cast<std::size_t>(found - scene._actorSlots.begin());
        if (place < scene._targetExtras.size()) {
            code = scene._targetExtras[place];
        }
    }
    const auto match = std::ranges::find_if(kUserEffects, [code](const UserEffect& row) { return row.code == code; });
    const UserEffect& row = match != kUserEffects.end() ? *match : kUserEffects.back();
    effect.PlayAnimation(row.animation);
    AddSoundPair(row.pair);
}

}  // namespace ember
