#pragma once

#include <array>
#include <memory>
#include <vector>

#include "text/widgets/ui_group.h"
#include "text/windows/window_frame.h"

namespace ember {

/// The key guide: up to seven hints along the bottom and left of the screen, each the icons of the keys or pad
/// buttons of an action and what they do there. It shows only while the option flag is on; otherwise every request
/// clears its slot, and the command buttons stand in for it.
class MenuGridPanel final : public UiGroup {
public:
    static constexpr int kSlotCount = 7;
    /// The hints 0 to 24, the empty cell, then the army battle's three.
    static constexpr int kCellCount = 30;
    static constexpr int kEmptyCell = 25;
    /// The slot that the mapped operations make of slots 6 and above: none.
    static constexpr int kNoSlot = 8;

    MenuGridPanel();

    /// Builds the hints shown again when the key guide's pictures changed since, as when the player takes up the pad.
    void Update() override;

    /// Shows hint `index` (0-24 or 26-28, or 25 for none) in a slot. The same hint again keeps the widgets it has.
    void SetCell(int slot, int index);
    /// The same with a command button's picture number in place of the hint.
    void SetCellMapped(int slot, int command);
    void InvokeCell(int slot, bool visible);
    void InvokeCellMapped(int slot, bool visible);
    /// Empties every slot; a battle's place for the page hint ends with it.
    void ClearAll();
    /// Over a battle the page hint's slot stands on a dark plate at the foot of the screen beside the help line,
    /// where neither a member standing low in the party's column nor its numbers reach; clearing the panel puts it
    /// back.
    void SetBattlePlaces(bool on);
    /// The plate under the battle's page hint, in screen pixels from the top left; empty while it is not shown.
    WindowRect GetBattlePlate() const;
    /// The plate, then the hints.
    void Draw() override;
    /// Light words for the hints over a dark screen, such as the bidding's room; dark ink over the parchment.
    void SetLightText(bool light);
    static int MapCommandToCell(int command);

    int GetCellIndex(int slot) const;
    /// Null for an empty slot.
    std::shared_ptr<UiGroup> GetCell(int slot) const;
    /// The width of the hint in a slot, as it was laid out.
    float GetCellWidth(int slot) const;

private:
    struct Cell {
        std::shared_ptr<UiGroup> group;
        float width = 0.0f;
    };

    Cell CreateCell(int index, bool onPlate) const;
    static void ColourLabels(const UiGroup& cell, bool light);
    bool IsOnPlate(int slot) const;

    std::array<Cell, kSlotCount> _cells;
    std::array<int, kSlotCount> _cellIndex;
    int _pictures;  ///< The options' first flag, as the hints shown were built with.
    bool _lightText = false;
    bool _battlePlaces = false;
    WindowFrame _plate;
};

}  // namespace ember
