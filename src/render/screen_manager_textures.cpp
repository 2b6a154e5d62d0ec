// Textures drawn for one frame, plainly or through an effect.

#include <string>

#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "render/materials/material_library.h"
#include "render/quad_mesh.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using engine::Color;
using engine::kWhite;
using engine::MaterialHandle;
using engine::Shader;
using engine::TextureHandle;
using engine::Vec2;
using engine::Vec4;

// Depth is ignored from the start, and the blend mode turns opaque only if the flag asks for it. A
// caller that wants a depth test or another blend mode sets it on the returned material, as
// DrawTextureTinted does.
MaterialHandle TextureMaterial(Shader shader, const TextureHandle& texture, int queue, Color color,
                               int flags = DrawFlags::kNone) {
    MaterialHandle material = ScreenManager::CreateMaterial(shader);
    MaterialLibrary::IgnoreDepth(material);
    MaterialLibrary::SetMainTexture(material, texture);
    if ((flags & DrawFlags::kOpaque) != 0) {
        MaterialLibrary::SetBlendMode(material, BlendMode::Opaque);
    }
    material->color = color;
    material->renderQueue = queue;
    return material;
}

// The scale acts about the mesh's own origin before the move, so that origin lands on the world
// point of (x, y) at any scale.
engine::Mat4 Placement(int x, int y, float scale) {
    return engine::TrsMatrix(ScreenToWorld(x, y), engine::kNoRotation, {scale, scale, 1});
}

/// Queues the whole texture for the screen, `overhang` larger to the left and upward. The material is read only when
/// the frame is rendered, so the caller sets the effect's values on the result.
MaterialHandle DrawEffect(Shader shader, int x, int y, const TextureHandle& texture, int queue, Color color,
                          Vec2 overhang = {}, int flags = DrawFlags::kNone) {
    MaterialHandle material = TextureMaterial(shader, texture, queue, color, flags);
    const Vec2 size = material->mainTextureSize;
    QuadEdges place = QuadEdges::OnScreen(x, y, size.x, size.y);
    // World y grows upward, so adding the overhang raises the top edge. The right and bottom edges
    // and the texels stay, which stretches the picture: 100 by 50 texels with an overhang of (6,
    // 2) cover 106 by 52 units.
    place.left -= overhang.x;
    place.top += overhang.y;
    engine::Graphics::DrawMesh(MakeTrackedQuad(place, {0, 0, size.x, size.y}), engine::kIdentityMatrix, material);
    return material;
}

// Turns an offset in texels into a share of the texture's size: 32 texels across a width of 256
// give 0.125. The texture is drawn in white from the screen's (0, 0).
void DrawShifted(Shader shader, const TextureHandle& texture, int queue, Vec2 offset) {
    const MaterialHandle material = DrawEffect(shader, 0, 0, texture, queue, kWhite);
    material->screenVector = {offset / material->mainTextureSize, 0, 0};
}

}  // namespace

void ScreenManager::DrawTexture(int x, int y, const TextureHandle& texture, int queue, int flags, float scale,
                                float opacity) {
    DrawTextureTinted(x, y, texture, queue, flags, kWhite, scale, opacity);
}

void ScreenManager::DrawTextureTinted(int x, int y, const TextureHandle& texture, int queue, int flags, Color color,
                                      float scale, float opacity) {
    const MaterialHandle material = TextureMaterial(Shader::Textured, texture, queue, color, flags);
    // An opacity of 0 stands for no opacity given, not for an invisible texture: the material then
    // keeps ignoring depth. Any other value also switches on the LessEqual depth test.
    if (opacity != 0) {
        MaterialLibrary::SetZTest(material, engine::DepthTest::LessEqual);
        MaterialLibrary::SetOpacity(material, opacity);
    }
    const Vec2 size = material->mainTextureSize;
    const QuadEdges texels = QuadEdges::Texels({0, 0, size.x, size.y}, flags, TexelInset);
    DrawMesh(MakeTrackedQuad(QuadEdges::Hanging(size.x, size.y), texels), Placement(x, y, scale), material);
}

// The material is made without `flags`, so they reach the texel edges alone and the blend mode
// stays the one the material was created with.
void ScreenManager::DrawTextureTransformed(int x, int y, const TextureHandle& texture, int queue, int flags,
                                           Color color, float scale) {
    DrawMaterialQuad(TextureMaterial(Shader::Textured, texture, queue, color), Placement(x, y, scale), flags);
}

// The material must have a main texture, since it is dereferenced for the size. The region drawn
// is the whole texture, at one unit a texel before the matrix.
void ScreenManager::DrawMaterialQuad(const MaterialHandle& material, const engine::Mat4& matrix, int flags) {
    const engine::Texture& texture = *material->mainTexture;
    DrawMaterialRegion(material, matrix, 0, 0, texture.GetWidth(), texture.GetHeight(), flags);
}

// The source position moves the texels, not the quad: a region of 8 by 8 from (16, 32) still makes
// an 8 by 8 quad at the matrix's origin. Blend and depth settings are left to the caller.
void ScreenManager::DrawMaterialRegion(const MaterialHandle& material, const engine::Mat4& matrix, int sourceX,
                                       int sourceY, int width, int height, int flags) {
    const Vec2 corner{sourceX, sourceY};
    const Vec2 size{width, height};
    const QuadEdges texels = QuadEdges::Texels({corner.x, corner.y, size.x, size.y}, flags);
    DrawMesh(MakeTrackedQuad(QuadEdges::Hanging(size.x, size.y), texels), matrix, material);
}

// Unlike the draws, this makes a scene object with its own renderer. The quad is 10 by 10 whatever
// the texture's proportions, so other proportions need a scale on the object.
engine::SceneObjectHandle ScreenManager::CreateTexturedPrimitive(const TextureHandle& texture, std::string_view name) {
    constexpr float kSide = 10;
    engine::SceneObjectHandle object =
        engine::SceneObject::Create(name.empty() ? "Picture" : "Picture " + std::string(name));
    const MaterialHandle material = engine::Material::Create(Shader::Widget);
    material->mainTexture = texture;
    const engine::MeshRendererHandle renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::CreateQuad(kSide, kSide);
    renderer->SetMaterial(material);
    return object;
}

// The x of each vector decides whether its wave is used, so a vector with x 0 is dropped even if
// its other parts are set. A single wave goes into effectVector, whichever of the two it is.
void ScreenManager::DrawTextureEffect(int x, int y, const TextureHandle& texture, int queue, Color color, Vec4 waveA,
                                      Vec4 waveB) {
    if (waveA.x != 0 && waveB.x != 0) {
        const MaterialHandle material = DrawEffect(Shader::WavedBoth, x, y, texture, queue, color);
        material->effectVectorA = waveA;
        material->effectVectorB = waveB;
    } else if (waveA.x != 0) {
        DrawEffect(Shader::WavedSideways, x, y, texture, queue, color)->effectVector = waveA;
    } else if (waveB.x != 0) {
        DrawEffect(Shader::WavedUpright, x, y, texture, queue, color)->effectVector = waveB;
    } else {
        DrawEffect(Shader::Textured, x, y, texture, queue, color);
    }
}

// Of `flags` only the opaque bit matters, because DrawEffect hands them to the material and not to
// the texels.
void ScreenManager::DrawTextureWidened(int x, int y, const TextureHandle& texture, int queue, int flags, Color color,
                                       float strength) {
    constexpr Vec2 kOverhang{6, 2};
    DrawEffect(Shader::Mosaic, x, y, texture, queue, color, kOverhang, flags)->strength = strength;
}

void ScreenManager::DrawTextureVariant(int x, int y, const TextureHandle& texture, TextureVariant kind, int queue,
                                       Color color, float amount) {
    const auto draw = [&](Shader shader, float value) {
        DrawEffect(shader, x, y, texture, queue, color)->effectVector = {value, 0, 0, 0};
    };
    switch (kind) {
        case TextureVariant::Ripple:
            return draw(Shader::Ripple, amount / kScreenHeight);
        case TextureVariant::Zoom:
            // An amount of 0 gives the factor 1, and a quarter of the screen's height gives 2.
            return draw(Shader::Zoom, amount * 4 / kScreenHeight + 1);
        case TextureVariant::RippleRows:
            return draw(Shader::RippleRows, amount / kScreenHeight);
        case TextureVariant::Slide:
            return draw(Shader::Slide, amount / kScreenWidth);
    }
    // Each case returns, so this is reached only by a value outside the enumerators, which gets
    // the plain texture.
    draw(Shader::Textured, 0);
}

void ScreenManager::DrawTextureVectorEffect(int x, int y, const TextureHandle& texture, int queue, Color color,
                                            Vec4 vector) {
    DrawEffect(Shader::Warped, x, y, texture, queue, color)->effectVector = vector;
}

void ScreenManager::DrawTexturePointEffect(const TextureHandle& texture, int queue, float pointX, float pointY,
                                           float value) {
    const MaterialHandle material = DrawEffect(Shader::PointBurst, 0, 0, texture, queue, kWhite);
    // Both axes are divided by the height, so that a pixel counts the same across and down. On a
    // screen wider than high, x can pass 1.
    material->point = {pointX / kScreenHeight, pointY / kScreenHeight};
    material->value = value;
}

void ScreenManager::DrawTextureAdditiveEffect(const TextureHandle& texture, int queue, float value) {
    const MaterialHandle material = DrawEffect(Shader::Glow, 0, 0, texture, queue, kWhite);
    MaterialLibrary::SetBlendMode(material, BlendMode::Additive);
    material->value = value;
}

void ScreenManager::DrawTextureTripleEffect(int x, int y, const TextureHandle& texture, int queue, Color color,
                                            Vec4 waveA, Vec4 waveB, Vec2 position, float size) {
    const MaterialHandle material = DrawEffect(Shader::Swirl, x, y, texture, queue, color);
    material->effectVectorA = waveA;
    material->effectVectorB = waveB;
    // The position is a share of each axis, so the middle of the screen is (0.5, 0.5), while the
    // size is a share of the height.
    material->screenVector = {position.x / kScreenWidth, position.y / kScreenHeight, size / kScreenHeight, 0};
}

void ScreenManager::DrawTextureOffsetEffect(const TextureHandle& texture, int queue, float offsetX, float offsetY) {
    DrawShifted(Shader::Shifted, texture, queue, {offsetX, offsetY});
}

void ScreenManager::DrawTextureOffsetEffectAlt(const TextureHandle& texture, int queue, float offsetX, float offsetY) {
    DrawShifted(Shader::ShiftedAlt, texture, queue, {offsetX, offsetY});
}

}  // namespace ember
