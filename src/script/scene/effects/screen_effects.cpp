// The seven effects of the stage's full-screen effect player: each start, its phases and its draw.

#include <algorithm>
#include <cmath>

#include "field/models/map_model.h"
#include "render/display/display_model.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/effects/screen_effect_player.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

constexpr const char* kRippleModelName = "models/effects/ripple.mdl";
constexpr const char* kTintModelName = "models/effects/tint_copy.mdl";
constexpr int kCopyCamera = 1;
constexpr int kFrontCamera = 0;
constexpr int kRippleQueue = 2920;
constexpr int kCompositeQueue = 5000;
constexpr int kSpriteQueue = 4999;
/// The dissolves draw their figure this far above the followed place.
constexpr int kSpriteLift = 150;
/// The swirl turns about this point of the screen.
constexpr engine::Vec2 kSwirlCentre{200, 270};
/// As written: not quite two pi and half pi.
constexpr float kFullTurn = 6.28F;
constexpr float kQuarterTurn = 1.57F;

engine::Color Blend(engine::Color from, engine::Color to, float t) {
    // The clamp matters on the last frame of a phase, when the summed steps can carry t slightly
    // past 1.
    const float k = std::clamp(t, 0.0F, 1.0F);
    return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
            from.a + (to.a - from.a) * k};
}

}  // namespace

// ---- The ripple: the copy wavers, strongly at first, and comes to rest.

void ScreenEffectPlayer::StartRipple(int frame) {
    _fromColor = {1, 1, 1, 0.25F};
    _toColor = {1, 1, 1, 1};
    _tint = _fromColor;
    _t = 0;
    _paramA = {0, 0, 0, 0};
    _paramB = {15, 0.04F, 0, 0};
    _paramBStep = {0, 0, 0.03125F, 0};
    // 0.03125 is 1/32, so the first phase lasts 32 frames.
    _step = 0.03125F;
    // One forty-first of 0.04 and of 0.03125: 41 runs in 164 frames bring both to 0.
    _repeater.emplace(4, [this] {
        _paramB.y -= 0.0009756098F;
        _paramBStep.z -= 0.0007621951F;
    });
    // The model is loaded before its frame is set, so that the frame applies to the new model.
    LoadNamed(*_model, kRippleModelName, true);
    SetParticipantFrame(frame);
    Begin(&ScreenEffectPlayer::RipplePhase1, &ScreenEffectPlayer::DrawRipple);
}

void ScreenEffectPlayer::RipplePhase1() {
    Follow();
    if (_t >= 1) {
        // The first phase only holds the faint, still copy. The second takes about 164 frames, the
        // time that the repeater's 41 runs need, so this step and the repeater's numbers must
        // change together.
        NextPhase(&ScreenEffectPlayer::RipplePhase2, 0, 1.0F / 164, true);
    }
}

void ScreenEffectPlayer::RipplePhase2() {
    Follow();
    _tint = Blend(_fromColor, _toColor, _t);
    // The step's own z shrinks with each run of the repeater, so the third component grows ever
    // more slowly while the second falls from 0.04.
    _paramB += _paramBStep;
    if (_repeater) {
        _repeater->Run();
    }
    if (_t >= 1) {
        _t = 1;
        // Set outright, because the repeated float subtractions may leave a small remainder and
        // the picture stays on the screen after this.
        _paramB.y = 0;
        _update = &ScreenEffectPlayer::Idle;
        Draw();
    }
}

void ScreenEffectPlayer::DrawRipple() {
    // Camera 1 must be rendered first, since its texture is the source of the next draw.
    RenderModel(false);
    ScreenManager::DrawTextureEffect(0, 0, ScreenManager::GetCameraTexture(kCopyCamera), kRippleQueue, _tint, _paramA,
                                     _paramB);
}

// ---- The tint: a cold blue copy that warms back to the enemy's own colours.

void ScreenEffectPlayer::StartTintFade(int frame) {
    _fromColor = {0.35F, 0.35F, 1.0F, 0.5F};
    _toColor = {1, 1, 1, 1};
    _tint = _fromColor;
    _t = 0;
    _step = 0.03125F;
    LoadNamed(*_model, kTintModelName, false);
    SetParticipantFrame(frame);
    Begin(&ScreenEffectPlayer::TintPhase1, &ScreenEffectPlayer::DrawTinted);
}

void ScreenEffectPlayer::TintPhase1() {
    Follow();
    if (_t >= 1) {
        // The tint holds through the 32 frames of this phase and the roughly 150 of the next; only
        // the third phase changes it.
        NextPhase(&ScreenEffectPlayer::TintPhase2, 0, 1.0F / 150, false);
    }
}

void ScreenEffectPlayer::TintPhase2() {
    Follow();
    if (_t >= 1) {
        NextPhase(&ScreenEffectPlayer::TintPhase3, 0, 1.0F / 42, false);
    }
}

void ScreenEffectPlayer::TintPhase3() {
    Follow();
    // Halfway, at _t 0.5, red and green are 0.675, blue is still 1 and alpha is 0.75.
    _tint = Blend(_fromColor, _toColor, _t);
    if (_t >= 1) {
        _t = 1;
        _update = &ScreenEffectPlayer::Idle;
        Draw();
    }
}

void ScreenEffectPlayer::DrawTinted() {
    RenderModel(false);
    ScreenManager::DrawTextureTransformed(0, 0, ScreenManager::GetCameraTexture(kCopyCamera), kCompositeQueue,
                                          DrawFlags::kNone, _tint, 1);
}

// ---- The swirl: the copy turns and unwinds.

void ScreenEffectPlayer::StartSwirl() {
    _fromColor = {1, 1, 1, 1};
    _toColor = {1, 1, 1, 1};
    _paramA = {20, 0.015F, 0, 0};
    _paramB = {10, 0.03F, 0, 0};
    // The second components fall by 1/128 of their start value a frame, so they come to about 0 at
    // the end of the second phase's 128 frames. The third ones grow meanwhile, by 1.28 here and by
    // 2.56 in the other vector.
    _paramAStep = {0, -_paramA.y / 128, 0.01F, 0};
    _paramBStep = {0, -_paramB.y / 128, 0.02F, 0};
    _tint = _fromColor;
    _angle = 0;
    _t = 0;
    _step = 0.03125F;
    LoadMapModel(*_model, kSwirlModel, false);
    Begin(&ScreenEffectPlayer::SwirlPhase1, &ScreenEffectPlayer::DrawSwirl);
}

void ScreenEffectPlayer::SwirlPhase1() {
    Follow();
    if (_t >= 1) {
        // This step must agree with the divisor 128 in StartSwirl, or the distortion would stop
        // short of 0 or run past it.
        NextPhase(&ScreenEffectPlayer::SwirlPhase2, 0, 1.0F / 128, true);
    }
}

void ScreenEffectPlayer::SwirlPhase2() {
    Follow();
    // Over 128 frames the angle grows by 240 in all.
    _angle += 1.875F;
    _paramA += _paramAStep;
    _paramB += _paramBStep;
    if (_t >= 1) {
        _t = 1;
        _update = &ScreenEffectPlayer::Idle;
        Draw();
    }
}

void ScreenEffectPlayer::DrawSwirl() {
    RenderModel(false);
    ScreenManager::DrawTextureTripleEffect(0, 0, ScreenManager::GetCameraTexture(kCopyCamera), kCompositeQueue,
                                           {1, 1, 1, 1}, _paramA, _paramB, kSwirlCentre, _angle);
}

// ---- The dissolves: a mask of 8 x 8 cells, one cell every two frames.

void ScreenEffectPlayer::StartDissolveIn(int frame) {
    // MakeMask also sets _t, _step and the repeater, which the phase below relies on.
    MakeMask(false, &ScreenEffectPlayer::RevealCell);
    LoadMapModel(*_model, kSwirlModel, false);
    SetParticipantFrame(frame);
    _sprite->SetGraphic(kDissolveGraphic);
    _sprite->SetRenderQueue(kSpriteQueue);
    Begin(&ScreenEffectPlayer::DissolveInPhase, &ScreenEffectPlayer::DrawMaskedWithSprite);
}

void ScreenEffectPlayer::DissolveInPhase() {
    Follow();
    // The alpha follows the same progress as the mask, so the model is fully opaque when the last
    // of the 64 cells is due.
    SetModelAlpha(_t);
    if (_repeater) {
        _repeater->Run();
    }
    if (_t >= 1) {
        NextPhase(&ScreenEffectPlayer::Idle, 0, 1.0F / 90, true);
    }
}

void ScreenEffectPlayer::StartDissolveOut(int frame) {
    // The end of this effect hides the model, so a new run has to show it again first.
    _model->SetVisible(true);
    MakeMask(true, &ScreenEffectPlayer::ClearCell);
    // No model or figure is loaded here: the effect goes on with the model that _model already
    // holds and with the figure that StartDissolveIn gave to _sprite.
    SetParticipantFrame(frame);
    Begin(&ScreenEffectPlayer::DissolveOutPhase, &ScreenEffectPlayer::DrawMaskedWithSprite);
}

void ScreenEffectPlayer::DissolveOutPhase() {
    Follow();
    SetModelAlpha(1 - _t);
    if (_repeater) {
        _repeater->Run();
    }
    if (_t >= 1) {
        // Hidden before NextPhase draws, so that this last draw already leaves the model out.
        _model->SetVisible(false);
        NextPhase(&ScreenEffectPlayer::Idle, 0, 1.0F / 90, true);
    }
}

void ScreenEffectPlayer::StartModelDissolve() {
    _tint = {1, 1, 1, 1};
    MakeMask(true, &ScreenEffectPlayer::ClearCell);
    LoadMapModel(*_model, kModelDissolveModel, false);
    Begin(&ScreenEffectPlayer::ModelDissolvePhase, &ScreenEffectPlayer::DrawMasked);
}

void ScreenEffectPlayer::ModelDissolvePhase() {
    // Unlike the other two dissolves, this one leaves the model's alpha alone and works through
    // the mask only.
    Follow();
    if (_repeater) {
        _repeater->Run();
    }
    if (_t >= 1) {
        NextPhase(&ScreenEffectPlayer::Idle, 0, 1.0F / 90, true);
    }
}

void ScreenEffectPlayer::DrawMasked() {
    RenderModel(true);
    ScreenManager::DrawTextureTransformed(0, 0, ScreenManager::GetCameraTexture(kCopyCamera), kCompositeQueue,
                                          DrawFlags::kNone, _tint, 1);
}

void ScreenEffectPlayer::DrawMaskedWithSprite() {
    DrawMasked();
    // The figure stands at the slot's plain place, without the jitter that Follow adds to the
    // model, so it does not shake along.
    const engine::Vec2 point = SlotPosition();
    _sprite->DrawPoseAt(static_cast<int>(point.x), static_cast<int>(point.y) - kSpriteLift, 1, 0);
}

// ---- The layered model: three copies of one model, the last two appearing and shimmering over the first.

void ScreenEffectPlayer::StartLayeredModel() {
    _t = 0;
    _paramA = {0, 0, 0, 0};
    _paramB = {280.01F, 0.03F, 0.01F, 0};
    _paramBStep = {0, 0, 0.01F, 0};
    _step = 1.0F / 164;
    for (auto& layer : _layerModels) {
        // Layers are made on the first use and kept for later ones. DrawLayered and PlaceLayers
        // use all three without a test, so this must run before Begin installs them.
        if (!layer) {
            layer = std::make_unique<DisplayModel>();
        }
        LoadMapModel(*layer, kLayeredModel, true);
    }
    _tint = {1, 1, 1, 1};
    _tint2 = {0.0125F, 0.0125F, 1.0F, 0.5F};
    Begin(&ScreenEffectPlayer::LayeredPhase1, &ScreenEffectPlayer::DrawLayered);
}

void ScreenEffectPlayer::PlaceLayers(bool allShown) {
    const engine::Vec2 point = SlotPosition();
    for (std::size_t i = 0; i < _layerModels.size(); ++i) {
        DisplayModel& layer = *_layerModels[i];
        // DrawLayered draws all three layers every time, so a hidden one is scaled to 0 instead of
        // being skipped.
        const bool shown = i == 0 || allShown;
        layer.SetScale(shown ? MapModel::kScaleX : 0, shown ? MapModel::kScaleY : 0);
        layer.SetPosition(point.x, point.y);
    }
}

void ScreenEffectPlayer::LayeredPhase1() {
    // The layered phases advance _t themselves, because Follow would place _model, which this
    // effect does not draw.
    _t += _step;
    PlaceLayers(false);
    if (_t >= 1) {
        NextPhase(&ScreenEffectPlayer::LayeredPhase2, 0, 1.0F / 70, false);
    }
}

void ScreenEffectPlayer::LayeredPhase2() {
    _t += _step;
    _paramB += _paramBStep;
    // The alpha swings between 0.15625 and 0.65625: it is highest near _t 0, 0.5 and 1 and lowest
    // near 0.25 and 0.75. The last layer is still scaled to 0 here, so the swing shows only from
    // the next phase on.
    _tint2.a = std::abs(std::cos(_t * kFullTurn)) * 0.5F + 0.15625F;
    PlaceLayers(false);
    if (_t >= 1) {
        NextPhase(&ScreenEffectPlayer::LayeredPhase3, 0, 1.0F / 140, false);
    }
}

void ScreenEffectPlayer::LayeredPhase3() {
    _t += _step;
    _paramB += _paramBStep;
    // The strength rises from 0.0625 to about 0.625 as _t goes from 0 to 1.
    const float s = std::abs(std::sin(_t * kQuarterTurn)) * 0.5625F + 0.0625F;
    _tint.a = s;
    // The strength scales only the swing, not the floor of 0.15625. At _t 0.5 it is about 0.46 and
    // the cosine about 1, which gives an alpha near 0.39.
    _tint2.a = s * std::abs(std::cos(_t * kFullTurn)) * 0.5F + 0.15625F;
    PlaceLayers(true);
    if (_t >= 1) {
        // The fixed value joins on to the next phase, whose formula starts at 0.625.
        _tint.a = 0.625F;
        // The third component has grown through two phases and starts again from 0.01; the second
        // must be exactly 0.03 for the countdown below.
        _paramB = {280.01F, 0.03F, 0.01F, 0};
        // 75 runs bring 0.03 to 0 in 150 frames.
        _repeater.emplace(2, [this] { _paramB.y -= 0.0004F; });
        NextPhase(&ScreenEffectPlayer::LayeredPhase4, 0, 1.0F / 150, false);
    }
}

void ScreenEffectPlayer::LayeredPhase4() {
    _t += _step;
    _paramB += _paramBStep;
    // The middle layer goes on from 0.625 to about 1.
    _tint.a = std::abs(std::sin(_t * kQuarterTurn)) * 0.375F + 0.625F;
    // The last layer fades from about 0.469, which takes some 120 of the phase's 150 frames; the
    // lower limit keeps the alpha at 0 for the rest.
    _tint2.a = std::max(_tint2.a - 1.0F / 256, 0.0F);
    if (_repeater) {
        _repeater->Run();
    }
    PlaceLayers(true);
    if (_t >= 1) {
        NextPhase(&ScreenEffectPlayer::Idle, 0, 1.0F / 180, false);
    }
}

void ScreenEffectPlayer::DrawLayered() {
    const engine::TextureHandle front = ScreenManager::GetCameraTexture(kFrontCamera);
    const engine::TextureHandle copy = ScreenManager::GetCameraTexture(kCopyCamera);
    ScreenManager::BeginCamera(kFrontCamera);
    // Update animates only _model, so the layers advance here. Each extra draw in a frame would
    // move their animation on once more, which is why the layered phases pass false for drawOnce.
    _layerModels[0]->UpdateAnimation();
    _layerModels[0]->Draw();
    ScreenManager::RenderCamera(kFrontCamera);
    ScreenManager::DrawTextureTransformed(0, 0, front, kCompositeQueue, DrawFlags::kNone, {0, 0, 0, 1}, 1);

    ScreenManager::BeginCamera(kCopyCamera);
    _layerModels[1]->UpdateAnimation();
    _layerModels[1]->Draw();
    ScreenManager::RenderCamera(kCopyCamera);
    // Each layer's picture takes a queue one higher than the one before, 5000 to 5002, which keeps
    // their order.
    ScreenManager::DrawTextureEffect(0, 0, copy, kCompositeQueue + 1, _tint, _paramA, _paramB);

    ScreenManager::BeginCamera(kFrontCamera);
    _layerModels[2]->UpdateAnimation();
    ScreenManager::RenderCamera(kFrontCamera);
    ScreenManager::BeginCamera(kCopyCamera);
    _layerModels[2]->Draw();
    ScreenManager::RenderCamera(kCopyCamera);
    ScreenManager::DrawTextureEffect(0, 0, copy, kCompositeQueue + 2, _tint2, _paramA, _paramB);
}

}  // namespace ember
