/*
 * Plays one animation of a loaded model and keeps the meshes that show it. Advance moves
 * currentFrame, GetSubMeshes looks up what that frame draws, and FillMesh copies one sub-mesh into
 * a mesh from GetMesh. A mesh belongs to a place within a frame rather than to one frame, so
 * successive frames can share it.
 */
#include "render/display/display_model_animation.h"

#include <algorithm>

#include "engine/graphics/mesh.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

/// Goes around that many quads, whose corners are stored row by row.
std::span<const int> QuadIndices(std::size_t vertexCount) {
    // The list is kept between calls and grows by one quad at a time: 8 vertices give 1, 3, 2, 0,
    // 5, 7, 6, 4. The returned span points into it, so use it before the next call, which may move
    // the storage.
    static std::vector<int> indices;
    while (indices.size() < vertexCount) {
        const int first = static_cast<int>(indices.size());
        indices.insert(indices.end(), {first + 1, first + 3, first + 2, first});
    }
    return std::span(indices).first(vertexCount);
}

}  // namespace

DisplayModelAnimation::DisplayModelAnimation(std::shared_ptr<const DisplayModelData> data, int index)
    : _data(std::move(data)), _index(index) {}

bool DisplayModelAnimation::Advance(bool loop) {
    // With three frames, the calls from frames 0 and 1 return false, and the call from frame 2
    // returns true. An animation without frames returns true at once.
    if (currentFrame + 1 < GetFrameCount()) {
        ++currentFrame;
        return false;
    }
    if (loop) {
        currentFrame = kStartFrame;
    }
    return true;
}

const DisplayModelFrame& DisplayModelAnimation::GetSubMeshes() const {
    static const DisplayModelFrame nothing;
    // The empty case has to come first, because clamp needs an upper bound that is not below 0.
    return Source().frames.empty() ? nothing : Source().frames[std::clamp(currentFrame, 0, GetFrameCount() - 1)];
}

const engine::MeshHandle& DisplayModelAnimation::GetMesh(std::size_t slot) {
    // Slots are made in order, so asking for slot 2 first also makes 0 and 1. The returned
    // reference lasts until a later call adds a mesh.
    while (_meshes.size() <= slot) {
        // The mesh takes room for the slot's largest frame at once, so that refilling it as the animation plays makes
        // nothing new.
        const std::size_t made = _meshes.size();
        std::size_t most = 0;
        for (const DisplayModelFrame& frame : Source().frames) {
            if (made < frame.size()) {
                most = std::max(most, frame[made].vertexIndices.size());
            }
        }
        engine::MeshHandle mesh = ScreenManager::CreateMesh();
        mesh->vertices.reserve(most);
        mesh->uv.reserve(most);
        if (!_data->colors.empty()) {
            mesh->colors.reserve(most);
        }
        mesh->SetIndices(QuadIndices(most), engine::Topology::Quads);
        mesh->Clear();
        _meshes.push_back(std::move(mesh));
    }
    return _meshes[slot];
}

void DisplayModelAnimation::FillMesh(engine::Mesh& mesh, const DisplayModelSubMesh& subMesh) const {
    mesh.Clear();
    for (const int index : subMesh.vertexIndices) {
        // Each quad gets its own copies of its corners, which is why the index pattern depends on
        // the vertex count alone.
        mesh.vertices.push_back(_data->positions[index]);
        mesh.uv.push_back(_data->uvs[index]);
        if (!_data->colors.empty()) {
            mesh.colors.push_back(_data->colors[index]);
        }
    }
    mesh.SetIndices(QuadIndices(mesh.vertices.size()), engine::Topology::Quads);
}

void DisplayModelAnimation::ReleaseMeshes() {
    for (const engine::MeshHandle& mesh : _meshes) {
        ScreenManager::TrackObject(mesh);
    }
    _meshes.clear();
}

}  // namespace ember
