// The palette fades of the copy of a figure that rises out of its shadow and sinks back into it.

#include "script/scene/sprite_fade_steps.h"

#include "render/motion/tween.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr int kFadeMembers = 16;
constexpr int kLastFadeMembers = 6;
// The second fade covers frames 21 to 36. Frames 17 to 20 have no fade event, so the silhouette
// stands still between the two.
constexpr int kOwnColoursFrom = 21;

constexpr Palette Filled(engine::Color32 colour) {
    Palette colours{};
    // Starts at 1, so entry 0 keeps its default value and is not filled with the colour.
    for (std::size_t i = 1; i < colours.size(); ++i) {
        colours[i] = colour;
    }
    return colours;
}

}  // namespace

namespace fade_palettes {

Palette Shadow() {
    return Filled({0, 0, 0, 192});
}

Palette Silhouette() {
    Palette colours = Filled({0, 0, 0, 255});
    // One entry is dark grey instead of black, so the silhouette keeps some detail inside.
    colours[2] = {64, 64, 64, 255};
    return colours;
}

}  // namespace fade_palettes

// The events hold the shared pointer, which keeps the steps alive as long as the events exist.
// Each event captures its own k by value.
void SpriteFadeInSteps::Attach(const std::shared_ptr<SpriteFadeInSteps>& steps, TweenStep& hold) {
    for (int k = 1; k <= kFadeMembers; ++k) {
        hold.AddFrameEvent(k, [steps, k] { steps->FadeShadowToSilhouette(k); });
        hold.AddFrameEvent(kOwnColoursFrom + k - 1, [steps, k] { steps->FadeSilhouetteToOwn(k); });
    }
    hold.AddFrameEvent(kFinishFrame, [steps] { steps->Finish(); });
}

void SpriteFadeInSteps::FadeShadowToSilhouette(int k) {
    _player.SetCursorPalette(
        SceneStage::LerpPalette(fade_palettes::Shadow(), fade_palettes::Silhouette(), static_cast<float>(k) * _step));
}

void SpriteFadeInSteps::FadeSilhouetteToOwn(int k) {
    // Starts from the silhouette that the first fade leads to and heads for the cursor's own
    // palette, which is read anew on each frame.
    _player.SetCursorPalette(
        SceneStage::LerpPalette(fade_palettes::Silhouette(), _player._cursor.palette, static_cast<float>(k) * _step));
}

void SpriteFadeInSteps::Finish() {
    // The flags are set before DropCursor is called, so it already finds the figure present and no
    // longer entering.
    _player._cursor.entering = false;
    _player._cursor.present = true;
    _player.DropCursor();
}

void SpriteFadeOutSteps::Attach(const std::shared_ptr<SpriteFadeOutSteps>& steps, TweenStep& hold, TweenStep& sink) {
    for (int k = 1; k <= kFadeMembers; ++k) {
        hold.AddFrameEvent(k, [steps, k] { steps->FadeOwnToSilhouette(k); });
    }
    for (int k = 1; k <= kLastFadeMembers; ++k) {
        // These frames are counted on the second tween step, so k starts again at 1 there.
        sink.AddFrameEvent(k, [steps, k] { steps->FadeSilhouetteToShadow(k); });
    }
    sink.AddFrameEvent(kFinishFrame, [steps] { steps->Finish(); });
}

void SpriteFadeOutSteps::FadeOwnToSilhouette(int k) {
    _player.SetCursorPalette(
        SceneStage::LerpPalette(_player._cursor.palette, fade_palettes::Silhouette(), static_cast<float>(k) * _step));
}

void SpriteFadeOutSteps::FadeSilhouetteToShadow(int k) {
    // This fade has 6 passes instead of 16, hence its own step size.
    _player.SetCursorPalette(SceneStage::LerpPalette(fade_palettes::Silhouette(), fade_palettes::Shadow(),
                                                     static_cast<float>(k) * kLastStep));
}

void SpriteFadeOutSteps::Finish() {
    _player._cursor.entering = false;
    _player._cursor.leaving = false;
    // Unlike the fade in, this leaves the figure marked as gone, and it clears the leaving flag as
    // well.
    _player._cursor.present = false;
    _player.DropCursor();
}

}  // namespace ember
