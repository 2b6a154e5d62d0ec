// The developer panel of a match: its switches, the rival's forced move and the awards of the match's end.

#include <fmt/format.h>

#include <memory>

#include "core/util/debug_navigator.h"
#include "core/util/debug_overlay.h"
#include "input/input_manager.h"
#include "minigame/management_game.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// Draws one page of the developer panel per call and turns button presses into changes of the
// shared developer switches. The page number is itself one of those switches: DrawDebugPanel
// chooses the page function by it, and a press writes the next number, so the new page appears at
// the following call. The award and rival move pages share one line list that lives on between
// calls and remembers the selected line. Nothing here acts on the match; the switches only record
// what was asked for.
enum Page : int { kClosed = 10, kMatchPage = 11, kTracePage = 12, kAwardPage = 13, kRivalMovePage = 14 };

constexpr int kLeft = 32;
constexpr int kWidth = 140;
constexpr int kHeight = 40;
constexpr int kFirstRow = 80;
// Two more than a button's height, so rows do not touch: row 0 ends at 120 and row 1 starts at
// 122.
constexpr int kRowStep = 42;
constexpr int kSmallWidth = 60;
// Below the end of row 0 at 120, which leaves the back button free above the list.
constexpr int kListTop = 132;
constexpr int kAwardListWidth = 200;
constexpr int kMoveListWidth = 240;
constexpr int kListHeight = 400;
// Has to equal the size of the pending awards array, since the selected line indexes it directly.
constexpr int kAwards = 24;
constexpr int kRivalMoves = 24;
// The 24 lines of the move page stand for moves 18 to 41.
constexpr int kFirstRivalMove = 18;
/// The keyboard's spare action, which no key feeds until one is given to it, opens the panel as its button does.
constexpr std::string_view kDebugPanelAction = "Spare";

// Drawing and reading the button are one call, so a page must make it at every pass.
bool Row(int row, std::string_view label) {
    return DebugOverlay::Button(kLeft, kFirstRow + row * kRowStep, kWidth, kHeight, label);
}

std::string Switch(std::string_view name, bool on) {
    return fmt::format("{} {}", name, on ? "on" : "off");
}

std::unique_ptr<DebugLineList>& List() {
    static std::unique_ptr<DebugLineList> list;
    return list;
}

// Reuses one object and leaves its selected index alone, so a selection outlives the pass and even
// carries over from one list page to the other.
DebugLineList& PrepareList(int width) {
    std::unique_ptr<DebugLineList>& list = List();
    if (!list) {
        list = std::make_unique<DebugLineList>();
    }
    // The pages add all their lines again at each pass; without this the list would grow by 24
    // every time.
    list->lines.clear();
    list->width = width;
    list->height = kListHeight;
    list->SetRect(kLeft, kListTop, width, kListHeight);
    return *list;
}

/// The name of a rival move of the forced-move list, line `line` (move `line` + 18).
std::string RivalMoveName(int line) {
    constexpr std::array<std::string_view, 4> kFixedNames{"share of holdings", "great pull", "light pull",
                                                          "steady or halve"};
    if (line >= 18 && line <= 21) {
        return std::string(kFixedNames[static_cast<std::size_t>(line - 18)]);
    }
    const int id = line < 17 ? line + 1 : line + 19;
    return MessageTable::GetText(MessageCategory::TradeMove, id);
}

void MatchPage(ManagementGame::DeveloperSwitches& switches) {
    if (Row(0, "close")) {
        switches.page = kClosed;
    }
    if (Row(1, "traces")) {
        switches.page = kTracePage;
    }
    if (Row(2, "win match")) {
        // The flag stays set after the panel closes, until a reset of the switches clears it.
        switches.win = true;
        switches.page = kClosed;
    }
    if (Row(3, Switch("rival", switches.rivalDecisions))) {
        switches.rivalDecisions = !switches.rivalDecisions;
    }
    if (Row(4, Switch("drift freeze", switches.driftFreeze))) {
        switches.driftFreeze = !switches.driftFreeze;
    }
    if (Row(5, Switch("level freeze", switches.levelFreeze))) {
        switches.levelFreeze = !switches.levelFreeze;
    }
    if (Row(6, Switch("switch E", switches.switchE))) {
        switches.switchE = !switches.switchE;
    }
    if (Row(7, "rival move")) {
        switches.page = kRivalMovePage;
    }
    if (Row(8, "awards")) {
        switches.page = kAwardPage;
    }
}

void TracePage(ManagementGame::DeveloperSwitches& switches) {
    if (Row(0, "back")) {
        switches.page = kMatchPage;
    }
    for (std::size_t n = 0; n < switches.showTrace.size(); ++n) {
        const std::string label = Switch(fmt::format("trace {}", static_cast<char>('A' + n)), switches.showTrace[n]);
        if (Row(static_cast<int>(n) + 1, label)) {
            // The new value is worked out before the fill wipes the old one. At most one trace is
            // on, and pressing the one that is on leaves all three off.
            const bool on = !switches.showTrace[n];
            switches.showTrace.fill(false);
            switches.showTrace[n] = on;
        }
    }
}

void AwardPage(ManagementGame::DeveloperSwitches& switches) {
    DebugLineList& list = PrepareList(kAwardListWidth);
    for (int award = 0; award < kAwards; ++award) {
        // Awards count from 0 and their texts from 1, so award 0 shows text 1.
        list.AddLine(Switch(MessageTable::GetText(MessageCategory::TradeMove, award + 1),
                            switches.pendingAwards[static_cast<std::size_t>(award)]));
    }
    list.Draw();
    if (Row(0, "back")) {
        switches.page = kMatchPage;
    }
    // Taken from the list after it is drawn, so the two buttons stand at its edge even if its
    // rectangle has changed.
    const int x = static_cast<int>(list.rect.x);
    const int y = static_cast<int>(list.rect.y);
    // An index outside the list is pulled to its nearest end, so with -1 the buttons act on award
    // 0.
    const auto selected = static_cast<std::size_t>(std::clamp(list.selectedIndex, 0, kAwards - 1));
    if (DebugOverlay::Button(x + kAwardListWidth, y, kSmallWidth, kHeight, "clear")) {
        switches.pendingAwards[selected] = false;
    }
    if (DebugOverlay::Button(x + kAwardListWidth + kSmallWidth, y, kSmallWidth, kHeight, "set")) {
        switches.pendingAwards[selected] = true;
    }
}

void RivalMovePage(ManagementGame::DeveloperSwitches& switches) {
    DebugLineList& list = PrepareList(kMoveListWidth);
    for (int line = 0; line < kRivalMoves; ++line) {
        // When the forced move is 0 or -1, no line matches it and all of them show off.
        const int move = line + kFirstRivalMove;
        list.AddLine(
            fmt::format("{} {} {}", move, RivalMoveName(line), move == switches.forcedRivalMove ? "on" : "off"));
    }
    list.Draw();
    if (Row(0, "back")) {
        switches.page = kMatchPage;
    }
    const int x = static_cast<int>(list.rect.x);
    const int y = static_cast<int>(list.rect.y);
    if (DebugOverlay::Button(x + kMoveListWidth, y, kSmallWidth, kHeight, "free")) {
        switches.forcedRivalMove = -1;
    }
    if (DebugOverlay::Button(x + kMoveListWidth + kSmallWidth, y, kSmallWidth, kHeight, "force")) {
        switches.forcedRivalMove = std::clamp(list.selectedIndex, 0, kRivalMoves - 1) + kFirstRivalMove;
    }
}

}  // namespace

void ManagementGame::DrawDebugPanel() {
    DeveloperSwitches& switches = Switches();
    switch (switches.page) {
        case kClosed:
            // Written at every closed pass, so whichever page closed the panel, input is free
            // again from the next call.
            DebugOverlay::InputBlocked = false;
            // The button comes first because its call also draws it; with the key tested first, a
            // key press would leave it undrawn for that pass.
            if (DebugOverlay::Button(kLeft, kFirstRow, 100, kHeight, "match") ||
                InputManager::GetActionDown(kDebugPanelAction)) {
                switches.page = kMatchPage;
            }
            break;
        case kMatchPage:
            MatchPage(switches);
            break;
        case kTracePage:
            TracePage(switches);
            break;
        case kAwardPage:
            AwardPage(switches);
            break;
        case kRivalMovePage:
            RivalMovePage(switches);
            break;
        default:
            // A page number without a case falls back to closed, and the opening button returns at
            // the next call.
            switches.page = kClosed;
            break;
    }
}

}  // namespace ember
