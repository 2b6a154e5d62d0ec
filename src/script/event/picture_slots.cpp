/*
 * Puts up to eight pictures and one full-screen colour fade over the field, all held in static
 * state, so there is one set for the whole game. Load fills a slot, and the calls that change or
 * query a picture look it up through At and settle for a neutral answer when the slot is empty.
 * Changes such as a fade or zoom only store numbers; Update works them off frame by frame and
 * draws the pictures. The colour fade runs apart from the slots: each start overwrites the whole
 * fade, and UpdateFade advances and draws it.
 */
#include "script/event/picture_slots.h"

#include <algorithm>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "field/field_manager.h"
#include "render/display/display_model.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

constexpr float kZoomFallbackStep = 0.1f;
/// Packed colours, alpha in the high byte.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
// Added to the counter at every UpdateFade, so a duration of 60 is over after 30 updates.
constexpr int kFadeStep = 2;
/// Screen pixels to a field pixel.
constexpr float kFieldScale = 36.0f / 16.0f;
// Where a picture loaded with offsets 0, 0 stands until the map scrolls.
constexpr float kCentreX = 480.0f;
constexpr float kCentreY = 270.0f;

// Red sits in the lowest byte: 0xFF000000 unpacks to r, g and b 0 with alpha 255.
engine::Color32 Unpack(std::uint32_t color) {
    return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>(color >> 8 & 0xFF),
            static_cast<std::uint8_t>(color >> 16 & 0xFF), static_cast<std::uint8_t>(color >> 24 & 0xFF)};
}

// Needs t within 0 to 1, or the result may not fit a byte. The fraction is cut off: halfway from 0
// to 255 gives 127.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
}

// Load and Preload both take the path from here, so that a preload is filed under the name that
// Load asks for.
std::string ModelName(std::string_view picture) {
    return fmt::format("models/pictures/{}.mdl", picture);
}

engine::Vec2 MapScroll() {
    const FieldManager& field = GameMain::Field();
    return {static_cast<float>(field.GetScrollX()), static_cast<float>(field.GetScrollY())};
}

}  // namespace

struct PictureSlots::Picture {
    DisplayModel model;
    engine::Vec2 scrollAtLoad{};
    engine::Vec2 base{};
    // Counts updates from 0 to alphaLength. A length of 0 means that no fade is running and Update
    // leaves the alpha alone.
    int alphaCounter = 0;
    int alphaLength = 0;
    int alphaDirection = 0;
    // A zoom is running as long as scale is below targetScale; the equal defaults mean none.
    float scale = 1.0f;
    float targetScale = 1.0f;
    int zoomSteps = 0;
};

PictureSlots::Fade PictureSlots::_fade;
std::array<std::unique_ptr<PictureSlots::Picture>, PictureSlots::kSlotCount> PictureSlots::_slots;

// Both ends share one colour and differ only in alpha, so the field darkens without a change of
// hue. Hold keeps the end colour drawn after the last step, until another fade or ResetFade takes
// over.
void PictureSlots::FadeOutToColorAt(std::uint32_t color, int duration, int queue) {
    const engine::Color32 to = Unpack(color);
    _fade = {{to.r, to.g, to.b, 0}, to, 0, duration, FadeMode::Hold, queue};
}

// ThenClear stops the drawing once the counter reaches the duration, where the colour would be
// fully transparent. With a duration of 0 nothing is ever drawn.
void PictureSlots::FadeInFromColorAt(std::uint32_t color, int duration, int queue) {
    const engine::Color32 from = Unpack(color);
    _fade = {from, {from.r, from.g, from.b, 0}, 0, duration, FadeMode::ThenClear, queue};
}

void PictureSlots::FadeOutToColor(std::uint32_t color, int duration) {
    FadeOutToColorAt(color, duration, _fade.queue);
}

void PictureSlots::FadeInFromColor(std::uint32_t color, int duration) {
    FadeInFromColorAt(color, duration, _fade.queue);
}

void PictureSlots::FadeOutToBlack(int duration) {
    FadeOutToColor(kOpaqueBlack, duration);
}

void PictureSlots::FadeInFromBlack(int duration) {
    FadeInFromColor(kOpaqueBlack, duration);
}

void PictureSlots::FadeOutToWhite(int duration) {
    FadeOutToColor(kOpaqueWhite, duration);
}

void PictureSlots::FadeInFromWhite(int duration) {
    FadeInFromColor(kOpaqueWhite, duration);
}

// Counter and duration stay as they are, and UpdateFade goes on counting, so IsFadeDone still
// becomes true for a fade that is cut short here.
void PictureSlots::ResetFade() {
    _fade.mode = FadeMode::None;
    _fade.queue = kDefaultFadeQueue;
}

// True before the first fade as well, since both numbers start at 0. Equality is enough because
// UpdateFade caps the counter at the duration.
bool PictureSlots::IsFadeDone() {
    return _fade.counter == _fade.duration;
}

void PictureSlots::UpdateFade() {
    _fade.counter = std::min(_fade.counter + kFadeStep, _fade.duration);
    if (_fade.mode == FadeMode::ThenClear && IsFadeDone()) {
        _fade.mode = FadeMode::None;
    }
    if (_fade.mode == FadeMode::None) {
        return;
    }
    // A fade of no length shows its end colour; it has no time to run through the others.
    const float t = _fade.duration > 0
                        ? std::clamp(static_cast<float>(_fade.counter) / static_cast<float>(_fade.duration), 0.0f, 1.0f)
                        : 1.0f;
    const engine::Color32 color{Mix(_fade.from.r, _fade.to.r, t), Mix(_fade.from.g, _fade.to.g, t),
                                Mix(_fade.from.b, _fade.to.b, t), Mix(_fade.from.a, _fade.to.a, t)};
    ScreenManager::FillScreenColor(_fade.queue, color);
}

void PictureSlots::Initialize() {
    ClearAll();
}

PictureSlots::Picture* PictureSlots::At(int slot) {
    return slot >= 0 && slot < kSlotCount ? _slots[static_cast<std::size_t>(slot)].get() : nullptr;
}

bool PictureSlots::IsLoaded(int slot) {
    return At(slot) != nullptr;
}

void PictureSlots::Preload(std::string_view name) {
    const std::string model = ModelName(name);
    if (!DisplayModel::FindPreload(model)) {
        DisplayModel::Preload(model);
    }
}

// A slot out of range is ignored before anything is read. If the model cannot be loaded this
// throws, and the slot keeps its old picture, because the new one is built on the side and moved
// in last.
void PictureSlots::Load(int slot, std::string_view name, int animation, int dx, int dy, float alpha) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    auto picture = std::make_unique<Picture>();
    // The filter is shared by all display models. It goes back to all animations before the result
    // is checked, so that a load that returns false does not leave it narrowed for the next model.
    DisplayModel::animationFilter = animation;
    const bool loaded = picture->model.LoadByName(ModelName(name), true);
    DisplayModel::animationFilter = DisplayModelData::kAllAnimations;
    if (!loaded) {
        throw DataError(fmt::format("there is no picture {}", name));
    }
    // Each slot starts in a queue of its own, slot 2 in 3992 for example; SetRenderQueue may move
    // it later.
    picture->model.SetRenderQueue(kFirstPictureQueue + slot);
    picture->model.SetLoop(false);
    picture->model.SetAnimation(animation);
    picture->base = {kCentreX + static_cast<float>(dx), kCentreY + static_cast<float>(dy)};
    picture->model.SetAlpha(alpha);
    picture->scrollAtLoad = MapScroll();
    // The old picture goes once the new one holds its textures, so that loading the same picture again into its
    // slot keeps them rather than decoding them anew.
    Clear(slot);
    _slots[static_cast<std::size_t>(slot)] = std::move(picture);
}

void PictureSlots::Clear(int slot) {
    if (Picture* picture = At(slot)) {
        // Its pictures are full-screen ones of some megabytes each: they go with it, unless another slot shows them.
        picture->model.Unload();
        _slots[static_cast<std::size_t>(slot)].reset();
    }
}

void PictureSlots::ClearAll() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        Clear(slot);
    }
}

// The fade runs between 0 and 1 whatever alpha the picture had. A length of 10 takes 11 updates,
// since the first one shows the starting value; a length of 0 or less starts nothing.
void PictureSlots::StartAlphaFade(int slot, int direction, int length) {
    if (Picture* picture = At(slot)) {
        picture->alphaDirection = direction;
        picture->alphaCounter = 0;
        picture->alphaLength = std::max(length, 0);
    }
}

// Growth starts from nothing at the next Update. With target 2 and 4 zoom steps the scale gains
// 0.5 an update. The steps are read during the zoom, so SetZoomSteps may come before or after this
// call.
void PictureSlots::StartZoom(int slot, int target) {
    if (Picture* picture = At(slot)) {
        picture->targetScale = static_cast<float>(target);
        picture->scale = 0.0f;
    }
}

void PictureSlots::SetZoomSteps(int slot, int steps) {
    if (Picture* picture = At(slot)) {
        picture->zoomSteps = steps;
    }
}

void PictureSlots::SetFrame(int slot, int frame) {
    if (Picture* picture = At(slot)) {
        picture->model.SetFrame(frame);
    }
}

int PictureSlots::GetFrame(int slot) {
    const Picture* picture = At(slot);
    return picture != nullptr ? picture->model.GetFrame() : 0;
}

int PictureSlots::GetEndFrame(int slot) {
    const Picture* picture = At(slot);
    return picture != nullptr ? picture->model.GetEndFrame() : 0;
}

// An empty slot counts as done, so that a wait for its animation can end.
bool PictureSlots::IsAnimationDone(int slot) {
    const Picture* picture = At(slot);
    return picture == nullptr || picture->model.IsAnimationDone();
}

void PictureSlots::SetRenderQueue(int slot, int queue) {
    if (Picture* picture = At(slot)) {
        picture->model.SetRenderQueue(queue);
    }
}

void PictureSlots::SetLoop(int slot, bool loop) {
    if (Picture* picture = At(slot)) {
        picture->model.SetLoop(loop);
    }
}

void PictureSlots::SetAlpha(int slot, float alpha) {
    if (Picture* picture = At(slot)) {
        picture->model.SetAlpha(alpha);
    }
}

float PictureSlots::GetAlpha(int slot) {
    const Picture* picture = At(slot);
    return picture != nullptr ? picture->model.GetAlpha() : 0.0f;
}

void PictureSlots::SetVisible(int slot, bool visible) {
    if (Picture* picture = At(slot)) {
        picture->model.SetVisible(visible);
    }
}

void PictureSlots::SetPaused(int slot, bool paused) {
    if (Picture* picture = At(slot)) {
        picture->model.SetPaused(paused);
    }
}

void PictureSlots::SetPosition(int slot, int x, int y) {
    if (Picture* picture = At(slot)) {
        picture->model.SetPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
    }
}

void PictureSlots::Update() {
    // While the quit dialog is open the pictures are still drawn, but their place, fade, zoom and
    // animation stand still.
    const bool still = GameMain::IsQuitDialogOpen();
    const engine::Vec2 scroll = MapScroll();
    for (const std::unique_ptr<Picture>& slot : _slots) {
        if (!slot) {
            continue;
        }
        Picture& picture = *slot;
        if (!still) {
            // The picture moves against the scroll to stay on its spot of the map: 16 field pixels
            // to the right shift it 36 screen pixels to the left.
            const engine::Vec2 moved = (scroll - picture.scrollAtLoad) * kFieldScale;
            picture.model.SetPosition(picture.base.x - moved.x, picture.base.y - moved.y);
            if (picture.alphaLength != 0) {
                const float from = picture.alphaDirection == 1 ? 1.0f : 0.0f;
                const float to = 1.0f - from;
                const float t = std::clamp(
                    static_cast<float>(picture.alphaCounter) / static_cast<float>(picture.alphaLength), 0.0f, 1.0f);
                picture.model.SetAlpha(from + (to - from) * t);
                // Tested before the counter goes up, so the end value has been set once by the
                // time the fade is switched off.
                if (picture.alphaCounter == picture.alphaLength) {
                    picture.alphaLength = 0;
                }
                ++picture.alphaCounter;
            }
            if (picture.scale < picture.targetScale) {
                picture.scale += picture.zoomSteps >= 1 ? picture.targetScale / static_cast<float>(picture.zoomSteps)
                                                        : kZoomFallbackStep;
            }
            picture.model.SetScale(picture.scale, picture.scale);
            picture.model.UpdateAnimation();
        }
        picture.model.Draw();
    }
}

}  // namespace ember
