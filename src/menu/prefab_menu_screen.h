#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "menu/menu_screen.h"

namespace ember {

class UiLabel;

/// A screen whose widgets a table describes rather than the names of its prefab's objects: one row per object, in
/// the order of the prefab from its root. It has no number of its own; a screen that is described by data derives
/// from it and loads its page in `OnOpen`.
///
/// A row holds, by column:
/// - 0: what the widget shows, as the kinds of a widget name (message, value, party icon, sprite, button...);
/// - 1: the first argument: a message category, a value kind, a party slot from 1, or for a sprite or button the
///   length of its picture's name, which is read from the object's name after its first four characters;
/// - 2: the flags below;
/// - 3: the second argument, a message id or a value's index (unless `kNoId` is set);
/// - 4: optional, the number that tells apart widgets showing the same thing.
class PrefabMenuScreen : public MenuScreen {
public:
    using WidgetTable = std::span<const std::vector<int>>;

    /// The widget takes a touch area of its own name; only labels do.
    static constexpr int kTouchArea = 0x10;
    /// The widget shows nothing yet: no message, value, figure or picture.
    static constexpr int kNoId = 0x100;
    /// Alignment 1, the right edge; it wins over the next.
    static constexpr int kAlignRight = 0x1000;
    /// Alignment 2, the centre.
    static constexpr int kAlignCentre = 0x10000;
    /// The spec's own flag.
    static constexpr int kSpecFlag = 1 << 20;

    explicit PrefabMenuScreen(ScreenId id) : MenuScreen(id) {}

    /// Instantiates the menu prefab `name` and makes the screen's page of it. An object beyond the table gets no
    /// widget. Throws `DataError` for a missing prefab, a row too short for what it needs, or a name too short for
    /// its picture.
    void LoadPrefab(std::string_view name, WidgetTable table);

    // Each throws `DataError` when the page lacks that child or it is of another class.
    void SetChildMessageId(std::string_view child, int id);
    void SetChildNumber(std::string_view child, int n);
    /// A figure by its graphic number, animated.
    void SetChildIcon(std::string_view child, int id);
    /// The figure of the member at that party slot.
    void SetChildMemberIcon(std::string_view child, int slot);
    /// Through the menu's picture cache, keeping the widget's size.
    void SetChildPicture(std::string_view child, std::string_view picture);

    /// The labels that took a touch area, in the order of `_touchNames`.
    const std::vector<std::shared_ptr<UiLabel>>& GetTouchWidgets() const { return _touchWidgets; }

private:
    template <typename Widget>
    std::shared_ptr<Widget> RequireChild(std::string_view child) const;

    std::vector<std::shared_ptr<UiLabel>> _touchWidgets;
};

}  // namespace ember
