// What came of an action for each target, shown once its script has ended: a flash over the targets on which it took
// hold, and over those that slipped into their own shadow a puff of shade while only their outline shows.

#include <algorithm>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_script_player.h"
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
/// The one colour of a figure that its outline keeps.
constexpr std::size_t kOutlineColour = 3;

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

DisplayObject& SceneScriptPlayer::PutEffectObject(int slot, std::string_view model) {
    auto& entry = _stage._effectObjects[static_cast<std::size_t>(SceneStage::CheckedSlot(slot))];
    if (entry) {
        entry->Release();
    }
    entry = std::make_unique<DisplayObject>();
    entry->CreateModel(model);
    entry->SetRenderQueue(stage_queues::kEffect);
    const engine::Vec2 place = _stage._slotPositions[static_cast<std::size_t>(slot)];
    entry->SetPosition(place.x, place.y);
    entry->SetLoop(false);
    return *entry;
}

void SceneScriptPlayer::StartTargetEffects() {
    const std::vector<int> slots = TargetsWithResult(_stage.Current(), kResultTookHold);
    for (const int slot : slots) {
        PutEffectObject(slot, kTookHoldModel);
    }
    if (slots.empty()) {
        _state = SceneState::ShadeEffects;
    } else {
        _state = SceneState::TargetEffects;
        PlaySound(kTookHoldSound);
    }
    _stage._line = 0;
    _stage._frameCounter = 0;
}

void SceneScriptPlayer::UpdateTargetEffects() {
    // The stage draws the flashes, each until its animation ends.
    if (_stage._frameCounter < kTookHoldFrames) {
        return;
    }
    AudioManager::StopAllSe();
    _state = SceneState::ShadeEffects;
}

Palette SceneScriptPlayer::OutlinePalette(int slot) const {
    Palette colors{};
    const CharacterSprite* sprite = _stage.Sprite(slot);
    if (sprite == nullptr || !sprite->_image) {
        return colors;
    }
    colors = sprite->_image->GetFigurePalette();
    colors[0] = {0, 0, 0, 0};
    for (std::size_t i = 1; i < colors.size(); ++i) {
        if (i != kOutlineColour) {
            colors[i].a = 0;
        }
    }
    return colors;
}

void SceneScriptPlayer::StartShadeEffects() {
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
        step.AddFrameEvent(kShadeObjectFrame, [this, slot] { PutEffectObject(slot, kShadeModel); });
        if (CharacterSprite* sprite = _stage.Sprite(slot); sprite != nullptr && sprite->_image) {
            step.AddFrameEvent(kOutlineFrame, [this, slot] {
                if (CharacterSprite* figure = _stage.Sprite(slot); figure != nullptr && figure->_image) {
                    const Palette outline = OutlinePalette(slot);
                    figure->_image->UpdatePalette(outline);
                }
            });
        }
        step.AddFrameEvent(kShadeSoundStopFrame, [] {
            FadeOutSound(kShadeSoundB);
            FadeOutSound(kShadeSoundA);
        });
        // A figure that already stood as an outline when the effect began stays so.
        if (slot < SceneStage::kSideSlots && _stage.Sprite(slot) != nullptr && _stage.Sprite(slot)->_image &&
            _stage.Sprite(slot)->_image->GetFigurePalette() != OutlinePalette(slot)) {
            step.AddFrameEvent(kRestoreFrame, [this, slot] {
                if (CharacterSprite* figure = _stage.Sprite(slot); figure != nullptr && figure->_image) {
                    figure->_image->UpdatePalette(_stage.GetParticipantPalette(slot, false));
                }
            });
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
}

}  // namespace ember
