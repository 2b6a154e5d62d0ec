/*
 * Keeps seven marker sprites as children from construction on and lends them to target widgets by
 * slot. ShowSlot works out the marker's place from the target and the slot's gap, vertical offset
 * and anchoring, so those settings belong before it. Update then copies each target's visibility
 * to its marker but not its movement, so a target that moves needs another ShowSlot. Slots hold
 * shared pointers to their targets, which keeps them alive until replaced or cleared.
 */
#include "menu/panels/menu_slot_panel.h"

#include "engine/scene/scene_object.h"
#include "storage/file_util.h"
#include "text/sources/picture_paths.h"

namespace ember {
namespace {

constexpr std::string_view kPanelName = "MenuSlotPanel";
constexpr std::string_view kImageA = "cursor_a";
constexpr std::string_view kImageB = "cursor_b";
constexpr float kMarkerScale = 0.5f;
constexpr int kMarkerOrder = 10;
/// Between the marker's right edge and the item, besides the slot's gap.
constexpr float kEdgeGap = 5.0f;

bool IsSlot(int slot) {
    return slot >= 0 && slot < MenuSlotPanel::kSlotCount;
}

// Only a UiRectWidget has a width to give; for another kind, 0 makes the marker stand off the
// target's position itself.
float WidthOf(const UiWidget& widget) {
    const auto* rect = dynamic_cast<const UiRectWidget*>(&widget);
    return rect ? rect->GetWidth() : 0.0f;
}

}  // namespace

MenuSlotPanel::MenuSlotPanel()
    : UiGroup(std::string(kPanelName)),
      _imageA(FileUtil::LoadTexture(MenuPicturePath(kImageA))),
      _imageB(FileUtil::LoadTexture(MenuPicturePath(kImageB))) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto marker = std::make_shared<UiSprite>(slot == 1 ? _imageB : _imageA, fmt::format("Marker{}", slot));
        marker->SetVisible(false);
        marker->SetScale(kMarkerScale, kMarkerScale);
        marker->GetGameObject()->SetPosition({0, 0, -1});
        marker->SetTextureOffset(-0.01f, 0);
        marker->SetSortingOrder(kMarkerOrder);
        // The child is added before the move below, which leaves this pointer null.
        AddChild(marker);
        _slots[static_cast<std::size_t>(slot)].marker = std::move(marker);
    }
}

bool MenuSlotPanel::IsSlotActive(int slot) const {
    return IsSlot(slot) && _slots[static_cast<std::size_t>(slot)].active;
}

const std::shared_ptr<UiSprite>& MenuSlotPanel::GetMarker(int slot) const {
    return _slots.at(static_cast<std::size_t>(slot)).marker;
}

const std::shared_ptr<UiWidget>& MenuSlotPanel::GetTarget(int slot) const {
    return _slots.at(static_cast<std::size_t>(slot)).target;
}

void MenuSlotPanel::ShowSlot(const std::shared_ptr<UiWidget>& target, int slot, int style) {
    if (!IsSlot(slot)) {
        return;
    }
    Slot& s = _slots[static_cast<std::size_t>(slot)];
    if (!target) {
        s.target = nullptr;
        s.marker->SetVisible(false);
        s.active = false;
        return;
    }
    s.marker->SetVisible(true);
    const engine::Vec3 at = target->GetLocalPosition();
    // With a target at x 100 and 60 wide, a marker 20 wide and a gap of 40, x is 100 - 10 - 5 - 40
    // = 45, then 15 once half the target's width is taken off.
    float x = at.x - s.marker->GetWidth() / 2 - kEdgeGap - s.gap;
    if (!s.leftAnchored) {
        x -= WidthOf(*target) / 2;
    }
    s.marker->SetPosition(x, at.y + s.offsetY);
    s.target = target;
    ApplyStyle(style, slot);
    s.active = true;
}

void MenuSlotPanel::SetSlotValue(int slot, float value) {
    if (!IsSlot(slot)) {
        return;
    }
    Slot& s = _slots[static_cast<std::size_t>(slot)];
    s.gap = value;
    // Runs the whole placement again, so an offset or anchoring changed since takes effect too,
    // and the marker turns visible until Update next matches it to the target.
    if (s.active && s.target) {
        ShowSlot(s.target, slot, kKeepStyle);
    }
}

// Stored only: the marker moves at the next ShowSlot, or at SetSlotValue on an active slot.
void MenuSlotPanel::SetSlotOffsetY(int slot, float value) {
    if (IsSlot(slot)) {
        _slots[static_cast<std::size_t>(slot)].offsetY = value;
    }
}

void MenuSlotPanel::SetLeftAnchored(bool value, int slot) {
    if (IsSlot(slot)) {
        _slots[static_cast<std::size_t>(slot)].leftAnchored = value;
    }
}

void MenuSlotPanel::SetSlotSortingOrder(int order, int slot) {
    if (IsSlot(slot)) {
        _slots[static_cast<std::size_t>(slot)].marker->SetSortingOrder(order);
    }
}

void MenuSlotPanel::ApplyStyle(int style, int slot) {
    if (!IsSlot(slot) || (style != 0 && style != 1)) {
        return;
    }
    const engine::TextureHandle& image = style == 0 ? _imageA : _imageB;
    // Without a loaded image the marker keeps the texture it has.
    if (image) {
        _slots[static_cast<std::size_t>(slot)].marker->ApplyTexture(image, false);
    }
}

void MenuSlotPanel::ClearSlot(int slot) {
    if (!IsSlot(slot)) {
        return;
    }
    Slot& s = _slots[static_cast<std::size_t>(slot)];
    s.marker->SetVisible(false);
    s.gap = 0;
    s.offsetY = 0;
    s.active = false;
    s.leftAnchored = false;
    s.target = nullptr;
    // Slot 1 goes back to the second picture, as the constructor gave it. The sorting order is not
    // reset.
    ApplyStyle(slot == 1 ? 1 : 0, slot);
}

void MenuSlotPanel::ClearAll() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ClearSlot(slot);
    }
}

void MenuSlotPanel::RefreshSlot(bool visible, int slot) {
    if (IsSlotActive(slot)) {
        _slots[static_cast<std::size_t>(slot)].marker->SetVisible(visible);
    }
}

void MenuSlotPanel::Update() {
    if (_followTargets) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const std::shared_ptr<UiWidget>& target = _slots[static_cast<std::size_t>(slot)].target;
            if (target) {
                RefreshSlot(target->IsVisible(), slot);
            }
        }
    }
    UiGroup::Update();
}

}  // namespace ember
