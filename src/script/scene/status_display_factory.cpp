// The palettes and marks of a figure's status.

#include "script/scene/status_display_factory.h"

#include "render/display/display_object.h"

namespace ember {
namespace {

constexpr std::size_t kFirstTintEntry = 6;
constexpr std::size_t kLastTintEntry = 8;

}  // namespace

Palette StatusDisplayFactory::BuildPalette(const Palette& own, const Palette& overlay, int mode) {
    if (mode != kTintMode) {
        return overlay;
    }
    Palette colours = own;
    for (std::size_t i = kFirstTintEntry; i <= kLastTintEntry; ++i) {
        colours[i] = overlay[i];
    }
    return colours;
}

std::string StatusDisplayFactory::GetMarkModelName(int mark) {
    const auto index = static_cast<unsigned>(mark);
    const std::string_view part = index < kMarkParts.size() ? kMarkParts[index] : kDefaultMarkPart;
    std::string name(kMarkPrefix);
    name += part;
    name += kMarkSuffix;
    return name;
}

std::unique_ptr<DisplayObject> StatusDisplayFactory::CreateMarkObject(int mark) {
    auto object = std::make_unique<DisplayObject>();
    if (object->CreateModel(GetMarkModelName(mark), true)) {
        object->SetLoop(true);
        object->SetRenderQueue(kMarkQueue);
    }
    return object;
}

}  // namespace ember
