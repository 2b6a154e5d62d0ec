/*
 * Takes finished passes in the order of submission and either draws them at once or holds them
 * until pixels are wanted. Submit fills one list, and DrawKeptPasses empties it through the
 * device, which GetDevice opens on first use. The arrays of spent passes circulate: Recycle stores
 * them and LendRoom hands them out again. PrepareQueued and UploadQueued spend a time budget on
 * work that a later frame would otherwise wait for, and the first pass with batches forces
 * whatever preparations are left.
 */
#include "engine/graphics/renderer/renderer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/app/screen.h"
#include "engine/graphics/renderer/device.h"
#include "engine/graphics/texture.h"

namespace engine {
namespace {

/// Bounds the memory that a target which is drawn over and never cleared can hold on to.
constexpr std::size_t kMostKeptPasses = 16;
/// A frame draws a few passes: their arrays are kept for the next frame's, and no more.
constexpr std::size_t kMostSparePasses = 4;

/// What a frame has at 60 frames a second.
constexpr double kFrameSeconds = 1.0 / 60.0;

Renderer* currentRenderer = nullptr;

template <typename Arrays>
std::size_t Room(const Arrays& arrays) {
    return arrays.vertices.capacity();
}

PixelRect WholeOf(const RenderTextureHandle& target) {
    if (target) {
        return {0, 0, target->GetWidth(), target->GetHeight()};
    }
    return {0, 0, Screen::GetWidth(), Screen::GetHeight()};
}

}  // namespace

RenderPass RenderPass::Covering(const RenderTextureHandle& target) {
    return {.target = target, .viewport = WholeOf(target)};
}

// A clear counts whatever its colour, as the optional is tested for presence. A 320 x 240 viewport
// on a 640 x 480 target does not count, since the rest stays visible.
bool RenderPass::ReplacesTarget() const {
    return clearColor && viewport == WholeOf(target);
}

Renderer::Renderer(std::function<void()> openContext) : _openContext(std::move(openContext)) {
    currentRenderer = this;
}

Renderer::~Renderer() {
    currentRenderer = nullptr;
}

Renderer* Renderer::Current() {
    return currentRenderer;
}

void Renderer::Submit(RenderPass pass) {
    if (currentRenderer == nullptr) {
        return;
    }
    // The pass joins the list even when it is drawn at once, so passes kept from earlier are drawn
    // before it and the order holds.
    currentRenderer->_keptPasses.push_back(std::move(pass));
    if (currentRenderer->_rasterizing) {
        currentRenderer->DrawKeptPasses();
    }
}

void Renderer::LendRoom(RenderPass& pass) {
    if (currentRenderer == nullptr || currentRenderer->_spares.empty() || !pass.vertices.empty()) {
        return;
    }
    std::vector<SpareArrays>& spares = currentRenderer->_spares;
    const auto roomiest = std::ranges::max_element(spares, {}, Room<SpareArrays>);
    // After the swap the entry holds the pass's own smaller arrays, which go when the entry is
    // erased.
    if (Room(*roomiest) > Room(pass)) {
        std::swap(pass.vertices, roomiest->vertices);
        std::swap(pass.indices, roomiest->indices);
        std::swap(pass.batches, roomiest->batches);
        spares.erase(roomiest);
    }
}

void Renderer::BeginFrame() {
    _frameWork = {};
    if (_device) {
        _device->BeginFrame();
    }
    std::vector<RenderPass>& kept = _sortingPasses;
    // Newest first, so that a pass is tested against the later ones that stay. Say A draws on a
    // target, B clears all of it and C draws on it again: C and B stay, A is dropped, and the
    // reversal restores B, C. Passes for the screen, which have no target, are dropped too, as are
    // the oldest beyond the limit.
    for (auto pass = _keptPasses.rbegin(); pass != _keptPasses.rend(); ++pass) {
        const auto replacesIt = [&](const RenderPass& later) {
            return later.target == pass->target && later.ReplacesTarget();
        };
        if (kept.size() < kMostKeptPasses && pass->target && std::ranges::none_of(kept, replacesIt)) {
            kept.push_back(std::move(*pass));
        } else {
            Recycle(std::move(*pass));
        }
    }
    std::ranges::reverse(kept);
    // The two lists trade places, so that each keeps its room.
    std::swap(_keptPasses, kept);
    kept.clear();
}

// Once the spares are full, the smallest gives way to a larger newcomer: of spares with room for
// 100, 400, 900 and 1600 vertices, a pass with room for 250 replaces the 100. A pass that is not
// stored frees its arrays on return.
void Renderer::Recycle(RenderPass pass) {
    if (_spares.size() >= kMostSparePasses) {
        const auto smallest = std::ranges::min_element(_spares, {}, Room<SpareArrays>);
        if (Room(*smallest) >= Room(pass)) {
            return;
        }
        _spares.erase(smallest);
    }
    SpareArrays& spare =
        _spares.emplace_back(SpareArrays{std::move(pass.vertices), std::move(pass.indices), std::move(pass.batches)});
    spare.vertices.clear();
    spare.indices.clear();
    spare.batches.clear();
}

Image Renderer::ReadPixels(RenderTexture& target) {
    DrawKeptPasses();
    return GetDevice().ReadPixels(target);
}

Image Renderer::ReadScreen() {
    Image image = ReadPixels(GetScreen());
    image.FlipRows();
    for (Color32& pixel : image.pixels) {
        pixel.a = UINT8_MAX;
    }
    return image;
}

void Renderer::SaveScreen(const std::string& pngPath) {
    constexpr int kBandRows = 32;
    // ReadScreenRows reads the screen as it stands, so the kept passes must be drawn before the
    // first band.
    DrawKeptPasses();
    const RenderTexture& screen = GetScreen();
    SavePngByBands(
        screen.GetWidth(), screen.GetHeight(), kBandRows,
        [this](int firstRow, std::span<Color32> rows) { ReadScreenRows(firstRow, rows); }, pngPath);
}

void Renderer::ReadScreenRows(int firstRow, std::span<Color32> pixels) {
    RenderTexture& screen = GetScreen();
    const auto width = static_cast<std::size_t>(screen.GetWidth());
    const int rows = static_cast<int>(pixels.size() / width);
    // The device counts rows from the bottom, `firstRow` from the top. For 32 rows from row 32 of
    // a 100-row screen it reads from 100 - 32 - 32 = 36, and the loop then turns those rows over
    // in place.
    GetDevice().ReadRows(screen, screen.GetHeight() - firstRow - rows, pixels);
    for (int row = 0; row < rows / 2; ++row) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * width),
                         pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * width),
                         pixels.begin() + static_cast<std::ptrdiff_t>((rows - 1 - row) * width));
    }
    for (Color32& pixel : pixels) {
        pixel.a = UINT8_MAX;
    }
}

void Renderer::CopyScreenToWindow(const PixelRect& place) {
    GetDevice().CopyToWindow(GetScreen(), place);
}

void Renderer::QueuePreparations(std::span<const DrawCombination> combinations) {
    _preparations.insert(_preparations.end(), combinations.begin(), combinations.end());
}

void Renderer::PrepareQueued(double budget) {
    // The frame that opens the context has the start-up's work already.
    if (!_device || std::exchange(_deviceIsNew, false) || !HasQueuedPreparations()) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](double count) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(count));
    };
    const Clock::time_point start = Clock::now();
    // Once something has been drawn, a budget of 4 ms lets another combination follow after 3 ms,
    // none after 10 ms, and the rest after 20 ms, which is past the 16.7 ms of a frame.
    const auto inTime = [&] {
        const Clock::duration spent = Clock::now() - start;
        // A driver that builds each combination afresh takes longer than a frame for one: a frame so lost may as
        // well take them all, rather than lose the next frames too. While nothing has been drawn the screen stays
        // black and no frame can be seen to wait, so the start takes them all: however quick the driver is, the
        // first frame that draws must find every combination that it may need.
        return !_drawnYet || spent < seconds(budget) || spent > seconds(kFrameSeconds);
    };
    // The start prepares them all at once: their programs first, so that the compiler is let go before the draws.
    if (!_drawnYet) {
        _device->BuildProgramsAhead(std::span(_preparations).subspan(_preparationsDone));
    }
    // The test comes last, so one combination is prepared even on a budget of 0.
    do {
        _device->Prepare(std::span(&_preparations.at(_preparationsDone), 1));
        ++_preparationsDone;
    } while (HasQueuedPreparations() && inTime());
    if (!HasQueuedPreparations()) {
        FinishPreparations();
    }
}

// DrawKeptPasses calls GetDevice first, as `_device` must exist here. The exchange makes later
// calls return at once.
void Renderer::PrepareAllBeforeFirstDraw() {
    if (std::exchange(_drawnYet, true) || !HasQueuedPreparations()) {
        return;
    }
    const std::span<const DrawCombination> left = std::span(_preparations).subspan(_preparationsDone);
    _device->BuildProgramsAhead(left);
    _device->Prepare(left);
    FinishPreparations();
}

// The list and the index are reset together, because HasQueuedPreparations compares one with the
// other.
void Renderer::FinishPreparations() {
    _device->Finish();
    _preparations = {};
    _preparationsDone = 0;
}

void Renderer::UploadSoon(const TextureHandle& texture) {
    if (currentRenderer != nullptr && currentRenderer->_device && currentRenderer->_rasterizing && texture) {
        currentRenderer->_uploads.push_back(texture->weak_from_this());
    }
}

void Renderer::UploadQueued(double budget) {
    if (!_device) {
        _uploads.clear();
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::size_t sent = 0;
    for (; sent < _uploads.size(); ++sent) {
        // The first entry is handled whatever the budget, so the queue shrinks with each call. An
        // entry whose picture has gone counts as handled.
        if (sent > 0 && Clock::now() - start >= std::chrono::duration<double>(budget)) {
            break;
        }
        const std::shared_ptr<Object> object = _uploads[sent].lock();
        if (object && !object->IsDestroyed()) {
            _device->UploadAhead(static_cast<Texture&>(*object));
        }
    }
    _uploads.erase(_uploads.begin(), _uploads.begin() + static_cast<std::ptrdiff_t>(sent));
}

Renderer::Preparations Renderer::GetPreparations() const {
    if (!_device) {
        return {};
    }
    return {_device->GetPreparedAhead(), _device->GetPreparedOnFirstDraw()};
}

std::span<const DrawCombination> Renderer::GetFirstDrawnCombinations() const {
    if (!_device) {
        return {};
    }
    return _device->GetFirstDrawn();
}

void Renderer::FinishUnpresentedFrame() {
    if (_device) {
        _device->EndUnpresentedFrame();
    }
}

bool Renderer::IsAwaitingUnpresentedFrame() const {
    return _device && _device->IsAwaitingUnpresentedFrame();
}

// The context must be current before the device makes any GL call, hence the order.
Device& Renderer::GetDevice() {
    if (!_device) {
        _openContext();
        _device = std::make_unique<Device>(_frameWork);
        _deviceIsNew = true;
    }
    return *_device;
}

// A change of the screen's size replaces the texture without carrying its contents over, so a
// reference from here should not be held across such a change.
RenderTexture& Renderer::GetScreen() {
    if (!_screen || WholeOf(_screen) != WholeOf(nullptr)) {
        _screen = RenderTexture::Create(Screen::GetWidth(), Screen::GetHeight(), true);
    }
    return *_screen;
}

void Renderer::DrawKeptPasses() {
    for (RenderPass& pass : _keptPasses) {
        // A null target means the screen, while a dangling one belonged to a texture that is gone,
        // so its pass is dropped.
        if (!pass.target.IsDangling()) {
            Device& device = GetDevice();
            // A pass that just clears does not count as the first draw.
            if (!pass.batches.empty()) {
                PrepareAllBeforeFirstDraw();
            }
            device.Draw(pass, pass.target ? *pass.target : GetScreen());
        }
        Recycle(std::move(pass));
    }
    _keptPasses.clear();
}

}  // namespace engine
