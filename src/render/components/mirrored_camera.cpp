/*
 * Flips a camera's picture by negating y in its projection, and inverts culling while that camera
 * renders, since the flip reverses the winding of triangles.
 */
#include "render/components/mirrored_camera.h"

#include "engine/graphics/graphics.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"

namespace ember {

void MirroredCamera::OnPreCull() {
    const engine::CameraHandle camera = GetSceneObject()->GetComponent<engine::Camera>();
    // Without the reset, each frame would flip the previous frame's matrix back.
    camera->ResetProjectionMatrix();
    camera->SetProjectionMatrix(camera->GetProjectionMatrix() * engine::ScaleMatrix({1, -1, 1}));
}

void MirroredCamera::OnPreRender() {
    engine::Graphics::SetInvertCulling(true);
}

void MirroredCamera::OnPostRender() {
    engine::Graphics::SetInvertCulling(false);
}

}  // namespace ember
