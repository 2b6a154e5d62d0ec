/*
 * Draws three developer panels in immediate mode: a pass hands a stored value to a control and
 * calls the driver when the answer differs or a button is clicked. The category list and the
 * effect slider fetch what they show in Start, and get nothing if the driver is not running by
 * then. After that the slider reads its value again in Update, while the preset list marks the
 * index in selected and does not ask the driver which preset is on.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/util/debug_overlay.h"
#include "engine/gui/gui.h"
#include "sound/zoht_controls.h"

// The panels through which the developers tune the mix: categories, effect presets and one effect parameter.

namespace ember {
namespace {

using engine::Gui;

constexpr float kRowHeight = 32.0f;
constexpr float kPresetWidth = 300.0f;
constexpr float kPresetHeight = 24.0f;
// The width of a preset button, 300, and a gap of 32.
constexpr float kColumnStep = 332.0f;

struct NamedParameter {
    std::int32_t number;
    std::string_view name;
};

/// The driver's effect parameter numbers, as its interface gives them, with the names a developer reads.
constexpr std::array kParameterNames = std::to_array<NamedParameter>({
    {0x100, "Compressor threshold"},
    {0x101, "Compressor slope"},
    {0x102, "Compressor detector gain"},
    {0x103, "Compressor output gain"},
    {0x104, "Compressor attack"},
    {0x105, "Compressor release"},
    {0x106, "Compressor side chain bus"},
    {0x107, "Compressor side chain slot"},
    {0x200, "Filter frequency"},
    {0x201, "Filter Q"},
    {0x202, "Filter gain"},
    {0x203, "Filter type"},
    {0x300, "Side chain gain"},
    {0x301, "Side chain offset"},
    {0x400, "Simple filter cutoff"},
    {0x401, "Simple filter kind"},
    {0x500, "Flanger delay"},
    {0x501, "Flanger depth"},
    {0x502, "Flanger rate"},
    {0x503, "Flanger dry gain"},
    {0x504, "Flanger wet gain"},
    {0x600, "Granular pitch ratio"},
    {0x601, "Granular grain rate"},
    {0x700, "Hilbert frequency"},
    {0x800, "Fourier size"},
    {0x801, "Fourier interval"},
    {0, "Surround input gain"},
    {1, "Surround wet gain"},
    {2, "Surround dry gain"},
    {3, "Surround pattern"},
    {4, "Surround early level"},
    {5, "Surround size"},
    {6, "Surround pre delay"},
    {7, "Surround late level"},
    {8, "Surround reverb time"},
    {9, "Surround high damping"},
    {10, "Surround diffusion"},
    {11, "Surround spare"},
    {13, "Surround output band"},
    {32, "Surround spare integer"},
    {34, "Surround early band"},
    {0x1000, "Build size"},
    {0x1001, "Build dry gain"},
    {0x1002, "Build wet gain"},
    {0x1003, "Build early level"},
    {0x1004, "Build late level"},
    {0x1005, "Build late delay"},
    {0x1006, "Build reverb time"},
    {0x1007, "Build damping frequency"},
    {0x2000, "Orrin balance"},
    {0x2001, "Orrin early level"},
    {0x2002, "Orrin feed gain"},
    {0x2003, "Orrin shelf frequency"},
    {0x2004, "Orrin shelf gain"},
    {0x2005, "Orrin spare"},
    {0x2006, "Orrin pre delay mix"},
    {0x2007, "Orrin pre delay"},
    {0x2008, "Orrin reverb time"},
    {0x2009, "Orrin damping"},
});

}  // namespace

std::string ZohtBusEffectSlider::ParameterName(std::int32_t parameter) {
    // A number that the table lacks is shown in hexadecimal, so 12 becomes "Parameter 0xc".
    const auto found = std::ranges::find(kParameterNames, parameter, &NamedParameter::number);
    return found != kParameterNames.end() ? std::string(found->name) : fmt::format("Parameter {:#x}", parameter);
}

void ZohtEffectPresetList::OnGui() {
    if (Gui::Button({32.0f, 8.0f, kPresetWidth, kPresetHeight}, "No preset")) {
        zohtSetEffectPreset(-1, 0.0f);
        // -1 stands for no preset both in the driver's call and in the marker's position below.
        selected = -1;
    }
    for (int index = 0; index < Count(); ++index) {
        // Presets run down a column and then on to the next. If a column held 10, index 12 would
        // be in column 1, row 2, with its button at x = 332 + 32 = 364 and y = 40 + 64 = 104.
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
    // With more than one preset in a column, -1 gives column 0 and row -1, so y = -32 + 42 = 10,
    // level with the clearing button at 8. Preset 0 gives 42, beside its button at 40.
    const auto row = static_cast<float>(selected % kPresetsPerColumn);
    Gui::Label({column * kColumnStep + 16.0f, row * 32.0f + 42.0f, 24.0f, 24.0f}, ">");
}

void ZohtCategoryList::Start() {
    if (!zohtIsActive()) {
        DebugOverlay::AddLog("Category list: the sound driver is not running");
        return;
    }
    for (const ZohtCategoryInfo& info : ZohtNative::GetCategoryInfoList()) {
        categories.emplace_back(info);
    }
}

// The pointer leads into categories, so it holds only as long as that element stays in place.
ZohtCategory* ZohtCategoryList::Item(int index) {
    return index >= 0 && index < Count() ? &categories[static_cast<std::size_t>(index)] : nullptr;
}

ZohtCategory* ZohtCategoryList::Find(const std::string& name) {
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const ZohtCategory& category) { return category.Name() == name; });
    // If two categories share a name, the first in the list is returned; with no match the answer
    // is null.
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
        // Drawn after the slider although it stands to its left, so that the text is read after a
        // drag has been applied.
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
        // Without a running driver effect is not filled here, and Update and OnGui do nothing
        // while it is empty.
        effect.emplace(busIndex, effectSlot);
        value = effect->GetParameter(parameter);
    }
}

void ZohtBusEffectSlider::Update() {
    if (zohtIsActive() && effect) {
        // Read again so that the slider follows changes made elsewhere.
        value = effect->GetParameter(parameter);
    }
}

void ZohtBusEffectSlider::OnGui() {
    // Both are tested because the driver can be released after Start has filled effect.
    if (!zohtIsActive() || !effect) {
        return;
    }
    Gui::Label({x, y, kPresetWidth, kPresetHeight}, ParameterName(parameter));
    const float moved = Gui::Slider({x, y + kPresetHeight, kPresetWidth, kPresetHeight}, value, minValue, maxValue);
    if (moved != value) {
        // Kept at once, so a pass drawn before the next Update starts from the moved position.
        value = moved;
        zohtEffectSetParameter(effect->Handle(), parameter, value, 0.0f);
    }
}

}  // namespace ember
