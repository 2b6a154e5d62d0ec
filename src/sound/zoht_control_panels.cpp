#include <fmt/format.h>

#include <algorithm>

#include "engine/gui/gui.h"
#include "sound/zoht_controls.h"

// The panels through which the developers tune the mix: categories, effect presets and one effect parameter.

namespace ember {
namespace {

using engine::Gui;

constexpr float kRowHeight = 32.0f;
constexpr float kPresetWidth = 300.0f;
constexpr float kPresetHeight = 24.0f;
constexpr float kColumnStep = 332.0f;

}  // namespace

void ZohtEffectPresetList::OnGui() {
    if (Gui::Button({32.0f, 8.0f, kPresetWidth, kPresetHeight}, "No preset")) {
        zohtSetEffectPreset(-1, 0.0f);
        selected = -1;
    }
    for (int index = 0; index < Count(); ++index) {
        const auto column = static_cast<float>(index / kPresetsPerColumn);
        const auto row = static_cast<float>(index % kPresetsPerColumn);
        if (Gui::Button({column * kColumnStep + 32.0f, 40.0f + 32.0f * row, kPresetWidth, kPresetHeight},
                        "Preset: " + _presets[static_cast<std::size_t>(index)].name)) {
            zohtSetEffectPreset(index, 0.0f);
            selected = index;
        }
    }
    // Division and remainder truncate toward zero, so that no preset puts the marker beside the clearing button.
    const auto column = static_cast<float>(selected / kPresetsPerColumn);
    const auto row = static_cast<float>(selected % kPresetsPerColumn);
    Gui::Label({column * kColumnStep + 16.0f, row * 32.0f + 42.0f, 24.0f, 24.0f}, ">");
}

void ZohtCategoryList::Start() {
    if (!zohtIsActive()) {
        return;
    }
    for (const ZohtCategoryInfo& info : ZohtNative::GetCategoryInfoList()) {
        categories.emplace_back(info);
    }
}

ZohtCategory* ZohtCategoryList::Item(int index) {
    return index >= 0 && index < Count() ? &categories[static_cast<std::size_t>(index)] : nullptr;
}

ZohtCategory* ZohtCategoryList::Find(const std::string& name) {
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const ZohtCategory& category) { return category.Name() == name; });
    return found != categories.end() ? &*found : nullptr;
}

void ZohtCategoryList::OnGui() {
    for (int index = 0; index < Count(); ++index) {
        ZohtCategory& category = categories[static_cast<std::size_t>(index)];
        const float top = 12.0f + 40.0f * static_cast<float>(index);
        Gui::Label({8.0f, top - 4.0f, 160.0f, kRowHeight}, "Category: " + category.Name());
        const float volume = Gui::Slider({272.0f, top, 120.0f, kRowHeight}, category.Volume(), 0.0f, 1.0f);
        if (volume != category.Volume()) {
            category.SetVolume(volume);
        }
        Gui::Label({176.0f, top - 4.0f, 96.0f, kRowHeight}, fmt::format("Volume {:.2f}", category.Volume()));
        if (Gui::Button({400.0f, top - 4.0f, 96.0f, kRowHeight}, "Suspend")) {
            zohtCategorySuspend(category.Handle(), 0.0f);
        }
        if (Gui::Button({504.0f, top - 4.0f, 96.0f, kRowHeight}, "Resume")) {
            zohtCategoryResume(category.Handle(), 0.0f);
        }
    }
}

void ZohtBusEffectSlider::Start() {
    if (zohtIsActive()) {
        effect.emplace(busIndex, effectSlot);
        value = effect->GetParameter(parameter);
    }
}

void ZohtBusEffectSlider::Update() {
    if (zohtIsActive() && effect) {
        value = effect->GetParameter(parameter);
    }
}

void ZohtBusEffectSlider::OnGui() {
    if (!zohtIsActive() || !effect) {
        return;
    }
    Gui::Label({x, y, kPresetWidth, kPresetHeight}, fmt::format("Parameter {:#x}", parameter));
    const float moved = Gui::Slider({x, y + kPresetHeight, kPresetWidth, kPresetHeight}, value, minValue, maxValue);
    if (moved != value) {
        value = moved;
        zohtEffectSetParameter(effect->Handle(), parameter, value, 0.0f);
    }
}

}  // namespace ember
