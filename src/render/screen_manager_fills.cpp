// Untextured shapes and lines, and what fills a wide window beside the virtual screen.

#include <cmath>
#include <vector>

#include "engine/app/screen.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "render/materials/material_library.h"
#include "render/quad_mesh.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using engine::Color32;
using engine::kIdentityMatrix;
using engine::MaterialHandle;
using engine::MeshHandle;

/// How far a fill of the whole screen reaches beyond it, so that no seam shows.
constexpr float kScreenMargin = 4;

constexpr float kUltraWideRatio = 2.1111112f;
constexpr const char* kLeftBorder = "screen/border_left.png";
constexpr const char* kRightBorder = "screen/border_right.png";

// The common base of the plain fills. It writes no depth, so a fill made from it leaves the depth
// marks that masked text is tested against.
MaterialHandle FlatMaterial(int queue, engine::Color color) {
    MaterialHandle material = ScreenManager::CreateMaterial(engine::Shader::Flat);
    MaterialLibrary::SetZWrite(material, false);
    material->color = color;
    material->renderQueue = queue;
    return material;
}

MaterialHandle PaintMaterial(int queue, Color32 color) {
    MaterialHandle material = FlatMaterial(queue, engine::ToColor(color));
    // The test passes at any depth, so what is drawn earlier cannot hide the paint; its queue
    // alone decides what it covers.
    MaterialLibrary::SetZTest(material, engine::DepthTest::Always);
    return material;
}

/// Black at `opacity`, whose depth is the opacity as well.
MaterialHandle BlackFillMaterial(int queue, float opacity) {
    MaterialHandle material = FlatMaterial(queue, ScreenManager::ClearColor);
    MaterialLibrary::SetZTest(material, engine::DepthTest::Always);
    // FlatMaterial turned depth writing off; this fill needs it back on to leave its depth behind.
    MaterialLibrary::SetZWrite(material, true);
    MaterialLibrary::SetOpacity(material, opacity);
    return material;
}

MaterialHandle DepthMarkMaterial(int queue, float depth) {
    MaterialHandle material = BlackFillMaterial(queue, depth);
    // Adding black changes no colour; a captured frame must keep its alpha as well.
    MaterialLibrary::SetBlendMode(material, BlendMode::Additive);
    // Source alpha counts for nothing and destination alpha is kept whole, so a pixel with alpha
    // 0.6 still has 0.6 afterwards.
    material->state.sourceAlphaBlend = engine::BlendFactor::Zero;
    material->state.destinationAlphaBlend = engine::BlendFactor::One;
    return material;
}

// The corners already lie in their final place, which is why the matrix is the identity.
void DrawRect(const MaterialHandle& material, float x, float y, float width, float height) {
    ScreenManager::DrawMesh(MakeTrackedQuad(QuadEdges::OnScreen(x, y, width, height)), kIdentityMatrix, material);
}

// The mesh is a circle of radius 1, so the radii serve directly as the scale of the matrix.
void DrawEllipse(const MaterialHandle& material, int segments, engine::Vec3 centre, engine::Vec2 radii) {
    const engine::Mat4 matrix = engine::TrsMatrix(centre, engine::kNoRotation, {radii, 1});
    ScreenManager::DrawMesh(ScreenManager::BuildCircleMesh(nullptr, segments), matrix, material);
}

void DrawLineStrip(std::initializer_list<glm::ivec2> points, Color32 color, int queue) {
    // There are indices for five points, as many as a closed rectangle needs. A longer strip needs
    // more of them here, since taking more from the span than it holds is undefined.
    constexpr std::array kIndices{0, 1, 2, 3, 4};
    const MeshHandle mesh = ScreenManager::CreateTrackedMesh();
    for (const engine::Vec2 point : points) {
        mesh->vertices.push_back(ScreenToWorld(point.x, point.y));
    }
    mesh->SetIndices(std::span(kIndices).first(points.size()), engine::Topology::LineStrip);
    engine::Graphics::DrawMesh(mesh, kIdentityMatrix, PaintMaterial(queue, color));
}

/// Window pixels beyond those of the virtual screen.
int SpareWindowWidth() {
    // Multiplying before dividing keeps the integer result close. With a virtual screen of 640 by
    // 480, a window of 1920 by 1080 has 1920 - 1440 = 480 spare pixels. A window narrower than the
    // virtual screen gives a negative number, so callers compare before drawing.
    return engine::Screen::GetWidth() - engine::Screen::GetHeight() * kScreenWidth / kScreenHeight;
}

/// Black on both sides, from `inner` to `outer` units beyond the virtual screen.
void DrawBars(int inner, int outer) {
    constexpr float kHalfHeight = kScreenCentreY + kScreenMargin;
    const MeshHandle mesh = ScreenManager::CreateTrackedMesh();
    // The sign mirrors one pair of distances to both sides of the centre.
    for (const float side : {-1.0f, 1.0f}) {
        AddQuad(*mesh, {side * static_cast<float>(kScreenCentreX + inner), kHalfHeight,
                        side * static_cast<float>(kScreenCentreX + outer), -kHalfHeight});
    }
    FinishQuads(*mesh);
    const MaterialHandle material = ScreenManager::CreateMaterial(engine::Shader::Flat);
    material->color = engine::kBlack;
    material->renderQueue = RenderQueue::kSideBars;
    ScreenManager::DrawMesh(mesh, kIdentityMatrix, material);
}

/// The border art stays where it is when the main camera moves.
void DrawBorder(const engine::TextureHandle& texture, float left, float scale) {
    const MaterialHandle material = ScreenManager::CreateMaterial(engine::Shader::Textured);
    MaterialLibrary::SetMainTexture(material, texture);
    material->renderQueue = RenderQueue::kBorderArt;
    // Clamping keeps the scaled art from blending its edge texels with those of the opposite edge.
    texture->wrapMode = engine::WrapMode::Clamp;

    const engine::Vec2 size = material->mainTextureSize;
    const engine::Vec3 camera = engine::Camera::Main()->GetSceneObject()->GetLocalPosition();
    // Adding the camera's position cancels its movement; the top of the art lies half a virtual
    // screen above the camera.
    const engine::Vec3 corner{camera.x + left, camera.y + kScreenCentreY, 0};
    const QuadEdges texels = QuadEdges::Texels({0, 0, size.x, size.y}, DrawFlags::kFlipY);
    engine::Graphics::DrawMesh(MakeTrackedQuad(QuadEdges::Hanging(size.x, size.y), texels),
                               engine::TrsMatrix(corner, engine::kNoRotation, {scale, scale, 1}), material);
}

}  // namespace

void ScreenManager::FillRect(int x, int y, int queue, int width, int height, float opacity) {
    DrawRect(BlackFillMaterial(queue, opacity), x, y, width, height);
}

void ScreenManager::MarkDepthRect(int x, int y, int queue, int width, int height, float depth) {
    DrawRect(DepthMarkMaterial(queue, depth), x, y, width, height);
}

// The vertical scale flattens the circle: radius 100 with a scale of 0.5 gives radii of 100 and
// 50.
void ScreenManager::FillShape(int segments, int queue, float centreX, float centreY, float radius, float opacity,
                              float verticalScale) {
    DrawEllipse(BlackFillMaterial(queue, opacity), segments, ScreenToWorld(centreX, centreY),
                {radius, radius * verticalScale});
}

// Unlike FillScreenColor, this does not force the depth test to pass, and it adds no margin even
// to a fill of the whole screen.
void ScreenManager::FillRectColor(int queue, Color32 color, float x, float y, float width, float height) {
    DrawRect(FlatMaterial(queue, engine::ToColor(color)), x, y, width, height);
}

void ScreenManager::FillScreenColor(int queue, Color32 color, float x, float y, float width, float height) {
    DrawMaterialRect(PaintMaterial(queue, color), x, y, width, height);
}

void ScreenManager::DrawMaterialRect(const MaterialHandle& material, float x, float y, float width, float height) {
    // The match must be exact. Only a fill of precisely the virtual screen grows by the margin, to
    // 4 units more on each side and 8 more in width and height; a partial fill keeps its edges.
    const bool wholeScreen = x == 0 && y == 0 && width == kScreenWidth && height == kScreenHeight;
    const float margin = wholeScreen ? kScreenMargin : 0;
    DrawRect(material, x - margin, y - margin, width + 2 * margin, height + 2 * margin);
}

void ScreenManager::FillCircle(int segments, int queue, Color32 color, float centreX, float centreY, float radius) {
    DrawEllipse(PaintMaterial(queue, color), segments, ScreenToWorld(centreX, centreY), {radius, radius});
}

// A mesh that is passed in is cleared and filled again, and a null one is replaced by a new
// tracked mesh. Vertex 0 is the centre, and the rim follows from index 1.
MeshHandle ScreenManager::BuildCircleMesh(MeshHandle mesh, int rimPoints) {
    // Four spare vertices after the rim and an empty last triangle lie at the centre and draw nothing.
    constexpr int kSpareVertices = 4;
    if (!mesh) {
        mesh = CreateTrackedMesh();
    }
    mesh->Clear();
    // A negative count is treated as 0, which leaves just the centre vertices and no triangles.
    const int points = std::max(rimPoints, 0);
    // For 32 rim points this makes 37 vertices: the centre, the rim and the spare ones.
    mesh->vertices.assign(points + 1 + kSpareVertices, engine::Vec3(0));
    // The last rim point lies on the first.
    const float segments = static_cast<float>(std::max(points - 1, 1));
    for (int point = 1; point <= points; ++point) {
        const float angle = static_cast<float>(point - 1) * 2 * engine::kPi / segments;
        mesh->vertices[point] = {std::cos(angle), std::sin(angle), 0};
    }
    // Kept from call to call, so that a circle drawn every frame makes nothing new.
    static std::vector<int> triangles;
    // Filling with zeros makes the centre the first corner of each triangle and wipes the indices
    // of an earlier, larger circle.
    triangles.assign(static_cast<std::size_t>(3 * points), 0);
    // The loop stops one short of the number of points, as each triangle also uses the next rim
    // point. The first is 0, 1, 2; for 32 points the last is 0, 31, 32.
    for (int first = 1; 3 * first < 3 * points; ++first) {
        const std::size_t at = 3 * static_cast<std::size_t>(first - 1);
        triangles[at + 1] = first;
        triangles[at + 2] = first + 1;
    }
    mesh->SetIndices(triangles, engine::Topology::Triangles);
    return mesh;
}

void ScreenManager::DrawRectOutline(int x1, int y1, int x2, int y2, Color32 color, int queue) {
    // The first corner is repeated at the end, because a line strip does not close itself.
    DrawLineStrip({{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}}, color, queue);
}

void ScreenManager::DrawLine(int x1, int y1, int x2, int y2, Color32 color, int queue) {
    DrawLineStrip({{x1, y1}, {x2, y2}}, color, queue);
}

void ScreenManager::DrawBorders() {
    if (!SideBordersEnabled) {
        return;
    }
    DrawBorderTextures();
    if (IsUltraWideScreen() && SpareWindowWidth() > 1) {
        // Halving and doubling rounds the width down to an even number: 481 becomes 480.
        DrawSideBarsBesideBorders(SpareWindowWidth() / 2 * 2);
    }
}

void ScreenManager::DrawBorderTextures() {
    // A single spare pixel can come from rounding alone, so it is not worth a border.
    if (SpareWindowWidth() <= 1) {
        return;
    }
    const engine::TextureHandle left = FindTexture(kLeftBorder);
    // While the left texture is not found, both are requested and this call draws nothing; a later
    // call draws them once the left one is there.
    if (!left) {
        GetTexture(kLeftBorder);
        GetTexture(kRightBorder);
        return;
    }
    // The height of the art is fitted to the virtual screen: 960 texels on a height of 480 give
    // 0.5, so a width of 300 takes 150 units. The right border uses the same scale, so its art
    // must be as tall as the left.
    const float scale = static_cast<float>(kScreenHeight) / static_cast<float>(left->GetHeight());
    DrawBorder(left, -kScreenCentreX - scale * static_cast<float>(left->GetWidth()), scale);
    DrawBorder(FindTexture(kRightBorder), kScreenCentreX, scale);
}

void ScreenManager::DrawSideBars(int width) {
    DrawBars(0, width);
}

void ScreenManager::DrawSideBarsBesideBorders(int width) {
    const engine::TextureHandle left = FindTexture(kLeftBorder);
    // The bars start one unit inside the border so that no gap shows between them. Art of 300 by
    // 960 on a height of 480 gives 150 - 1 = 149. Without a texture they start at the edge of the
    // virtual screen.
    DrawBars(left ? left->GetWidth() * kScreenHeight / left->GetHeight() - 1 : 0, width);
}

bool ScreenManager::IsUltraWideScreen() {
    // A window of 2560 by 1080 has a ratio of about 2.37 and passes; 1920 by 1080, at about 1.78,
    // does not.
    return static_cast<float>(engine::Screen::GetWidth()) / static_cast<float>(engine::Screen::GetHeight()) >
           kUltraWideRatio;
}

}  // namespace ember
