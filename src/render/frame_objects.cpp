#include "render/frame_objects.h"

#include <algorithm>
#include <utility>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"

namespace ember {
namespace {

template <typename T>
void DestroyAll(std::vector<engine::Handle<T>>& objects) {
    for (const engine::Handle<T>& object : objects) {
        engine::DestroyNow(object);
    }
    objects.clear();
}

/// Takes the last spare, or nothing when none is left.
template <typename T>
engine::Handle<T> TakeSpare(std::vector<engine::Handle<T>>& spares) {
    if (spares.empty()) {
        return nullptr;
    }
    engine::Handle<T> spare = std::move(spares.back());
    spares.pop_back();
    return spare;
}

}  // namespace

FrameObjects::~FrameObjects() {
    Release();
}

engine::MeshHandle FrameObjects::TakeMesh() {
    engine::MeshHandle mesh = TakeSpare(_spareMeshes);
    if (!mesh) {
        mesh = engine::Mesh::Create();
    }
    _current.meshes.push_back(mesh);
    return mesh;
}

engine::MaterialHandle FrameObjects::TakeCopy(const engine::Material& source) {
    engine::MaterialHandle material = TakeSpare(_spareMaterials);
    if (material) {
        material->SetShader(source.GetShader());
        static_cast<engine::MaterialProperties&>(*material) = source;
        // Only a different name is copied, since a long one would need memory.
        if (material->GetName() != source.GetName()) {
            material->SetName(source.GetName());
        }
    } else {
        material = source.Clone();
    }
    _current.materials.push_back(material);
    return material;
}

void FrameObjects::Track(const engine::ObjectHandle& object) {
    _current.others.push_back(object);
}

void FrameObjects::EndFrame() {
    DestroyAll(_spareMeshes);
    DestroyAll(_spareMaterials);
    // The arrays are swapped rather than moved, so that each keeps its room for the frames to come.
    std::swap(_current, _previous);
    Generation& done = _current;
    DestroyAll(done.others);
    // The next frame is likely to draw what this one drew: no more are kept for it.
    KeepAsSpares(done.meshes, _previous.meshes.size(), _spareMeshes, [](engine::Mesh& mesh) { mesh.Clear(); });
    // A spare holds no texture, which may otherwise have ended with its last handle.
    KeepAsSpares(done.materials, _previous.materials.size(), _spareMaterials,
                 [](engine::MaterialProperties& material) { material = {}; });
}

template <typename T, typename Empty>
void FrameObjects::KeepAsSpares(std::vector<engine::Handle<T>>& done, std::size_t most,
                                std::vector<engine::Handle<T>>& spares, Empty empty) {
    // Whoever destroyed one of them meant it to end.
    std::erase_if(done, [](const engine::Handle<T>& object) { return !object; });
    for (std::size_t index = most; index < done.size(); ++index) {
        engine::DestroyNow(done[index]);
    }
    done.resize(std::min(done.size(), most));
    for (const engine::Handle<T>& object : done) {
        empty(*object);
    }
    // Spares are taken from the back: reversed, each draw of a frame like the one before gets what the same draw had,
    // whose arrays already have the room it needs.
    std::ranges::reverse(done);
    std::swap(spares, done);
}

void FrameObjects::Release() {
    for (Generation* generation : {&_current, &_previous}) {
        DestroyAll(generation->meshes);
        DestroyAll(generation->materials);
        DestroyAll(generation->others);
    }
    DestroyAll(_spareMeshes);
    DestroyAll(_spareMaterials);
}

}  // namespace ember
