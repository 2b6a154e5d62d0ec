/*
 * Holds the materials of a renderer and swaps shared ones for copies at the first read through
 * GetMaterial or GetMaterials.
 */
#include "engine/scene/mesh_renderer.h"

#include "engine/graphics/material.h"

namespace engine {

MaterialHandle MeshRenderer::GetMaterial() {
    return GetMaterials().empty() ? nullptr : _materials.front();
}

const std::vector<MaterialHandle>& MeshRenderer::GetMaterials() {
    // The flag flips on the first call, so later calls return the same copies. A material listed
    // in two slots becomes two separate copies.
    if (!std::exchange(_ownsMaterials, true)) {
        for (MaterialHandle& material : _materials) {
            material = material ? material->Clone() : nullptr;
        }
    }
    return _materials;
}

void MeshRenderer::SetMaterial(const MaterialHandle& material) {
    _materials = {material};
    _ownsMaterials = true;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialHandle> materials) {
    _materials = std::move(materials);
    _ownsMaterials = false;
}

void MeshRenderer::Dispose() {
    mesh = nullptr;
    _materials.clear();
    Component::Dispose();
}

}  // namespace engine
