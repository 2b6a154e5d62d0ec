// ModelObject: the camera of its own that a model with camera motions is seen through.

#include "engine/app/screen.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "field/models/model_object.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

constexpr std::string_view kModelCameraName = "Model Camera";
// Both the camera's culling mask and DrawThroughCamera use this layer. The mask is 1 << 4, which
// is 16, so the camera sees nothing that lies on another layer.
constexpr int kModelCameraLayer = 4;
constexpr float kDefaultFieldOfView = 30;
constexpr float kNearClip = 0.01f;
constexpr float kFarClip = 10000;

}  // namespace

/// Beside a model's camera: has the model queue its parts for that camera before it renders.
class ModelCameraHook final : public engine::Behaviour {
public:
    explicit ModelCameraHook(ModelObject& model) : _model(model) {}

    void OnPreCull() override { _model.DrawThroughCamera(); }

private:
    // Held by reference, so the model has to outlive the camera object that carries this hook.
    ModelObject& _model;
};

// Works depth first: children go before their parent, last child first, and an empty handle ends
// the descent.
void ModelObject::DestroyTree(const engine::SceneObjectHandle& object) {
    if (!object) {
        return;
    }
    // A copy of the list, so destroying a child cannot disturb the loop that walks over it.
    const std::vector<engine::SceneObjectHandle> children = object->GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        DestroyTree(*child);
    }
    if (const engine::MeshRendererHandle renderer = object->GetComponent<engine::MeshRenderer>()) {
        for (const engine::MaterialHandle& material : renderer->GetSharedMaterials()) {
            if (material) {
                // The texture is unlinked and not destroyed here; the material and the mesh are
                // what this method destroys.
                material->mainTexture = {};
                engine::DestroyNow(material);
            }
        }
        engine::DestroyNow(renderer->mesh);
    }
    engine::DestroyNow(object);
}

void ModelObject::SetLayerRecursive(const engine::SceneObjectHandle& object, int layer) {
    object->SetLayer(layer);
    for (const engine::SceneObjectHandle& child : object->GetChildren()) {
        SetLayerRecursive(child, layer);
    }
}

void ModelObject::SetRendererEnabledRecursive(const engine::SceneObjectHandle& object, bool enabled) {
    if (const engine::MeshRendererHandle renderer = object->GetComponent<engine::MeshRenderer>()) {
        renderer->SetEnabled(enabled);
    }
    for (const engine::SceneObjectHandle& child : object->GetChildren()) {
        SetRendererEnabledRecursive(child, enabled);
    }
}

// Builds one mesh holding a shifted copy of the renderer's mesh for each position, so a grid of
// equal tiles is drawn by one renderer. Child objects are not touched.
void ModelObject::CombineGridMeshes(const engine::SceneObjectHandle& object,
                                    const std::vector<engine::Vec3>& positions) {
    const engine::MeshRendererHandle renderer = object->GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->mesh) {
        return;
    }
    const engine::MeshHandle combined = engine::Mesh::Create();
    for (const engine::Vec3& position : positions) {
        combined->Append(*renderer->mesh, engine::TranslationMatrix(position));
    }
    renderer->mesh = combined;
}

// Keeps the picture no wider than 16:9 and centres it. On a 2400 x 1080 screen the width is 1080 *
// 1.778 / 2400 = 0.8 and the left edge 0.1; on 1440 x 1080 the quotient is 1.33, so the full width
// is used.
engine::Rect ModelObject::CameraViewport(int screenWidth, int screenHeight) {
    constexpr float kWide = 960.0f / 540.0f;
    const float width =
        std::min(1.0f, static_cast<float>(screenHeight) * kWide / static_cast<float>(std::max(1, screenWidth)));
    return {(1 - width) / 2, 0, width, 1};
}

// Safe to call repeatedly: an existing camera is kept with its settings, so a later change of the
// scene's field of view does not reach it.
void ModelObject::CreateCamera() {
    if (_camera) {
        return;
    }
    const engine::SceneObjectHandle object = engine::SceneObject::Create(std::string(kModelCameraName));
    _camera = object->AddComponent<engine::Camera>();
    object->AddComponent<ModelCameraHook>(*this);
    _camera->backgroundColor = {0, 0, 0, 0};
    _camera->orthographic = false;
    // Nothing is cleared, so the model is drawn over what is already on the screen.
    _camera->clearFlags = engine::ClearFlags::Nothing;
    _camera->cullingMask = 1 << kModelCameraLayer;
    _camera->fieldOfView = _sceneSettings.fieldOfView != 0 ? _sceneSettings.fieldOfView : kDefaultFieldOfView;
    _camera->nearClip = kNearClip;
    _camera->farClip = kFarClip;
}

void ModelObject::PlaceCamera() {
    if (!_camera) {
        return;
    }
    // Worked out again at each call, so the viewport follows a change of the screen's size.
    _camera->rect = CameraViewport(engine::Screen::GetWidth(), engine::Screen::GetHeight());
    // The model's files give the eye with z up; the camera stands in a world whose y is up.
    const engine::Vec3 eye = _cameraEye[0];
    const engine::Vec3 target = _cameraLookAt[0];
    const engine::SceneObjectHandle object = _camera->GetSceneObject();
    // An eye at (1, 2, 3) in the file lands at (1, 3, -2). The position is set before LookAt
    // because the direction to the target depends on it.
    object->SetPosition({eye.x, eye.z, -eye.y});
    object->LookAt({target.x, target.z, -target.y}, _cameraUp[0]);
}

void ModelObject::DrawThroughCamera() {
    if (!_active) {
        return;
    }
    ScreenManager::CurrentCamera = _camera;
    ScreenManager::CurrentLayer = kModelCameraLayer;
    // The value stays after the draw, and the next Update hands it on to the parts.
    _scale = {1, 1, 1};
    DrawNodes();
    // The camera and layer are shared by everything that draws through ScreenManager, so they are
    // reset once the nodes are queued.
    ScreenManager::CurrentCamera = {};
    ScreenManager::CurrentLayer = 0;
}

}  // namespace ember
