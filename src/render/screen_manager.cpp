// The screen manager's life and frame, its cameras, and the meshes and materials that last for one frame.

#include "render/screen_manager.h"

#include <algorithm>
#include <string>

#include "core/util/checked.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "render/components/mirrored_camera.h"
#include "render/frame_objects.h"
#include "render/materials/material_library.h"
#include "render/texture_cache.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using engine::MaterialHandle;
using engine::MeshHandle;
using engine::TextureHandle;

// Quads lie at z 0, so they are 1000 units from these cameras, inside the clip range of 0 to
// 10000.
constexpr float kCameraDistance = 1000;
constexpr float kCameraFarClip = 10000;
constexpr float kDefaultTextSize = 30;

struct State {
    std::array<engine::CameraHandle, ScreenManager::kCameraCount> cameras;
    FrameObjects frameObjects;
    TextureCache textures;
};

State state;

TextureHandle Named(TextureHandle texture, std::string_view name) {
    texture->SetName(std::string(name));
    return texture;
}

}  // namespace

void ScreenManager::Initialize() {
    // Has to come first: it empties `QuadMesh` and destroys cameras left from an earlier start, so
    // it would undo the steps below.
    ResetFrameState();
    QuadMesh = CreateMesh();
    QuadMesh->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    QuadMesh->SetIndices(QuadIndices, engine::Topology::Quads);
    QuadMesh->SetBounds(MeshBounds);
    for (int index = 0; index < kCameraCount; ++index) {
        CreateCamera(index);
    }
    LoadFont(0, engine::Font::kDefaultName);
}

void ScreenManager::Shutdown() {
    ResetFrameState();
    // These three are reset here and not in `ResetFrameState`, because `Initialize` runs that too
    // and must keep them.
    TextBaseSize = kDefaultTextSize;
    SideBordersEnabled = false;
    WideFade = false;
}

void ScreenManager::ResetFrameState() {
    // Cameras and frame objects are let go before `state` is overwritten, since the handles needed
    // to destroy them are lost with it. `EndCamera` then drops `CurrentCamera`, which could still
    // refer to a destroyed camera.
    for (int index = 0; index < kCameraCount; ++index) {
        ReleaseCamera(index);
    }
    state.frameObjects.Release();
    state = {};
    EndCamera();
    QuadMesh = nullptr;
    FrameCounter = 0;
    TexelInset = 0;
    ResetFades();
    ResetEffects();
    ResetText();
}

void ScreenManager::Update() {
    UpdateFade();
    UpdateTransition();
    UpdateFlash();
    UpdateWipe();
    UpdateScreenEffect();
}

void ScreenManager::EndFrame() {
    // The borders and the capture are drawn before the frame objects move on, so that meshes and
    // materials they take still count as this frame's.
    DrawBorders();
    DrawCapture();
    ++FrameCounter;
    state.frameObjects.EndFrame();
    ResumeCapture();
}

void ScreenManager::CreateCamera(int index) {
    // Makes a second call for the same index replace the camera instead of leaving the old one and
    // its target behind.
    ReleaseCamera(index);
    const engine::SceneObjectHandle object = engine::SceneObject::Create("Render Camera " + std::to_string(index));
    object->SetLocalPosition({0, 0, -kCameraDistance});
    const engine::CameraHandle camera = object->AddComponent<engine::Camera>();
    object->AddComponent<MirroredCamera>();
    camera->backgroundColor = ClearColor;
    camera->clearFlags = engine::ClearFlags::SolidColor;
    // Only layer 4 is seen, the one `BeginCamera` selects; draws for the screen go to layer 0.
    camera->cullingMask = 1 << kCameraLayer;
    camera->orthographic = true;
    camera->orthographicSize = kScreenCentreY;
    camera->nearClip = 0;
    camera->farClip = kCameraFarClip;
    camera->targetTexture = engine::RenderTexture::Create(kScreenWidth, kScreenHeight);
    // Camera and object stay switched off, so that it renders only when `RenderCamera` asks.
    camera->SetEnabled(false);
    object->SetActive(false);
    At(state.cameras, index) = camera;
}

void ScreenManager::ReleaseCamera(int index) {
    engine::CameraHandle& camera = At(state.cameras, index);
    if (camera) {
        // The target is a separate object and is reached through the camera, so it goes first. An
        // empty slot is skipped, which lets `ResetFrameState` run before any camera exists.
        engine::DestroyNow(camera->targetTexture);
        engine::Destroy(camera->GetSceneObject());
    }
    camera = nullptr;
}

void ScreenManager::BeginCamera(int index) {
    // Calls do not nest: a second one replaces the first, and `EndCamera` returns straight to the
    // screen.
    CurrentCamera = At(state.cameras, index);
    CurrentLayer = kCameraLayer;
}

void ScreenManager::EndCamera() {
    CurrentCamera = nullptr;
    CurrentLayer = 0;
}

void ScreenManager::RenderCamera(int index) {
    EndCamera();
    At(state.cameras, index)->Render();
}

TextureHandle ScreenManager::GetCameraTexture(int index) {
    return At(state.cameras, index)->targetTexture;
}

void ScreenManager::SetScissorRect(engine::Camera& camera, engine::Rect rect) {
    // Clips the rectangle to the target: x -0.25 with width 0.75 becomes x 0 with width 0.5. A
    // positive size must remain, because the zoom below divides by it.
    if (rect.x < 0) {
        rect.width += rect.x;
        rect.x = 0;
    }
    if (rect.y < 0) {
        rect.height += rect.y;
        rect.y = 0;
    }
    rect.width = std::min(1 - rect.x, rect.width);
    rect.height = std::min(1 - rect.y, rect.height);

    // Starts again from the full rectangle, so that the projection is that of the whole target and
    // repeated calls do not build on an earlier cut.
    camera.rect = {0, 0, 1, 1};
    camera.ResetProjectionMatrix();
    const engine::Mat4 whole = camera.GetProjectionMatrix();
    camera.rect = rect;

    // The smaller viewport would squeeze the whole picture into itself, so the projection is
    // enlarged by the inverse and shifted to the wanted part. For x 0.5 and width 0.5 the zoom is
    // 2: enlarging maps x to 2x + 1 and the shift takes off 2, leaving 2x - 1. The right half, 0
    // to 1, thus fills -1 to 1. The product applies from right to left.
    const engine::Vec2 zoom{1 / rect.width, 1 / rect.height};
    const engine::Mat4 enlarge = engine::TrsMatrix({zoom - 1.0f, 0}, engine::kNoRotation, {zoom, 1});
    const engine::Mat4 shift = engine::TranslationMatrix({-rect.x * 2 * zoom.x, -rect.y * 2 * zoom.y, 0});
    camera.SetProjectionMatrix(shift * enlarge * whole);
}

void ScreenManager::DrawMesh(const MeshHandle& mesh, const engine::Mat4& matrix, const MaterialHandle& material,
                             int subMesh) {
    engine::Graphics::DrawMesh(mesh, matrix, material, CurrentLayer, CurrentCamera, subMesh);
}

void ScreenManager::DrawPicturePart(const MeshHandle& mesh, const engine::Mat4& matrix, const MaterialHandle& material,
                                    int subMesh, const engine::PicturePart& part) {
    engine::Graphics::DrawPicturePart(mesh, matrix, material, CurrentLayer, CurrentCamera, subMesh, part);
}

MeshHandle ScreenManager::CreateMesh() {
    // Not entered in `frameObjects`, so the mesh outlives the frame, as `QuadMesh` must.
    return engine::Mesh::Create();
}

MeshHandle ScreenManager::CreateTrackedMesh() {
    return state.frameObjects.TakeMesh();
}

void ScreenManager::TrackObject(const engine::ObjectHandle& object) {
    state.frameObjects.Track(object);
}

MaterialHandle ScreenManager::CreateMaterial(engine::Shader shader) {
    // Hands out a copy, so that changes for one draw do not reach the shared template.
    return state.frameObjects.TakeCopy(MaterialLibrary::GetTemplate(shader));
}

MaterialHandle ScreenManager::CloneMaterial(const MaterialHandle& material) {
    return state.frameObjects.TakeCopy(*material);
}

MaterialHandle ScreenManager::CloneAdditive(const MaterialHandle& material) {
    MaterialHandle copy = CloneMaterial(material);
    // Called for its depth test; the alpha blending it also sets is replaced by the next line.
    // `CloneSubtractive` builds on this in the same way, and the last blend mode set is the one
    // that counts.
    SetAlphaBlend(copy);
    MaterialLibrary::SetBlendMode(copy, BlendMode::Additive);
    return copy;
}

MaterialHandle ScreenManager::CloneSubtractive(const MaterialHandle& material) {
    MaterialHandle copy = CloneAdditive(material);
    MaterialLibrary::SetBlendMode(copy, BlendMode::Subtractive);
    return copy;
}

void ScreenManager::SetAlphaBlend(const MaterialHandle& material) {
    MaterialLibrary::SetBlendMode(material, BlendMode::Alpha);
    MaterialLibrary::SetZTest(material, engine::DepthTest::LessEqual);
}

TextureHandle ScreenManager::GetTexture(std::string_view name, bool deferred) {
    // All three getters share one cache, keyed by the name alone. `deferred`, like the size and
    // colour of a solid texture, is no part of the key, so textures that differ need different
    // names.
    return state.textures.Acquire(name, [&] { return Named(FileUtil::LoadTexture(name, deferred), name); });
}

TextureHandle ScreenManager::GetTextureFromImage(std::string_view name, std::optional<engine::TextureImage> image) {
    // The loader moves the picture out of `image`, so it can use it only once.
    return state.textures.Acquire(name, [&] { return Named(FileUtil::LoadTextureNow(name, std::move(image)), name); });
}

TextureHandle ScreenManager::GetSolidTexture(std::string_view name, int width, int height, engine::Color color) {
    return state.textures.Acquire(name, [&] {
        // Here the name serves only as the cache key; unlike in the getters above, the texture
        // itself is not given it.
        TextureHandle texture = engine::Texture::Create(width, height);
        texture->Fill(engine::ToColor32(color));
        texture->Apply();
        return texture;
    });
}

TextureHandle ScreenManager::FindTexture(std::string_view name) {
    return state.textures.Find(name);
}

void ScreenManager::UnloadTexture(std::string_view name, bool force) {
    state.textures.Unload(name, force);
}

}  // namespace ember
