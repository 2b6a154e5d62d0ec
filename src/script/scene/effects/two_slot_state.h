#pragma once

#include <array>
#include <memory>

#include "engine/graphics/material.h"
#include "engine/math/matrix.h"
#include "engine/object/handle.h"

namespace ember {

/// Two white veils over the stage that open from the middle line to the whole height, one over the other: the first
/// half clear, the second opaque.
class TwoSlotState {
public:
    /// A veil across the whole screen whose height the wipe sets.
    class WipeOverlay {
    public:
        WipeOverlay(int renderQueue, float alpha);
        WipeOverlay(const WipeOverlay&) = delete;
        WipeOverlay& operator=(const WipeOverlay&) = delete;
        ~WipeOverlay();

        /// 1 is the full height.
        void SetHeightScale(float ratio) { _transform[1][1] = ratio; }
        float GetHeightScale() const { return _transform[1][1]; }
        int GetRenderQueue() const;
        void Draw() const;
        void Destroy();

    private:
        engine::MeshHandle _mesh;
        engine::MaterialHandle _material;
        engine::Mat4 _transform = engine::kIdentityMatrix;
    };

    static constexpr int kSlots = 2;

    TwoSlotState();

    /// (Re)opens the slot's veil from a line over `length` (two a frame).
    void Start(int slot, int length);
    /// One frame of the slot's wipe; a running veil is drawn, and stays at full height once open.
    void UpdateAndDraw(int slot);
    void StopAll();
    void Release();

    bool IsRunning(int slot) const { return _running.at(static_cast<std::size_t>(slot)) == 1; }
    float GetRatio(int slot) const { return _ratio.at(static_cast<std::size_t>(slot)); }
    const WipeOverlay* Overlay(int slot) const { return _overlays.at(static_cast<std::size_t>(slot)).get(); }

private:
    std::array<std::unique_ptr<WipeOverlay>, kSlots> _overlays;
    std::array<int, kSlots> _counter{};
    std::array<int, kSlots> _length{};
    std::array<int, kSlots> _running{};
    std::array<float, kSlots> _ratio{};
};

}  // namespace ember
