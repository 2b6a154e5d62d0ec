// The guest's cursor figure: a copy of the acting member that rises out of a shadow beside it before the scene's
// script plays with it, and sinks back into one afterwards.

#include "data/battle/scene_request.h"
#include "render/images/palette_image.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/sprite_fade_steps.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

/// The cursor's own tween is the last member slot's.
constexpr std::size_t kCursorTween = SceneStage::kSideSlots - 1;
constexpr int kCursorQueue = 2661;
/// The figure stands a little before the shade of its target's box.
constexpr float kCursorDepth = 0.9F;
/// The cursor comes up from this far below its place, and sinks back as far.
constexpr engine::Vec2 kBelow{0, 60};
// An entry takes 28 frames of rising and then a hold of 37, 65 in all. An exit holds for 17 first
// and then sinks for 28, 45 in all.
constexpr int kRiseFrames = 28;
constexpr int kRiseHold = 37;
constexpr int kSinkHold = 17;
constexpr int kSinkFrames = 28;
constexpr int kEntrySound = 46;
constexpr int kExitSound = 45;
/// The box that marks the cursor's target: half-dark, over the target's place.
constexpr int kBoxWidth = 64;
constexpr int kBoxHeight = 96;
constexpr float kBoxOpacity = 0.5F;

void PlaySound(int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(0, number));
}

}  // namespace

// Throws when the slot holds no member. The member's own colours go into _cursor.palette whatever
// colours the copy starts in, so they stay at hand while the figure is still a shadow.
void SceneScriptPlayer::CreateCursorSprite(int slot, const Palette& colours) {
    const CharacterSprite* member = _stage.Sprite(slot);
    if (member == nullptr) {
        throw ScriptError(fmt::format("slot {} has no member to copy", slot));
    }
    _cursor.palette = _stage.GetPaletteColors(slot);
    _cursor.sprite = std::make_unique<CharacterSprite>();
    _cursor.sprite->SetGraphic(member->_graphic);
    _cursor.sprite->SetRenderQueue(kCursorQueue);
    // This comes last because SetCursorPalette does nothing until the sprite and its image exist.
    SetCursorPalette(colours);
}

void SceneScriptPlayer::SetCursorPalette(const Palette& colours) {
    if (_cursor.sprite && _cursor.sprite->_image) {
        _cursor.sprite->_image->UpdatePalette(colours);
    }
}

// Ends the figure and hands control back to the script. It stops every sound effect, not just the
// cursor's own, and leaves the present, entering and leaving marks as they are.
void SceneScriptPlayer::DropCursor() {
    AudioManager::StopAllSe();
    _cursor.point = {};
    if (_cursor.sprite) {
        // The graphic has to be released while the sprite still exists, so this goes before the
        // reset.
        _cursor.sprite->ReleaseGraphic();
        _cursor.sprite.reset();
    }
    _cursor.shown = false;
    _state = SceneState::Script;
}

// The path starts below the member's present position but ends at its base position. A member
// shifted to (110, 200) from a base of (100, 200) gives a rise from (110, 260) to (100, 200).
void SceneScriptPlayer::PlayCursorEntry(int slot) {
    const int checked = SceneStage::CheckedSlot(slot);
    _cursor.point = _stage._slotPositions[static_cast<std::size_t>(checked)] + kBelow;
    _cursor.shown = true;
    _cursor.entering = true;
    CreateCursorSprite(checked, fade_palettes::Shadow());
    PlaySound(kEntrySound);
    const engine::Vec2 place = engine::Vec2(_stage._slotBasePositions[static_cast<std::size_t>(checked)]);
    Tween& tween = _stage._slotTweens[kCursorTween];
    // The tween belongs to a member slot, so any motion left in it is dropped before the cursor's
    // steps go in.
    tween.Clear();
    tween = Tween(_cursor.point.x, _cursor.point.y);
    TweenStep rise(_cursor.point.x, _cursor.point.y);
    rise.SetMove(kRiseFrames, TweenEase::Linear, _cursor.point, place, {0, -1}, {0, -1});
    tween.AddStep(std::move(rise));
    TweenStep hold(place.x, place.y);
    hold.SetWait(kRiseHold);
    // The fade hangs on the hold, so the figure rises as a shadow and takes on colour only in
    // place. Attach needs the local step and must run before the step is moved into the tween.
    SpriteFadeInSteps::Attach(std::make_shared<SpriteFadeInSteps>(*this), hold);
    tween.AddStep(std::move(hold));
}

// Mirrors the entry: the copy starts in the member's own colours at its present position, waits,
// then sinks to 60 below the base position.
void SceneScriptPlayer::PlayCursorExit(int slot) {
    const int checked = SceneStage::CheckedSlot(slot);
    _cursor.point = _stage._slotPositions[static_cast<std::size_t>(checked)];
    _cursor.shown = true;
    _cursor.leaving = true;
    CreateCursorSprite(checked, _stage.GetPaletteColors(checked));
    PlaySound(kExitSound);
    const engine::Vec2 below = engine::Vec2(_stage._slotBasePositions[static_cast<std::size_t>(checked)]) + kBelow;
    Tween& tween = _stage._slotTweens[kCursorTween];
    tween.Clear();
    tween = Tween(_cursor.point.x, _cursor.point.y);
    TweenStep hold(_cursor.point.x, _cursor.point.y);
    hold.SetWait(kSinkHold);
    TweenStep sink(_cursor.point.x, _cursor.point.y);
    sink.SetMove(kSinkFrames, TweenEase::Linear, _cursor.point, below, {0, 1}, {0, 1});
    // The fade-out spans both steps, so both must be built before either is moved into the tween.
    SpriteFadeOutSteps::Attach(std::make_shared<SpriteFadeOutSteps>(*this), hold, sink);
    tween.AddStep(std::move(hold));
    tween.AddStep(std::move(sink));
}

void SceneScriptPlayer::DrawCursor() {
    if (!_cursor.sprite || !_cursor.shown) {
        return;
    }
    Tween& tween = _stage._slotTweens[kCursorTween];
    // Once the tween has stopped, the point keeps its last value and the figure stays where it
    // was.
    if (tween.IsPlaying()) {
        _cursor.point = tween.GetValue();
    }
    if (_stage.HasCurrent()) {
        if (const int target = _stage.FirstTarget(); target >= 0 && target < SceneStage::kSlotCount) {
            const glm::ivec2 cell = _stage._slotBasePositions[static_cast<std::size_t>(target)];
            // A target based at (100, 50) gets a box from (80, 68) to (144, 164).
            const int left = cell.x - 20;
            const int top = cell.y + 18;
            ScreenManager::FillRect(left, top, kCursorQueue, kBoxWidth, kBoxHeight, kBoxOpacity);
        }
    }
    _cursor.sprite->SetOpacity(kCursorDepth);
    _cursor.sprite->DrawPoseAt(ToPixel(_cursor.point.x), ToPixel(_cursor.point.y), stage_poses::kReady, 0);
}

}  // namespace ember
