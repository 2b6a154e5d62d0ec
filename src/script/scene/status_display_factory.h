#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "render/images/palette.h"

namespace ember {

class DisplayObject;

/// Makes what a figure shows for its status: a palette recoloured by an overlay, and the marks that float over it.
class StatusDisplayFactory {
public:
    /// Mode 6 recolours the figure's entries 6 to 8; any other mode shows the overlay alone.
    static constexpr int kTintMode = 6;
    static constexpr int kOverlayMode = 7;
    static constexpr int kMarkQueue = 2661;
    static constexpr std::string_view kMarkPrefix = "models/effects/status_";
    static constexpr std::string_view kMarkSuffix = ".mdl";
    /// Marks 0 to 5, and the one that any other number shows.
    static constexpr std::array<std::string_view, 6> kMarkParts{"daze", "charm", "venom", "sleep", "fear", "curse"};
    static constexpr std::string_view kDefaultMarkPart = "plain";

    static Palette BuildPalette(const Palette& own, const Palette& overlay, int mode);
    /// A looping mark over the figures; it shows nothing when its model is missing.
    static std::unique_ptr<DisplayObject> CreateMarkObject(int mark);
    static std::string GetMarkModelName(int mark);
};

}  // namespace ember
