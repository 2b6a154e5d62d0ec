/*
 * Builds what the drawing tests submit: quads placed in virtual screen pixels, materials and small
 * textures. A test typically makes a texture, wraps it with Showing, lays it on a Quad, passes
 * both to Draw within a frame, and then reads pixels back.
 */
#pragma once

#include <array>
#include <vector>

#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/math/rect.h"
#include "support/engine_test.h"

// Quads, materials and textures for the tests that read the renderer's pixels.
namespace engine::drawing_test {

using ember::test::ColorNear;

inline constexpr Color32 kRed{255, 0, 0};
inline constexpr Color32 kGreen{0, 255, 0};
inline constexpr Color32 kBlue{0, 0, 255};
inline constexpr Color32 kBright{255, 255, 255};
inline constexpr Color32 kDark{0, 0, 0};
inline constexpr Rect kWholeScreen{0, 0, 960, 540};
// A layer's number, not a mask: a camera selects it with 1 << 4.
inline constexpr int kOffscreenLayer = 4;

/// A rectangle of the virtual screen, with UVs that run from its top-left corner.
inline MeshHandle Quad(Rect rect, Vec2 uvSize = {1, 1}, float z = 0) {
    // The origin is the middle of the screen and y runs up, so {10, 20, 30, 40} spans x from -470
    // to -440 and y from 250 down to 210.
    const float left = rect.x - 480;
    const float top = 270 - rect.y;
    const MeshHandle mesh = Mesh::Create();
    mesh->vertices = {{left, top, z},
                      {left, top - rect.height, z},
                      {left + rect.width, top - rect.height, z},
                      {left + rect.width, top, z}};
    // Listed in the order of the vertices. With uvSize {2, 2}, Quarters() shows one texel in each
    // quarter of the quad.
    mesh->uv = {{0, 0}, {0, uvSize.y}, uvSize, {uvSize.x, 0}};
    mesh->uv2 = mesh->uv;
    mesh->SetIndices(std::array{0, 1, 2, 3}, Topology::Quads);
    return mesh;
}

inline MaterialHandle Flat(Color32 color, int queue = kDefaultRenderQueue) {
    const MaterialHandle material = Material::Create(Shader::Flat);
    material->color = ToColor(color);
    material->renderQueue = queue;
    return material;
}

inline MaterialHandle Showing(const TextureHandle& texture, Shader shader = Shader::Textured) {
    const MaterialHandle material = Material::Create(shader);
    material->mainTexture = texture;
    return material;
}

inline TextureHandle TextureOf(int width, std::vector<Color32> pixels, TextureFormat format = TextureFormat::Rgba32) {
    // The height follows from the count: four pixels at width 2 make 2 x 2. The count must be a
    // multiple of the width.
    const TextureHandle texture = Texture::Create(width, static_cast<int>(pixels.size()) / width, format);
    texture->filterMode = FilterMode::Point;
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

/// Red and green in row 0, blue and white in row 1.
inline TextureHandle Quarters() {
    return TextureOf(2, {kRed, kGreen, kBlue, kBright});
}

// The material is read when the camera renders, so a colour changed after this call still shows.
inline void Draw(const MeshHandle& mesh, const MaterialHandle& material, float z = 0) {
    Graphics::DrawMesh(mesh, TranslationMatrix({0, 0, z}), material);
}

}  // namespace engine::drawing_test
