#pragma once

#include <array>
#include <memory>

#include "text/widgets/ui_group.h"
#include "text/widgets/ui_sprite.h"

namespace ember {

/// Seven cursor markers that screens put beside their items. Slot 0 is the screen's cursor, slot 1 a second one in
/// its own picture; screens that mark several items at once use them all. Slots above 6 are ignored everywhere.
class MenuSlotPanel final : public UiGroup {
public:
    static constexpr int kSlotCount = 7;
    static constexpr int kKeepStyle = -1;
    /// The usual gap between a marker and its item; screens with several markers use half.
    static constexpr float kUsualGap = 40.0f;

    MenuSlotPanel();

    /// Puts the marker just left of the target. No target frees the slot, keeping its gaps and picture. Style 0 is
    /// the first picture, 1 the second, and -1 keeps the one it has.
    void ShowSlot(const std::shared_ptr<UiWidget>& target, int slot, int style);
    /// The gap to the left; an active slot moves at once.
    void SetSlotValue(int slot, float value);
    void SetSlotOffsetY(int slot, float value);
    /// The target's position is its left edge rather than its middle.
    void SetLeftAnchored(bool value, int slot);
    void SetSlotSortingOrder(int order, int slot);
    void ApplyStyle(int style, int slot);
    void ClearSlot(int slot);
    void ClearAll();
    /// Shows or hides an active slot's marker; a free slot stays hidden.
    void RefreshSlot(bool visible, int slot);
    /// While set, each marker shows only while its target does.
    void SetFollowTargets(bool value) { _followTargets = value; }

    bool IsSlotActive(int slot) const;
    const std::shared_ptr<UiSprite>& GetMarker(int slot) const;
    const std::shared_ptr<UiWidget>& GetTarget(int slot) const;

    void Update() override;

private:
    struct Slot {
        std::shared_ptr<UiSprite> marker;
        std::shared_ptr<UiWidget> target;
        float gap = 0.0f;
        float offsetY = 0.0f;
        bool active = false;
        bool leftAnchored = false;
    };

    engine::TextureHandle _imageA;
    engine::TextureHandle _imageB;
    std::array<Slot, kSlotCount> _slots;
    bool _followTargets = true;
};

}  // namespace ember
