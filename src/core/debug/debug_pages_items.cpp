// The developer pages of the bag's slots and of the stock counts.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/debug/debug_page_frame.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

using debug_pages::StepButton;

constexpr int kNameWidth = 10;
constexpr int kItemMask = 255;
constexpr int kMostCount = 99;
/// Most items stack to 9; these few to 99.
constexpr int kSmallStack = 9;

constexpr std::array kIdSteps{StepButton{260, 0, -1}, StepButton{320, 0, 1}, StepButton{260, 50, -16},
                              StepButton{320, 50, 16}};
constexpr std::array kSlotCountSteps{StepButton{260, 92, -1}, StepButton{320, 92, 1}, StepButton{260, 134, -10},
                                     StepButton{320, 134, 10}};
constexpr std::array kStockSteps{StepButton{260, 0, -1}, StepButton{320, 0, 1}, StepButton{260, 50, -10},
                                 StepButton{320, 50, 10}};

// Both pages pass the id plus one as the number, so id 0 shows as 1 and the same offset picks its
// name from the message table.
std::string ItemLine(int number, int item, int count) {
    const std::string name = MessageTable::GetText(MessageCategory::Item, item + 1);
    return fmt::format("{:3} {} {:2}", number, DebugOverlay::PadRight(name, kNameWidth), count);
}

// The most that the stock page leaves of one item. Ids 8..223 and 246..249 stop at 9, the rest at
// 99: 223 gives 9, 224 gives 99, 249 gives 9 and 250 gives 99.
int StockCap(int item) {
    const bool small = (item >= 8 && item <= 223) || (item >= 246 && item <= 249);
    return small ? kSmallStack : kMostCount;
}

/// Moves the used slots to the front, each kind in its order, as the bag keeps them. Returns where `slot` went.
int PackBag(ProgressRecord& progress, int slot) {
    // The new order is built in a copy, because writing into the bag during the passes would
    // overwrite slots that are still to be read.
    std::array<BagEntry, ProgressRecord::kBagSize> entries{};
    int next = 0;
    int moved = slot;
    // Two passes over the bag, used slots first. Counts 3, 0, 5 become 3, 5, 0, and an edited slot
    // 2 comes back as 1.
    for (const bool used : {true, false}) {
        for (int from = 0; from < ProgressRecord::kBagSize; ++from) {
            if ((progress._bagCounts[from] > 0) == used) {
                // This must read `next` before the following line advances it.
                moved = from == slot ? next : moved;
                entries[static_cast<std::size_t>(next++)] = {progress._bagItems[from], progress._bagCounts[from]};
            }
        }
    }
    for (int at = 0; at < ProgressRecord::kBagSize; ++at) {
        progress._bagItems[at] = entries[static_cast<std::size_t>(at)].itemId;
        progress._bagCounts[at] = entries[static_cast<std::size_t>(at)].count;
    }
    return moved;
}

}  // namespace

bool DebugOverlay::ItemSlotsPage() {
    DebugLineList& list = debug_pages::BeginPage(debug_pages::kItemListWidth);
    ProgressRecord& progress = GameMain::Progress();
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        const int item = progress._bagItems[slot];
        list.AddLine(ItemLine(item + 1, item, progress._bagCounts[slot]));
    }
    // After a true result the list no longer exists, so nothing below may run.
    if (debug_pages::DrawListAndClose(list)) {
        return true;
    }
    // Both groups are drawn before the selection is checked, so the buttons show even when no line
    // is selected.
    const int idStep = debug_pages::StepButtons(list, kIdSteps);
    const int countStep = debug_pages::StepButtons(list, kSlotCountSteps);
    const int slot = list.selectedIndex;
    if (slot < 0 || slot >= ProgressRecord::kBagSize || (idStep == 0 && countStep == 0)) {
        return false;
    }
    // The id wraps at both ends: 0 - 1 becomes 255, and 250 + 16 becomes 10.
    progress._bagItems[slot] = (progress._bagItems[slot] + idStep) & kItemMask;
    // The count stops at its ends instead of wrapping: 95 + 10 gives 99, and 3 - 10 gives 0, which
    // makes the slot a free one for PackBag.
    progress._bagCounts[slot] = std::clamp(progress._bagCounts[slot] + countStep, 0, kMostCount);
    // An edit may free a slot among used ones, or use one behind the free ones.
    debug_pages::FollowLine(list, PackBag(progress, slot));
    return false;
}

bool DebugOverlay::ItemCountsPage() {
    DebugLineList& list = debug_pages::BeginPage(debug_pages::kItemListWidth);
    ProgressRecord& progress = GameMain::Progress();
    for (int item = 0; item < kItemIdCount; ++item) {
        list.AddLine(ItemLine(item + 1, item, progress._storage[item]));
    }
    if (debug_pages::DrawListAndClose(list)) {
        return true;
    }
    const int step = debug_pages::StepButtons(list, kStockSteps);
    const bool empty = debug_pages::EditButton(list, 260, 92, "0");
    const bool fill = debug_pages::EditButton(list, 320, 92, "99");
    if (empty || fill) {
        // Sets the whole stock, whatever line is selected. The cap loop below then brings 99 down
        // to 9 for the small stacks.
        std::ranges::fill(progress._storage, fill ? kMostCount : 0);
    }
    const int item = list.selectedIndex;
    if (item >= 0 && item < kItemIdCount) {
        progress._storage[item] = std::clamp(progress._storage[item] + step, 0, kMostCount);
    }
    // Runs in every pass that gets this far, edit or not, so merely showing the page lowers counts
    // above their cap. Item 8 at 9 plus 10 is first 19, then 9 again.
    for (int each = 0; each < kItemIdCount; ++each) {
        progress._storage[each] = std::min(progress._storage[each], StockCap(each));
    }
    return false;
}

}  // namespace ember
