// The effect channel, with its transitions and captured frames; the wipe; the screen-effect channel.

#include <optional>

#include "render/capture_effect.h"
#include "render/channel_counter.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "render/screen_transition.h"

namespace ember {
namespace {

using engine::Lerp;

// CaptureFlags packs a camera index into the low seven bits beside two state bits. Camera 3 is
// 0x83 once requested and 0x8083 once running, so an index has to stay below 128 or it would spill
// into the requested bit.
constexpr int kCaptureCameraMask = 0x7F;
constexpr int kCaptureRequested = 0x80;
constexpr int kCaptureRunning = 0x8000;

constexpr float kWeakestMosaic = 20;
constexpr float kStrongestMosaic = 200;

// The phase starts at 0 and DrawWave moves it on, so each wave transition copies this afresh
// instead of carrying on from the last phase.
constexpr engine::Vec4 kFirstWave{32, 0.03f, 0, 0};

// What the effects keep from one frame to the next. There is one EffectKind at a time, so iris and
// diamond can share fullShape: whichever was started last decides how its two numbers are read.
struct Effects {
    ScreenTransition transition;
    CaptureEffect capture;
    WipeOverlay wipe;
    engine::Vec2 fullShape{};  ///< An open iris's radii, or an open diamond's angle and radius.
    engine::Vec4 wave{};       ///< Frequency, amplitude and phase.
};

// Empty until GetEffects first needs it, so none of these objects is built during static
// initialisation, and ResetEffects can drop them all at once.
std::optional<Effects> effects;

Effects& GetEffects() {
    return effects ? *effects : effects.emplace();
}

// Transitions and capture effects share this one counter, length and kind, so starting either
// replaces whatever was running.
void StartEffect(int length, ScreenEffect kind) {
    ScreenManager::EffectCounter = 0;
    ScreenManager::EffectLength = length;
    ScreenManager::EffectKind = kind;
}

float EffectProgress() {
    return CounterProgress(ScreenManager::EffectCounter, ScreenManager::EffectLength);
}

// Dropping the request goes through RequestCapture, which also ends the camera while a capture is
// running. Until the effect is done the flags stay set, and the next ResumeCapture captures again.
void EndCaptureIfDone() {
    if (ScreenManager::IsTransitionDone()) {
        ScreenManager::RequestCapture(ScreenManager::kNoCapture);
        ScreenManager::EffectKind = ScreenEffect::None;
    }
}

// Openness 0 gives zero radii and 1 the full ones: radii of 400 and 240 at openness 0.5 are drawn
// as 200 and 120.
void DrawIris(float openness) {
    const engine::Vec2 radii = GetEffects().fullShape * openness;
    GetEffects().transition.SetScale(radii.x, radii.y);
    GetEffects().transition.DrawCircleMask();
}

// Angle and radius shrink together, so the diamond turns while it opens or closes. Started by
// StartSpinTransition, it stands at half a turn and half its radius when openness is 0.5.
void DrawDiamond(float openness) {
    const engine::Vec2 spin = GetEffects().fullShape * openness;
    GetEffects().transition.SetSpin(spin.x, spin.y);
    GetEffects().transition.DrawDiamondMask();
}

/// Two sparks fly in from the edges, meet, part again, and open while their glow fades.
void DrawEllipsePair(int counter) {
    // These are counter values, not fractions of EffectLength. The caller passes the raw counter,
    // so an effect shorter than kFullyOpen ends before the ellipses have opened fully.
    constexpr int kMeeting = 30;
    constexpr int kParted = 40;
    constexpr int kOpening = 50;
    constexpr int kGlowGone = 90;
    constexpr int kFullyOpen = 140;
    constexpr float kPartedDistance = 220;
    constexpr float kSparkSize = 2;
    constexpr float kOpeningSize = 80;
    constexpr float kFullSize = 380;

    const auto between = [counter](int start, int end) { return CounterProgress(counter - start, end - start); };
    // The distance from the centre falls to 0 at counter 30, then grows again; at 35 it is halfway
    // to kPartedDistance, 110.
    const float distance = counter < kMeeting ? Lerp(kScreenCentreX, 0, between(0, kMeeting))
                                              : Lerp(0, kPartedDistance, between(kMeeting, kParted));
    // Growth begins at the meeting, while the sparks still part: at counter 40 the size is halfway
    // from 2 to 80, which is 41. Both branches give 80 at counter 50, so the size does not jump
    // there.
    const float size = counter < kOpening ? Lerp(kSparkSize, kOpeningSize, between(kMeeting, kOpening))
                                          : Lerp(kOpeningSize, kFullSize, between(kOpening, kFullyOpen));
    const engine::Color glow{1, 1, 1, Lerp(1, 0, between(kOpening, kGlowGone))};
    GetEffects().transition.DrawEllipsePair(kScreenCentreX - distance, kScreenCentreX + distance, size, glow);
}

/// A black sheet with a growing, clearing hole is painted with camera 0 and shown through a wave.
void DrawWave(float progress) {
    constexpr int kCanvas = 0;
    constexpr int kSegments = 32;
    constexpr float kFullRadius = 600;
    constexpr float kPhaseStep = 0.02f;

    // What is drawn from here on is bound for the canvas camera. RenderCamera has to run before
    // the camera's texture is drawn, or the wave would show a picture without this frame's sheet
    // and hole.
    ScreenManager::BeginCamera(kCanvas);
    ScreenManager::FillScreenColor(RenderQueue::kWave, engine::ToColor32(engine::kBlack));
    // The hole replaces the sheet: blended over it, it would never let the picture through.
    const engine::MaterialHandle hole = ScreenManager::CreateMaterial(engine::Shader::Flat);
    MaterialLibrary::SetBlendMode(hole, BlendMode::Opaque);
    // At progress 0.25 the hole has alpha 0.75 and a radius of 150; at 1 it is fully clear.
    hole->color = {0, 0, 0, 1 - progress};
    // One queue above the sheet, so that the hole is drawn after it and can overwrite it.
    hole->renderQueue = RenderQueue::kWave + 1;
    const float radius = Lerp(0, kFullRadius, progress);
    ScreenManager::DrawMesh(ScreenManager::BuildCircleMesh(nullptr, kSegments),
                            engine::ScaleMatrix({radius, radius, 1}), hole);
    ScreenManager::RenderCamera(kCanvas);
    ScreenManager::DrawTextureEffect(0, 0, ScreenManager::GetCameraTexture(kCanvas), RenderQueue::kWave, engine::kWhite,
                                     GetEffects().wave, {});
    // The phase moves by a fixed step on each call, so the ripple keeps its pace whatever the
    // length of the transition.
    GetEffects().wave.z += kPhaseStep;
}

}  // namespace

// For an iris, a and b are the radii when open; for a diamond they are the angle and the radius.
void ScreenManager::StartTransition(int centreX, int centreY, int a, int b, int length, ScreenEffect kind) {
    StartEffect(length, kind);
    GetEffects().fullShape = {a, b};
    GetEffects().transition.SetCentre(centreX, centreY);
}

// The centre is not set here, so the diamond opens or closes around the one set last.
void ScreenManager::StartSpinTransition(int length, ScreenEffect kind) {
    StartEffect(length, kind);
    GetEffects().fullShape = {-2 * engine::kPi, kScreenWidth};
}

void ScreenManager::StartWaveTransition(int length, ScreenEffect kind) {
    StartEffect(length, kind);
    GetEffects().wave = kFirstWave;
}

// This only asks for the capture. DrawCapture does nothing, and the counter stands still, until
// ResumeCapture has turned the request into a running capture.
void ScreenManager::StartCaptureEffect(int length, ScreenEffect kind) {
    StartEffect(length, kind);
    RequestCapture(CaptureEffect::kCamera);
}

// CaptureFlags are left alone. A capture that is still running finds no kind of its own in
// DrawCapture, is shown once as a plain picture and is then dropped.
void ScreenManager::StopTransition() {
    StartEffect(0, ScreenEffect::None);
}

void ScreenManager::SetTransitionColor(engine::Color color) {
    GetEffects().transition.SetCoverColor(color);
}

void ScreenManager::ResetTransitionColor() {
    GetEffects().transition.ResetCoverColor();
}

void ScreenManager::UpdateTransition() {
    // Capture effects advance at the end of the frame.
    if (EffectKind > ScreenEffect::Wave) {
        // This relies on the order of the ScreenEffect values: kinds after Wave are advanced by
        // DrawCapture, and advancing them here as well would run them at double speed.
        return;
    }
    AdvanceCounter(EffectCounter, EffectLength);
    switch (EffectKind) {
        case ScreenEffect::IrisOpen:
            DrawIris(EffectProgress());
            break;
        case ScreenEffect::DiamondOpen:
            DrawDiamond(EffectProgress());
            break;
        case ScreenEffect::EllipsePair:
            DrawEllipsePair(EffectCounter);
            break;
        // Closing kinds and the wave return without reaching the check below, so their last state
        // is drawn again each frame until another start or stop. A closed iris thus keeps covering
        // the screen.
        case ScreenEffect::IrisClose:
            DrawIris(1 - EffectProgress());
            return;
        case ScreenEffect::DiamondClose:
            DrawDiamond(1 - EffectProgress());
            return;
        case ScreenEffect::Wave:
            DrawWave(EffectProgress());
            return;
        default:
            return;
    }
    // An opening kind has nothing left to cover when it is done, so it clears itself.
    if (IsTransitionDone()) {
        EffectKind = ScreenEffect::None;
    }
}

void ScreenManager::RequestCapture(int cameraIndex) {
    // Without this, the draws that are already bound for the camera would never reach the screen again.
    if (cameraIndex == kNoCapture && (CaptureFlags & kCaptureRunning) != 0) {
        EndCamera();
    }
    // A new request drops the running bit, so DrawCapture waits for the next ResumeCapture. Asking
    // for camera 2 stores 0x82.
    CaptureFlags = cameraIndex == kNoCapture ? 0 : cameraIndex | kCaptureRequested;
}

void ScreenManager::DrawCapture() {
    if ((CaptureFlags & kCaptureRunning) == 0) {
        return;
    }
    const int camera = CaptureFlags & kCaptureCameraMask;
    // The captured draws must be rendered before any branch below reads the camera's texture.
    RenderCamera(camera);
    AdvanceCounter(EffectCounter, EffectLength);
    switch (EffectKind) {
        case ScreenEffect::SplitClose:
        case ScreenEffect::SplitOpen:
            DrawSplitCapture();
            break;
        case ScreenEffect::MosaicOut:
        case ScreenEffect::MosaicOutHeld:
            DrawFadingCapture();
            break;
        default:
            DrawTexture(0, 0, GetCameraTexture(camera), 0, DrawFlags::kNone);
            // Without a capture effect the picture is shown unchanged and the capture ends after
            // this one frame.
            CaptureFlags = 0;
            break;
    }
}

// The requested bit stays set beside the running one, so later calls begin the camera again until
// the flags are cleared.
void ScreenManager::ResumeCapture() {
    if ((CaptureFlags & kCaptureRequested) != 0) {
        BeginCamera(CaptureFlags & kCaptureCameraMask);
        CaptureFlags |= kCaptureRunning;
    }
}

void ScreenManager::DrawSplitCapture() {
    const bool closing = EffectKind == ScreenEffect::SplitClose;
    // A closing split runs the gap from 1 to 0 while it brightens: at progress 0.25 the gap is
    // 0.75 and the brightness 0.25. An opening split does the reverse and does not end its own
    // capture.
    const float gap = closing ? 1 - EffectProgress() : EffectProgress();
    CaptureEffect& capture = GetEffects().capture;
    capture.SetProgress(gap);
    capture.SetBrightness(1 - gap);
    capture.DrawSplit();
    if (closing) {
        EndCaptureIfDone();
    }
}

void ScreenManager::DrawFadingCapture() {
    const bool holds = EffectKind == ScreenEffect::MosaicOutHeld;
    const float brightness = 1 - EffectProgress();
    // Both kinds darken, but the mosaic moves in opposite directions. At progress 0.25 the plain
    // kind has a strength of 65, on its way up to 200, and the held kind 155, on its way down to
    // 20.
    const float strength = Lerp(kWeakestMosaic, kStrongestMosaic, holds ? brightness : EffectProgress());
    DrawTextureWidened(0, 0, GetCameraTexture(CaptureEffect::kCamera), RenderQueue::kTransition, DrawFlags::kNone,
                       {brightness, brightness, brightness}, strength);
    // The held kind keeps its flags and its kind after the end, which is how IsScreenCovered knows
    // that the screen is still closed.
    if (!holds) {
        EndCaptureIfDone();
    }
}

void ScreenManager::StartWipe(int length, Wipe mode) {
    WipeCounter = 0;
    WipeLength = length;
    WipeMode = mode;
}

// A finished white wipe goes on being drawn at its full width until StartWipe sets another mode.
void ScreenManager::UpdateWipe() {
    AdvanceCounter(WipeCounter, WipeLength);
    if (WipeMode == Wipe::White) {
        GetEffects().wipe.SetScaleX(CounterProgress(WipeCounter, WipeLength));
        GetEffects().wipe.Draw();
    }
}

void ScreenManager::StartScreenEffect(int length, ScreenEffectLook kind) {
    ScreenEffectCounter = 0;
    ScreenEffectLength = length;
    ScreenEffectKind = kind;
}

// Nothing clears the kind at the end, so the white stays at its final alpha until another
// StartScreenEffect or ResetEffects.
void ScreenManager::UpdateScreenEffect() {
    AdvanceCounter(ScreenEffectCounter, ScreenEffectLength);
    if (ScreenEffectKind == ScreenEffectLook::WhiteRise) {
        const float alpha = CounterProgress(ScreenEffectCounter, ScreenEffectLength);
        FillScreenColor(RenderQueue::kScreenEffect, engine::ToColor32(engine::Color{1, 1, 1, alpha}));
    }
}

// None of the calls after the reset goes through GetEffects, so the state stays empty until it is
// next needed.
void ScreenManager::ResetEffects() {
    effects.reset();
    StartScreenEffect(0, ScreenEffectLook::None);
    StopTransition();
    StartWipe(0, Wipe::None);
    CaptureFlags = 0;
}

}  // namespace ember
