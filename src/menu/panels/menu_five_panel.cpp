#include "menu/panels/menu_five_panel.h"

#include <cmath>

namespace ember {
namespace {

constexpr std::string_view kPanelName = "MenuFivePanel";

bool IsEntry(int index) {
    return index >= 0 && index < MenuFivePanel::kEntryCount;
}

/// Lamplight for light text on a dark window, ember for dark ink on parchment: the copy keeps the lightness of the
/// text beneath it, so that the chosen entry stays as readable against its backdrop at every step of the blink.
constexpr engine::Color kLampGlow{1.0f, 0.78f, 0.36f, 1.0f};
constexpr engine::Color kEmberInk{0.62f, 0.22f, 0.04f, 1.0f};
constexpr float kLightText = 0.5f;

engine::Color HighlightFor(const engine::Color& text) {
    const float lightness = 0.2126f * text.r + 0.7152f * text.g + 0.0722f * text.b;
    return lightness > kLightText ? kLampGlow : kEmberInk;
}

}  // namespace

MenuFivePanel::MenuFivePanel() : UiGroup(std::string(kPanelName)) {
    for (int index = 0; index < kEntryCount; ++index) {
        auto entry = std::make_shared<UiLabel>(fmt::format("{}{}", kPanelName, index), "");
        entry->SetColorRgb(1, 1, 1);
        AddChild(entry);
        _entries[static_cast<std::size_t>(index)] = std::move(entry);
    }
}

const std::shared_ptr<UiLabel>& MenuFivePanel::GetEntry(int index) const {
    return _entries.at(static_cast<std::size_t>(index));
}

bool MenuFivePanel::HasSource(int index) const {
    return IsEntry(index) && _sources[static_cast<std::size_t>(index)] != nullptr;
}

void MenuFivePanel::SetEntry(const std::shared_ptr<UiLabel>& source, int index) {
    if (!IsEntry(index) || !source) {
        return;
    }
    source->CopyLayoutTo(*_entries[static_cast<std::size_t>(index)]);
    _sources[static_cast<std::size_t>(index)] = source;
}

void MenuFivePanel::ClearEntry(int index) {
    if (IsEntry(index)) {
        _entries[static_cast<std::size_t>(index)]->SetText("");
        _sources[static_cast<std::size_t>(index)] = nullptr;
    }
}

void MenuFivePanel::ClearAll() {
    for (int index = 0; index < kEntryCount; ++index) {
        ClearEntry(index);
    }
}

void MenuFivePanel::SetColor(int index, float red, float green, float blue) {
    if (IsEntry(index)) {
        _entries[static_cast<std::size_t>(index)]->SetColorRgb(red, green, blue);
        _colorGiven[static_cast<std::size_t>(index)] = true;
    }
}

void MenuFivePanel::ResetColors() {
    for (int index = 0; index < kEntryCount; ++index) {
        SetColor(index, 1, 1, 1);
    }
    _colorGiven.fill(false);
}

void MenuFivePanel::SetEntryStyle(int flags, int index) {
    if (IsEntry(index)) {
        _entries[static_cast<std::size_t>(index)]->SetDrawFlags(flags);
    }
}

void MenuFivePanel::SetVisible(bool visible) {
    // The group's own override shows only its children; the panel's own object is shown here, and its entries below.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    UiWidget::SetVisible(visible);
    for (const std::shared_ptr<UiLabel>& entry : _entries) {
        entry->SetVisible(visible);
    }
}

void MenuFivePanel::Update() {
    for (int index = 0; index < kEntryCount; ++index) {
        const std::shared_ptr<UiLabel>& entry = _entries[static_cast<std::size_t>(index)];
        entry->SetAlpha(_pulseAlpha);
        const std::shared_ptr<UiLabel>& source = _sources[static_cast<std::size_t>(index)];
        if (source) {
            source->CopyLayoutTo(*entry);
            if (!_colorGiven[static_cast<std::size_t>(index)]) {
                const engine::Color glow = HighlightFor(source->GetColor());
                entry->SetColorRgb(glow.r, glow.g, glow.b);
            }
            if (!source->IsVisible()) {
                ClearEntry(index);
            }
        }
    }
    // Steps of a tenth, counted in whole tenths so that the turning points are exactly 0 and 1.
    _pulseAlpha = std::round((_pulseAlpha + _pulseStep) * 10.0f) / 10.0f;
    if (_pulseAlpha >= 1.0f) {
        _pulseAlpha = 1.0f;
        _pulseStep = -_pulseStep;
    } else if (_pulseAlpha <= 0.0f) {
        _pulseAlpha = 0.0f;
        _pulseStep = -_pulseStep;
    }
    UiGroup::Update();
}

}  // namespace ember
