#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace ember {

class DisplayObject;

/// The display models that battle scenes show, by number, with the objects made of them on first use. The objects
/// do not outlive a scene: the end of every script releases them.
class TextStyleTables {
public:
    static constexpr int kModelCountA = 121;
    static constexpr int kModelCountB = 222;
    static constexpr int kModelCountC = 130;
    static constexpr std::string_view kModelPrefix = "models/effects/";
    static constexpr std::string_view kModelSuffix = ".mdl";

    /// The name of a model of each set.
    static std::string_view ModelNameA(int index);
    static std::string_view ModelNameB(int index);
    static std::string_view ModelNameC(int index);
    static int ModelOrderA(int index);

    /// The offset of a marker placed on an effect of the third set.
    static engine::Vec2 GetCharOffset(int id, int mode, int rule);

    static inline std::array<std::unique_ptr<DisplayObject>, kModelCountA> ModelCacheA;
    static inline std::array<std::unique_ptr<DisplayObject>, kModelCountB> ModelCacheB;
    static inline std::array<std::unique_ptr<DisplayObject>, kModelCountC> ModelCacheC;

    /// Releases every cached object.
    static void ReleaseCaches();
};

}  // namespace ember
