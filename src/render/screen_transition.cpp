/*
 * Covers the screen around a circle, a diamond or two ellipses, and draws the band of a wipe. A
 * mask draw queues its shape and then two full-screen quads; the render queues, not the order of
 * the calls, make the passes run as depth, shape, cover. The three materials are made once and
 * shared by the mask draws, so a colour set for one mask also changes those queued earlier in the
 * same frame.
 */
#include "render/screen_transition.h"

#include <cmath>

#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "render/materials/material_library.h"
#include "render/quad_mesh.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using engine::DepthTest;
using engine::Graphics;
using engine::kIdentityMatrix;
using engine::MaterialHandle;

struct Pass {
    int queue;
    BlendMode blend;
    DepthTest test;
    bool writesDepth;
    float depth;
    engine::Color color;
};

// Black added to the picture changes no colour, so this pass only leaves depth 1 over the whole
// screen.
constexpr Pass kDepthPass{RenderQueue::kTransition, BlendMode::Additive, DepthTest::Always, true, 1, engine::kBlack};
// Depth 0 passes Less against the 1 and replaces it. Where two ellipses overlap, the second meets
// 0 and fails, so the glow is added once.
constexpr Pass kShapePass{RenderQueue::kTransition + 1, BlendMode::Additive, DepthTest::Less, true, 0, {}};
// NotEqual at depth 0 fails inside the shape and passes where the 1 is left.
constexpr Pass kCoverPass{
    RenderQueue::kTransition + 2, BlendMode::Opaque, DepthTest::NotEqual, false, 0, engine::kBlack};
constexpr Pass kWipePass{RenderQueue::kWipe, BlendMode::Opaque, DepthTest::NotEqual, false, 0, engine::kWhite};

MaterialHandle MakeMaterial(const Pass& pass) {
    MaterialHandle material = MaterialLibrary::CreateMaterial(engine::Shader::Flat);
    MaterialLibrary::SetBlendMode(material, pass.blend);
    MaterialLibrary::SetZTest(material, pass.test);
    MaterialLibrary::SetZWrite(material, pass.writesDepth);
    // The value given to SetOpacity serves as the depth that the passes compare and write.
    MaterialLibrary::SetOpacity(material, pass.depth);
    material->color = pass.color;
    material->renderQueue = pass.queue;
    return material;
}

/// The virtual screen with a little to spare.
engine::MeshHandle MakeScreenQuad() {
    constexpr float kHalfWidth = kScreenCentreX + 4;
    constexpr float kHalfHeight = kScreenCentreY + 2;
    engine::MeshHandle mesh = ScreenManager::CreateMesh();
    AddQuad(*mesh, {-kHalfWidth, kHalfHeight, kHalfWidth, -kHalfHeight});
    FinishQuads(*mesh);
    return mesh;
}

}  // namespace

ScreenTransition::ScreenTransition()
    : _circleMesh(ScreenManager::BuildCircleMesh(ScreenManager::CreateMesh(), Segments)),
      _screenQuad(MakeScreenQuad()),
      _depthMaterial(MakeMaterial(kDepthPass)),
      _shapeMaterial(MakeMaterial(kShapePass)),
      _coverMaterial(MakeMaterial(kCoverPass)) {}

void ScreenTransition::SetCentre(float x, float y) {
    _centre = ScreenToWorld(x, y);
}

void ScreenTransition::SetSpin(float angle, float radius) {
    _spinAngle = angle;
    _spinRadius = radius;
}

void ScreenTransition::SetCoverColor(engine::Color color) {
    _coverMaterial->color = color;
}

void ScreenTransition::DrawCircleMask() {
    _shapeMaterial->color = ScreenManager::ClearColor;
    DrawEllipse(_centre, _radii);
    DrawCover();
}

void ScreenTransition::DrawDiamondMask() {
    _centre = {};
    _shapeMaterial->color = ScreenManager::ClearColor;
    Graphics::DrawMesh(BuildDiamondMesh(_spinAngle, _spinRadius), kIdentityMatrix, _shapeMaterial);
    DrawCover();
}

void ScreenTransition::DrawEllipsePair(float x1, float x2, float size, engine::Color glow) {
    _shapeMaterial->color = glow;
    for (const float x : {x1, x2}) {
        DrawEllipse(ScreenToWorld(x, kScreenCentreY), {size, 2 * size});
    }
    DrawCover();
}

// A corner follows the last by a quarter turn: angle 0 and radius 10 start with (10, 0) and (0,
// 10). The corners change with the spin, so the mesh is made for the draw instead of being kept.
engine::MeshHandle ScreenTransition::BuildDiamondMesh(float angle, float radius) {
    engine::MeshHandle mesh = ScreenManager::CreateTrackedMesh();
    while (mesh->vertices.size() < ScreenManager::QuadIndices.size()) {
        mesh->vertices.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
        angle += engine::kPi / 2;
    }
    FinishQuads(*mesh);
    return mesh;
}

void ScreenTransition::DrawEllipse(engine::Vec3 centre, engine::Vec2 radii) {
    Graphics::DrawMesh(_circleMesh, engine::TrsMatrix(centre, engine::kNoRotation, {radii, 1}), _shapeMaterial);
}

/// The queues put these two passes before and after the shape's.
void ScreenTransition::DrawCover() {
    Graphics::DrawMesh(_screenQuad, kIdentityMatrix, _depthMaterial);
    Graphics::DrawMesh(_screenQuad, kIdentityMatrix, _coverMaterial);
}

WipeOverlay::WipeOverlay() : _mesh(MakeScreenQuad()), _material(MakeMaterial(kWipePass)) {}

// The quad is centred on the origin, so a factor of 0.5 narrows the band to the middle half of it.
void WipeOverlay::Draw() const {
    Graphics::DrawMesh(_mesh, _matrix, _material);
}

}  // namespace ember
