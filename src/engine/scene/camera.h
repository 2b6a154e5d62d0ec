#pragma once

#include <optional>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/scene/component.h"

namespace engine {

enum class ClearFlags { SolidColor = 2, DepthOnly = 3, Nothing = 4 };

/// Looks along its object's +z. Every active and enabled camera renders at the end of the frame.
class Camera final : public Component {
public:
    /// The application starts with two cameras. The main one is orthographic, 540 units high, shows layer 0 and
    /// stands at (0, 1, -1000). The backdrop camera shows nothing: it only clears to black, when told to.
    static constexpr std::string_view kMainName = "Main Camera";
    static constexpr std::string_view kBackdropName = "Backdrop Camera";

    /// Made on first use.
    static CameraHandle Main();

    /// Draws at once everything queued for this camera so far in the frame. The queue is kept.
    void Render();

    Mat4 GetViewMatrix() const;

    /// The matrix that was set, or else the one that follows from the fields.
    Mat4 GetProjectionMatrix() const;
    void SetProjectionMatrix(const Mat4& projection) { _projection = projection; }
    void ResetProjectionMatrix() { _projection.reset(); }

    /// The viewport in pixels of the target, from its bottom-left corner.
    Rect GetPixelRect() const;
    /// Whether a unit of the world is a pixel of the target and whole units fall on pixel edges: the view is
    /// orthographic, upright or turned over (a matrix that was set may only mirror the fields' own), as many pixels
    /// high as units, and centred on a whole point.
    bool ShowsUnitsAsPixels() const;

    /// Screen points are pixels from the bottom-left corner; their z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 point) const;
    Vec3 ScreenToWorldPoint(Vec3 point) const;

    bool orthographic = false;
    float orthographicSize = 270.0f;  ///< Half the height of the view.
    float fieldOfView = 60.0f;        ///< Vertical, in degrees.
    float nearClip = 0.3f;
    float farClip = 10000.0f;

    float depth = 0.0f;  ///< Cameras of lower depth render first.
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor = kBlack;
    int cullingMask = -1;               ///< Bit n shows layer n.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  ///< The viewport in 0..1 of the target, y up.
    RenderTextureHandle targetTexture;  ///< None is the screen. Row 0 gets the bottom of the view.

private:
    /// The projection that follows from the fields alone.
    Mat4 GetFieldsProjection() const;
    /// Whether no matrix was set, or the one set is the fields' own with the view's width or height turned over.
    bool ProjectsAsFieldsOrTurnedOver() const;

    std::optional<Mat4> _projection;
};

}  // namespace engine
