// A display model's materials, part groups and tracks.

#include <algorithm>

#include "core/util/checked.h"
#include "render/display/display_model.h"
#include "render/materials/material_library.h"

namespace ember {

using engine::MaterialHandle;

void DisplayModelPartHandle::SetHidden(bool hidden) const {
    model->SetGroupVisible(*this, !hidden);
}

float DisplayModelPartHandle::GetAlpha() const {
    return model->GetGroupAlpha(*this);
}

// This alpha is separate from the alpha in the material's colour, which SetGroupAlpha sets;
// changing one leaves the other as it was.
void DisplayModel::SetAlpha(float alpha) {
    _alpha = alpha;
    for (const MaterialHandle& material : _materials) {
        material->alpha = alpha;
    }
}

void DisplayModel::SetOpacity(float opacity) {
    for (const MaterialHandle& material : _materials) {
        MaterialLibrary::SetOpacity(material, opacity);
        MaterialLibrary::SetZWrite(material, true);
    }
}

void DisplayModel::SetOpacityAutoDepth(float opacity) {
    for (const MaterialHandle& material : _materials) {
        // Judged before SetOpacity runs, so the new opacity cannot sway the answer. Additive and
        // subtractive parts have One as their destination factor and so do not write depth, nor do
        // parts whose colour is translucent.
        const bool solid = material->state.destinationBlend != engine::BlendFactor::One && material->color.a == 1;
        MaterialLibrary::SetOpacity(material, opacity);
        MaterialLibrary::SetZWrite(material, solid);
    }
}

void DisplayModel::SetZTest(engine::DepthTest test) {
    for (const MaterialHandle& material : _materials) {
        MaterialLibrary::SetZTest(material, test);
    }
}

// The model takes the new material over and destroys it in ReleaseGeometry; the one it replaces is
// not destroyed here.
void DisplayModel::SetMaterial(int partIndex, const MaterialHandle& material) {
    At(_materials, partIndex) = material;
}

// Gives the first handle of that name, or null, as in a model without strings. The pointer lasts
// until the model is loaded anew or released.
const DisplayModelPartHandle* DisplayModel::FindPartHandle(std::string_view name) const {
    const auto found = std::ranges::find(_partHandles, name, &DisplayModelPartHandle::name);
    return found == _partHandles.end() ? nullptr : &*found;
}

void DisplayModel::SetGroupColor(const DisplayModelPartHandle& group, float red, float green, float blue) {
    for (std::size_t part = 0; part < _parts.size(); ++part) {
        if (_parts[part].groupId == group.groupId) {
            // The alpha is carried over, so a fade set by SetGroupAlpha survives a change of
            // colour.
            _materials[part]->color = {red, green, blue, _materials[part]->color.a};
        }
    }
}

void DisplayModel::SetGroupAlpha(const DisplayModelPartHandle& group, float alpha) {
    for (std::size_t part = 0; part < _parts.size(); ++part) {
        if (_parts[part].groupId == group.groupId) {
            _materials[part]->color.a = alpha;
        }
    }
}

// Answers for the first part of the group, and gives 0 when no part belongs to it.
float DisplayModel::GetGroupAlpha(const DisplayModelPartHandle& group) const {
    const auto found = std::ranges::find(_parts, group.groupId, &DisplayModelPart::groupId);
    return found == _parts.end() ? 0 : _materials[found - _parts.begin()]->color.a;
}

void DisplayModel::SetGroupVisible(const DisplayModelPartHandle& group, bool visible) {
    for (DisplayModelPart& part : _parts) {
        if (part.groupId == group.groupId) {
            // Touches the lowest bit alone: flags of 0x101 become 0x100 when shown, and the
            // texture choices above it stay.
            part.flags = visible ? part.flags & ~model_file::kPartHidden : part.flags | model_file::kPartHidden;
        }
    }
}

// Measures the first quad that the group draws in the first frame of the first animation, whatever
// is playing now. Further quads do not widen the result, and a group that draws nothing there
// gives an empty rectangle.
engine::Rect DisplayModel::GetGroupRect(const DisplayModelPartHandle& group) const {
    // The animations are tested first because _data is null once the geometry has been released.
    if (_animations.empty() || _data->animations.front().frames.empty()) {
        return {};
    }
    for (const DisplayModelSubMesh& subMesh : _data->animations.front().frames.front()) {
        if (_parts[subMesh.partIndex].groupId == group.groupId && !subMesh.vertexIndices.empty()) {
            const engine::Vec2 topLeft = WorldToScreen(_data->positions[subMesh.vertexIndices[0]]);
            // Corner 0 is the top left and corner 3 the bottom right, so these two span the quad.
            const engine::Vec2 bottomRight =
                WorldToScreen(_data->positions[subMesh.vertexIndices[model_file::kQuadCorners - 1]]);
            return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
        }
    }
    return {};
}

// Changes the materials only. _textures keeps the original, so unloading still lets go of that one
// and not of the replacement.
void DisplayModel::ReplaceTexture(int textureIndex, const engine::TextureHandle& texture) {
    for (std::size_t part = 0; part < _parts.size(); ++part) {
        if (_parts[part].textureIndex == textureIndex) {
            _materials[part]->mainTexture = texture;
        }
    }
}

// Looks in the current animation and gives the track's first key, whatever the current frame. The
// key belongs to the loaded data, so do not keep the pointer past a release.
const DisplayModelKey* DisplayModel::FindTrackKey(std::string_view name) const {
    if (_animations.empty()) {
        return nullptr;
    }
    const std::vector<DisplayModelTrack>& tracks = CurrentAnimation().GetTracks();
    const auto track = std::ranges::find(tracks, name, &DisplayModelTrack::name);
    return track == tracks.end() || track->keys.empty() ? nullptr : &track->keys.front();
}

MaterialHandle DisplayModel::MaterialOfSubMesh(std::size_t slot) const {
    const DisplayModelFrame& frame = CurrentSubMeshes();
    // A slot beyond the current frame gives null, since frames may differ in their number of
    // sub-meshes.
    return slot < frame.size() ? _materials[frame[slot].partIndex] : nullptr;
}

// Takes the first corner of the first sub-mesh to stand for the whole frame, and white when there
// is none or the model has no vertex colours.
engine::Color DisplayModel::GetCurrentVertexColor() const {
    const DisplayModelFrame& frame = CurrentSubMeshes();
    if (frame.empty() || frame.front().vertexIndices.empty() || _data->colors.empty()) {
        return engine::kWhite;
    }
    return engine::ToColor(_data->colors[frame.front().vertexIndices.front()]);
}

}  // namespace ember
