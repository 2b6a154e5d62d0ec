// Models of the battle stage, by number.

#include "field/models/map_model.h"

#include <array>

#include <fmt/format.h>

#include "engine/graphics/material.h"
#include "render/materials/material_library.h"

namespace ember {
namespace {

/// The named points of an enemy, in the order of the anchor kinds after the shadow.
constexpr std::array<std::string_view, MapModel::kPointCount> kPointNames{"shadow", "feet",  "centre",
                                                                          "head",   "front", "mouth"};
constexpr int kCentrePoint = 2;
/// The motions that fade a model away, and how long they take.
constexpr int kFadeMotion = 8;
constexpr int kFadeMotionAlt = 10;
constexpr int kFadeFrames = 32;
/// Runs at two thirds of the frame rate and hides the model at its end.
constexpr int kSlowFadeMotion = 9;
constexpr int kTintTemplate = 28;
constexpr int kWhitenTemplate = 39;
constexpr int kWhitenAltTemplate = 40;

engine::MaterialHandle ReplacementMaterial(int templateNumber) {
    return MaterialLibrary::CreateMaterial(engine::ShaderFromTemplate(templateNumber));
}

}  // namespace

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

MapModel::~MapModel() {
    Release();
}

bool MapModel::Load(int number) {
    Release();
    const int remapped = RemapNumber(number);
    _modelNumber = remapped;
    if (!LoadByName(FileName(number), true)) {
        return false;
    }
    _drawMode = DrawMode::Normal;
    SetScale(kScaleX, kScaleY);
    SetPosition(0, 0);
    _materialA = ReplacementMaterial(kWhitenTemplate);
    _materialB = ReplacementMaterial(kWhitenAltTemplate);
    _materialC = ReplacementMaterial(kWhitenAltTemplate);
    _materialD = ReplacementMaterial(kTintTemplate);
    SetRenderQueue(kRenderQueue);
    return true;
}

void MapModel::Release() {
    for (engine::MaterialHandle* material : {&_materialB, &_materialC, &_materialA, &_materialD}) {
        engine::DestroyNow(*material);
        *material = {};
    }
    DisplayModel::Release();
}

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

void MapModel::Draw() {
    if (!IsVisible()) {
        return;
    }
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
    if (_motion == kSlowFadeMotion) {
        const int frame = _motionCounter * 2 / 3;
        SetAlpha(1.0F - static_cast<float>(frame) / static_cast<float>(_motionLength));
        if (frame >= _motionLength) {
            _motionCounter = 0;
            _motion = 0;
            SetVisible(false);
            return;
        }
    }
    DisplayModel::Draw();
}

void MapModel::RequestLoad(int number, int motion) {
    _pendingNumber = number;
    _pendingMotion = motion;
}

void MapModel::SetPositionOffset(int x, int y) {
    SetPosition(static_cast<float>(x + _offset.x), static_cast<float>(y + _offset.y));
}

std::optional<engine::Vec2> MapModel::GetAnchor(int kind) const {
    if (kind < 0 || kind >= kPointCount - 1) {
        return std::nullopt;
    }
    const DisplayModelKey* key = FindTrackKey(kPointNames[static_cast<std::size_t>(kind + 1)]);
    if (key == nullptr && kind + 1 >= 4) {
        key = FindTrackKey(kPointNames[kCentrePoint]);
    }
    if (key == nullptr) {
        return std::nullopt;
    }
    // Tracks keep y upwards.
    return engine::Vec2{key->position.x, key->position.y};
}

void MapModel::PlayMotion(int motion) {
    SetAlpha(1);
    SetTint(1, 1, 1, 1);
    if (motion > 0) {
        _motionCounter = 0;
        _motionLength = kFadeFrames;
    }
    _motion = motion;
    SetVisible(true);
}

void MapModel::StopMotion() {
    _motion = 0;
}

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
            SetAlpha(1.0F - static_cast<float>(_motionCounter) / static_cast<float>(_motionLength));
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
        if (_pendingDone) {
            PlayAnimation(0);
            _pendingDone = false;
        }
        return;
    }
    const engine::Vec2 position = GetPosition();
    Load(_pendingNumber);
    SetPosition(position.x, position.y);
    PlayAnimation(_pendingMotion);
    _pendingNumber = kNoLoad;
    _pendingMotion = kNoLoad;
    _pendingDone = true;
}

}  // namespace ember
