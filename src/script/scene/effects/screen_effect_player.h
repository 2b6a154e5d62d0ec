#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "text/windows/delayed_call.h"

namespace ember {

class CharacterSprite;
class DisplayModel;
class SceneScriptPlayer;

/// The stage's one full-screen effect on an enemy: a copy of its model drawn into camera 1, and that picture laid over
/// the screen with a tint, through two distortion vectors, through a dissolving mask or with a swirl. An effect is a
/// start, a chain of phases that each advance `_t` by `_step` to 1, and one draw; after its last phase its picture
/// stays on the screen until a stop clears `_active`. The stage makes it once, starts it afresh in each battle,
/// updates and draws it every frame and releases it at the end.
class ScreenEffectPlayer {
public:
    /// The slot whose place the effect follows: the first enemy.
    static constexpr int kFollowedSlot = 10;
    static constexpr int kMaskSize = 8;
    static constexpr int kMaskCells = kMaskSize * kMaskSize;
    /// Map models that the effects copy.
    static constexpr int kSwirlModel = 30;
    static constexpr int kModelDissolveModel = 295;
    static constexpr int kLayeredModel = 311;
    /// The figure that the dissolves draw beside the model.
    static constexpr int kDissolveGraphic = 159;

    explicit ScreenEffectPlayer(SceneScriptPlayer& scene);
    ~ScreenEffectPlayer();
    ScreenEffectPlayer(const ScreenEffectPlayer&) = delete;
    ScreenEffectPlayer& operator=(const ScreenEffectPlayer&) = delete;

    /// Once a battle, after the stage's resources are loaded.
    void Initialize();
    /// The current phase, then the model's animation.
    void Update();
    /// The effect's draw while active.
    void Draw();
    void Release();

    // ---- The effects. Those with a frame show the copy at the enemy's current animation frame.

    void StartRipple(int frame);
    void StartTintFade(int frame);
    void StartSwirl();
    void StartDissolveIn(int frame);
    void StartDissolveOut(int frame);
    void StartModelDissolve();
    void StartLayeredModel();

    /// Set while the effect's draw runs; the stop commands clear it.
    bool _active = false;
    int _slot = kFollowedSlot;

    // What the effects set, which tests read.
    DisplayModel& Model() const { return *_model; }
    const std::vector<int>& MaskCells() const { return _maskCells; }
    bool IsIdle() const { return _update == &ScreenEffectPlayer::Idle; }
    bool HasMask() const { return static_cast<bool>(_mask); }
    float T() const { return _t; }
    engine::Color Tint() const { return _tint; }
    engine::Vec4 ParamA() const { return _paramA; }
    engine::Vec4 ParamB() const { return _paramB; }
    float Angle() const { return _angle; }
    const DisplayModel* LayerModel(int layer) const { return _layerModels.at(static_cast<std::size_t>(layer)).get(); }

private:
    using Action = void (ScreenEffectPlayer::*)();

    /// Installs the next phase with its progress and step, and draws once more when asked.
    void NextPhase(Action phase, float t, float step, bool drawOnce);
    void Begin(Action firstPhase, Action draw);
    void Idle() {}

    void Follow();
    engine::Vec2 SlotPosition() const;
    engine::Vec2 JitterOffset() const;
    /// A map model's file into this model, with the copy's template when asked.
    static void LoadMapModel(DisplayModel& model, int number, bool copyTemplate);
    static void LoadNamed(DisplayModel& model, const char* name, bool copyTemplate);
    void SetParticipantFrame(int frame);

    // The dissolves' mask.
    void MakeMask(bool white, Action maskStep);
    void RevealCell();
    void ClearCell();
    void StepMask(engine::Color32 color);
    void SetModelAlpha(float alpha);

    void RipplePhase1();
    void RipplePhase2();
    void DrawRipple();
    void TintPhase1();
    void TintPhase2();
    void TintPhase3();
    void DrawTinted();
    void SwirlPhase1();
    void SwirlPhase2();
    void DrawSwirl();
    void DissolveInPhase();
    void DissolveOutPhase();
    void ModelDissolvePhase();
    void DrawMasked();
    void DrawMaskedWithSprite();
    void LayeredPhase1();
    void LayeredPhase2();
    void LayeredPhase3();
    void LayeredPhase4();
    void PlaceLayers(bool allShown);
    void DrawLayered();
    /// The model into camera 1, with the mask when asked.
    void RenderModel(bool masked);

    SceneScriptPlayer& _scene;
    Action _update = &ScreenEffectPlayer::Idle;
    Action _draw = nullptr;
    std::unique_ptr<DisplayModel> _model;
    std::unique_ptr<CharacterSprite> _sprite;
    std::vector<int> _maskCells;
    std::array<std::unique_ptr<DisplayModel>, 3> _layerModels;
    engine::Mat4 _baseTransform{0};
    engine::MaterialHandle _material;
    engine::TextureHandle _mask;
    engine::Color _tint{0, 0, 0, 0};
    engine::Color _tint2{0, 0, 0, 0};
    engine::Color _fromColor{0, 0, 0, 0};
    engine::Color _toColor{0, 0, 0, 0};
    float _t = 0;
    float _step = 0;
    float _angle = 0;
    engine::Vec4 _paramA{};
    engine::Vec4 _paramB{};
    engine::Vec4 _paramAStep{};
    engine::Vec4 _paramBStep{};
    std::optional<DelayedCallRunner> _repeater;
};

}  // namespace ember
