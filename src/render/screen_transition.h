#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/object/handle.h"

namespace ember {

/// Covers the screen, except inside a shape. One pass marks the whole screen in the depth buffer, a second marks the
/// shape, and the third paints wherever the first mark is left.
class ScreenTransition {
public:
    static constexpr int Segments = 36;

    ScreenTransition();

    /// The radii and the centre of the circle.
    void SetScale(float x, float y) { _radii = {x, y}; }
    void SetUniformScale(float scale) { SetScale(scale, scale); }
    void SetCentre(float x, float y);
    /// The angle of the diamond's first corner, in radians, and its distance from the middle of the screen.
    void SetSpin(float angle, float radius);
    void SetCoverColor(engine::Color color);
    void ResetCoverColor() { SetCoverColor(engine::kBlack); }

    void DrawCircleMask();
    /// This also moves the circle's centre back to the middle.
    void DrawDiamondMask();
    /// Two ellipses on the middle line, twice as high as wide, to whose insides `glow` is added.
    void DrawEllipsePair(float x1, float x2, float size, engine::Color glow);

private:
    static engine::MeshHandle BuildDiamondMesh(float angle, float radius);
    void DrawEllipse(engine::Vec3 centre, engine::Vec2 radii);
    void DrawCover();

    engine::MeshHandle _circleMesh;
    engine::MeshHandle _screenQuad;
    engine::MaterialHandle _depthMaterial;
    engine::MaterialHandle _shapeMaterial;
    engine::MaterialHandle _coverMaterial;
    engine::Vec3 _centre{};
    engine::Vec2 _radii{1, 1};
    float _spinAngle = 0;
    float _spinRadius = 0;
};

/// The white band of a wipe.
class WipeOverlay {
public:
    WipeOverlay();

    /// 1 is the whole screen.
    void SetScaleX(float factor) { _matrix[0][0] = factor; }
    void Draw() const;

private:
    engine::MeshHandle _mesh;
    engine::MaterialHandle _material;
    engine::Mat4 _matrix = engine::kIdentityMatrix;
};

}  // namespace ember
