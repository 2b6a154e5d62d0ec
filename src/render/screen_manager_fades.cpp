// The fade and the flash: two colours over the whole screen.

#include "render/channel_counter.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using engine::Color32;

constexpr Color32 kBlack{0, 0, 0};
constexpr Color32 kWhite{255, 255, 255};

/// Runs between a colour and its clear form.
struct ColorRamp {
    // The clear end keeps the colour and drops only its alpha to 0, so a fade from or to white
    // does not pass through grey on the way.
    static ColorRamp Towards(Color32 color) { return {{color.r, color.g, color.b, 0}, color}; }
    static ColorRamp AwayFrom(Color32 color) { return {color, {color.r, color.g, color.b, 0}}; }

    Color32 At(int counter, int length) const { return engine::Lerp(from, to, CounterProgress(counter, length)); }

    Color32 from;
    Color32 to;
};

// Both ramps keep old values while their mode is None; the update methods leave before reading
// them then.
ColorRamp fadeColors;
ColorRamp flashColors;

void StartFlash(Flash mode, ColorRamp colors, int length) {
    flashColors = colors;
    ScreenManager::FlashMode = mode;
    ScreenManager::FlashCounter = 0;
    ScreenManager::FlashLength = length;
}

}  // namespace

// Calls repeated while a fade-out runs are ignored, so that they do not set its counter back to 0.
// The mode alone is compared, so a running fade-out to another colour also goes on.
void ScreenManager::FadeOutToBlack(int length) {
    if (FadeMode == Fade::Out && !IsFadeDone()) {
        return;
    }
    FadeOutToColor(kBlack, length);
}

void ScreenManager::FadeInFromBlack(int length) {
    if (FadeMode == Fade::In && !IsFadeDone()) {
        return;
    }
    // A finished closing transition goes on covering the screen, so it is dropped here; otherwise
    // the fade would clear and reveal the cover.
    EffectKind = ScreenEffect::None;
    FadeInFromColor(kBlack, length);
}

void ScreenManager::FadeOutToWhite(int length) {
    FadeOutToColor(kWhite, length);
}

void ScreenManager::FadeInFromWhite(int length) {
    FadeInFromColor(kWhite, length);
}

void ScreenManager::FadeOutToColor(Color32 color, int length) {
    // StartFadeTimer also clears the mode, so the mode has to be set after it.
    StartFadeTimer(length);
    FadeMode = Fade::Out;
    fadeColors = ColorRamp::Towards(color);
}

void ScreenManager::FadeInFromColor(Color32 color, int length) {
    StartFadeTimer(length);
    FadeMode = Fade::In;
    fadeColors = ColorRamp::AwayFrom(color);
}

void ScreenManager::StartFadeTimer(int length) {
    FadeMode = Fade::None;
    FadeCounter = 0;
    FadeLength = length;
}

// A finished fade-out still counts as covered, and so does a held mosaic for as long as its
// capture flags are set.
bool ScreenManager::IsScreenCovered() {
    const bool fading = FadeMode != Fade::None && !IsFadeDone();
    const bool heldClosed = EffectKind == ScreenEffect::MosaicOutHeld && CaptureFlags != 0;
    return fading || IsFadedOut() || !IsTransitionDone() || heldClosed;
}

void ScreenManager::ClearFade() {
    StartFadeTimer(0);
}

void ScreenManager::ResetFadeAndEffect() {
    FadeMode = Fade::None;
    EffectKind = ScreenEffect::None;
}

void ScreenManager::FlashToWhite(int length) {
    StartFlash(Flash::ToWhite, ColorRamp::Towards(kWhite), length);
}

void ScreenManager::FlashFromWhite(int length) {
    StartFlash(Flash::FromWhite, ColorRamp::AwayFrom(kWhite), length);
}

void ScreenManager::UpdateFade() {
    if (FadeCounter < FadeLength) {
        // The delay holds the counter at its start, so the first colour of the ramp is drawn
        // meanwhile. Starting a fade does not touch the delay.
        if (FadeDelay > 0) {
            --FadeDelay;
        } else {
            AdvanceCounter(FadeCounter, FadeLength);
        }
    }
    // A finished fade-in is clear and stops being drawn. A finished fade-out keeps its mode, so
    // its full colour stays on the screen.
    if (FadeMode == Fade::In && IsFadeDone()) {
        FadeMode = Fade::None;
    }
    if (FadeMode == Fade::None) {
        return;
    }
    const Color32 color = fadeColors.At(FadeCounter, FadeLength);
    if (WideFade) {
        // Starting half a screen out and spanning two screens keeps the fill centred: with a width
        // of 640 it would reach from -320 to 960.
        FillScreenColor(RenderQueue::kWideFade, color, -kScreenCentreX, -kScreenCentreY, 2 * kScreenWidth,
                        2 * kScreenHeight);
    } else {
        FillScreenColor(RenderQueue::kFade, color);
    }
}

void ScreenManager::UpdateFlash() {
    AdvanceCounter(FlashCounter, FlashLength);
    // As with the fade, the flash from white ends itself, while the flash to white keeps the
    // screen white until another flash or a reset.
    if (FlashMode == Flash::FromWhite && IsFlashDone()) {
        FlashMode = Flash::None;
    }
    if (FlashMode != Flash::None) {
        FillScreenColor(RenderQueue::kFlash, flashColors.At(FlashCounter, FlashLength));
    }
}

void ScreenManager::ResetFades() {
    ClearFade();
    // ClearFade leaves the delay as it is, and a leftover one would hold back the next fade.
    FadeDelay = 0;
    StartFlash(Flash::None, {}, 0);
}

}  // namespace ember
