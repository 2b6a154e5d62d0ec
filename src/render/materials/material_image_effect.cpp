/*
 * Creates a blit material when the component awakes, draws the camera's picture through it each
 * time the image effect runs, and drops its handle on destruction.
 */
#include "render/materials/material_image_effect.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"

namespace ember {

void MaterialImageEffect::OnRenderImage(const engine::RenderTextureHandle& source,
                                        const engine::RenderTextureHandle& destination) {
    engine::Graphics::Blit(source, destination, material);
}

void MaterialImageEffect::LoadMaterial() {
    // Each component makes its own material, so changing one effect leaves the others alone.
    material = engine::Material::Create(engine::Shader::Blit);
}

void MaterialImageEffect::UnloadMaterial() {
    material = nullptr;
}

}  // namespace ember
