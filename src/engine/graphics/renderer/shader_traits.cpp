/*
 * Maps a shader to the features that its drawing is composed of, and a material to the numbers for
 * its effect. GetShaderTraits picks the UV and depth sources, the effect and the flags.
 * GetEffectValues packs up to three vectors in a layout that depends on the effect, so a change to
 * a shader's effect in one must be matched in the other. Several shaders can share one effect and
 * differ in those numbers.
 */
#include "engine/graphics/renderer/shader_traits.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr Vec2 kMiddle{0.5f, 0.5f};

/// The strength at which a mosaic's blocks are single texels, and how much more makes them a texel larger.
constexpr float kWeakestMosaic = 20.0f;
constexpr float kMosaicStrengthPerTexel = 6.0f;

/// An amplitude above 1 would be more than the whole picture, so it counts texels instead.
Vec4 WaveOver(float texels, Vec4 wave) {
    // The sign is kept. An amplitude of 8 over 256 texels becomes 0.03125, while exactly 1 stays
    // the whole picture.
    if (std::abs(wave.y) > 1.0f) {
        wave.y /= texels;
    }
    return wave;
}

// The slots are fixed: sideways wave, upright wave, swirl. Amplitudes in texels are scaled by the
// side they move along, the width for the first and the height for the second.
std::array<Vec4, 3> Waves(Vec4 sideways, Vec4 upright, Vec2 textureSize, Vec4 swirl = {}) {
    return {WaveOver(textureSize.x, sideways), WaveOver(textureSize.y, upright), swirl};
}

}  // namespace

// Fields that a case does not name keep the defaults of ShaderTraits: texel UV, the material's
// depth and no effect. Shaders without a case, Textured among them, get just those.
ShaderTraits GetShaderTraits(Shader shader) {
    using enum Shader;
    switch (shader) {
        case Flat:
            return {.uv = UvSource::None, .vertexColors = true, .keepsClearPixels = true};
        case TileLayer:
        case TileLayerDepth:
        case TileLayerPlain:
            return {.uv = UvSource::TexelsFromTop,
                    .depth = DepthSource::VertexZ,
                    .second = SecondLookup::Sheet,
                    .paletted = true};
        case TileLayerWaved:
            // Values here go by the order of the fields, so `true` is `paletted`; another flag put
            // ahead of it would take the value.
            return {UvSource::TexelsFromTop, DepthSource::VertexZ, Effect::Wave, SecondLookup::Sheet, true};
        case TileLayerWhole:
            // No pixel has alpha 0, so none is left out either.
            return {.uv = UvSource::TexelsFromTop,
                    .depth = DepthSource::VertexZ,
                    .paletted = true,
                    .keepsClearPixels = true};
        case Paletted:
            return {.paletted = true};
        case PalettedDissolve:
            return {.second = SecondLookup::Mask, .paletted = true};
        case WavedBoth:
        case WavedSideways:
        case WavedUpright:
        case Warped:
            // One effect serves all four, since GetEffectValues decides which wave each one gets.
            return {.effect = Effect::Wave};
        case Mosaic:
            return {.effect = Effect::Mosaic};
        case PointBurst:
        case Glow:
            // The two differ in the centre that GetEffectValues gives them.
            return {.effect = Effect::Streak};
        case Swirl:
            return {.effect = Effect::Swirl};
        case Ripple:
            return {.effect = Effect::Ripple};
        case RippleRows:
            return {.effect = Effect::RippleRows};
        case Slide:
            return {.effect = Effect::Slide};
        case Shifted:
            return {.effect = Effect::SplitAtColumn};
        case ShiftedAlt:
            return {.effect = Effect::ShiftBelowRow};
        case Sprite:
        case SpriteStencil:
        case SpritePlain:
            return {.uv = UvSource::SourceRect};
        case SpritePaletted:
        case SpritePalettedAlt:
            return {.uv = UvSource::SourceRect, .paletted = true};
        case SpriteWaved:
            return {.uv = UvSource::SourceRect, .effect = Effect::Wave};
        case Text:
            return {.vertexColors = true};
        case Particle:
            return {.uv = UvSource::Normalized, .vertexColors = true};
        case Model:
        case ModelMorphed:
        case ModelAlt:
        case ModelAltMorphed:
            return {.uv = UvSource::Normalized, .depth = DepthSource::Projected, .vertexColors = true};
        case Part:
        case PartGroup0:
        case PartGroup1:
        case PartGroup2:
        case PartGroup3:
        case MapPart:
        case MapPartReplacementAlt:
            return {.uv = UvSource::Normalized, .modelAlpha = true};
        case PartGroup0Colored:
        case PartGroup1Colored:
        case PartGroup2Colored:
        case PartGroup3Colored:
            return {.uv = UvSource::Normalized, .vertexColors = true, .modelAlpha = true};
        case MapPartReplacement:
            return {.uv = UvSource::Normalized, .effect = Effect::Whiten, .modelAlpha = true};
        case Widget:
        case Board:
            return {.uv = UvSource::Normalized};
        case Blit:
            return {.uv = UvSource::Normalized, .keepsClearPixels = true};
        default:
            return {};
    }
}

std::array<Vec4, 3> GetEffectValues(const Material& material, Vec2 textureSize) {
    using enum Shader;
    // Width over height, 2 for a 512 x 256 texture. Neither side may be 0, as both serve as
    // divisors below.
    const float aspect = textureSize.x / textureSize.y;
    switch (material.GetShader()) {
        case TileLayerWaved:
        case SpriteWaved:
        case WavedBoth:
            return Waves(material.effectVectorA, material.effectVectorB, textureSize);
        case WavedSideways:
            return Waves(material.effectVector, {}, textureSize);
        case WavedUpright:
            return Waves({}, material.effectVector, textureSize);
        case Warped:
            // The same vector can give two amplitudes: 8 on a 512 x 256 texture is 0.015625
            // sideways and 0.03125 upright.
            return Waves(material.effectVector, material.effectVector, textureSize);
        case Swirl:
            return Waves(material.effectVectorA, material.effectVectorB, textureSize,
                         Vec4(Vec3(material.screenVector), aspect));
        case Mosaic: {
            // Strength 20 or less gives blocks of 1 texel, 25 still 1 after the floor, 26 gives 2
            // and 200 gives 31. Dividing by the texture's size turns texels into UV.
            const float texels = 1.0f + std::max(0.0f, material.strength - kWeakestMosaic) / kMosaicStrengthPerTexel;
            return {Vec4(std::floor(texels) / textureSize, 0.0f, 0.0f)};
        }
        case PointBurst:
            // The point is measured in picture heights on both axes.
            return {Vec4(material.point.x / aspect, material.point.y, material.value, 0.0f)};
        case Glow:
            return {Vec4(kMiddle, material.value, 0.0f)};
        case MapPartReplacement:
            return {Vec4(Clamp01(material.value))};
        case Shifted:
        case ShiftedAlt:
            return {material.screenVector};
        default:
            // Ripple, RippleRows and Slide end up here: their strength first, then the aspect and
            // the texture's size.
            return {Vec4(material.effectVector.x, aspect, textureSize)};
    }
}

}  // namespace engine
