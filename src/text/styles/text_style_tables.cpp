// The names of the battle scenes' display models.

#include "text/styles/text_style_tables.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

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
    NamedModel{0, "swing"},
    NamedModel{8, "thrown_axe"},
    NamedModel{18, "flash_large"},
    NamedModel{85, "flicker_glow"},
    NamedModel{87, "turning_glow"},
    NamedModel{102, "guard_mark"},
    NamedModel{103, "guard_mark"},
    NamedModel{104, "guard_mark"},
    NamedModel{105, "guard_mark"},
    NamedModel{106, "guard_mark"},
    NamedModel{30, "acid_glob"},
    NamedModel{31, "arrow_flight"},
    NamedModel{32, "shot"},
    // Shots on an arc: a boulder, the enemies' bolt and a spark.
    NamedModel{45, "stone"},
    NamedModel{112, "volley_bolt"},
    NamedModel{119, "sparkles"},
    // The glow of the actor's effect kind.
    NamedModel{60, "kind_glow"},
    // Icons over a unit.
    NamedModel{7, "unit_icon_spark"},
    NamedModel{17, "unit_icon_drop"},
    NamedModel{99, "unit_icon_star"},
};
constexpr std::array kNamesB{
    NamedModel{20, "beam"},
    NamedModel{68, "sparkles"},
    NamedModel{145, "sparkles"},
    NamedModel{152, "chain_bolt"},
    // Shots on an arc, trails and chains: a bolt, a stone, lightning, ice and a burst.
    NamedModel{44, "volley_bolt"},
    NamedModel{61, "stone"},
    NamedModel{98, "lightning"},
    NamedModel{150, "frost"},
    NamedModel{185, "burst"},
    // The icon that rises over an acting unit.
    NamedModel{101, "unit_icon_rise"},
    // The models that a keyword names on the first target: an ember, a tide, thorns and a gale.
    NamedModel{92, "fire"},
    NamedModel{198, "ripple"},
    NamedModel{203, "claw"},
    NamedModel{204, "warp"},
};
/// The effects that the shipped scripts show on their targets.
constexpr std::array kNamesC{
    NamedModel{0, "slash"},
    NamedModel{1, "thrust"},
    NamedModel{2, "smash"},
    NamedModel{3, "arrow_hit"},
    NamedModel{4, "fire"},
    NamedModel{5, "frost"},
    NamedModel{6, "lightning"},
    NamedModel{7, "heal"},
    NamedModel{8, "sparkles"},
    NamedModel{9, "guard_ring"},
    NamedModel{10, "claw"},
    NamedModel{11, "shadow"},
    NamedModel{12, "bite"},
    NamedModel{66, "burst"},
    // The flame that sets off from a fixed point of the other side.
    NamedModel{37, "fire"},
};
/// The id lists. Lists that no shipped scene tells apart hold ids that no action uses, so that they match nothing.
constexpr int kUnused = 1000;
/// Effects whose marker sits lower on them (rule 1), and those between.
constexpr std::array kIdList12{120, 121, 122, 123, 124, 125};
constexpr std::array kIdList9{80, 81, 82, 83, 84, 85, 86, 87, 88, 89};
/// Effects that a marker on them sits higher on (rule 2).
constexpr std::array kIdList14{127, 128, 129};

/// Sizes of the lists whose ids are unused, by list number (0 for a list with ids of its own).
constexpr std::array<int, TextStyleTables::kIdListCount> kUnusedListSizes{
    16, 15, 15, 25, 0, 10, 4, 6, 0, 0, 5, 0, 5, 0, 0, 0, 13, 0, 0, 0, 14, 0, 17, 0, 0, 0, 0, 0, 13, 0, 0, 0};

struct FixedList {
    int number;
    std::span<const int> ids;
};
constexpr std::array kList5{192};
constexpr std::array kList10{173};
constexpr std::array kList15{217};
constexpr std::array kList16{190, 151};
constexpr std::array kList22{54};
constexpr std::array kList26{8, 112};
constexpr std::array kList27{196};
constexpr std::array kList30{109};
constexpr std::array kList31{50, 68};
constexpr std::array kList32{69, 80};
constexpr std::array kFixedLists{
    FixedList{5, kList5},     FixedList{9, kIdList9}, FixedList{10, kList10}, FixedList{12, kIdList12},
    FixedList{14, kIdList14}, FixedList{15, kList15}, FixedList{16, kList16}, FixedList{22, kList22},
    FixedList{26, kList26},   FixedList{27, kList27}, FixedList{30, kList30}, FixedList{31, kList31},
    FixedList{32, kList32},
};

/// The unused ids of every list, each list with its own run.
const std::array<std::vector<int>, TextStyleTables::kIdListCount>& UnusedLists() {
    static const auto lists = [] {
        std::array<std::vector<int>, TextStyleTables::kIdListCount> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            for (int k = 0; k < kUnusedListSizes[i]; ++k) {
                made[i].push_back(kUnused + 100 * static_cast<int>(i + 1) + k);
            }
        }
        return made;
    }();
    return lists;
}

/// Rule 1's placements: the x offset and how far above the base height, by effect.
struct MarkPlacement {
    std::initializer_list<int> ids;
    int x;
    int lift;
};
const std::array<MarkPlacement, 17> kRuleOnePlacements{{
    {{13, 14, 15, 16, 209, 210, 211, 212}, 10, 41},
    {{36}, 10, 46},
    {{39, 52, 62, 163}, 10, 20},
    {{42, 64, 71, 206}, 10, 40},
    {{43}, 10, 15},
    {{47}, 10, 29},
    {{65}, 10, 18},
    {{66, 74, 111, 119, 126, 192}, 10, 26},
    {{69}, -2, 0},
    {{90}, 1, 14},
    {{102}, 10, 45},
    {{108, 109}, -42, 34},
    {{124, 154}, 10, 8},
    {{136}, 2, 48},
    {{145}, 10, 21},
    {{177}, -15, 20},
    {{182}, -13, 23},
}};
constexpr int kRuleOneX = 10;

/// The seven parameter sets, in the order of their names.
constexpr std::array<ParameterSet, 7> kParameterSets{{
    {0, 0, 0, 30, 0.01F, 0.015F},
    {0, 0, 0, 30, 0.14F, -0.0125F},
    {30, 0.002F, 0.005F, 30, 0.002F, 0.005F},
    {0, 0, 0, 30, 0.01F, 0.015F},
    {0, 0, 0, 30, 0.01F, 0.015F},
    {0, 0, 0, 30, 0.01F, 0.015F},
    {0, 0, 0, 30, 0.01F, 0.015F},
}};

engine::Vec2 RuleOneOffset(int id) {
    const int base = TextStyleTables::IdListHolds(12, id) ? 8 : TextStyleTables::IdListHolds(9, id) ? 12 : 30;
    for (const MarkPlacement& row : kRuleOnePlacements) {
        if (std::ranges::find(row.ids, id) != row.ids.end()) {
            return {static_cast<float>(row.x), static_cast<float>(base - row.lift)};
        }
    }
    return {static_cast<float>(kRuleOneX), static_cast<float>(base)};
}

engine::Vec2 RuleTwoOffset(int id) {
    engine::Vec2 offset{0, 0};
    if (TextStyleTables::IdListHolds(14, id)) {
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
    if (mode != 1) {
        return {0, 0};
    }
    if (rule == 1) {
        return RuleOneOffset(id);
    }
    if (rule == 2) {
        return RuleTwoOffset(id);
    }
    return {0, 0};
}

std::span<const int> TextStyleTables::IdList(int number) {
    if (number < 1 || number > kIdListCount) {
        throw std::out_of_range("there is no id list " + std::to_string(number));
    }
    const auto fixed = std::ranges::find(kFixedLists, number, &FixedList::number);
    if (fixed != kFixedLists.end()) {
        return fixed->ids;
    }
    return UnusedLists()[static_cast<std::size_t>(number - 1)];
}

bool TextStyleTables::IdListHolds(int number, int id) {
    const std::span<const int> ids = IdList(number);
    return std::ranges::find(ids, id) != ids.end();
}

void TextStyleTables::SetupParameterSets() {
    for (std::size_t i = 0; i < kParameterSets.size(); ++i) {
        ParameterSets.insert_or_assign(std::string(kParameterSetNames[i]), kParameterSets[i]);
    }
}

void TextStyleTables::ReleaseCaches() {
    ReleaseAll(ModelCacheA);
    ReleaseAll(ModelCacheB);
    ReleaseAll(ModelCacheC);
}

}  // namespace ember
