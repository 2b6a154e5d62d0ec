#include "menu/screen_factory.h"

#include "menu/menu_screen.h"

namespace ember {

void ScreenFactory::Register(ScreenId id, Maker maker) {
    _makers[id] = std::move(maker);
}

std::unique_ptr<MenuScreen> ScreenFactory::Create(ScreenId id) const {
    const auto found = _makers.find(id);
    return found == _makers.end() ? nullptr : found->second(id);
}

}  // namespace ember
