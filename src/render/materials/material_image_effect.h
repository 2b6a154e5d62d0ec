#pragma once

#include "engine/scene/behaviour.h"

namespace ember {

/// Passes the picture of the camera beside it through one material.
class MaterialImageEffect : public engine::Behaviour {
public:
    void Awake() override { LoadMaterial(); }
    void OnDestroy() override { UnloadMaterial(); }
    bool HasImageEffect() const override { return true; }
    void OnRenderImage(const engine::RenderTextureHandle& source,
                       const engine::RenderTextureHandle& destination) override;

    /// It starts as a plain copy; change it for an effect.
    engine::MaterialHandle material;

private:
    void LoadMaterial();
    void UnloadMaterial();
};

}  // namespace ember
