/*
 * Makes the two standard cameras and works out the view, projection and viewport from the object's
 * placement and the public fields. World points pass through the view, the projection and then the
 * viewport; screen points take the way back through the inverses. Nothing derived is stored, so a
 * change to a field counts from the next call. The aspect, the screen points and the pixel test
 * all rest on GetPixelRect, which keeps them in agreement.
 */
#include "engine/scene/camera.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/quaternion_common.hpp>

#include "engine/graphics/renderer/render_pass.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_rendering.h"

namespace engine {
namespace {

constexpr Vec3 kMainPosition{0.0f, 1.0f, -1000.0f};
constexpr float kMainDepth = -1.0f;

/// The view looks down -z, as the projections expect, while the world's cameras look along +z.
constexpr Vec3 kFlipZ{1.0f, 1.0f, -1.0f};

CameraHandle CreateCamera(std::string_view name, int cullingMask, ClearFlags clearFlags) {
    const SceneObjectHandle object = SceneObject::Create(std::string(name));
    object->SetLocalPosition(kMainPosition);
    const CameraHandle camera = object->AddComponent<Camera>();
    camera->orthographic = true;
    camera->depth = kMainDepth;
    camera->cullingMask = cullingMask;
    camera->clearFlags = clearFlags;
    return camera;
}

}  // namespace

// Main makes the backdrop camera along with its own, so one call is enough.
void CreateStandardCameras() {
    Camera::Main();
}

CameraHandle Camera::Main() {
    static CameraHandle main;
    if (!main) {
        // Mask 0 has no layer's bit set, while the main camera's mask of 1 is bit 0, layer 0.
        CreateCamera(kBackdropName, 0, ClearFlags::Nothing);
        main = CreateCamera(kMainName, 1, ClearFlags::SolidColor);
    }
    return main;
}

Mat4 Camera::GetViewMatrix() const {
    const SceneObjectHandle object = GetSceneObject();
    // Undoes the object's placement, read from right to left: move to the origin, turn back (the
    // conjugate inverts a unit quaternion), flip z. The object's scale is left out. For an
    // unturned camera at z -1000, a point at z 0 lands at 1000 and then at -1000, in front of the
    // view.
    return ScaleMatrix(kFlipZ) * TrsMatrix({}, glm::conjugate(object->GetRotation()), Vec3(1.0f)) *
           TranslationMatrix(-object->GetPosition());
}

Mat4 Camera::GetProjectionMatrix() const {
    if (_projection) {
        return *_projection;
    }
    return GetFieldsProjection();
}

Mat4 Camera::GetFieldsProjection() const {
    const Rect pixels = GetPixelRect();
    // An empty viewport counts as square, which keeps a division by zero out of the matrices.
    const float aspect = pixels.width > 0.0f && pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
    if (!orthographic) {
        return glm::perspective(fieldOfView * kDegreesToRadians, aspect, nearClip, farClip);
    }
    // A viewport of 1280 by 720 with a size of 270 gives a half width of 480.
    const float halfWidth = orthographicSize * aspect;
    return glm::ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farClip);
}

Rect Camera::GetPixelRect() const {
    const PixelRect whole = RenderPass::Covering(targetTexture).viewport;
    const auto toPixels = [](float share, int size) { return std::round(Clamp01(share) * static_cast<float>(size)); };
    const float left = toPixels(rect.x, whole.width);
    const float bottom = toPixels(rect.y, whole.height);
    // The edges are rounded and the size is their difference, so neighbouring viewports meet
    // without gap or overlap: a width of 101 split at 0.5 gives 0 to 51 and 51 to 101.
    return {left, bottom, toPixels(rect.MaxX(), whole.width) - left, toPixels(rect.MaxY(), whole.height) - bottom};
}

bool Camera::ShowsUnitsAsPixels() const {
    const auto whole = [](float value) { return std::floor(value) == value; };
    const Rect pixels = GetPixelRect();
    const SceneObjectHandle object = GetSceneObject();
    const Vec3 position = object->GetPosition();
    // The width needs no comparison with the fields, since the aspect comes from the same pixels.
    // It must be even, though: at 961 pixels the centre would fall in the middle of a pixel, and
    // whole units with it.
    return orthographic && ProjectsAsFieldsOrTurnedOver() && object->GetRotation() == kNoRotation &&
           pixels.height == 2.0f * orthographicSize && whole(orthographicSize) && whole(pixels.width / 2.0f) &&
           whole(position.x) && whole(position.y);
}

bool Camera::ProjectsAsFieldsOrTurnedOver() const {
    if (!_projection) {
        return true;
    }
    const Mat4 fields = GetFieldsProjection();
    const Mat4& set = *_projection;
    // Each axis of the view may be turned over; depth and the centre stay the fields' own.
    const auto sameOrTurned = [&](int axis) { return set[axis] == fields[axis] || set[axis] == -fields[axis]; };
    // Indexing a glm matrix gives a column, so each comparison covers four numbers at once, and
    // column 3 holds the translation.
    constexpr int kDepthAxis = 2;
    constexpr int kTranslation = 3;
    return sameOrTurned(0) && sameOrTurned(1) && set[kDepthAxis] == fields[kDepthAxis] &&
           set[kTranslation] == fields[kTranslation];
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
    const Vec3 inView = TransformPoint(GetViewMatrix(), point);
    // Brings -1..1 to 0..1: a point in the centre gets 0.5, which is pixel 640 of a viewport 1280
    // wide that starts at 0.
    const Vec3 share = TransformPoint(GetProjectionMatrix(), inView) * 0.5f + 0.5f;
    const Rect pixels = GetPixelRect();
    return {pixels.x + share.x * pixels.width, pixels.y + share.y * pixels.height, -inView.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point) const {
    const Rect pixels = GetPixelRect();
    const Mat4 projection = GetProjectionMatrix();
    const Vec2 share((point.x - pixels.x) / pixels.width, (point.y - pixels.y) / pixels.height);
    // The depth of -1 only picks some point on the line of sight through the pixel; the steps
    // below bring it to the distance asked for.
    Vec3 inView = TransformPoint(InverseMatrix(projection), Vec3(share * 2.0f - 1.0f, -1.0f));
    if (!orthographic) {
        // Lines of sight spread from the eye, so x and y grow with the distance: from x 0.1 at z
        // -0.3, a distance of 3 scales by 10 and gives x 1. Orthographic ones run parallel, and
        // replacing z is enough.
        inView *= point.z / -inView.z;
    }
    inView.z = -point.z;
    return TransformPoint(InverseMatrix(GetViewMatrix()), inView);
}

}  // namespace engine
