// The meshes and materials that immediate draws borrow for a frame.

#include "render/frame_objects.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "support/allocation_counter.h"

namespace ember {
namespace {

using engine::MaterialHandle;
using engine::MeshHandle;

/// A material unlike the defaults in every field that a draw sets.
MaterialHandle Textured(const engine::TextureHandle& texture) {
    MaterialHandle material = engine::Material::Create(engine::Shader::WavedBoth);
    material->SetName("a backdrop's waves");
    material->mainTexture = texture;
    material->color = {1, 0.5f, 0.25f, 0.75f};
    material->renderQueue = 2700;
    material->effectVectorA = {20, 0.01f, 3, 0};
    material->state.depthTest = engine::DepthTest::Always;
    return material;
}

// Objects taken in one frame outlive the EndFrame that closes it and are emptied by the EndFrame
// after that. From then on they are spare, and a later take hands them out again.
TEST(FrameObjects, AFramesObjectsStayUntilTheNextIsDrawnAndAreThenHandedOutAfresh) {
    FrameObjects frames;
    const engine::TextureHandle picture = engine::Texture::Create(8, 8);
    const MeshHandle mesh = frames.TakeMesh();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const MaterialHandle material = frames.TakeCopy(*Textured(picture));

    frames.EndFrame();
    // The camera that renders the frame still reads them.
    EXPECT_EQ(mesh->vertices.size(), 4U);
    EXPECT_EQ(material->mainTexture, picture);
    // These takes have to make new objects, and those belong to the second frame.
    EXPECT_NE(frames.TakeMesh(), mesh) << "nothing is spare yet";
    EXPECT_NE(frames.TakeCopy(*Textured(picture)), material);

    frames.EndFrame();
    EXPECT_TRUE(mesh->vertices.empty());
    EXPECT_EQ(material->mainTexture, nullptr) << "a spare keeps no picture alive";
    EXPECT_EQ(frames.TakeMesh(), mesh);

    // The material that comes back last held the waved copy, so nothing set by Textured may still
    // be there. A field that TakeCopy left alone would carry the look of one draw into an
    // unrelated one.
    const MaterialHandle plain = engine::Material::Create(engine::Shader::Textured);
    const MaterialHandle copy = frames.TakeCopy(*plain);
    ASSERT_EQ(copy, material);
    EXPECT_EQ(copy->GetShader(), engine::Shader::Textured);
    EXPECT_EQ(copy->GetName(), "");
    EXPECT_EQ(copy->renderQueue, engine::kDefaultRenderQueue);
    EXPECT_EQ(copy->color, engine::kWhite);
    EXPECT_EQ(copy->effectVectorA, engine::Vec4{});
    EXPECT_EQ(copy->state, engine::RenderState{});
}

TEST(FrameObjects, WhatTheNextFrameHasNoUseForEndsAndSoDoesWhatWasOnlyTracked) {
    FrameObjects frames;
    const std::array meshes{frames.TakeMesh(), frames.TakeMesh(), frames.TakeMesh()};
    // A mesh destroyed while the frame still counts it as taken must not upset the later EndFrame
    // calls.
    engine::DestroyNow(frames.TakeMesh());
    const MeshHandle tracked = engine::Mesh::Create();
    frames.Track(tracked);

    frames.EndFrame();
    EXPECT_TRUE(tracked) << "the frame after still draws it";
    // The second frame takes a single mesh. That number decides how many of the first frame's
    // three meshes stay as spares at the next EndFrame.
    frames.TakeMesh();
    frames.EndFrame();
    EXPECT_FALSE(tracked);
    EXPECT_TRUE(meshes[0]) << "a spare for the next frame, which took one";
    EXPECT_FALSE(meshes[1]);
    EXPECT_FALSE(meshes[2]);

    // The third frame took nothing, so the last spare goes too.
    frames.EndFrame();
    EXPECT_FALSE(meshes[0]) << "a whole frame left it unused";
    const MeshHandle kept = frames.TakeMesh();
    // Release does not wait for a frame to pass, and ends even a mesh that was taken just now. A
    // handle turns false once its object is destroyed, which is what these checks read.
    frames.Release();
    EXPECT_FALSE(kept);
}

TEST(FrameObjects, FramesThatDrawAlikeMakeNothingNew) {
    FrameObjects frames;
    const MaterialHandle source = Textured(engine::Texture::Create(8, 8));
    const auto frame = [&] {
        for (int draw = 0; draw < 5; ++draw) {
            // The five meshes hold 4 to 8 vertices. A mesh reused for a larger draw than its
            // storage fits would have to grow, and that would count as an allocation.
            frames.TakeMesh()->vertices.assign(4 + draw, {});
            frames.TakeCopy(*source);
        }
        frames.EndFrame();
    };
    // The first two frames find nothing spare and make their own objects; the third is the first
    // that can reuse any. Counting may start only after that.
    for (int warming = 0; warming < 3; ++warming) {
        frame();
    }
    const int before = test::AllocationCount();
    for (int counted = 0; counted < 20; ++counted) {
        frame();
    }
    EXPECT_EQ(test::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace ember
