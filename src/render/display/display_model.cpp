// A display model's placement, its animation and its drawing.

#include "render/display/display_model.h"

#include <algorithm>

#include <glm/common.hpp>

#include "core/util/checked.h"
#include "engine/graphics/mesh.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using engine::MaterialHandle;

/// Each sub-mesh lies this much nearer than the one before, which keeps their order inside one render queue.
constexpr float kDepthStep = 0.001f;

bool BlendsNormally(const DisplayModelPart& part) {
    return part.blendKind == model_file::BlendKind::Normal;
}

}  // namespace

void DisplayModel::SetPosition(float x, float y) {
    SetPosition(x, y, _position.z);
}

void DisplayModel::SetPosition(float x, float y, float z) {
    SetWorldPosition(ScreenToWorld(x, y, z));
}

void DisplayModel::SetWorldPosition(engine::Vec3 position) {
    _position = position;
    _transformDirty = true;
}

void DisplayModel::SetScaleVector(engine::Vec3 scale) {
    _scale = scale;
    _transformDirty = true;
}

void DisplayModel::SetRotation(float angle) {
    _angle = angle;
    _transformDirty = true;
}

DisplayModelAnimation& DisplayModel::CurrentAnimation() {
    return At(_animations, _currentAnimation);
}

const DisplayModelAnimation& DisplayModel::CurrentAnimation() const {
    return At(_animations, _currentAnimation);
}

void DisplayModel::UpdateAnimation() {
    // While paused, the ended flag keeps its last value.
    if (_animations.empty() || _paused) {
        return;
    }
    _animationDone = CurrentAnimation().Advance(_loop);
    // The queued animation takes over in the same update that ended the old one and shows its
    // start frame without advancing. The ended flag stays true until the next update. A request
    // with an unknown number is dropped without effect.
    if (_animationDone && !_animationRequests.empty()) {
        SetAnimation(_animationRequests.front());
        _animationRequests.pop_front();
    }
}

void DisplayModel::SetAnimation(int number) {
    if (HasIndex(_animations, number)) {
        _currentAnimation = number;
        SetFrame(DisplayModelAnimation::kStartFrame);
    }
}

int DisplayModel::PlayAnimation(int number) {
    // The inner maximum keeps the upper limit from falling below the lower one when there are no
    // animations. With three of them, 7 becomes 2 and -1 becomes 0.
    _currentAnimation = std::clamp(number, 0, std::max(GetAnimationCount() - 1, 0));
    // One before the start, because the next update advances before anything is drawn.
    SetFrame(DisplayModelAnimation::kStartFrame - 1);
    return _currentAnimation;
}

void DisplayModel::PlayAnimationFrom(int number, bool loop) {
    PlayAnimation(number);
    _loop = loop;
    // Overrides the frame before the start that the call above has set.
    SetFrame(DisplayModelAnimation::kStartFrame);
}

void DisplayModel::SwitchAnimation(int number, bool loop) {
    // Must be read before the switch: each animation has its own frame counter, and the call below
    // rewinds the new one's.
    const int frame = GetFrame();
    PlayAnimationFrom(number, loop);
    SetFrame(frame);
}

std::optional<int> DisplayModel::FindAnimation(std::string_view text) const {
    for (int number = 0; number < GetAnimationCount(); ++number) {
        // Matches any part of the name, so the order of the animations decides between several
        // matches, and an empty text finds the first.
        if (_animations[number].GetName().find(text) != std::string::npos) {
            return number;
        }
    }
    return std::nullopt;
}

void DisplayModel::SetAnimationByName(std::string_view text) {
    if (const std::optional<int> number = FindAnimation(text)) {
        SetAnimation(*number);
    }
}

void DisplayModel::PlayAnimationByName(std::string_view text) {
    if (const std::optional<int> number = FindAnimation(text)) {
        PlayAnimation(*number);
    }
}

int DisplayModel::GetFrame() const {
    return _animations.empty() ? 0 : CurrentAnimation().currentFrame;
}

int DisplayModel::GetEndFrame() const {
    return _animations.empty() ? 0 : CurrentAnimation().GetFrameCount();
}

void DisplayModel::SetFrame(int frame) {
    if (!_animations.empty()) {
        CurrentAnimation().currentFrame = frame;
    }
}

const DisplayModelFrame& DisplayModel::CurrentSubMeshes() const {
    // Static, so that the returned reference stays valid after the call.
    static const DisplayModelFrame nothing;
    return _animations.empty() ? nothing : CurrentAnimation().GetSubMeshes();
}

const engine::Mat4& DisplayModel::ModelMatrix() {
    // The matrix is rebuilt only when a setter has raised the flag. Code that changes position,
    // scale or angle in another way must raise it too, or the old placement stays in use.
    if (_transformDirty) {
        _modelMatrix = engine::TrsMatrix(_position, engine::EulerRotation({0, 0, _angle}), _scale);
        _transformDirty = false;
    }
    return _modelMatrix;
}

void DisplayModel::Draw() {
    // A draw skipped here does not compute the bounds either; they wait for the first one that
    // goes through.
    if (_alpha == 0 || _animations.empty() || !_visible) {
        return;
    }
    // A copy, because drawing shifts its depth with each sub-mesh and the cached matrix must not
    // gather those shifts.
    engine::Mat4 matrix = ModelMatrix();
    if (_mirrorMode != MirrorMode::kNone) {
        // A mode that yields no matrix keeps the one used last.
        _mirrorMatrix = MirrorMode::Matrix(_mirrorMode, _bounds.Center()).value_or(_mirrorMatrix);
        matrix *= _mirrorMatrix;
    }
    const DisplayModelFrame& frame = CurrentSubMeshes();
    // The slot also selects the mesh, so it counts hidden parts too, though these take no step in
    // depth.
    for (std::size_t slot = 0; slot < frame.size(); ++slot) {
        if (const int part = frame[slot].partIndex; !_parts[part].IsHidden()) {
            DrawSubMesh(frame[slot], CurrentAnimation().GetMesh(slot), _materials[part], matrix);
        }
    }
    if (!_boundsComputed) {
        ComputeBounds();
    }
}

void DisplayModel::ComputeBounds() {
    // Starting both corners at zero is what brings the origin into the box. Vertices from x = 10
    // to 50 give 0 to 50, and at scale 2 a width of 100.
    engine::Vec2 least{};
    engine::Vec2 most{};
    for (const DisplayModelSubMesh& subMesh : CurrentSubMeshes()) {
        if (_parts[subMesh.partIndex].IsHidden()) {
            continue;
        }
        for (const int index : subMesh.vertexIndices) {
            least = glm::min(least, engine::Vec2(_data->positions[index]));
            most = glm::max(most, engine::Vec2(_data->positions[index]));
        }
    }
    _bounds = {least.x * _scale.x, least.y * _scale.y, (most.x - least.x) * _scale.x, (most.y - least.y) * _scale.y};
    _boundsComputed = true;
}

void DisplayModel::DrawWithMaterial(const MaterialHandle& replacement, bool copies) {
    if (copies) {
        DrawWithMaterialCopies(replacement);
        return;
    }
    engine::Mat4 matrix = ModelMatrix();
    for (const DisplayModelSubMesh& subMesh : CurrentSubMeshes()) {
        const MaterialHandle& own = _materials[subMesh.partIndex];
        MaterialHandle material = own;
        if (BlendsNormally(_parts[subMesh.partIndex])) {
            // A material is read when the frame is rendered, so one that serves several textures must be copied.
            material = ScreenManager::CloneMaterial(replacement);
            material->mainTexture = own->mainTexture;
        }
        // Each sub-mesh gets a new tracked mesh here, whereas the variant with copies fills the
        // animation's own meshes.
        DrawSubMesh(subMesh, ScreenManager::CreateTrackedMesh(), material, matrix);
    }
}

void DisplayModel::DrawWithMaterialCopies(const MaterialHandle& replacement) {
    engine::Mat4 matrix = ModelMatrix();
    const DisplayModelFrame& frame = CurrentSubMeshes();
    for (std::size_t slot = 0; slot < frame.size(); ++slot) {
        const MaterialHandle& own = _materials[frame[slot].partIndex];
        const bool replaced = BlendsNormally(_parts[frame[slot].partIndex]);
        // Even a part that keeps its look is given a clone, since the alpha written below would
        // otherwise stay in the model's own material.
        const MaterialHandle material = ScreenManager::CloneMaterial(replaced ? replacement : own);
        material->mainTexture = own->mainTexture;
        material->color.a = replacement->color.a;
        DrawSubMesh(frame[slot], CurrentAnimation().GetMesh(slot), material, matrix);
    }
}

void DisplayModel::DrawSubMesh(const DisplayModelSubMesh& subMesh, const engine::MeshHandle& mesh,
                               const MaterialHandle& material, engine::Mat4& matrix) {
    // This writes to the material passed in, which for a part drawn with its own look is the
    // model's.
    material->renderQueue = _renderQueue;
    CurrentAnimation().FillMesh(*mesh, subMesh);
    ScreenManager::DrawMesh(mesh, matrix, material);
    // Changes the caller's matrix on purpose, so that the next sub-mesh lies nearer: from z = 0,
    // the first three are drawn at 0, -0.001 and -0.002.
    matrix[3].z -= kDepthStep;
}

}  // namespace ember
