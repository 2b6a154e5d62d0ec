// Models of the battle stage, by number.

#include "field/models/map_model.h"

#include <array>

#include <fmt/format.h>

#include "engine/graphics/material.h"
#include "field/models/map_model_points.h"
#include "render/materials/material_library.h"
#include "render/sprite_2d.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using map_model_points::kNames;
/// The motions that fade a model away, and how long they take.
constexpr int kFadeMotion = 8;
constexpr int kFadeMotionAlt = 10;
/// Runs at two thirds of the frame rate and hides the model at its end.
constexpr int kSlowFadeMotion = 9;
constexpr int kTintTemplate = 28;
constexpr int kWhitenTemplate = 39;
constexpr int kWhitenAltTemplate = 40;
/// The models whose map parts take their switch.
constexpr std::array kSwitchedModels{42, 88, 96, 105, 144, 240};
/// The models whose additive and translucent parts keep out of the depth.
constexpr int kAutoDepthModelA = 275;
constexpr int kAutoDepthModelB = 276;
constexpr float kStartDepth = 100;

// Each call makes a material of its own, so a tint or value set on one model does not reach the
// others. The caller keeps it, and Release destroys it.
engine::MaterialHandle ReplacementMaterial(int templateNumber) {
    return MaterialLibrary::CreateMaterial(engine::ShaderFromTemplate(templateNumber));
}

}  // namespace

// Not to be applied twice: 323 becomes 324, and 324 would become 325. The later cases all lie
// below 323, so a number moved by the first test meets none of them. Others: 271 gives 266, 313
// gives 311, 320 gives 315.
int MapModel::RemapNumber(int number) {
    if (number > 322) {
        number += 1;
    }
    if (number == 258) {
        return 257;
    }
    if (number >= 271 && number <= 274) {
        return number - 5;
    }
    if (number >= 312 && number <= 314) {
        return 311;
    }
    if (number == 320) {
        return 315;
    }
    return number;
}

std::string MapModel::FileName(int number) {
    return fmt::format("models/enemies/{}.mdl", RemapNumber(number));
}

// The base destructor can no longer reach this class's override, so the shadow and the materials
// have to be released here.
MapModel::~MapModel() {
    Release();
}

void MapModel::CreateShared() {
    _sharedModel = std::make_unique<DisplayModel>();
    _sharedModel->LoadByName(kSharedModelName, true);
    _sharedOverlayTexture = FileUtil::LoadTexture(kOverlayTextureName);
}

// Model and texture are tested separately and emptied, so a second call does nothing. The next
// Load creates both again, because it looks for the missing model.
void MapModel::ReleaseShared() {
    if (_sharedModel) {
        _sharedModel->Release();
        _sharedModel.reset();
    }
    if (_sharedOverlayTexture) {
        FileUtil::ReleaseTexture(_sharedOverlayTexture);
        _sharedOverlayTexture = {};
    }
}

bool MapModel::Load(int number) {
    if (!_sharedModel) {
        CreateShared();
    }
    // Drops the shadow and materials of the model before, which would otherwise be overwritten
    // below without being destroyed.
    Release();
    const int remapped = RemapNumber(number);
    if (std::ranges::find(kSwitchedModels, remapped) != kSwitchedModels.end()) {
        DisplayModel::mapPartSwitch = true;
    }
    // This default is shared by all display models, so it holds only for the one load and is put
    // back before the result is tested; a failed load must not leave it for the next model.
    DisplayModel::defaultPartTemplate = engine::Shader::MapPart;
    _modelNumber = remapped;
    // Takes the raw number, since FileName remaps it itself. _modelNumber holds the remapped one,
    // so above 322 it must not be fed back into Load.
    const bool loaded = LoadByName(FileName(number), true);
    DisplayModel::defaultPartTemplate = engine::Shader::Part;
    if (!loaded) {
        return false;
    }
    _drawMode = DrawMode::Normal;
    SetScale(kScaleX, kScaleY);
    SetPosition(0, 0, kStartDepth);
    // Only a model with a track for point 0 gets a shadow; the other methods take an empty
    // _overlay as having none.
    if (FindTrackKey(kNames[0]) != nullptr && _sharedOverlayTexture) {
        _overlay = std::make_unique<Sprite2D>();
        _overlay->SetTexture(_sharedOverlayTexture);
    }
    _materialA = ReplacementMaterial(kWhitenTemplate);
    _materialB = ReplacementMaterial(kWhitenAltTemplate);
    _materialC = ReplacementMaterial(kWhitenAltTemplate);
    _materialD = ReplacementMaterial(kTintTemplate);
    SetRenderQueue(kRenderQueue);
    return true;
}

void MapModel::Release() {
    if (_overlay) {
        _overlay->Release();
        _overlay.reset();
    }
    // The first Load comes through here before any material exists, so empty handles are passed
    // too. Emptying them afterwards lets the setters see that there is nothing to write to.
    for (engine::MaterialHandle* material : {&_materialB, &_materialC, &_materialA, &_materialD}) {
        engine::DestroyNow(*material);
        *material = {};
    }
    DisplayModel::Release();
}

// The choice is made at this call: set the tint first, then ask for Normal. After SetTint255(255,
// 128, 255) green is about 0.5, so the mode becomes Tinted. Alpha plays no part, and the colour is
// handed back without being used.
engine::Color MapModel::SetDrawMode(DrawMode mode, engine::Color colour) {
    _drawMode = mode;
    if (mode == DrawMode::Normal && _materialD) {
        const engine::Color& tint = _materialD->color;
        if (tint.r != 1 || tint.g != 1 || tint.b != 1) {
            _drawMode = DrawMode::Tinted;
        }
    }
    return colour;
}

void MapModel::SetMaterialValue(float value) {
    if (_materialA) {
        _materialA->value = value;
    }
}

// The tint lives in the material that Load creates, so one set before a load, or before a reload,
// is not carried over.
void MapModel::SetTint(float red, float green, float blue, float alpha) {
    if (_materialD) {
        _materialD->color = {red, green, blue, alpha};
    }
}

void MapModel::SetTint255(int red, int green, int blue) {
    constexpr float kFull = 255;
    SetTint(static_cast<float>(red) / kFull, static_cast<float>(green) / kFull, static_cast<float>(blue) / kFull, 1);
}

engine::Color MapModel::GetTint() const {
    return _materialD ? _materialD->color : engine::kWhite;
}

void MapModel::SetAlpha(float alpha) {
    if (_overlay) {
        _overlay->SetColorAlpha(alpha);
    }
}

void MapModel::SetPartsValue(float value) {
    if (_modelNumber == kAutoDepthModelA || _modelNumber == kAutoDepthModelB) {
        SetOpacityAutoDepth(value);
    } else {
        SetOpacity(value);
    }
}

void MapModel::DrawOverlay() {
    const DisplayModelKey* shadow = FindTrackKey(kNames[0]);
    if (!_overlay || shadow == nullptr) {
        return;
    }
    const engine::Vec3 scale = GetScale();
    // Tracks count y upwards, hence the minus: a key at y 10 with a scale of 1.95 shifts the
    // shadow by -19.5. Half the scaled size is taken off below to centre it on that point.
    const engine::Vec2 place =
        GetPosition() + engine::Vec2{shadow->position.x * scale.x, -shadow->position.y * scale.y};
    const engine::Vec2 size = _overlay->GetSize() * engine::Vec2{scale.x * shadow->scale.x, scale.y * shadow->scale.y};
    _overlay->SetScaleXY(scale.x * shadow->scale.x, scale.y * shadow->scale.y);
    _overlay->SetRenderQueue(GetRenderQueue() - 1);
    _overlay->Draw(place.x - size.x / 2, place.y - size.y / 2);
}

void MapModel::DrawInMotionColour(int frame) {
    if (!_sharedModel || _sharedModel->GetAnimationCount() == 0) {
        DisplayModel::Draw();
        return;
    }
    // The motion model is shared by all map models, so the frame is set right before its colour is
    // read. Without motions or a material the model is drawn plainly.
    _sharedModel->SetFrame(frame);
    const engine::MaterialHandle material = _sharedModel->GetCurrentMaterial();
    if (!material) {
        DisplayModel::Draw();
        return;
    }
    material->color = _sharedModel->GetCurrentVertexColor();
    DrawWithMaterial(material);
}

// The shadow is drawn in every mode. A replacement material goes before a motion: only in Normal
// mode is the motion's colour used.
void MapModel::Draw() {
    if (!IsVisible()) {
        return;
    }
    DrawOverlay();
    switch (_drawMode) {
        case DrawMode::MaterialA:
            DrawWithMaterial(_materialA);
            return;
        case DrawMode::MaterialB:
            DrawWithMaterial(_materialB);
            return;
        case DrawMode::Tinted:
            DrawWithMaterial(_materialD);
            return;
        case DrawMode::Normal:
            break;
    }
    if (_motion == 0) {
        DisplayModel::Draw();
        return;
    }
    int frame = _motionCounter;
    if (_motion == kSlowFadeMotion) {
        // With a length of 60 the counter has to reach 90 before the frame is 60. This motion ends
        // here and not in Update, which only counts for it. The max keeps a length of 0 from
        // dividing by zero.
        frame = _motionCounter * 2 / 3;
        SetAlpha(1.0F - static_cast<float>(frame) / static_cast<float>(std::max(_motionLength, 1)));
        if (frame >= _motionLength) {
            _motionCounter = 0;
            _motion = 0;
            SetVisible(false);
            return;
        }
    }
    DrawInMotionColour(frame);
}

// Only noted here; Update loads it, and a second request before then replaces the first. The
// motion is an animation of the new model itself, not one of the shared motions that PlayMotion
// takes.
void MapModel::RequestLoad(int number, int motion) {
    _pendingNumber = number;
    _pendingMotion = motion;
}

// The offset is added at the time of the call, so a later SetOffset shows only after the position
// is set again.
void MapModel::SetPositionOffset(int x, int y) {
    SetPosition(static_cast<float>(x + _offset.x), static_cast<float>(y + _offset.y));
}

std::optional<engine::Vec2> MapModel::GetAnchor(int kind) const {
    if (kind < 0 || kind >= kPointCount - 1) {
        return std::nullopt;
    }
    const DisplayModelKey* key = FindTrackKey(kNames[static_cast<std::size_t>(kind + 1)]);
    // Only kinds 3 and 4 fall back to the centre; a missing point of kinds 0 to 2 gives nothing.
    // The result has neither the model's scale nor its position applied, unlike the place of the
    // shadow.
    if (key == nullptr && kind + 1 >= 4) {
        key = FindTrackKey(kNames[map_model_points::kCentre]);
    }
    if (key == nullptr) {
        return std::nullopt;
    }
    // Tracks keep y upwards.
    return engine::Vec2{key->position.x, key->position.y};
}

// Makes the model visible again after a fade has hidden it, and clears the tint. Motion 0 selects
// no animation and leaves the counter as it is.
void MapModel::PlayMotion(int motion) {
    SetTint(1, 1, 1, 1);
    if (motion > 0) {
        if (_sharedModel) {
            _sharedModel->SetAnimation(motion - 1);
            _motionLength = _sharedModel->GetEndFrame();
        }
        _motionCounter = 0;
    }
    _motion = motion;
    SetVisible(true);
}

void MapModel::StopMotion() {
    _motion = 0;
}

// While the model's own animation runs, the motion is counted on; once it has ended, a requested
// load is carried out instead.
void MapModel::Update() {
    UpdateAnimation();
    if (!HasAnimationEnded()) {
        if (_motion == 0) {
            return;
        }
        ++_motionCounter;
        if (_motion == kSlowFadeMotion) {
            return;
        }
        if (_motion == kFadeMotion || _motion == kFadeMotionAlt) {
            // With a length of 20, the counter at 5 gives the shadow an alpha of 0.75; at 20 the
            // motion ends and the model is hidden. Other motions start over at 0.
            SetAlpha(1.0F - static_cast<float>(_motionCounter) / static_cast<float>(std::max(_motionLength, 1)));
            if (_motionCounter >= _motionLength) {
                _motionCounter = 0;
                _motion = 0;
                SetVisible(false);
            }
        } else if (_motionCounter >= _motionLength) {
            _motionCounter = 0;
        }
        return;
    }
    if (_pendingNumber == kNoLoad) {
        // The first animation of a reloaded model has ended: go over to animation 0, once.
        if (_pendingDone) {
            PlayAnimation(0);
            _pendingDone = false;
        }
        return;
    }
    // Load puts the model at 0, 0 and in the normal queue, so the place is saved before it and the
    // queue set after it.
    const engine::Vec2 position = GetPosition();
    Load(_pendingNumber);
    SetPosition(position.x, position.y);
    SetRenderQueue(kReloadedQueue);
    PlayAnimation(_pendingMotion);
    _pendingNumber = kNoLoad;
    _pendingMotion = kNoLoad;
    _pendingDone = true;
}

}  // namespace ember
