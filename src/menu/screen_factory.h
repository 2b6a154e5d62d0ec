#pragma once

#include <functional>
#include <map>
#include <memory>

#include "menu/screen_id.h"

namespace ember {

class MenuScreen;

/// Builds screens by number. Each folder of screens lists its own in a `Register...Screens` function, which
/// `RegisterAllScreens` calls once.
class ScreenFactory {
public:
    using Maker = std::function<std::unique_ptr<MenuScreen>(ScreenId)>;

    /// Also for a number that another maker had.
    void Register(ScreenId id, Maker maker);
    template <typename Screen>
    void Register(std::initializer_list<ScreenId> ids) {
        for (const ScreenId id : ids) {
            Register(id, [](ScreenId built) { return std::make_unique<Screen>(built); });
        }
    }

    bool CanBuild(ScreenId id) const { return _makers.contains(id); }
    /// Null for a number that builds nothing.
    std::unique_ptr<MenuScreen> Create(ScreenId id) const;

private:
    std::map<ScreenId, Maker> _makers;
};

/// Every folder's screens; defined in "menu/screens/screen_families.cpp".
void RegisterAllScreens(ScreenFactory& factory);

}  // namespace ember
