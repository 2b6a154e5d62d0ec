#pragma once

#include <functional>
#include <map>
#include <memory>

#include "menu/screen_id.h"

namespace ember {

class MenuScreen;

/// Builds screens by number. Each folder of screens lists its own in a `Register...Screens` function, which
/// `RegisterAllScreens` calls once. A screen class with a static `DecodeScreenSoon()` has the pictures that it opens
/// with asked for when it is requested, so that they decode and reach the device in the frames before it opens; a
/// class that serves several numbers and opens with other pictures for each takes the number requested
/// (`DecodeScreenSoon(ScreenId)`).
class ScreenFactory {
public:
    using Maker = std::function<std::unique_ptr<MenuScreen>(ScreenId)>;
    using Decoder = void (*)(ScreenId);

    /// Also for a number that another maker had; that maker's pictures are no longer asked for.
    void Register(ScreenId id, Maker maker, Decoder decoder = nullptr);
    template <typename Screen>
    void Register(std::initializer_list<ScreenId> ids) {
        Decoder decoder = nullptr;
        if constexpr (requires { Screen::DecodeScreenSoon(ScreenId::None); }) {
            decoder = [](ScreenId requested) { Screen::DecodeScreenSoon(requested); };
        } else if constexpr (requires { Screen::DecodeScreenSoon(); }) {
            decoder = [](ScreenId) { Screen::DecodeScreenSoon(); };
        }
        for (const ScreenId id : ids) {
            Register(
                id, [](ScreenId built) { return std::make_unique<Screen>(built); }, decoder);
        }
    }

    bool CanBuild(ScreenId id) const { return _makers.contains(id); }
    /// Null for a number that builds nothing.
    std::unique_ptr<MenuScreen> Create(ScreenId id) const;
    /// Starts decoding the pictures that the screen of that number opens with, where its class names them.
    void DecodeSoon(ScreenId id) const;

private:
    std::map<ScreenId, Maker> _makers;
    std::map<ScreenId, Decoder> _decoders;
};

/// Every folder's screens; defined in "menu/screens/screen_families.cpp".
void RegisterAllScreens(ScreenFactory& factory);

}  // namespace ember
