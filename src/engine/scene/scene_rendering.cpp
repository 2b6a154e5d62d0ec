#include "engine/scene/scene_rendering.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/draw_queue.h"
#include "engine/graphics/renderer/pass_builder.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/texture.h"
#include "engine/scene/behaviour_runner.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr int kLayerCount = 32;
constexpr int kFirstOrderThatIsAQueue = 1000;
constexpr int kQueueOfSmallOrders = 7000;
constexpr std::size_t kQuadCorners = 4;
constexpr std::size_t kQuadIndices = 6;

struct SortedDraw {
    int queue;
    int order;
    float nearness;
    const QueuedDraw* draw;
    /// Keeps draws that tie in the order in which they came, without the buffer that a stable sort would take.
    std::size_t arrival = 0;

    bool operator<(const SortedDraw& other) const {
        return std::tie(queue, order, nearness, arrival) <
               std::tie(other.queue, other.order, other.nearness, other.arrival);
    }
};

/// A list that is filled afresh for each render, and keeps its room for the next one. A render started from within
/// another, by a camera's hook, takes a list of its own.
template <typename T>
class ReusedList {
public:
    ReusedList() {
        std::vector<std::vector<T>>& spares = Spares();
        if (!spares.empty()) {
            _list = std::move(spares.back());
            spares.pop_back();
        }
    }
    ReusedList(const ReusedList&) = delete;
    ReusedList& operator=(const ReusedList&) = delete;
    ~ReusedList() {
        _list.clear();
        Spares().push_back(std::move(_list));
    }

    std::vector<T>& operator*() { return _list; }
    std::vector<T>* operator->() { return &_list; }

private:
    static std::vector<std::vector<T>>& Spares() {
        static std::vector<std::vector<T>> spares;
        return spares;
    }

    std::vector<T> _list;
};

using HookList = ReusedList<Handle<Behaviour>>;

bool ShowsLayer(const Camera& camera, int layer) {
    return layer >= 0 && layer < kLayerCount && ((camera.cullingMask >> layer) & 1) != 0;
}

SortedDraw PlaceInOrder(const QueuedDraw& draw) {
    const float z = draw.matrix[3].z;
    const float nearness = std::isnan(z) ? 0.0f : -z;
    if (draw.sortingOrder >= kFirstOrderThatIsAQueue) {
        return {draw.sortingOrder, 0, nearness, &draw};
    }
    return {draw.sortingOrder > 0 ? kQueueOfSmallOrders : draw.material->renderQueue, draw.sortingOrder, nearness,
            &draw};
}

void CollectRenderer(const MeshRenderer& renderer, const SceneObject& object, std::vector<QueuedDraw>& draws) {
    int index = 0;
    for (const MaterialHandle& material : renderer.GetSharedMaterials()) {
        const int subMesh = std::min(index++, renderer.mesh->GetSubMeshCount() - 1);
        draws.push_back({renderer.mesh, material, object.GetWorldMatrix(), nullptr, object.GetLayer(), subMesh,
                         renderer.sortingOrder});
    }
}

void CollectRenderers(const std::vector<SceneObjectHandle>& objects, const Camera& camera,
                      std::vector<QueuedDraw>& draws) {
    for (const SceneObjectHandle& object : objects) {
        if (!object->IsActive()) {
            continue;
        }
        if (ShowsLayer(camera, object->GetLayer())) {
            const MeshRendererHandle renderer = object->GetComponent<MeshRenderer>();
            if (renderer && renderer->IsEnabled() && renderer->mesh) {
                CollectRenderer(*renderer, *object, draws);
            }
        }
        CollectRenderers(object->GetChildren(), camera, draws);
    }
}

/// Follows the pictures whose parts come one after another in the order of drawing, to leave out a part that would only
/// paint pixels again with the colours that they already have.
class PictureRuns {
public:
    explicit PictureRuns(std::vector<std::uint32_t>& begun) : _begun(begun) {}

    /// Takes the draws in order: whether this one can be left out.
    bool LeavesOut(const PicturePart& part) {
        const bool continues = part.key != 0 && part.key == _unbroken;
        if (!continues) {
            // A picture's run lasts from its first draw to the first draw of anything else; once broken, what was
            // drawn since may show through any later part of it.
            const bool first = part.key != 0 && std::ranges::find(_begun, part.key) == _begun.end();
            if (first) {
                _begun.push_back(part.key);
            }
            _unbroken = first ? part.key : 0;
        }
        return continues && part.repaints;
    }

private:
    std::vector<std::uint32_t>& _begun;
    std::uint32_t _unbroken = 0;
};

void AddDraws(RenderPass& pass, const Camera& camera) {
    ReusedList<QueuedDraw> sceneDraws;
    CollectRenderers(SceneObject::GetRoots(), camera, *sceneDraws);

    ReusedList<SortedDraw> sorted;
    for (const std::vector<QueuedDraw>* draws : {&DrawQueue::Get().draws, &*sceneDraws}) {
        for (const QueuedDraw& draw : *draws) {
            const bool isForCamera = draw.camera ? draw.camera.Get() == &camera : !draw.camera.IsDangling();
            if (isForCamera && ShowsLayer(camera, draw.layer) && draw.mesh && draw.material) {
                sorted->push_back(PlaceInOrder(draw));
                sorted->back().arrival = sorted->size();
            }
        }
    }
    std::sort(sorted->begin(), sorted->end());

    if (sorted->empty()) {
        return;
    }
    Renderer::LendRoom(pass);
    pass.vertices.reserve(sorted->size() * kQuadCorners);
    pass.indices.reserve(sorted->size() * kQuadIndices);
    PassBuilder builder(pass, camera.GetProjectionMatrix() * camera.GetViewMatrix());
    ReusedList<std::uint32_t> begunPictures;
    PictureRuns pictures(*begunPictures);
    for (const SortedDraw& entry : *sorted) {
        if (!pictures.LeavesOut(entry.draw->picture)) {
            builder.Add(*entry.draw->mesh, entry.draw->subMesh, entry.draw->matrix, *entry.draw->material);
        } else if (Renderer* renderer = Renderer::Current()) {
            ++renderer->GetFrameWork().repaintsLeftOut;
        }
    }
    builder.GatherBatches();
}

void DrawCamera(const Camera& camera, const RenderTextureHandle& target) {
    const Rect pixels = camera.GetPixelRect();
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) {
        return;
    }
    RenderPass pass{.target = target,
                    .viewport = {static_cast<int>(pixels.x), static_cast<int>(pixels.y), static_cast<int>(pixels.width),
                                 static_cast<int>(pixels.height)},
                    .clearDepth = camera.clearFlags != ClearFlags::Nothing,
                    .invertCulling = DrawQueue::Get().invertCulling};
    if (camera.clearFlags == ClearFlags::SolidColor) {
        pass.clearColor = camera.backgroundColor;
    }
    if (camera.cullingMask != 0) {
        AddDraws(pass, camera);
    }
    if (pass.clearDepth || !pass.batches.empty()) {
        Renderer::Submit(std::move(pass));
    }
}

/// One of two spare targets, of the size of the camera's own, that image effects pass the picture between.
RenderTextureHandle EffectTarget(const Camera& camera, std::size_t step) {
    static std::array<RenderTextureHandle, 2> spares;
    RenderTextureHandle& spare = spares[step % spares.size()];
    const PixelRect size = RenderPass::Covering(camera.targetTexture).viewport;
    if (!spare || RenderPass::Covering(spare).viewport != size) {
        spare = RenderTexture::Create(size.width, size.height, true);
    }
    return spare;
}

void CollectHooks(const Camera& camera, std::vector<Handle<Behaviour>>& hooks) {
    for (const Handle<Component>& component : camera.GetSceneObject()->GetComponents()) {
        if (Handle<Behaviour> hook = component.As<Behaviour>(); hook && hook->IsEnabled()) {
            hooks.push_back(std::move(hook));
        }
    }
}

void CallHooks(const std::vector<Handle<Behaviour>>& hooks, void (Behaviour::*call)()) {
    for (const Handle<Behaviour>& hook : hooks) {
        if (hook) {
            CallReportingErrors([&] { (*hook.*call)(); });
        }
    }
}

void CollectCameras(const std::vector<SceneObjectHandle>& objects, std::vector<CameraHandle>& cameras) {
    for (const SceneObjectHandle& object : objects) {
        if (!object->IsActive()) {
            continue;
        }
        if (CameraHandle camera = object->GetComponent<Camera>(); camera && camera->IsEnabled()) {
            cameras.push_back(std::move(camera));
        }
        CollectCameras(object->GetChildren(), cameras);
    }
}

}  // namespace

void Camera::Render() {
    const CameraHandle self = CameraHandle::Of(*this);
    HookList hooks;
    CollectHooks(*this, *hooks);
    CallHooks(*hooks, &Behaviour::OnPreCull);
    CallHooks(*hooks, &Behaviour::OnPreRender);

    HookList effects;
    effects->assign(hooks->begin(), hooks->end());
    std::erase_if(*effects, [](const Handle<Behaviour>& hook) { return !hook || !hook->HasImageEffect(); });
    const auto targetOfStep = [&](std::size_t step) {
        return step < effects->size() ? EffectTarget(*this, step) : targetTexture;
    };
    if (self && !targetTexture.IsDangling()) {
        DrawCamera(*this, targetOfStep(0));
    }
    CallHooks(*hooks, &Behaviour::OnPostRender);
    for (std::size_t step = 0; step < effects->size(); ++step) {
        CallReportingErrors([&] { (*effects)[step]->OnRenderImage(targetOfStep(step), targetOfStep(step + 1)); });
    }
}

void RenderScene() {
    ReusedList<CameraHandle> cameras;
    CollectCameras(SceneObject::GetRoots(), *cameras);
    // By depth, keeping the order of equals: an insertion sort, since a stable sort takes a buffer every frame and
    // there are only ever a few cameras.
    std::vector<CameraHandle>& list = *cameras;
    for (std::size_t next = 1; next < list.size(); ++next) {
        for (std::size_t at = next; at > 0 && list[at]->depth < list[at - 1]->depth; --at) {
            std::swap(list[at], list[at - 1]);
        }
    }
    for (const CameraHandle& camera : *cameras) {
        if (camera) {
            camera->Render();
        }
    }
}

}  // namespace engine
