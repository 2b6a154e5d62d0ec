#pragma once

#include "engine/graphics/material.h"

namespace ember {

/// Scripts give these by number.
enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2, Subtractive = 3, Inverse = 4 };

/// The templates from which the game's materials are copied, one for each shader, and the setters of their state.
/// A missing material or texture is refused with an error before anything changes.
class MaterialLibrary {
public:
    static void Initialize();

    /// A copy of the template, which belongs to the caller. Template numbers are the values of `engine::Shader`.
    static engine::MaterialHandle CreateMaterial(engine::Shader shader);
    /// The template itself, for a copy that is made elsewhere.
    static const engine::Material& GetTemplate(engine::Shader shader);
    /// The shader of a template number that comes from data. Throws std::out_of_range outside 0 to 50.
    static engine::Shader GetShader(int templateNumber);

    /// Alpha blending, depth test less-or-equal, depth write and back-face culling.
    static void ApplyDefaults(const engine::MaterialHandle& material);
    /// Blending, depth, culling, opacity and render queue; neither textures nor colour.
    static void CopyRenderState(const engine::MaterialHandle& to, const engine::MaterialHandle& from);
    /// Depth test always, no depth write and no culling: the state of whatever is ordered by its queue alone.
    static void IgnoreDepth(const engine::MaterialHandle& material);

    /// An unknown mode changes nothing.
    static void SetBlendMode(const engine::MaterialHandle& material, BlendMode mode);
    static void SetZTest(const engine::MaterialHandle& material, engine::DepthTest test);
    static void SetZWrite(const engine::MaterialHandle& material, bool write);
    static void SetCull(const engine::MaterialHandle& material, engine::CullMode mode);
    /// The depth that the draw tests and writes, from 0 near to 1 far. It is not the alpha.
    static void SetOpacity(const engine::MaterialHandle& material, float opacity);

    /// These also store the texture's size, by which texel coordinates are divided.
    static void SetMainTexture(const engine::MaterialHandle& material, const engine::TextureHandle& texture);
    static void SetSecondTexture(const engine::MaterialHandle& material, const engine::TextureHandle& texture);
    /// The same with a width of one texel less.
    static void SetSecondTextureInset(const engine::MaterialHandle& material, const engine::TextureHandle& texture);
    static void SetPaletteTexture(const engine::MaterialHandle& material, const engine::TextureHandle& texture);
};

}  // namespace ember
