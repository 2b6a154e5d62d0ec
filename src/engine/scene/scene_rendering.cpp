#include "engine/scene/scene_rendering.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/draw_queue.h"
#include "engine/graphics/renderer/drawn_area.h"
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

/// Whether the camera that is drawing now may leave out depth that no draw of its own pass tests: no later camera of
/// the frame draws over its target against the depth that it leaves. Only the scene's render tells.
bool depthEndsWithPass = false;

/// Where a draw's indices lie in the pass, once a picture has begun.
struct DrawnRange {
    std::size_t batch = 0;
    std::size_t first = 0;
    std::size_t end = 0;
    std::uint32_t key = 0;  ///< Of its picture; 0 for none.
};

/// A part of a picture that only paints pixels again, drawn all the same: something else was drawn since its
/// picture began, or it marks depth.
struct RepaintingPart {
    DrawnRange range;
    std::size_t since = 0;  ///< Where its picture's first draw began.
    bool marksDepth = false;
};

/// Whether two rectangles share a pixel, for the many quads that are weighed each frame.
inline bool Meet(const PixelRect& a, const PixelRect& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

/// Which squares of a pass's viewport some rectangles reach, so that a quad far from them all is told at once.
class SquareMarks {
public:
    static constexpr int kSide = 8;

    void Begin(const PixelRect& viewport) {
        _viewport = viewport;
        _columns = std::max(0, (viewport.width + kSide - 1) / kSide);
        _rows = std::max(0, (viewport.height + kSide - 1) / kSide);
        _marks.assign(static_cast<std::size_t>(_columns) * _rows, 0);
    }
    void Mark(const PixelRect& rect) {
        Visit(rect, [](std::uint8_t& mark) { mark = 1; });
    }
    bool Reaches(const PixelRect& rect) {
        bool any = false;
        Visit(rect, [&](std::uint8_t& mark) { any = any || mark != 0; });
        return any;
    }

private:
    template <typename Call>
    void Visit(const PixelRect& rect, const Call& call) {
        if (rect.width <= 0 || rect.height <= 0) {
            return;
        }
        const int left = std::max(0, (rect.x - _viewport.x) / kSide);
        const int bottom = std::max(0, (rect.y - _viewport.y) / kSide);
        const int right = std::min(_columns - 1, (rect.x + rect.width - 1 - _viewport.x) / kSide);
        const int top = std::min(_rows - 1, (rect.y + rect.height - 1 - _viewport.y) / kSide);
        for (int row = bottom; row <= top; ++row) {
            for (int column = left; column <= right; ++column) {
                call(_marks[static_cast<std::size_t>(row) * _columns + column]);
            }
        }
    }

    PixelRect _viewport;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint8_t> _marks;
};

bool TestsDepth(const BatchState& state) {
    return state.state.depthTest != DepthTest::Always && state.state.depthTest != DepthTest::Disabled;
}

/// Leaves out each quad of those parts where it would change nothing: no draw but parts of its own picture came over
/// its pixels since the picture began, so that they have its colours already, and no later triangle of the pass
/// tests the depth that it would mark there. A batch left with nothing goes.
void LeaveOutRepaintedQuads(RenderPass& pass, std::span<const DrawnRange> drawn,
                            std::span<const RepaintingPart> parts) {
    // The pixels that each draw since the first of those pictures began may have changed, as a whole, and those of
    // each triangle that tests depth. Both lists go in the order of drawing.
    struct Reach {
        std::size_t at = 0;
        std::uint32_t key = 0;
        PixelRect pixels;
    };
    thread_local std::vector<Reach> changed;
    thread_local std::vector<Reach> tested;
    thread_local std::vector<std::uint8_t> dropped;
    changed.clear();
    tested.clear();
    const std::size_t from = std::ranges::min(parts, {}, &RepaintingPart::since).since;
    Batch probe;
    for (const DrawnRange& range : drawn) {
        if (range.end <= from) {
            continue;
        }
        probe.state = pass.batches[range.batch].state;
        probe.firstIndex = static_cast<std::uint32_t>(range.first);
        probe.indexCount = static_cast<std::uint32_t>(range.end - range.first);
        changed.push_back({range.first, range.key, drawn_area::Touched(pass, probe)});
        if (!TestsDepth(probe.state)) {
            continue;
        }
        const std::size_t step = probe.state.lines ? range.end - range.first : 3;
        for (std::size_t at = range.first; at + step <= range.end; at += step) {
            probe.firstIndex = static_cast<std::uint32_t>(at);
            probe.indexCount = static_cast<std::uint32_t>(step);
            tested.push_back({at, range.key, drawn_area::Touched(pass, probe)});
        }
    }
    const auto startingAt = [](const std::vector<Reach>& reaches, std::size_t at) {
        return std::ranges::lower_bound(reaches, at, {}, &Reach::at);
    };
    // Where any of the tests after the first of the parts reach; a part that comes later only looks closer.
    thread_local SquareMarks testedSquares;
    testedSquares.Begin(pass.viewport);
    const std::size_t firstEnd =
        std::ranges::min(parts, {}, [](const RepaintingPart& part) { return part.range.end; }).range.end;
    for (auto reach = startingAt(tested, firstEnd); reach != tested.end(); ++reach) {
        testedSquares.Mark(reach->pixels);
    }
    dropped.assign(pass.indices.size(), 0);
    bool any = false;
    for (const RepaintingPart& part : parts) {
        probe.state = pass.batches[part.range.batch].state;
        const std::span<const Reach> between(startingAt(changed, part.since), startingAt(changed, part.range.first));
        const std::span<const Reach> later(startingAt(tested, part.range.end), tested.end());
        for (std::size_t quad = part.range.first; quad + kQuadIndices <= part.range.end; quad += kQuadIndices) {
            probe.firstIndex = static_cast<std::uint32_t>(quad);
            probe.indexCount = kQuadIndices;
            const PixelRect pixels = drawn_area::Touched(pass, probe);
            const auto overlaps = [&](const Reach& reach) { return Meet(reach.pixels, pixels); };
            const bool cameBetween = std::ranges::any_of(
                between, [&](const Reach& reach) { return reach.key != part.range.key && overlaps(reach); });
            const bool needed = cameBetween || (part.marksDepth && testedSquares.Reaches(pixels) &&
                                                std::ranges::any_of(later, overlaps));
            if (!needed) {
                std::fill_n(dropped.begin() + static_cast<std::ptrdiff_t>(quad), kQuadIndices, 1);
                any = true;
                if (Renderer* renderer = Renderer::Current()) {
                    ++renderer->GetFrameWork().repaintQuadsLeftOut;
                }
            }
        }
    }
    if (!any) {
        return;
    }
    std::size_t kept = 0;
    for (Batch& batch : pass.batches) {
        const std::size_t begin = batch.firstIndex;
        batch.firstIndex = static_cast<std::uint32_t>(kept);
        for (std::size_t index = begin; index < begin + batch.indexCount; ++index) {
            if (dropped[index] == 0) {
                pass.indices[kept++] = pass.indices[index];
            }
        }
        batch.indexCount = static_cast<std::uint32_t>(kept) - batch.firstIndex;
    }
    pass.indices.resize(kept);
    std::erase_if(pass.batches, [](const Batch& batch) { return batch.indexCount == 0; });
}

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
    // Where each picture's first draw began, and what was drawn since.
    ReusedList<std::pair<std::uint32_t, std::size_t>> pictureStarts;
    ReusedList<DrawnRange> drawn;
    ReusedList<RepaintingPart> repainting;
    for (const SortedDraw& entry : *sorted) {
        const QueuedDraw& draw = *entry.draw;
        const PicturePart& part = draw.picture;
        const bool marksDepth = draw.material->state.depthWrite;
        if (pictures.LeavesOut(part) && !marksDepth) {
            if (Renderer* renderer = Renderer::Current()) {
                ++renderer->GetFrameWork().repaintsLeftOut;
            }
            continue;
        }
        const std::size_t first = pass.indices.size();
        const auto start = std::ranges::find(*pictureStarts, part.key, &std::pair<std::uint32_t, std::size_t>::first);
        const bool begun = part.key != 0 && start != pictureStarts->end();
        const std::size_t since = begun ? start->second : first;
        if (part.key != 0 && !begun) {
            pictureStarts->emplace_back(part.key, first);
        }
        builder.Add(*draw.mesh, draw.subMesh, draw.matrix, *draw.material);
        if (pass.indices.size() == first || pictureStarts->empty()) {
            continue;
        }
        const DrawnRange range{pass.batches.size() - 1, first, pass.indices.size(), part.key};
        drawn->push_back(range);
        // Depth that a later camera may test is kept whole.
        if (part.repaints && begun && (!marksDepth || depthEndsWithPass)) {
            repainting->push_back({range, since, marksDepth});
        }
    }
    if (!repainting->empty()) {
        LeaveOutRepaintedQuads(pass, *drawn, *repainting);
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
    for (std::size_t index = 0; index < list.size(); ++index) {
        const CameraHandle& camera = list[index];
        if (!camera) {
            continue;
        }
        // A camera's hooks may draw more over its target, and a later camera that clears nothing draws against the
        // depth that it leaves.
        HookList hooks;
        CollectHooks(*camera, *hooks);
        const auto drawsOnItsDepth = [&](const CameraHandle& later) {
            return later && later->clearFlags == ClearFlags::Nothing && later->cullingMask != 0 &&
                   later->targetTexture == camera->targetTexture;
        };
        depthEndsWithPass = hooks->empty() && std::none_of(list.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                                           list.end(), drawsOnItsDepth);
        camera->Render();
        depthEndsWithPass = false;
    }
}

}  // namespace engine
