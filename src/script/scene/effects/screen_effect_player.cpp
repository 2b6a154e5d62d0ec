// The stage's full-screen effect: its life, the phases' shared steps, the mask and camera 1.

#include "script/scene/effects/screen_effect_player.h"

#include "core/util/game_util.h"
#include "engine/graphics/texture.h"
#include "field/models/map_model.h"
#include "render/display/display_model.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/virtual_screen.h"
#include "script/scene/scene_script_player.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr int kMaterialQueue = 5000;
constexpr int kMaskQueue = 8000;
constexpr int kCopyCamera = 1;
/// The template that parts of a copied model take, and the one they take otherwise.
constexpr engine::Shader kCopyTemplate = engine::Shader::MapPart;
constexpr engine::Shader kPlainTemplate = engine::Shader::Part;

}  // namespace

ScreenEffectPlayer::ScreenEffectPlayer(SceneScriptPlayer& scene)
    : _scene(scene), _model(std::make_unique<DisplayModel>()), _sprite(std::make_unique<CharacterSprite>()) {}

ScreenEffectPlayer::~ScreenEffectPlayer() {
    Release();
}

void ScreenEffectPlayer::Initialize() {
    _material = MaterialLibrary::CreateMaterial(engine::Shader::Textured);
    _material->renderQueue = kMaterialQueue;
    MaterialLibrary::ApplyDefaults(_material);
    // RenderModel lays the mask with this transform, from the top left point (0, 0) of the virtual
    // screen.
    _baseTransform = engine::TranslationMatrix(ScreenToWorld(0, 0));
    _model->SetScale(MapModel::kScaleX, MapModel::kScaleY);
    _update = &ScreenEffectPlayer::Idle;
}

void ScreenEffectPlayer::Update() {
    (this->*_update)();
    _model->UpdateAnimation();
}

void ScreenEffectPlayer::Draw() {
    if (_active && _draw != nullptr) {
        (this->*_draw)();
    }
}

void ScreenEffectPlayer::Release() {
    _model->Release();
    _sprite->ReleaseGraphic();
    if (_material) {
        engine::DestroyNow(_material);
        // Emptied handles let Release run again from the destructor.
        _material = {};
    }
    if (_mask) {
        FileUtil::ReleaseTexture(_mask);
        _mask = {};
    }
    for (auto& layer : _layerModels) {
        if (layer) {
            // The layer objects themselves are kept, and StartLayeredModel loads into them again.
            layer->Release();
        }
    }
    _active = false;
    _draw = nullptr;
    _update = &ScreenEffectPlayer::Idle;
}

void ScreenEffectPlayer::Begin(Action firstPhase, Action draw) {
    // The progress and step are not touched here, so each start must set _t and _step first; the
    // dissolves leave that to MakeMask.
    _active = true;
    _update = firstPhase;
    _draw = draw;
}

void ScreenEffectPlayer::NextPhase(Action phase, float t, float step, bool drawOnce) {
    _t = t;
    _step = step;
    _update = phase;
    if (drawOnce) {
        // This draws from within Update, before the model's animation advances, and does nothing
        // if the effect has been stopped.
        Draw();
    }
}

engine::Vec2 ScreenEffectPlayer::SlotPosition() const {
    return _scene.Stage()._slotPositions.at(static_cast<std::size_t>(_slot));
}

engine::Vec2 ScreenEffectPlayer::JitterOffset() const {
    // The first jitter is used whatever _slot holds.
    return _scene.Stage()._modelJitters[0].GetOffset();
}

void ScreenEffectPlayer::Follow() {
    // This is the only place where the phases that call Follow advance, so they must call it once
    // a frame and test _t afterwards.
    _t += _step;
    _model->SetScale(MapModel::kScaleX, MapModel::kScaleY);
    const engine::Vec2 point = SlotPosition() + JitterOffset();
    _model->SetPosition(point.x, point.y);
}

void ScreenEffectPlayer::LoadNamed(DisplayModel& model, const char* name, bool copyTemplate) {
    if (copyTemplate) {
        // The template is a shared default that the load picks up, so it must be set before
        // LoadByName.
        DisplayModel::defaultPartTemplate = kCopyTemplate;
    }
    model.LoadByName(name, true);
    // Put back to the plain template, not to whatever was set before, so that later loads do not
    // take the copy's.
    DisplayModel::defaultPartTemplate = kPlainTemplate;
}

void ScreenEffectPlayer::LoadMapModel(DisplayModel& model, int number, bool copyTemplate) {
    const std::string name = MapModel::FileName(number);
    LoadNamed(model, name.c_str(), copyTemplate);
}

void ScreenEffectPlayer::SetParticipantFrame(int frame) {
    _model->SetFrame(frame);
}

void ScreenEffectPlayer::MakeMask(bool white, Action maskStep) {
    // The material must exist, so Initialize has to come before any dissolve.
    MaterialLibrary::SetBlendMode(_material, BlendMode::Subtractive);
    if (_mask) {
        FileUtil::ReleaseTexture(_mask);
    }
    _mask = engine::Texture::Create(kMaskSize, kMaskSize);
    _mask->Fill(white ? engine::Color32{255, 255, 255, 255} : engine::Color32{0, 0, 0, 0});
    _mask->Apply();
    _maskCells.clear();
    for (int cell = 0; cell < kMaskCells; ++cell) {
        // The list holds the cells still to change, 0 to 63 at the start.
        _maskCells.push_back(cell);
    }
    // A cell every 2 frames makes 64 cells last 128 frames, which matches the step of 1/128 set
    // below. A change to the mask size or to this interval needs a new step.
    _repeater.emplace(2, [this, maskStep] { (this->*maskStep)(); });
    _mask->wrapMode = engine::WrapMode::Repeat;
    MaterialLibrary::SetMainTexture(_material, _mask);
    MaterialLibrary::SetCull(_material, engine::CullMode::Off);
    _material->renderQueue = kMaskQueue;
    _t = 0;
    _step = 1.0F / 128;
}

void ScreenEffectPlayer::StepMask(engine::Color32 color) {
    // Once all the cells are used up, further runs do nothing.
    if (_maskCells.empty() || !_mask) {
        return;
    }
    const int index = GameUtil::RandomRange(0, static_cast<int>(_maskCells.size()));
    const int cell = _maskCells[static_cast<std::size_t>(index)];
    // Cells count along the rows: cell 19 is x 3, y 2, as 19 % 8 is 3 and 19 / 8 is 2.
    _mask->SetPixel(cell % kMaskSize, cell / kMaskSize, color);
    _mask->Apply();
    // Removing the cell keeps it from being drawn by lot twice, so 64 runs cover the whole mask.
    _maskCells.erase(_maskCells.begin() + index);
}

void ScreenEffectPlayer::RevealCell() {
    StepMask({255, 255, 255, 255});
}

void ScreenEffectPlayer::ClearCell() {
    StepMask({0, 0, 0, 0});
}

void ScreenEffectPlayer::SetModelAlpha(float alpha) {
    // A model without animations is left alone before its current material is asked for.
    if (_model->GetAnimationCount() == 0) {
        return;
    }
    if (const engine::MaterialHandle material = _model->GetCurrentMaterial()) {
        material->color.a = alpha;
    }
}

void ScreenEffectPlayer::RenderModel(bool masked) {
    ScreenManager::BeginCamera(kCopyCamera);
    _model->Draw();
    // The mask goes into the same camera picture after the model, so the draws that read this
    // camera's texture get the two already combined.
    if (masked && _material) {
        ScreenManager::DrawMaterialRegion(_material, _baseTransform, 0, 0, 512, 512, DrawFlags::kNone);
    }
    ScreenManager::RenderCamera(kCopyCamera);
}

}  // namespace ember
