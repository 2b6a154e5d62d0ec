/*
 * Measures the columns of a battle command list from its pixels. The list is read once without
 * captions to find where the figures start, then with them to find where each caption ends.
 * ListCaptions can serve as the switch between the two, by editing the shared tables.
 */
#include "support/list_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "storage/named_tables.h"

namespace ember::test {
namespace {

// Row 0 covers y 114 to 139, and row 2 covers 194 to 219.
constexpr int kRowTop = 114;
constexpr int kRowBottom = 140;
constexpr int kRowPitch = 40;
constexpr int kCaptionX = 465;
/// What a caption keeps clear of the figure beside it, in whole pixels, at the least.
constexpr int kApart = 6;

}  // namespace

bool ListInkAt(const PixelReader& pixel, int x, int row) {
    for (int y = kRowTop + kRowPitch * row; y < kRowBottom + kRowPitch * row; ++y) {
        const engine::Color32 colour = pixel(x, y);
        // All three channels must pass 100, so a strong tint such as (200, 180, 90) is no ink.
        if (colour.r > 100 && colour.g > 100 && colour.b > 100) {
            return true;
        }
    }
    return false;
}

void ExpectCaptionsClearOfFigures(const PixelReader& pixel, const std::function<void(bool)>& showCaptions, int rows,
                                  int figuresRight) {
    constexpr int kMostRows = 6;
    rows = std::min(rows, kMostRows);
    ASSERT_GT(rows, 0) << "an empty list";
    // Hidden first, since with captions drawn the leftmost ink would be theirs. The callback must
    // leave a frame with the change ready to read.
    showCaptions(false);
    int figuresLeft = figuresRight;
    for (int row = 0; row < rows; ++row) {
        int left = figuresRight;
        for (int x = kCaptionX; x <= figuresRight; ++x) {
            left = ListInkAt(pixel, x, row) ? std::min(left, x) : left;
        }
        EXPECT_LT(left, figuresRight) << "row " << row << ": no figure";
        // Figures starting at 700 and 688 give 688, the limit for every row's caption.
        figuresLeft = std::min(figuresLeft, left);
    }
    showCaptions(true);
    for (int row = 0; row < rows; ++row) {
        bool caption = false;
        int end = 0;
        for (int x = kCaptionX; x < figuresLeft; ++x) {
            caption = caption || ListInkAt(pixel, x, row);
            end = ListInkAt(pixel, x, row) ? x : end;
        }
        EXPECT_TRUE(caption) << "row " << row << ": no caption";
        // With figures from 688, a caption may end at 681 at the latest, leaving 682 to 687 clear.
        // A row without ink has end 0 and passes here, so the check above is what catches it.
        EXPECT_LT(end, figuresLeft - kApart)
            << "row " << row << ": the caption reaches " << end << ", the widest figure starts at " << figuresLeft;
    }
}

// Copies the rows as they stand, so it must be made while the captions are in place.
ListCaptions::ListCaptions()
    : _actions(ListRegistry::Lists().actions),
      _partyActions(ListRegistry::Lists().partyActions),
      _partyItems(ListRegistry::Lists().partyItems) {}

ListCaptions::~ListCaptions() {
    Show(true);
}

void ListCaptions::Show(bool shown) {
    const auto show = [shown](auto& rows, const auto& kept) {
        // Stops at the shorter of table and copy, and touches only the two texts, so other changes
        // to a row survive.
        for (std::size_t row = 0; row < rows.size() && row < kept.size(); ++row) {
            rows[row].fixedText1 = shown ? kept[row].fixedText1 : std::string();
            rows[row].fixedText2 = shown ? kept[row].fixedText2 : std::string();
        }
    };
    NamedTableRows& lists = ListRegistry::Lists();
    show(lists.actions, _actions);
    show(lists.partyActions, _partyActions);
    show(lists.partyItems, _partyItems);
}

}  // namespace ember::test
