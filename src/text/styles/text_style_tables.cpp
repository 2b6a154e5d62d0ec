// The names of the battle scenes' display models.

#include "text/styles/text_style_tables.h"

#include <algorithm>
#include <stdexcept>

#include "render/display/display_object.h"

namespace ember {
namespace {

/// The effects that have a model of their own; every other number shows the plain burst.
struct NamedModel {
    int index;
    std::string_view name;
};

constexpr std::string_view kPlainBurst = "burst";
constexpr int kBackgroundOrder = 5000;

constexpr std::array kNamesA{
    NamedModel{0, "swing"},        NamedModel{18, "flash_large"}, NamedModel{85, "guard_ring"},
    NamedModel{87, "guard_ring"},  NamedModel{102, "guard_mark"}, NamedModel{103, "guard_mark"},
    NamedModel{104, "guard_mark"}, NamedModel{105, "guard_mark"}, NamedModel{106, "guard_mark"},
};
constexpr std::array kNamesB{
    NamedModel{20, "beam"},
    NamedModel{68, "sparkles"},
    NamedModel{145, "sparkles"},
    NamedModel{152, "sparkles"},
};
/// The effects that the shipped scripts show on their targets.
constexpr std::array kNamesC{
    NamedModel{0, "slash"},    NamedModel{1, "thrust"},     NamedModel{2, "smash"},     NamedModel{3, "arrow_hit"},
    NamedModel{4, "fire"},     NamedModel{5, "frost"},      NamedModel{6, "lightning"}, NamedModel{7, "heal"},
    NamedModel{8, "sparkles"}, NamedModel{9, "guard_ring"}, NamedModel{10, "claw"},     NamedModel{11, "shadow"},
    NamedModel{12, "bite"},    NamedModel{66, "burst"},
};
/// Effects that a marker on them sits higher on.
constexpr std::array kRaisedMarkIds{127, 128, 129};

template <std::size_t N>
std::string_view Find(const std::array<NamedModel, N>& names, int index, int count) {
    if (index < 0 || index >= count) {
        throw std::out_of_range("there is no scene model " + std::to_string(index));
    }
    const auto found = std::ranges::find(names, index, &NamedModel::index);
    return found == names.end() ? kPlainBurst : found->name;
}

template <std::size_t N>
void ReleaseAll(std::array<std::unique_ptr<DisplayObject>, N>& cache) {
    for (auto& object : cache) {
        if (object) {
            object->Release();
            object.reset();
        }
    }
}

}  // namespace

std::string_view TextStyleTables::ModelNameA(int index) {
    return Find(kNamesA, index, kModelCountA);
}

std::string_view TextStyleTables::ModelNameB(int index) {
    return Find(kNamesB, index, kModelCountB);
}

std::string_view TextStyleTables::ModelNameC(int index) {
    return Find(kNamesC, index, kModelCountC);
}

int TextStyleTables::ModelOrderA(int index) {
    ModelNameA(index);
    return kBackgroundOrder;
}

engine::Vec2 TextStyleTables::GetCharOffset(int id, int mode, int rule) {
    if (mode != 1 || rule != 2) {
        return {0, 0};
    }
    engine::Vec2 offset{0, 0};
    if (std::ranges::find(kRaisedMarkIds, id) != kRaisedMarkIds.end()) {
        offset = {10, 8};
    }
    if (id == 4 || id == 117) {
        offset.y -= 16;
    } else if (id == 26) {
        offset.y -= 17;
    } else if (id == 64 || id == 66) {
        offset.y -= 26;
    }
    return offset;
}

void TextStyleTables::ReleaseCaches() {
    ReleaseAll(ModelCacheA);
    ReleaseAll(ModelCacheB);
    ReleaseAll(ModelCacheC);
}

}  // namespace ember
