#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace ember {

class DisplayObject;

/// Six values that a scene or a map's display reads by name.
struct ParameterSet {
    float a1 = 0;
    float a2 = 0;
    float a3 = 0;
    float a4 = 0;
    float b1 = 0;
    float b2 = 0;
};

/// The display models that battle scenes show, by number, with the objects made of them on first use. The objects
/// do not outlive a scene: the end of every script releases them.
class TextStyleTables {
public:
    static constexpr int kModelCountA = 121;
    static constexpr int kModelCountB = 222;
    static constexpr int kModelCountC = 130;
    static constexpr std::string_view kModelPrefix = "models/effects/";
    static constexpr std::string_view kModelSuffix = ".mdl";
    static constexpr int kIdListCount = 32;

    static constexpr engine::Vec2 ScaleZero{0, 0};
    static constexpr engine::Vec2 ScaleOne{1, 1};
    static constexpr engine::Vec2 ScaleLarge{2.25F, 2.25F};
    static constexpr engine::Vec2 ScaleLargeFlipped{-2.25F, 2.25F};

    /// The names under which the parameter sets stand, in the order they are made. A map's display looks up the
    /// third.
    static constexpr std::array<std::string_view, 7> kParameterSetNames{
        "scene_calm", "scene_sway", "map_haze", "scene_drift_a", "scene_drift_b", "scene_drift_c", "scene_drift_d"};

    /// The name of a model of each set.
    static std::string_view ModelNameA(int index);
    static std::string_view ModelNameB(int index);
    static std::string_view ModelNameC(int index);
    static int ModelOrderA(int index);

    /// The offset of a marker placed on an effect of the third set. Only mode 1 with rule 1 or 2 moves it.
    static engine::Vec2 GetCharOffset(int id, int mode, int rule);

    /// The enemies' actions that no guard can stand in front of: the ground shakes under the whole line, and the
    /// guarding member shows no mark.
    static constexpr std::array<int, 3> kMarkExemptSubjects{68, 75, 190};

    /// Id list 1 to 32: the ids that some scene commands treat apart.
    static std::span<const int> IdList(int number);
    static bool IdListHolds(int number, int id);

    /// Adds the seven parameter sets; start-up calls it once.
    static void SetupParameterSets();
    static inline std::map<std::string, ParameterSet, std::less<>> ParameterSets;

    static inline std::array<std::unique_ptr<DisplayObject>, kModelCountA> ModelCacheA;
    static inline std::array<std::unique_ptr<DisplayObject>, kModelCountB> ModelCacheB;
    static inline std::array<std::unique_ptr<DisplayObject>, kModelCountC> ModelCacheC;

    /// Releases every cached object.
    static void ReleaseCaches();
};

}  // namespace ember
