#pragma once

#include "engine/graphics/renderer/render_pass.h"

namespace engine {

enum class UvSource {
    None,
    Texels,
    TexelsFromTop,  ///< Of a decoded file, whose top row is stored last.
    Normalized,
    SourceRect,  ///< The mesh is the unit quad, placed by the material's two rectangles.
};

enum class DepthSource { Material, VertexZ, Projected };

/// How a shader is put together from the features of the renderer.
struct ShaderTraits {
    UvSource uv = UvSource::Texels;
    DepthSource depth = DepthSource::Material;
    Effect effect = Effect::None;
    SecondLookup second = SecondLookup::None;
    bool paletted = false;
    bool vertexColors = false;
    bool modelAlpha = false;
    bool keepsClearPixels = false;
};

ShaderTraits GetShaderTraits(Shader shader);

/// The numbers that the fragment shader's effect reads.
std::array<Vec4, 3> GetEffectValues(const Material& material, Vec2 textureSize);

}  // namespace engine
