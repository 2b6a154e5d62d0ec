/*
 * Checks how MaterialLibrary hands out materials and changes their state. CreateMaterial gives a
 * copy of a template for the shader, and the setters then act on that copy. The tests read the
 * fields back directly and draw nothing. They also cover input that must change nothing, such as
 * unknown blend modes and missing textures.
 */
#include "render/materials/material_library.h"

#include <stdexcept>

#include "engine/graphics/texture.h"
#include "support/render_test.h"

namespace ember {
namespace {

using engine::BlendFactor;
using engine::BlendOp;
using engine::Shader;

class MaterialLibraryTest : public test::RenderTest {};

TEST_F(MaterialLibraryTest, ABlendModeSetsItsThreeValuesAndAnUnknownOneLeavesThemBe) {
    const engine::MaterialHandle material = MaterialLibrary::CreateMaterial(Shader::Textured);
    MaterialLibrary::SetBlendMode(material, BlendMode::Alpha);
    // Alpha is set first so that values left over from it would show. ReverseSubtract takes the
    // source from what is already there: a source of 0.5 at alpha 0.5 over 0.75 leaves 0.75 - 0.25
    // = 0.5.
    MaterialLibrary::SetBlendMode(material, BlendMode::Subtractive);
    EXPECT_EQ(material->state.sourceBlend, BlendFactor::SrcAlpha);
    EXPECT_EQ(material->state.destinationBlend, BlendFactor::One);
    EXPECT_EQ(material->state.blendOp, BlendOp::ReverseSubtract);
    // An unknown mode must not change even one of the three values, since half a blend mode would
    // draw wrongly without an error.
    for (const int unknown : {5, -1}) {
        MaterialLibrary::SetBlendMode(material, static_cast<BlendMode>(unknown));
        EXPECT_EQ(material->state.sourceBlend, BlendFactor::SrcAlpha) << unknown;
        EXPECT_EQ(material->state.destinationBlend, BlendFactor::One) << unknown;
        EXPECT_EQ(material->state.blendOp, BlendOp::ReverseSubtract) << unknown;
    }
}

TEST_F(MaterialLibraryTest, ACopyNeverWritesBackIntoItsTemplateAndACopiedStateSortsAsItsSource) {
    const engine::MaterialHandle changed = MaterialLibrary::CreateMaterial(Shader::Paletted);
    MaterialLibrary::SetBlendMode(changed, BlendMode::Additive);
    MaterialLibrary::SetZWrite(changed, false);
    changed->renderQueue = 3210;
    MaterialLibrary::SetOpacity(changed, 0.25F);
    // Created after the other copy was changed, because a write that had reached the template
    // would show up in this one.
    const engine::MaterialHandle fresh = MaterialLibrary::CreateMaterial(Shader::Paletted);
    EXPECT_EQ(fresh->state.destinationBlend, BlendFactor::OneMinusSrcAlpha);
    EXPECT_EQ(fresh->state.depthTest, engine::DepthTest::LessEqual);
    EXPECT_TRUE(fresh->state.depthWrite);
    EXPECT_EQ(fresh->state.cull, engine::CullMode::Back);

    MaterialLibrary::CopyRenderState(fresh, changed);
    EXPECT_EQ(fresh->renderQueue, 3210);
    EXPECT_EQ(fresh->state.destinationBlend, BlendFactor::One);
    EXPECT_FALSE(fresh->state.depthWrite);
    // The 0.25 that was given to SetOpacity arrives in the depth field, so it travels with the
    // copied state.
    EXPECT_FLOAT_EQ(fresh->depth, 0.25F);
    EXPECT_EQ(fresh->GetShader(), Shader::Paletted) << "the shader is no part of the state";
}

TEST_F(MaterialLibraryTest, TextureSizesGoWithTheirTexturesAndAMissingOneIsRefused) {
    const engine::MaterialHandle material = MaterialLibrary::CreateMaterial(Shader::Textured);
    const engine::TextureHandle strip = engine::Texture::Create(256, 1);
    MaterialLibrary::SetMainTexture(material, strip);
    EXPECT_EQ(material->mainTextureSize, engine::Vec2(256, 1));
    MaterialLibrary::SetSecondTextureInset(material, strip);
    // The inset variant records the width less one, 255 for a strip of 256, and leaves the height
    // of 1 as it is.
    EXPECT_EQ(material->secondTextureSize, engine::Vec2(255, 1));
    EXPECT_EQ(material->secondTexture, strip);

    const engine::TextureHandle none;
    // The refusal has to come before the first write, so that the material keeps its earlier
    // texture.
    EXPECT_ANY_THROW(MaterialLibrary::SetMainTexture(material, none));
    EXPECT_EQ(material->mainTexture, strip) << "nothing changed";
    // A shader value that the library does not know ends in an exception and not in a material
    // without a proper shader.
    EXPECT_THROW(MaterialLibrary::CreateMaterial(static_cast<Shader>(51)), std::out_of_range);
}

}  // namespace
}  // namespace ember
