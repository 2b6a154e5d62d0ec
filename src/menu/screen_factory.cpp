/*
 * Keeps a maker and an optional decoder for each screen number; creating gives null, and decoding
 * does nothing, for a number without one.
 */
#include "menu/screen_factory.h"

#include "menu/menu_screen.h"

namespace ember {

void ScreenFactory::Register(ScreenId id, Maker maker, Decoder decoder) {
    _makers[id] = std::move(maker);
    if (decoder != nullptr) {
        _decoders[id] = decoder;
    } else {
        // Otherwise an earlier registration's decoder would still run.
        _decoders.erase(id);
    }
}

std::unique_ptr<MenuScreen> ScreenFactory::Create(ScreenId id) const {
    const auto found = _makers.find(id);
    return found == _makers.end() ? nullptr : found->second(id);
}

void ScreenFactory::DecodeSoon(ScreenId id) const {
    if (const auto found = _decoders.find(id); found != _decoders.end()) {
        found->second(id);
    }
}

}  // namespace ember
