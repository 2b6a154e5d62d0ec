#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// Draws a mesh at its object every frame, among the queued draws. Without a material it only gives a size.
class MeshRenderer final : public Component {
public:
    /// The first material, or none. Reading it gives the renderer a copy of its own, which is safe to change.
    MaterialHandle GetMaterial();

    /// The same for all of them. Material n draws sub-mesh n; further ones draw the last sub-mesh again.
    const std::vector<MaterialHandle>& GetMaterials();

    /// Makes this the renderer's own and only material: GetMaterial gives this very object back.
    void SetMaterial(const MaterialHandle& material);

    /// Materials that others use too, and that are copied when they are read through GetMaterial.
    void SetSharedMaterials(std::vector<MaterialHandle> materials);
    const std::vector<MaterialHandle>& GetSharedMaterials() const { return _materials; }

    MeshHandle mesh;

    /// 0 keeps the material's queue, and less draws just before that queue. 1 to 999 draw in queue 7000, above
    /// text; 1000 and more is the queue itself.
    int sortingOrder = 0;

private:
    void Dispose() override;

    std::vector<MaterialHandle> _materials;
    bool _ownsMaterials = false;
};

}  // namespace engine
