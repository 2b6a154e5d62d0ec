/*
 * Keeps a paged list with one cursor for screens that supply the rows through ItemAt and ValueAt
 * and the choice through OnDecide. The cursor is held both as a place in the whole list and as a
 * page and row, tied by _index = _page * kRows + _row. OnUpdate passes input to a move or a touch,
 * which changes these fields together and then calls Refresh to redraw the page and details.
 * SetCount only adjusts the fields, so a screen calls Refresh after it.
 */
#include "menu/shared_menu_screen_base.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/master/master_data.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kDetailName = "msg_system_none_DetailName";
constexpr std::string_view kUsableNote = "msg_system_1542_UsableNote";

// Widget names count from 1, so row 0 is Name1. The same names serve for drawing, touch and
// selection.
std::string RowName(int row) {
    return fmt::format("msg_system_none_Name{}", row + 1);
}

std::string ValueName(int row) {
    return fmt::format("msg_system_none_Value{}_right", row + 1);
}

std::string IconName(int row) {
    return fmt::format("pic_none_Icon{}", row + 1);
}

}  // namespace

LabelColor SharedMenuScreenBase::NameColor(int item) {
    // An item without a row in the master data is drawn black, like one that the menu cannot use.
    const ItemData* row = MasterData::FindRow32(item);
    return row != nullptr && row->_usableInMenu ? LabelColor::Blue : LabelColor::Black;
}

SharedMenuScreenBase::SharedMenuScreenBase(ScreenId id, std::string_view prefab) : MenuScreen(id) {
    _prefabName = prefab;
    // Names are added in row order, so a name's position in _touchNames is its row.
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
}

void SharedMenuScreenBase::SetCount(int count) {
    _count = count;
    // Nine items give (9 - 1) / 4 = 2, so pages 0 to 2; eight give 1. Without the - 1, eight items
    // would get an empty third page.
    _lastPage = count > 0 ? (count - 1) / kRows : 0;
    if (_index >= _count) {
        // An emptied list keeps its cursor on the first place rather than before it.
        _index = std::max(_count - 1, 0);
        _row = _index % kRows;
    }
    // The page follows the corrected index. When nine items shrink to four with the cursor on
    // index 8, the index becomes 3, the row 3 and the page 0.
    _page = std::min(_index / kRows, _lastPage);
}

int SharedMenuScreenBase::GetSelectedItem() const {
    // ItemAt is called only for a place inside the list, so screens need not handle others here.
    return _index >= 0 && _index < _count ? ItemAt(_index) : -1;
}

void SharedMenuScreenBase::Refresh() {
    // Pages are shown from 1, and an empty list reads as page 1 of 1.
    ShowPageNumber(_page + 1);
    ShowPageCount(_lastPage + 1);
    for (int row = 0; row < kRows; ++row) {
        // The last page may be partly filled: with five items, page 1 uses row 0 for index 4, and
        // its other rows are hidden and closed to touch.
        const int index = _page * kRows + row;
        const bool used = index < _count;
        if (const auto name = FindChild<UiLabel>(RowName(row))) {
            name->SetVisible(used);
            name->SetTouchAreaEnabled(used);
            if (used) {
                // Items count from 0 and their name messages from 1.
                name->SetMessage(MessageCategory::Item, ItemAt(index) + 1);
                name->SetColorByIndex(NameColor(ItemAt(index)));
            }
        }
        if (const auto icon = FindChild<UiSprite>(IconName(row))) {
            icon->SetVisible(used);
            if (used) {
                icon->SetTextureFromCache(MenuData::GetIconTextureName(ItemAt(index)), false);
            }
        }
        if (const auto value = FindChild<UiLabel>(ValueName(row))) {
            value->SetVisible(used);
            value->SetText(used ? fmt::format("{}", ValueAt(index)) : std::string());
        }
    }
    if (_count == 0) {
        HideSelection();
    } else {
        SlotPanel().SetSlotValue(0, 40);
        SetItemByName(RowName(_row), true, true);
    }
    ShowDetails();
}

void SharedMenuScreenBase::ShowDetails() {
    if (_count == 0) {
        _detailsEnabled = false;
    }
    const int item = _detailsEnabled ? GetSelectedItem() : -1;
    if (const auto name = FindChild<UiLabel>(kDetailName)) {
        name->SetVisible(item >= 0);
        if (item >= 0) {
            name->SetMessage(MessageCategory::Item, item + 1);
        }
    }
    if (const auto note = FindChild<UiLabel>(kUsableNote)) {
        // Says what the blue of a name means, under the name of one that is blue.
        note->SetVisible(item >= 0 && NameColor(item) == LabelColor::Blue);
        note->SetColorByIndex(LabelColor::Blue);
    }
    if (item >= 0) {
        PlaceDetails(item);
        MenuData::ShowEntryDetails(GetRoot(), item, _detailWidgetNames);
        return;
    }
    // With no item to show, the labels may still hold the details of an earlier one, so each is
    // hidden here.
    for (const std::string& widget : _detailWidgetNames) {
        if (const auto label = FindChild<UiLabel>(widget)) {
            label->SetVisible(false);
        }
    }
}

void SharedMenuScreenBase::OnUpdate() {
    HandleListCommands({
        .confirm =
            [this] {
                // OnDecide may rely on a chosen item, since a confirmation in an empty list is
                // dropped.
                if (_count > 0) {
                    OnDecide();
                }
            },
        .other =
            [this](int code) {
                if (code == CommandCode::kNextPage || code == CommandCode::kRight) {
                    FlipPage(1);
                } else if (code == CommandCode::kPreviousPage || code == CommandCode::kLeft) {
                    FlipPage(-1);
                } else {
                    MoveCursor(code);
                }
            },
        .touch = [this](std::string_view name) { TouchRow(name); },
    });
}

void SharedMenuScreenBase::TouchRow(std::string_view name) {
    // Works on a copy, so a touch beyond the list leaves the cursor alone. With six items, row 2
    // of page 1 is place 6 and is ignored.
    int row = _row;
    const bool again = SelectByName(row, _touchNames, name);
    if (_page * kRows + row >= _count) {
        return;
    }
    // A second touch decides without a redraw, because the cursor already stands on that row.
    if (again) {
        OnDecide();
        return;
    }
    PlaySe17();
    _row = row;
    _index = _page * kRows + row;
    Refresh();
}

void SharedMenuScreenBase::MoveCursor(int code) {
    if (code != CommandCode::kUp && code != CommandCode::kDown) {
        return;
    }
    MoveThroughPages(code);
}

void SharedMenuScreenBase::FlipPage(int step) {
    // In a list of one column, right and left turn the page.
    MoveThroughPages(step > 0 ? CommandCode::kRight : CommandCode::kLeft);
}

void SharedMenuScreenBase::MoveThroughPages(int direction) {
    if (!MovePagedGridCursor(_row, _page, direction, kRows, _count, 1, paged_cursor_flags::kFreePages)) {
        return;
    }
    PlaySe17();
    // The mover works on row and page, so the index must be worked out again before Refresh, whose
    // details are taken from it.
    _index = _page * kRows + _row;
    Refresh();
}

}  // namespace ember
