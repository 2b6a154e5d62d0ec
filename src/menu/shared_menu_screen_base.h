#pragma once

#include <string_view>

#include "menu/menu_data.h"
#include "menu/menu_screen.h"
#include "text/widgets/ui_label.h"

namespace ember {

/// A list of items four rows a page, each row a name and a number, with the chosen item's name beside them and the
/// nine labels of its details below. The base moves the cursor, turns the pages, backs out and closes the menu; a
/// screen says what the rows hold and what a choice does.
class SharedMenuScreenBase : public MenuScreen {
public:
    static constexpr int kRows = 4;

    int GetCount() const { return _count; }
    int GetIndex() const { return _index; }
    int GetPage() const { return _page; }

    /// Items that the menu can use stand out from the rest: their names are blue, the others black.
    static LabelColor NameColor(int item);

protected:
    SharedMenuScreenBase(ScreenId id, std::string_view prefab);

    /// The item and the number of the row at a list place below the count.
    virtual int ItemAt(int index) const = 0;
    virtual int ValueAt(int index) const = 0;
    /// A confirmation on a row, also by a second touch of the chosen one.
    virtual void OnDecide() = 0;
    /// Before the details of an item are drawn a screen may move their first caption; they keep the prefab's place.
    virtual void PlaceDetails(int /*item*/) {}

    void OnUpdate() override;

    /// A new length: the last page follows, and the cursor keeps to the list.
    void SetCount(int count);
    /// Draws the page, its rows, the cursor and the details of the chosen item.
    void Refresh();
    /// The chosen item's name and its details; once an empty list has cleared them they stay away.
    void ShowDetails();
    /// The item under the cursor, or -1 for an empty list.
    int GetSelectedItem() const;

private:
    /// A touch on a row picks it; a second touch on the chosen one decides.
    void TouchRow(std::string_view name);
    void MoveCursor(int code);
    void FlipPage(int step);
    /// Through the paged mover, four rows a page in one column; refreshes the page when anything moved.
    void MoveThroughPages(int direction);

    const MenuData::DetailNames& _detailWidgetNames = MenuData::DetailWidgetNames();
    bool _detailsEnabled = true;
    int _count = 0;
    int _page = 0;
    int _lastPage = 0;
    int _row = 0;
    int _index = 0;
};

}  // namespace ember
