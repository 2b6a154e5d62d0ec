/*
 * Keeps one template material per shader in a list indexed by shader number, and hands out clones
 * of them. The list is built on first use, or again by calling Initialize. The setters write
 * straight into the material they are given, so a change to a clone doesn't reach its template.
 */
#include "render/materials/material_library.h"

#include <vector>

#include "core/util/checked.h"
#include "engine/graphics/texture.h"

namespace ember {
namespace {

using engine::BlendFactor;
using engine::BlendOp;
using engine::MaterialHandle;
using engine::TextureHandle;

// The result is source colour times `source`, combined by `op` with the target's colour times
// `destination`. For Subtractive, a source of 0.4 with alpha 0.5 over 0.9 gives 0.9 - 0.4 * 0.5 =
// 0.7.
struct Blend {
    BlendFactor source;
    BlendFactor destination;
    BlendOp op;
};

/// By `BlendMode`.
constexpr Blend kBlends[] = {
    {BlendFactor::One, BlendFactor::Zero, BlendOp::Add},
    {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendOp::Add},
    {BlendFactor::SrcAlpha, BlendFactor::One, BlendOp::Add},
    {BlendFactor::SrcAlpha, BlendFactor::One, BlendOp::ReverseSubtract},
    {BlendFactor::OneMinusDstColor, BlendFactor::OneMinusSrcAlpha, BlendOp::Add},
};

// The position in the list is the shader's number, so the order of filling matters.
std::vector<MaterialHandle> templates;

engine::Vec2 SizeOf(const engine::Texture& texture) {
    return {texture.GetWidth(), texture.GetHeight()};
}

}  // namespace

void MaterialLibrary::Initialize() {
    // Without this a second call would append a second set, and lookups would go on finding the
    // old one.
    templates.clear();
    for (int number = 0; number < engine::kShaderTemplateCount; ++number) {
        ApplyDefaults(templates.emplace_back(engine::Material::Create(GetShader(number))));
    }
}

MaterialHandle MaterialLibrary::CreateMaterial(engine::Shader shader) {
    return GetTemplate(shader).Clone();
}

const engine::Material& MaterialLibrary::GetTemplate(engine::Shader shader) {
    if (templates.empty()) {
        Initialize();
    }
    return *At(templates, static_cast<int>(shader));
}

engine::Shader MaterialLibrary::GetShader(int templateNumber) {
    return engine::ShaderFromTemplate(templateNumber);
}

void MaterialLibrary::ApplyDefaults(const MaterialHandle& material) {
    SetBlendMode(material, BlendMode::Alpha);
    SetZTest(material, engine::DepthTest::LessEqual);
    SetZWrite(material, true);
    SetCull(material, engine::CullMode::Back);
}

void MaterialLibrary::CopyRenderState(const MaterialHandle& to, const MaterialHandle& from) {
    // `depth` is the field that SetOpacity writes, so that setting is copied along.
    to->state = from->state;
    to->depth = from->depth;
    to->renderQueue = from->renderQueue;
}

void MaterialLibrary::IgnoreDepth(const MaterialHandle& material) {
    SetZTest(material, engine::DepthTest::Always);
    SetZWrite(material, false);
    SetCull(material, engine::CullMode::Off);
}

void MaterialLibrary::SetBlendMode(const MaterialHandle& material, BlendMode mode) {
    engine::RenderState& state = material->state;
    // The number may come straight from a script. A mode of 5 is past the table and leaves the
    // blending as it was.
    if (HasIndex(kBlends, static_cast<int>(mode))) {
        const Blend& blend = kBlends[static_cast<int>(mode)];
        state.sourceBlend = blend.source;
        state.destinationBlend = blend.destination;
        state.blendOp = blend.op;
    }
}

void MaterialLibrary::SetZTest(const MaterialHandle& material, engine::DepthTest test) {
    material->state.depthTest = test;
}

void MaterialLibrary::SetZWrite(const MaterialHandle& material, bool write) {
    material->state.depthWrite = write;
}

void MaterialLibrary::SetCull(const MaterialHandle& material, engine::CullMode mode) {
    material->state.cull = mode;
}

void MaterialLibrary::SetOpacity(const MaterialHandle& material, float opacity) {
    material->depth = opacity;
}

void MaterialLibrary::SetMainTexture(const MaterialHandle& material, const TextureHandle& texture) {
    // The size is read through the texture first, so a missing one is refused before the material
    // is touched.
    material->mainTextureSize = SizeOf(*texture);
    material->mainTexture = texture;
}

void MaterialLibrary::SetSecondTexture(const MaterialHandle& material, const TextureHandle& texture) {
    material->secondTextureSize = SizeOf(*texture);
    material->secondTexture = texture;
}

void MaterialLibrary::SetSecondTextureInset(const MaterialHandle& material, const TextureHandle& texture) {
    SetSecondTexture(material, texture);
    // A texture 64 wide is stored as 63, so texel coordinate 63 divides to exactly 1.
    // SetSecondTexture writes the full size on each call, so repeated calls don't shrink it
    // further.
    material->secondTextureSize.x -= 1;
}

void MaterialLibrary::SetPaletteTexture(const MaterialHandle& material, const TextureHandle& texture) {
    // Goes through the texture itself, so a missing one is refused here too.
    material->paletteTexture = TextureHandle::Of(*texture);
}

}  // namespace ember
