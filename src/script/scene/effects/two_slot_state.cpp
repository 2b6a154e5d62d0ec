// The two veils that close some scenes: each opens from the middle line of the screen to its full height.

#include "script/scene/effects/two_slot_state.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "render/materials/material_library.h"
#include "render/quad_mesh.h"
#include "render/screen_manager.h"
#include "script/scene/command_args.h"

namespace ember {
namespace {

/// The veil overlaps each edge of the 960 x 540 screen by a little.
constexpr float kHalfWidth = 484;
constexpr float kHalfHeight = 272;
// The second veil's queue is one higher, so it draws after the half clear one and covers it where
// both are open.
constexpr int kFirstQueue = 2650;
constexpr int kSecondQueue = 2651;
constexpr float kFirstAlpha = 0.5F;
constexpr float kSecondAlpha = 1.0F;
// The counter moves by this much per update, so a length of 30 is open after 15 updates. An odd
// length of 5 runs 2, 4, 5, because the last step is capped.
constexpr int kStep = 2;

// The range test comes before the cast, since a negative slot would otherwise turn into a huge
// index.
std::size_t CheckedSlot(int slot) {
    if (slot < 0 || slot >= TwoSlotState::kSlots) {
        throw ScriptError(fmt::format("there is no wipe slot {}", slot));
    }
    return static_cast<std::size_t>(slot);
}

}  // namespace

TwoSlotState::WipeOverlay::WipeOverlay(int renderQueue, float alpha)
    : _mesh(ScreenManager::CreateMesh()), _material(MaterialLibrary::CreateMaterial(engine::Shader::Flat)) {
    AddQuad(*_mesh, {-kHalfWidth, kHalfHeight, kHalfWidth, -kHalfHeight});
    FinishQuads(*_mesh);
    MaterialLibrary::SetOpacity(_material, 0);
    MaterialLibrary::SetBlendMode(_material, BlendMode::Alpha);
    MaterialLibrary::SetZWrite(_material, false);
    MaterialLibrary::SetZTest(_material, engine::DepthTest::NotEqual);
    _material->color = {1, 1, 1, alpha};
    _material->renderQueue = renderQueue;
}

TwoSlotState::WipeOverlay::~WipeOverlay() {
    Destroy();
}

int TwoSlotState::WipeOverlay::GetRenderQueue() const {
    return _material ? _material->renderQueue : 0;
}

void TwoSlotState::WipeOverlay::Draw() const {
    if (_mesh && _material) {
        engine::Graphics::DrawMesh(_mesh, _transform, _material);
    }
}

// Release() calls this and then resets the pointer, whose destructor calls it again. Clearing both
// handles means the second pass no longer refers to the destroyed mesh and material, and Draw()
// skips them.
void TwoSlotState::WipeOverlay::Destroy() {
    engine::DestroyNow(_mesh);
    engine::DestroyNow(_material);
    _mesh = {};
    _material = {};
}

TwoSlotState::TwoSlotState() {
    _overlays[0] = std::make_unique<WipeOverlay>(kFirstQueue, kFirstAlpha);
    _overlays[1] = std::make_unique<WipeOverlay>(kSecondQueue, kSecondAlpha);
}

void TwoSlotState::Start(int slot, int length) {
    const std::size_t index = CheckedSlot(slot);
    // UpdateAndDraw() divides by the length, so zero must not get in.
    if (length <= 0) {
        throw ScriptError(fmt::format("a wipe of {} frames", length));
    }
    // The ratio is left alone here, so GetRatio() reports the previous wipe's value until the next
    // update.
    _running[index] |= 1;
    _counter[index] = 0;
    _length[index] = length;
}

void TwoSlotState::UpdateAndDraw(int slot) {
    const std::size_t index = CheckedSlot(slot);
    // The counter advances before the running test, so a stopped slot still counts. A slot that
    // was never started has length 0 and stays at 0, and the return below keeps it from the
    // division. The first drawn frame is already open a little: 2 of 10 gives 0.2.
    _counter[index] = std::min(_counter[index] + kStep, _length[index]);
    if (_running[index] != 1 || !_overlays[index]) {
        return;
    }
    _ratio[index] = static_cast<float>(_counter[index]) / static_cast<float>(_length[index]);
    _overlays[index]->SetHeightScale(_ratio[index]);
    _overlays[index]->Draw();
}

// Only the flags are cleared; counters, lengths and ratios keep their last values until Start() or
// an update replaces them.
void TwoSlotState::StopAll() {
    _running = {};
}

// The running flags stay set, so UpdateAndDraw() relies on its test for an empty overlay
// afterwards. Start() does not build the veils again.
void TwoSlotState::Release() {
    for (auto& overlay : _overlays) {
        if (overlay) {
            overlay->Destroy();
            overlay.reset();
        }
    }
}

}  // namespace ember
