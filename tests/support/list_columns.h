#pragma once

#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "storage/table_rows.h"

namespace ember::test {

/// A frame's pixel in virtual coordinates.
using PixelReader = std::function<engine::Color32(int, int)>;

/// Whether a white or grey letter or digit covers some pixel of row `row` of a battle command list (six rows at a
/// pitch of 40) at this x.
bool ListInkAt(const PixelReader& pixel, int x, int row);

/// Checks the first `rows` rows of a battle command list (six at the most): `showCaptions(false)` draws the list
/// without its captions, so that each row's figure, right-aligned at no more than `figuresRight`, shows where it
/// starts; `showCaptions(true)` draws them again, and each row's caption, from x 465, must show and end a clear gap
/// before the widest figure of the list.
void ExpectCaptionsClearOfFigures(const PixelReader& pixel, const std::function<void(bool)>& showCaptions, int rows,
                                  int figuresRight);

/// Takes the captions of the battle command lists (the second texts of the named tables' actions, party actions and
/// party items) out, or puts them back as they stood when it was made, as it does when it goes.
class ListCaptions {
public:
    ListCaptions();
    ListCaptions(const ListCaptions&) = delete;
    ListCaptions& operator=(const ListCaptions&) = delete;
    ~ListCaptions();
    void Show(bool shown);

private:
    std::vector<CodedTextRow> _actions;
    std::vector<TripleIdRow> _partyActions;
    std::vector<IdTextValueRow> _partyItems;
};

}  // namespace ember::test
