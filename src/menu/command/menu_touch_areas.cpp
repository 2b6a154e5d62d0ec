#include "menu/command/menu_touch_areas.h"

#include <algorithm>

#include "core/util/checked.h"
#include "input/input_manager.h"

namespace ember {

bool MenuTouchAreas::IsButtonName(std::string_view name, std::span<const std::string> names) {
    return std::ranges::find(names, name) != names.end();
}

void MenuTouchAreas::AddListRows(std::span<const std::string> names, int count) const {
    for (int row = 0; row < count; ++row) {
        InputManager::AddButtonIfAbsent(kRowX, kFirstRowY + kRowPitch * row, kRowWidth, kRowHeight, At(names, row),
                                        true, true, 0);
    }
}

void MenuTouchAreas::RemoveAreas(std::span<const std::string> names) const {
    for (const std::string& name : names) {
        InputManager::RemoveButton(name);
    }
}

}  // namespace ember
